// The deferred water pass: set-up, every queued draw with its calls on the
// receiver they belong to, the shader choice and its lines, the constant
// registers bit for bit, and the wind-down that puts the game's state back.
#include <limits>
#include <optional>
#include <set>
#include <tuple>

#include "water_pass_fixture.h"

namespace d3d8water::testing {
namespace {

const std::string colourLine = "waterColor: 0.25, 0.5, 0.75\n";

// With nothing queued the pass must leave the device alone: no logged call, no output, and the
// game's vertex shader, pixel shader and stage-0 texture read back exactly as set.
TEST_F(WaterPassTest, AnEmptyQueueMakesNoCallAtAll) {
    const DWORD gameShader = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    device->SetVertexShader(gameShader);
    device->SetPixelShader(effect().brightPixelShader);
    IDirect3DBaseTexture8* bound = makeTexture(64);
    device->SetTexture(0, bound);
    runPass();
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{});
    EXPECT_EQ(takeOutput(), "");
    EXPECT_EQ(runtime.device()->vertexShader(), gameShader);
    EXPECT_EQ(runtime.device()->pixelShader(), DWORD{effect().brightPixelShader});
    EXPECT_EQ(runtime.device()->texture(0), bound);
}

TEST_F(WaterPassTest, TwoEntriesAreDrawnInQueueOrderWithAllTheirMessages) {
    os::native::doubles().clock = 7 * 33;
    device->BeginScene();
    const WaterDraw first = waterDraw(1), second = waterDraw(2), game = waterDraw(3);
    queue(first);
    queue(second);
    // After both entries are queued the game binds stream 1 with stride 40 and indices with base
    // vertex 9; the wind-down must put back these indices, not those of either entry.
    device->SetStreamSource(1, game.vertices, 40);
    device->SetIndices(game.indices, 9);
    const StateFields recordBefore = stateFields(device);

    runPass();
    DeviceBefore before;
    // Stream 0 still holds the second entry's buffer and stride at pass time, so that pair, not
    // the game's stream 1 binding, is what the wind-down restores.
    before.stream = name(second.vertices);
    before.stride = second.stride;
    before.indices = name(game.indices);
    before.baseVertexIndex = 9;
    // The expected log is set-up, then each entry in queue order, then wind-down; only the first
    // entry's calls are built with the flag set.
    EXPECT_EQ(passCalls(), joined({passSetUpCalls(), entryCalls(first, effect().waterPixelShader, true),
                                   entryCalls(second, effect().waterPixelShader, false), passWindDownCalls(before)}));
    // Each draw writes its shader line and then the colour line, so two entries give the pair
    // twice.
    EXPECT_EQ(takeOutput(), "PS\n" + colourLine + "PS\n" + colourLine);
    // The pass empties the queue, so a later pass does not draw these entries again.
    EXPECT_EQ(effect().deferredDrawCount, 0);
    // The pass's own bindings are not the game's: the record keeps what the
    // game set, and the device has it back.
    std::vector<std::string> recordChanges;
    // rfind with position 0 is a starts-with test, keeping only the changed fields under
    // "record.".
    for (const std::string& change : changedFields(recordBefore, stateFields(device)))
        if (change.rfind("record.", 0) == 0) recordChanges.push_back(change);
    EXPECT_EQ(recordChanges, noFields);
    const fake::FakeDevice& real = *runtime.device();
    EXPECT_EQ(real.stream(0), std::make_pair(second.vertices, second.stride));
    EXPECT_EQ(real.indices(), std::make_pair(game.indices, 9u));
    // Both texture stages end empty and stage 0's U addressing is back to wrap.
    EXPECT_EQ(real.texture(0), nullptr);
    EXPECT_EQ(real.texture(1), nullptr);
    EXPECT_EQ(real.textureStageState(0, D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_WRAP));
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(WaterPassTest, APassBeforeTheReflectionsFirstUseClearsItAndGivesTheGameItsTargetBack) {
    // The game draws into a target of its own, with or without a depth
    // surface, through a viewport of its own.
    for (const bool withDepth : {true, false}) {
        IDirect3DSurface8* target = nullptr;
        IDirect3DSurface8* depth = nullptr;
        ASSERT_EQ(device->CreateRenderTarget(256, 128, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, &target), D3D_OK);
        if (withDepth)
            ASSERT_EQ(device->CreateDepthStencilSurface(256, 128, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
        device->SetRenderTarget(target, depth);
        const D3DVIEWPORT8 gameViewport = {16, 8, 200, 100, 0.25f, 0.75f};
        device->SetViewport(&gameViewport);
        const fake::FakeObject& targetObject = *runtime.objectAt(target);
        // The counts are taken before the pass so the check after it shows that every reference
        // the Get calls handed out was released.
        const ULONG targetCount = targetObject.references();
        const ULONG depthCount = depth ? runtime.objectAt(depth)->references() : 0;
        effect().clearReflectionTarget = true;
        effect().clearReflectionDepth = true;

        // No water queued: nothing samples the reflection, which stays as it is.
        runPass();
        // An empty queue skips the reflection set-up entirely and leaves the clear flag set.
        EXPECT_EQ(runtime.log.only({"SetRenderTarget", "Clear"}), std::vector<std::string>{});
        EXPECT_TRUE(effect().clearReflectionTarget);

        const WaterDraw entry = waterDraw(1);
        queue(entry);
        runPass();
        const std::string restored =
            "device1.SetRenderTarget(" + name(target) + ", " + (depth ? name(depth) : "null") + ")";
        DeviceBefore before;
        before.stream = name(entry.vertices);
        before.stride = entry.stride;
        before.indices = name(entry.indices);
        before.baseVertexIndex = entry.baseVertexIndex;
        // Before the normal set-up the pass reads the game's target, depth surface and viewport,
        // switches to the reflection, clears it (flags 3 are target and z-buffer, to white, z 1,
        // stencil 0), then puts the game's target and viewport back; the restored depth is written
        // as null when the game had none.
        EXPECT_EQ(passCalls(), joined({{"device1.GetRenderTarget(ptr)", "device1.GetDepthStencilSurface(ptr)",
                                        "device1.GetViewport(ptr)",
                                        "device1.SetRenderTarget(texture30.level0, surface1)",
                                        "device1.Clear(0, null, 3, 0xFFFFFFFF, 1, 0)", restored,
                                        "device1.SetViewport(ptr)"},
                                       passSetUpCalls(), entryCalls(entry, effect().waterPixelShader, true),
                                       passWindDownCalls(before)}))
            << withDepth;
        // Only the target flag is consumed by this clear; the depth flag is left for the frame's
        // first redirected draw.
        EXPECT_FALSE(effect().clearReflectionTarget);
        // The frame's first redirected draw still clears the depth it finds.
        EXPECT_TRUE(effect().clearReflectionDepth);
        const fake::FakeDevice& real = *runtime.device();
        EXPECT_EQ(static_cast<IDirect3DSurface8*>(real.renderTarget()), target);
        EXPECT_EQ(static_cast<IDirect3DSurface8*>(real.depthStencil()), depth);
        const D3DVIEWPORT8& viewport = real.viewport();
        // The viewport must come back field for field, including MinZ and MaxZ, not a default one.
        EXPECT_EQ(std::make_tuple(viewport.X, viewport.Y, viewport.Width, viewport.Height, viewport.MinZ,
                                  viewport.MaxZ),
                  std::make_tuple(16u, 8u, 200u, 100u, 0.25f, 0.75f));
        EXPECT_EQ(targetObject.references(), targetCount);
        if (depth) EXPECT_EQ(runtime.objectAt(depth)->references(), depthCount);

        // Used once, the reflection is not cleared by later passes.
        queue(entry);
        runPass();
        EXPECT_EQ(runtime.log.only({"SetRenderTarget", "Clear"}), std::vector<std::string>{});

        // The back buffer is rebound before the release so the device no longer holds the test's
        // target; the entry's buffers are released because each iteration makes new ones.
        device->SetRenderTarget(runtime.device()->backBuffer(), runtime.device()->depthSurface());
        target->Release();
        if (depth) depth->Release();
        for (IDirect3DResource8* buffer : {static_cast<IDirect3DResource8*>(entry.vertices),
                                           static_cast<IDirect3DResource8*>(entry.indices)})
            buffer->Release();
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// A device that will not say what it draws into, or refuses the switch: the
// reflection is never cleared in the game's place, and waits for its clear.
TEST_F(WaterPassTest, TheFirstClearNeverReachesTheGamesTarget) {
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(256, 128, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, &target), D3D_OK);
    device->SetRenderTarget(target, runtime.device()->depthSurface());
    // Each refusal is scripted once for a single pass; whichever step fails, no Clear reaches the
    // device, the flag stays set for a later pass, the water is still drawn and the game's target
    // stays bound.
    for (const char* refused : {"GetRenderTarget", "GetViewport", "SetRenderTarget"}) {
        SCOPED_TRACE(refused);
        effect().clearReflectionTarget = true;
        queue(waterDraw(1));
        runtime.scripts.once(refused, D3DERR_INVALIDCALL);
        runPass();
        EXPECT_EQ(runtime.log.only({"Clear"}), std::vector<std::string>{});
        EXPECT_TRUE(effect().clearReflectionTarget);
        EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive"}).size(), 1u);  // the water is still drawn
        EXPECT_EQ(static_cast<IDirect3DSurface8*>(runtime.device()->renderTarget()), target);
    }
    device->SetRenderTarget(runtime.device()->backBuffer(), runtime.device()->depthSurface());
    target->Release();
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(WaterPassTest, TheConstantsComeFromTheEntrysMatricesAndTheViewOfThePass) {
    const D3DMATRIX viewAtQueueing = matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
    // A camera at (-8, 2, 3), turned a quarter about y.
    const D3DMATRIX viewAtPass = matrix({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, 8, 1});
    WaterDraw entry = waterDraw(0);
    entry.world = matrix({250, 0, 0, 0, 0, 2, 1, 0, 0, 0, 4, 0, 5, 6, 7, 1});
    entry.projection = matrix({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0});
    device->SetTransform(D3DTS_VIEW, &viewAtQueueing);
    // The entry is queued under the first view; only its world and projection travel with it.
    queue(entry);
    // The game moves on: a new view, world and projection before the pass.
    device->SetTransform(D3DTS_VIEW, &viewAtPass);
    setWorld(1.0f, 7.0f, 7.0f);
    // The game's projection at pass time is set to a different matrix, so the expected c0-c3 show
    // that the entry's own projection is the one used.
    device->SetTransform(D3DTS_PROJECTION, &viewAtQueueing);
    // This fog colour is what pixel c5 is expected to carry.
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF8040C0);
    // The game's own constants, which the pass must put back.
    const float gameVertex[16][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {}, {}, {}, {}, {}, {-1, -2, -3, -4},
                                     {}, {}, {9, 9, 9, 9}, {}, {0.5f, 0.25f, 0.125f, 1}, {}, {}, {}};
    const float gamePixel[8][4] = {{}, {}, {0.1f, 0.2f, 0.3f, 0.4f}, {}, {}, {7, 7, 7, 7}, {}, {}};
    device->SetVertexShaderConstant(0, gameVertex, 16);
    device->SetPixelShaderConstant(0, gamePixel, 8);
    runPass();

    // c0-c3: the transpose of world x view x projection.
    EXPECT_EQ(vertexRegister(0), (std::vector<float>{0, -2, -8, -8}));
    EXPECT_EQ(vertexRegister(1), (std::vector<float>{0, 6, 0, 12}));
    EXPECT_EQ(vertexRegister(2), (std::vector<float>{250, 0, 0, 12}));
    EXPECT_EQ(vertexRegister(3), (std::vector<float>{250, 0, 0, 13}));
    // c4-c7: the transpose of the world.
    EXPECT_EQ(vertexRegister(4), (std::vector<float>{250, 0, 0, 5}));
    EXPECT_EQ(vertexRegister(5), (std::vector<float>{0, 2, 0, 6}));
    EXPECT_EQ(vertexRegister(6), (std::vector<float>{0, 1, 4, 7}));
    EXPECT_EQ(vertexRegister(7), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(vertexRegister(12), (std::vector<float>{-8, 2, 3, 1}));  // the camera of the new view
    // Vertex c10 and c11 are each written once per draw with one bit pattern in all four lanes.
    EXPECT_EQ(uploadsTo(false, 10), std::vector<Bits>{Bits(4, 0x3F000000)});
    EXPECT_EQ(uploadsTo(false, 11), std::vector<Bits>{Bits(4, 0x3DCCCCCD)});
    // Pixel c2 holds the bit patterns of the printed water colour 0.25, 0.5, 0.75 with 1 in w.
    EXPECT_EQ(uploadsTo(true, 2), (std::vector<Bits>{{0x3E800000, 0x3F000000, 0x3F400000, 0x3F800000}}));
    EXPECT_EQ(uploadsTo(true, 5), (std::vector<Bits>{{0x3F008081, 0x3E808081, 0x3F40C0C2, 0x3F800000}}));

    // Exactly these registers, in this order, and nothing else.
    std::vector<std::pair<bool, DWORD>> registers;
    for (const fake::ConstantUpload& upload : drawnUploads()) registers.emplace_back(upload.pixel, upload.reg);
    // The order is vertex c0, c4, c10, c11, c12, then pixel c2 and c5; no single register between
    // c1 and c3 or between c5 and c7 appears, so the uploads at c0 and c4 carry those rows.
    EXPECT_EQ(registers, (std::vector<std::pair<bool, DWORD>>{
                             {false, 0}, {false, 4}, {false, 10}, {false, 11}, {false, 12}, {true, 2}, {true, 5}}));
    // And every register the pass wrote is the game's again.
    const fake::FakeDevice& real = *runtime.device();
    // The wind-down restores the full game bank, 16 vertex and 8 pixel registers, including ones
    // the game left at zero.
    for (DWORD reg = 0; reg < 16; ++reg)
        EXPECT_EQ(real.vertexConstant(reg), std::to_array(gameVertex[reg])) << "vertex c" << reg;
    for (DWORD reg = 0; reg < 8; ++reg)
        EXPECT_EQ(real.pixelConstant(reg), std::to_array(gamePixel[reg])) << "pixel c" << reg;
}

TEST_F(WaterPassTest, TheFogColourConstantScalesEachByteOnceAndIgnoresAlpha) {
    struct Case {
        D3DCOLOR fog;
        Bits c5;
    };
    // Each colour byte is divided by 255 once: 0x80 is 128, 0x40 is 64, 0xC0 is 192, and
    // 0x7F000001 gives 0, 0 and 1/255; alpha 0x00 or 0x7F still yields 1.0 in w.
    const Case cases[] = {
        {0xFF8040C0, {0x3F008081, 0x3E808081, 0x3F40C0C2, 0x3F800000}},  // 128 k, 64 k, 192 k
        {0x00FFFFFF, {0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000}},
        {0x7F000001, {0, 0, 0x3B808081, 0x3F800000}},
        {0xFFFFFFFF, {0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.fog);
        device->SetRenderState(D3DRS_FOGCOLOR, c.fog);
        queue(waterDraw(1));
        runPass();
        EXPECT_EQ(uploadsTo(true, 5), std::vector<Bits>{c.c5});
    }
}

TEST_F(WaterPassTest, TheCameraIsAtTheOriginWhenTheViewHasNoInverse) {
    struct Case {
        const char* name;
        bool setView;
        D3DMATRIX view;
        std::vector<float> c12;
    };
    // An unset, singular (zero third row) or NaN-holding view falls back to the origin; a pure
    // translation by (4, 5, 6) puts the camera at (-4, -5, -6).
    const Case cases[] = {
        {"no view set yet", false, {}, {0, 0, 0, 1}},
        {"singular", true, matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4, 5, 6, 1}), {0, 0, 0, 1}},
        {"holds a NaN", true,
         matrix({std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}), {0, 0, 0, 1}},
        {"a translation", true, matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}), {-4, -5, -6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setView) device->SetTransform(D3DTS_VIEW, &c.view);
        queue(waterDraw(1));
        runPass();
        EXPECT_EQ(vertexRegister(12), c.c12);
    }
}

TEST_F(WaterPassTest, ThePixelShaderFollowsTheProbesResultInRuleOrder) {
    const Effect& s = effect();
    struct Case {
        const char* name;
        bool sunset, bright;
        float red;
        std::string message;
        // A reference to the effect's field, so each case compares against the shader number the
        // effect holds.
        const DWORD& shader;
        std::string redText;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rules go in order: sunset wins over all, then dark (red below 0.001f, strictly), then
    // bright, then plain. NaN fails the dark comparison and falls through, and 0.001f itself is
    // not dark.
    const Case cases[] = {
        {"sunset over dark", true, false, 0.0f, "sunset\n", s.sunsetPixelShader, "0"},
        {"sunset over bright", true, true, 0.25f, "sunset\n", s.sunsetPixelShader, "0.25"},
        {"dark over bright", false, true, 0.0005f, "x8\n", s.nightPixelShader, "0.0005"},
        {"negative red is dark", false, false, -0.25f, "x8\n", s.nightPixelShader, "-0.25"},
        {"red exactly 0.001f is not dark", false, true, 0.001f, "x2\n", s.brightPixelShader, "0.001"},
        {"bright", false, true, 0.25f, "x2\n", s.brightPixelShader, "0.25"},
        {"NaN red is not dark", false, false, nan, "PS\n", s.waterPixelShader, "nan"},
        {"plain", false, false, 0.001f, "PS\n", s.waterPixelShader, "0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().sunsetVariant = c.sunset;
        record().brightVariant = c.bright;
        record().waterColor = {c.red, 0.5f, 0.75f};
        queue(waterDraw(1));
        queue(waterDraw(2));
        runPass();
        // Each of the two draws sets the chosen shader, and the wind-down sets pixel shader 0
        // once.
        EXPECT_EQ(runtime.log.only({"SetPixelShader"}),
                  (std::vector<std::string>{"device1.SetPixelShader(" + logNumber(c.shader) + ")",
                                            "device1.SetPixelShader(" + logNumber(c.shader) + ")",
                                            "device1.SetPixelShader(0)"}));
        const std::string line = "waterColor: " + c.redText + ", 0.5, 0.75\n";
        EXPECT_EQ(takeOutput(), c.message + line + c.message + line);
    }
    // The four shaders must differ, or the log could not tell which rule was taken.
    const std::set<DWORD> shaders = {s.waterPixelShader, s.nightPixelShader, s.brightPixelShader, s.sunsetPixelShader};
    EXPECT_EQ(shaders.size(), 4u) << "each rule names a shader of its own";
}

TEST_F(WaterPassTest, TheTilingAndNoFogVariantsWriteTheirLineForEveryDraw) {
    struct Case {
        const char* name;
        bool tiling, noFog;
        std::uint32_t c11;
        std::string message;
    };
    // Tiling changes the c11 pattern and writes its line; no fog writes only its line and leaves
    // c11 as in the plain case. The line comes between the shader line and the colour line of each
    // draw.
    const Case cases[] = {
        {"tiling", true, false, 0x3D4CCCCD, "tiling changed\n"},
        {"no fog", false, true, 0x3DCCCCCD, "noFog\n"},
        {"neither", false, false, 0x3DCCCCCD, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().tilingVariant = c.tiling;
        record().noFogVariant = c.noFog;
        const WaterDraw first = waterDraw(1), second = waterDraw(2);
        queue(first);
        queue(second);
        runPass();
        EXPECT_EQ(passCalls(),
                  joined({passSetUpCalls(), entryCalls(first, effect().waterPixelShader, true, c.tiling),
                          entryCalls(second, effect().waterPixelShader, false, c.tiling),
                          passWindDownCalls(boundBefore(second))}));
        EXPECT_EQ(uploadsTo(false, 11), (std::vector<Bits>{Bits(4, c.c11), Bits(4, c.c11)}));
        EXPECT_EQ(takeOutput(), "PS\n" + c.message + colourLine + "PS\n" + c.message + colourLine);
    }
}

// The device's fog, whoever set it, is what the pass puts back: not a value
// the library recorded (a fresh device has fog off).
TEST_F(WaterPassTest, FogIsSwitchedOffForThePassAndBackToTheDevicesValue) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        DWORD fog;
    };
    const Case cases[] = {
        {"never set: the device's own off", [] {}, 0},
        {"off", [&] { device->SetRenderState(D3DRS_FOGENABLE, 0); }, 0},
        {"on", [&] { device->SetRenderState(D3DRS_FOGENABLE, 1); }, 1},
        {"a non-zero value other than 1", [&] { device->SetRenderState(D3DRS_FOGENABLE, 5); }, 5},
        {"on through a state block the library does not see",
         [&] {
             DWORD block = 0;
             device->SetRenderState(D3DRS_FOGENABLE, 1);
             device->CreateStateBlock(D3DSBT_ALL, &block);
             device->SetRenderState(D3DRS_FOGENABLE, 0);
             device->ApplyStateBlock(block);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fog is reset on the fake device itself, so each case starts from off without the library
        // seeing the call.
        runtime.device()->impl_SetRenderState(D3DRS_FOGENABLE, 0);
        c.arrange();
        queue(waterDraw(1));
        runPass();
        // Fog enable (state 28) is switched off first and is the last state set, with the device's
        // exact value, so 5 comes back as 5 and not as 1.
        EXPECT_EQ(runtime.log.only({"SetRenderState"}),
                  (std::vector<std::string>{"device1.SetRenderState(28, 0)", "device1.SetRenderState(153, 0)",
                                            "device1.SetRenderState(153, 0)",
                                            "device1.SetRenderState(28, " + logNumber(c.fog) + ")"}));
        EXPECT_EQ(runtime.device()->renderState(D3DRS_FOGENABLE), c.fog);
    }
}

TEST_F(WaterPassTest, AFailingShaderCallIsReportedAndTheDrawGoesOn) {
    record().brightVariant = true;
    record().tilingVariant = true;
    const std::string error = "Error setting pixel shader\n";
    struct Case {
        const char* name;
        std::vector<const char*> failing;
        std::string output;
    };
    // A failed vertex shader call writes the error before the shader line, a failed pixel shader
    // call after it; in every case the draw's calls are the same as without a failure.
    const Case cases[] = {
        {"vertex shader", {"SetVertexShader"}, error + "x2\ntiling changed\n"},
        {"pixel shader", {"SetPixelShader"}, "x2\n" + error + "tiling changed\n"},
        {"both", {"SetVertexShader", "SetPixelShader"}, error + "x2\n" + error + "tiling changed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* method : c.failing) runtime.scripts.once(method, D3DERR_INVALIDCALL);
        const WaterDraw entry = waterDraw(1);
        queue(entry);
        runPass();
        EXPECT_EQ(takeOutput(), c.output + colourLine);
        EXPECT_EQ(passCalls(), joined({passSetUpCalls(), entryCalls(entry, effect().brightPixelShader, true, true),
                                       passWindDownCalls(boundBefore(entry))}));
    }
}

TEST_F(WaterPassTest, TheEntriesGiveTheirBufferReferencesBack) {
    const WaterDraw entry = waterDraw(1);
    device->SetStreamSource(0, entry.vertices, entry.stride);
    device->SetIndices(entry.indices, 0);
    const ULONG vertices = runtime.objectAt(entry.vertices)->references();
    const ULONG indices = runtime.objectAt(entry.indices)->references();
    // Queueing the same entry twice adds one reference per queueing to each buffer; the pass
    // releases all of them.
    queue(entry);
    queue(entry);
    EXPECT_EQ(runtime.objectAt(entry.vertices)->references(), vertices + 2);
    EXPECT_EQ(runtime.objectAt(entry.indices)->references(), indices + 2);
    runPass();
    EXPECT_EQ(runtime.objectAt(entry.vertices)->references(), vertices);
    EXPECT_EQ(runtime.objectAt(entry.indices)->references(), indices);
}

TEST_F(WaterPassTest, ABufferTheGameReleasesWhileItIsQueuedIsStillThereForThePass) {
    const WaterDraw entry = waterDraw(1), other = waterDraw(2);
    queue(entry);
    // The game binds other buffers and lets go of the queued ones.
    device->SetStreamSource(0, other.vertices, other.stride);
    device->SetIndices(other.indices, 0);
    // The game drops its references while the entry waits; the queue's own references keep the
    // buffers alive for the pass.
    entry.vertices->Release();
    entry.indices->Release();
    device->SetRenderState(D3DRS_ZENABLE, 1);
    // The log is cleared after the depth state so that only calls made under the alpha-blend state
    // change remain: the pass runs there, draws the entry, then rebinds the game's indices and
    // stream.
    runtime.log.clear();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    EXPECT_TRUE(runtime.violations().empty());
    EXPECT_EQ(runtime.log.only({"SetStreamSource", "SetIndices", "DrawIndexedPrimitive"}),
              (std::vector<std::string>{"device1.SetStreamSource(0, vb1, 20)", "device1.SetIndices(ib1, 1)",
                                        "device1.DrawIndexedPrimitive(4, 1, 9, 3, 3)", "device1.SetIndices(ib2, 0)",
                                        "device1.SetStreamSource(0, vb2, 24)"}));
    // The game's buffers are bound again, and nothing holds the queued ones any more.
    EXPECT_EQ(runtime.device()->stream(0), std::make_pair(other.vertices, other.stride));
    // Once the pass has released its references, nothing holds the queued buffers and they are
    // destroyed.
    EXPECT_FALSE(runtime.objectAt(entry.vertices)->alive());
    EXPECT_FALSE(runtime.objectAt(entry.indices)->alive());
}

// Nothing the pass binds stays bound, so nothing of the effect's blocks the
// game's Reset after it.
TEST_F(WaterPassTest, NothingThePassBindsOutlivesItSoAResetSucceeds) {
    device->SetRenderState(D3DRS_ZENABLE, 1);
    IDirect3DBaseTexture8* gameTexture = makeTexture(64);
    for (bool gameBound : {false, true}) {
        SCOPED_TRACE(gameBound ? "the game had a texture on stage 0" : "stage 0 was empty");
        // Both an empty stage 0 and a game texture are tried; each time the pass runs under the
        // alpha-blend call and leaves stage 0 as the game set it and stage 1 empty.
        device->SetTexture(0, gameBound ? gameTexture : nullptr);
        queue(waterDraw(1));
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        EXPECT_EQ(runtime.device()->texture(0), gameBound ? gameTexture : nullptr);
        EXPECT_EQ(runtime.device()->texture(1), nullptr);
        device->TestCooperativeLevel();
        D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
        // The Reset can succeed only if nothing the pass bound is still held by the device.
        EXPECT_EQ(device->Reset(&params), D3D_OK);
    }
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
