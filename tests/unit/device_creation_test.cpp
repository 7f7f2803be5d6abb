// Device creation with the effect's set-up: the device calls, their order and
// arguments, the lines written, and what becomes of an earlier device.
#include <unistd.h>

#include <cstdio>

#include "library_fixture.h"

namespace d3d8water::testing {
namespace {

// Fixture for creating a device through the library's Direct3D object and checking the effect's
// set-up that comes with it.
class DeviceCreationTest : public LibraryTest {
protected:
    // Only these call names are kept from the runtime log for the first test. Because
    // SetRenderTarget and Clear are listed yet never expected, the test also proves that creation
    // neither switches the target nor clears anything.
    const std::vector<std::string> setUpCalls = {
        "CreateDevice", "GetDepthStencilSurface", "GetRenderTarget", "GetDesc", "CreatePixelShader",
        "CreateVertexShader", "CreateTexture", "GetSurfaceLevel", "CreateDepthStencilSurface",
        "SetRenderTarget", "Clear", "Release"};

    // The lines written while loading one pixel shader. They are the same for each of the four
    // files except for the name.
    std::string pixelShaderLines(const char* name) {
        return std::string("1\nattempting to load ") + name + "\n2\n3\n28\n4\n5\n";
    }
};

TEST_F(DeviceCreationTest, SetsTheEffectUpInOrderOnTheRealDevice) {
    IDirect3D8* direct3D = createDirect3D();
    // Names the effect's fields in the log, so shader slots appear as &waterPixelShader and so on
    // in the expected lines.
    nameEffectFields();
    D3DPRESENT_PARAMETERS params = presentParameters(800, 600);
    runtime.name(&params, "params");
    IDirect3DDevice8* device = nullptr;
    // The last CreateDevice argument still logs as ptr, although &device was named, so the runtime
    // is not handed the game's own place for the device.
    runtime.name(&device, "&device");
    ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                     &device),
              D3D_OK);

    // Flags show as 128 although the game passed hardware vertex processing. The library swaps in
    // D3DCREATE_MIXED_VERTEXPROCESSING, which is 0x80, or 128. The type 1 is D3DDEVTYPE_HAL.
    std::vector<std::string> expected = {
        "d3d1.CreateDevice(0, 1, null, 128, params, ptr)",
        "device1.GetDepthStencilSurface(ptr)",
        "device1.GetRenderTarget(ptr)",
        "depth1.GetDesc(ptr)",
        // The device's own surfaces are only looked at: the effect keeps none.
        "backbuffer1.Release()",
        "depth1.Release()",
        "device1.CreatePixelShader(ptr, &waterPixelShader)",
        "device1.CreatePixelShader(ptr, &nightPixelShader)",
        "device1.CreatePixelShader(ptr, &brightPixelShader)",
        "device1.CreatePixelShader(ptr, &sunsetPixelShader)",
        "device1.CreateVertexShader(waterVertexDeclaration, ptr, &waterVertexShader, 0)",
    };
    // The 29 normal-map frames come first, so they take the names texture1 to texture29, and the
    // reflection texture that follows is texture30.
    for (int frame = 0; frame < 29; ++frame) expected.push_back("device1.CreateTexture(2, 2, 2, 0, 21, 1, ptr)");
    for (const char* line : {"device1.CreateTexture(800, 600, 1, 1, 22, 0, &reflectionTexture)",
                             "texture30.GetSurfaceLevel(0, &reflectionSurface)",
                             "device1.CreateDepthStencilSurface(800, 600, 75, 0, &reflectionDepthSurface)"})
        expected.push_back(line);
    // masked turns raw pointers into ptr. The log is filtered to setUpCalls, so the order of the
    // whole set-up path is checked and nothing else.
    EXPECT_EQ(masked(runtime.log.only(setUpCalls)), expected);

    // The output starts with the device's depth and back-buffer addresses, then the size. Only the
    // first pixel shader is followed by the extra "n" line.
    EXPECT_EQ(takeOutput(), address(runtime.device()->depthSurface()) + " " +
                                address(runtime.device()->backBuffer()) + "\n800 600\n" +
                                pixelShaderLines("testPS.pso") + "n\n" + pixelShaderLines("testPS_night.pso") +
                                pixelShaderLines("testPS_x2.pso") + pixelShaderLines("testPS_sunset.pso") +
                                "attempting to load testVS.vso\n");

    // The game holds the interceptor; the device's target was never switched,
    // and its surfaces have the counts the runtime gave them. The reflection
    // is cleared at its first use.
    EXPECT_EQ(runtime.device()->backBuffer()->references(), 2u);
    EXPECT_EQ(runtime.device()->depthSurface()->references(), 2u);
    EXPECT_TRUE(effect().clearReflectionTarget);
    // The game receives the interceptor, not the runtime's device.
    EXPECT_NE(device, static_cast<IDirect3DDevice8*>(runtime.device()));
    EXPECT_EQ(runtime.device()->renderTarget(), runtime.device()->backBuffer());
    EXPECT_EQ(runtime.device()->shaders().at(effect().waterVertexShader).function.size(), 5u);
    // The declaration the runtime received matches the effect's static table token for token.
    EXPECT_EQ(runtime.device()->shaders().at(effect().waterVertexShader).declaration,
              std::vector<DWORD>(std::begin(Effect::waterVertexDeclaration),
                                 std::end(Effect::waterVertexDeclaration)));
    EXPECT_EQ(effect().objects, EffectObjects::all);
    // Normal map k is named texture(k+1), which confirms the creation order traced above.
    for (int frame = 0; frame < 29; ++frame)
        EXPECT_EQ(runtime.nameOf(effect().normalMaps[frame]), "texture" + std::to_string(frame + 1));
}

// The game's flags reach the runtime; only its choice of vertex processing
// (and a pure device, which answers none of the library's questions) becomes
// mixed vertex processing, which the water pass needs.
TEST_F(DeviceCreationTest, TheGamesFlagsReachTheRuntimeWithMixedVertexProcessing) {
    // Each case pairs the flags the game passes with the flags the runtime must receive. A
    // pure-device flag is dropped, any vertex-processing choice becomes mixed, and every other bit
    // is kept.
    IDirect3D8* direct3D = createDirect3D();
    const DWORD mixed = D3DCREATE_MIXED_VERTEXPROCESSING;
    const std::pair<DWORD, DWORD> cases[] = {
        {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, mixed},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, mixed},
        {D3DCREATE_MIXED_VERTEXPROCESSING, mixed},
        {D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, mixed | D3DCREATE_MULTITHREADED},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, mixed | D3DCREATE_FPU_PRESERVE},
        {D3DCREATE_FPU_PRESERVE | D3DCREATE_MULTITHREADED | D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
         mixed | D3DCREATE_FPU_PRESERVE | D3DCREATE_MULTITHREADED},
        // Flags the library does not know pass as they are.
        {0x00000200 | D3DCREATE_HARDWARE_VERTEXPROCESSING, mixed | 0x00000200},
        {0, mixed},
    };
    for (const auto& [game, runtimeGets] : cases) {
        D3DPRESENT_PARAMETERS params = presentParameters(64, 64);
        IDirect3DDevice8* device = nullptr;
        ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, game, &params, &device), D3D_OK);
        // Printing the game's flags in hex on failure shows which case broke.
        EXPECT_EQ(runtime.direct3D()->lastBehaviorFlags, runtimeGets) << std::hex << game;
    }
}

TEST_F(DeviceCreationTest, WithoutADepthBufferTheReflectionTakesTheRenderTargetSize) {
    IDirect3D8* direct3D = createDirect3D();
    D3DPRESENT_PARAMETERS params = presentParameters(320, 200);
    // With no auto depth stencil there is no depth surface to size from, so the reflection falls
    // back to the render target's 320 by 200.
    params.EnableAutoDepthStencil = 0;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &device), D3D_OK);
    EXPECT_EQ(effect().reflectionWidth, 320u);
    EXPECT_EQ(effect().reflectionHeight, 200u);
    // On a 64-bit build, 16 zero digits for the missing depth surface, a space, 16 digits for the
    // back buffer, a newline and "320 200\n" make 16+16+2+8 = 42 characters.
    EXPECT_EQ(takeOutput().substr(0, 2 * sizeof(void*) * 2 + 2 + 8),
              std::string(2 * sizeof(void*), '0') + " " + address(runtime.device()->backBuffer()) + "\n320 200\n");
}

TEST_F(DeviceCreationTest, AFailedCreationSetsNothingUpAndWritesNothing) {
    IDirect3D8* direct3D = createDirect3D();
    runtime.scripts.once("CreateDevice", D3DERR_OUTOFVIDEOMEMORY);
    D3DPRESENT_PARAMETERS params = presentParameters(64, 64);
    // A non-null starting value proves that the library writes null into the game's slot when
    // creation fails.
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(0x1);
    EXPECT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &device), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(takeOutput(), "");
    // Only the refused CreateDevice reached the runtime. No set-up call follows a failure.
    EXPECT_EQ(runtime.log.size(), 1u);
}

TEST_F(DeviceCreationTest, ANullPlaceForTheDeviceGetsTheRuntimesOwnAnswer) {
    IDirect3D8* direct3D = createDirect3D();
    D3DPRESENT_PARAMETERS params = presentParameters(64, 64);
    runtime.name(&params, "params");
    // The null slot is passed on and the runtime's own error is returned. The flags still arrive
    // as mixed (128).
    EXPECT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{"d3d1.CreateDevice(0, 1, null, 128, params, null)"});
    EXPECT_EQ(effectDevice(), nullptr);
    EXPECT_EQ(takeOutput(), "");
}

TEST_F(DeviceCreationTest, ASecondDeviceGivesTheFirstDevicesEffectObjectsBack) {
    IDirect3D8* direct3D = createDirect3D();
    createDevice(direct3D);
    fake::FakeDevice* first = runtime.device();
    auto* firstReflection = runtime.objectAt(effect().reflectionTexture);
    auto* firstFrame = runtime.objectAt(effect().normalMaps[28]);
    createDevice(direct3D);
    EXPECT_NE(runtime.device(), first);
    EXPECT_FALSE(firstReflection->alive());
    EXPECT_FALSE(firstFrame->alive());
    EXPECT_EQ(first->liveShaders(), 0);
    // The first device made 30 textures. The second device's normal maps are texture31 to
    // texture59, so its reflection is texture60.
    EXPECT_EQ(runtime.objectAt(effect().reflectionTexture)->name(), "texture60");
    EXPECT_TRUE(runtime.violations().empty());
}

// The child process's diagnostic lines go to its standard error, after the
// test's own stream, so that the death test can read them.
void toStandardError() {
    // Standard output's descriptor now refers to standard error, so anything printed there reaches
    // the stream EXPECT_EXIT matches.
    dup2(2, 1);
    diagnosticLog.redirect(nullptr);
}

TEST_F(DeviceCreationTest, AMissingShaderEndsTheProcessBeforeLaterFilesAreOpened) {
    IDirect3D8* direct3D = createDirect3D();
    assets.remove("testPS_x2.pso");
    // The exit code is 0 and the message-box line must end the output ($), so no later shader file
    // was opened.
    EXPECT_EXIT(
        {
            toStandardError();
            createDevice(direct3D);
        },
        ::testing::ExitedWithCode(0),
        "\n800 600\n|\n640 480\n"
        "1\nattempting to load testPS.pso\n2\n3\n28\n4\n5\nn\n"
        "1\nattempting to load testPS_night.pso\n2\n3\n28\n4\n5\n"
        "1\nattempting to load testPS_x2.pso\n"
        "MessageBoxA\\(NULL, \"Can't load shader\", \"Can't load\", 0\\)\n$");
}

TEST_F(DeviceCreationTest, AMissingNormalMapEndsTheProcessAfterTheFramesBeforeIt) {
    IDirect3D8* direct3D = createDirect3D();
    assets.remove("water_normal_28.dds");
    EXPECT_EXIT(
        {
            toStandardError();
            os::native::doubles().onMessageBox = [this] {
                // Runs when the box appears and counts the CreateTexture calls made so far. With
                // frame 28 missing, frames 0 to 27 give 28.
                std::fprintf(stderr, "frames loaded: %zu\n", runtime.log.only({"CreateTexture"}).size());
            };
            createDevice(direct3D);
        },
        ::testing::ExitedWithCode(0),
        "attempting to load testVS.vso\nframes loaded: 28\n"
        "MessageBoxA\\(NULL, \"Can't load texture\", \"Can't load\", 0\\)\n$");
}

TEST_F(DeviceCreationTest, AReflectionTargetTheRuntimeRefusesEndsTheProcess) {
    IDirect3D8* direct3D = createDirect3D();
    struct Case {
        const char* method;
        // The number of matching calls allowed to succeed before the scripted failure. For
        // CreateTexture, the 29 normal maps succeed and the 30th call, the reflection texture,
        // fails.
        int earlierCalls;  // the 29 normal maps come before the reflection texture
        const char* text;
    };
    for (const Case& c : {Case{"CreateTexture", 29, "Error creating texture"},
                          Case{"CreateDepthStencilSurface", 0, "Error creating DSS"}}) {
        // Each case runs in its own child process, so the failure scripted for one case never
        // carries into the next.
        EXPECT_EXIT(
            {
                toStandardError();
                runtime.scripts.once(c.method, D3DERR_OUTOFVIDEOMEMORY, c.earlierCalls);
                createDevice(direct3D);
            },
            ::testing::ExitedWithCode(0),
            std::string("attempting to load testVS.vso\nMessageBoxA\\(NULL, \"") + c.text +
                "\", \"Can't create\", 0\\)\n$");
    }
}

}  // namespace
}  // namespace d3d8water::testing
