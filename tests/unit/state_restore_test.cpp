// Whatever the library sets on the device to do its work is back as the
// device held it when the game's call returns: on every path that changes the
// device (the water pass, with entries and empty; reflection, mirror and
// fog-off draws; the reflection's first clear), whoever set the device's
// state: the game through the library, a state block the library does not
// see, or nobody (the device's own defaults).
#include <functional>

#include "library_fixture.h"
#include "water/draw_deferral.h"

namespace d3d8water::testing {
namespace {

// Public: the cases' tables reach the fixture through a reference to it.
class StateRestoreTest : public LibraryTest {
public:
    void SetUp() override { direct3D = createDirect3D(); }

    // What the game had the device hold, through the library: a target,
    // depth surface and viewport of its own, shaders, two textures and their
    // addressing, stream 0 and indices, blending, a clip plane, fog, software
    // vertex processing and every constant register the library may write.
    // Alpha blending is 2 (on, without starting a water pass).
    void setThroughTheLibrary(int variant) {
        const auto v = static_cast<DWORD>(variant);
        device->SetRenderTarget(target, depth);
        const D3DVIEWPORT8 viewport = {4 + v, 4, 100, 90, 0.125f, 0.875f};
        device->SetViewport(&viewport);
        device->SetVertexShader(0x142 + v);
        device->SetPixelShader(pixelShader);
        device->SetTexture(0, textures[0]);
        device->SetTexture(1, textures[1]);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR + v);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_BORDER - v);
        device->SetStreamSource(0, vertices, 32);
        device->SetIndices(indices, 3);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 2 + v);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR + v);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTCOLOR - v);
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, 6 + v);
        const float plane[4] = {1, 2, 3, 4.0f + variant};
        device->SetClipPlane(0, plane);
        device->SetRenderState(D3DRS_FOGENABLE, 1 + v);
        device->SetRenderState(D3DRS_FOGCOLOR, 0xFF102030 + v);
        device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 1 - v);
        float vertex[16][4], pixel[8][4];
        for (int reg = 0; reg < 16; ++reg)
            for (int i = 0; i < 4; ++i) vertex[reg][i] = 0.5f + reg * 4 + i + 100 * variant;
        for (int reg = 0; reg < 8; ++reg)
            for (int i = 0; i < 4; ++i) pixel[reg][i] = 0.25f + reg * 4 + i + 100 * variant;
        device->SetVertexShaderConstant(0, vertex, 16);
        device->SetPixelShaderConstant(0, pixel, 8);
    }

    struct Arrangement {
        const char* name;
        std::function<void(StateRestoreTest&)> arrange;
    };
    static const Arrangement arrangements[3];

    struct Path {
        const char* name;
        std::function<void(StateRestoreTest&)> prepare;  // the game's calls before the one checked
        std::function<void(StateRestoreTest&)> call;     // the game's call that runs the path
        std::vector<std::string> ownChange;              // what that call itself sets on the device
    };

    void setWorld(float marker) {
        D3DMATRIX world{};
        world._11 = marker;
        world._22 = world._33 = world._44 = 1.0f;
        device->SetTransform(D3DTS_WORLD, &world);
    }
    void draw() { EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK); }
    // Two water draws of their own buffers, then the game's own bindings back.
    void queueWater() {
        device->SetRenderState(D3DRS_ZENABLE, 1);
        IDirect3DVertexBuffer8* stream = nullptr;
        IDirect3DIndexBuffer8* bound = nullptr;
        UINT stride = 0, base = 0;
        runtime.device()->impl_GetStreamSource(0, &stream, &stride);
        runtime.device()->impl_GetIndices(&bound, &base);
        device->SetStreamSource(0, waterVertices, 16);
        device->SetIndices(waterIndices, 0);
        setWorld(250.0f);
        draw();
        draw();
        setWorld(1.0f);
        device->SetStreamSource(0, stream, stride);
        device->SetIndices(bound, base);
        for (IUnknown* taken : {static_cast<IUnknown*>(stream), static_cast<IUnknown*>(bound)})
            if (taken) runtime.objectAt(taken)->releaseReference();
    }
    void probeColour(float red, bool sunset, bool noFog, bool tiling) {
        GameRecord& record = recordOf(device);
        record.waterColor = {red, 0.5f, 0.5f};
        record.sunsetVariant = sunset;
        record.noFogVariant = noFog;
        record.tilingVariant = tiling;
    }

    // A device of its own for each case, with the game's objects.
    void makeDevice() {
        device = createDevice(direct3D);
        effect().clearReflectionTarget = false;
        ASSERT_EQ(device->CreateRenderTarget(128, 128, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, &target), D3D_OK);
        ASSERT_EQ(device->CreateDepthStencilSurface(128, 128, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
        for (IDirect3DTexture8*& texture : textures)
            ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        ASSERT_EQ(device->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &vertices), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
        ASSERT_EQ(device->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &waterVertices), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &waterIndices), D3D_OK);
        const std::vector<unsigned char> bytes = AssetDirectory::pixelShaderBytes();
        ASSERT_EQ(device->CreatePixelShader(reinterpret_cast<const DWORD*>(bytes.data()), &pixelShader), D3D_OK);
    }

    IDirect3D8* direct3D = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DSurface8* target = nullptr;
    IDirect3DSurface8* depth = nullptr;
    IDirect3DTexture8* textures[2] = {};
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
    IDirect3DVertexBuffer8* waterVertices = nullptr;
    IDirect3DIndexBuffer8* waterIndices = nullptr;
    DWORD pixelShader = 0;
};

const StateRestoreTest::Arrangement StateRestoreTest::arrangements[3] = {
    {"set through the library", [](StateRestoreTest& t) { t.setThroughTheLibrary(0); }},
    // The device holds other values than the last the library saw.
    {"set by a state block",
     [](StateRestoreTest& t) {
         t.setThroughTheLibrary(0);
         DWORD block = 0;
         ASSERT_EQ(t.device->CreateStateBlock(D3DSBT_ALL, &block), D3D_OK);
         t.setThroughTheLibrary(1);
         ASSERT_EQ(t.device->ApplyStateBlock(block), D3D_OK);
     }},
    {"never set", [](StateRestoreTest&) {}},
};

TEST_F(StateRestoreTest, EveryPathGivesTheDeviceBackAsItWas) {
    const std::string alphaBlendOn = "render state " + std::to_string(D3DRS_ALPHABLENDENABLE) + " = 1";
    auto redirected = [](float red, bool sunset, bool noFog, bool tiling) {
        return [=](StateRestoreTest& t) {
            t.probeColour(red, sunset, noFog, tiling);
            t.setWorld(500.0f);
        };
    };
    const Path paths[] = {
        {"water pass with entries", [](StateRestoreTest& t) { t.queueWater(); },
         [](StateRestoreTest& t) { t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); }, {alphaBlendOn}},
        {"water pass with the tiling variant",
         [](StateRestoreTest& t) {
             t.probeColour(0.25f, false, false, true);
             t.queueWater();
         },
         [](StateRestoreTest& t) { t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); }, {alphaBlendOn}},
        {"empty water pass", [](StateRestoreTest& t) { t.device->SetRenderState(D3DRS_ZENABLE, 1); },
         [](StateRestoreTest& t) { t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); }, {alphaBlendOn}},
        {"the first clear, at a water pass",
         [](StateRestoreTest& t) {
             effect().clearReflectionTarget = true;
             t.queueWater();
         },
         [](StateRestoreTest& t) { t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); }, {alphaBlendOn}},
        {"reflection draw, dark water", redirected(0.0f, false, false, false), [](StateRestoreTest& t) { t.draw(); }, {}},
        {"reflection draw, sunset", redirected(0.125f, true, false, false), [](StateRestoreTest& t) { t.draw(); }, {}},
        {"reflection draw, no fog", redirected(0.5f, false, true, false), [](StateRestoreTest& t) { t.draw(); }, {}},
        {"reflection draw, tiling", redirected(0.5f, false, false, true), [](StateRestoreTest& t) { t.draw(); }, {}},
        {"the first clear, at a reflection draw",
         [=](StateRestoreTest& t) {
             effect().clearReflectionTarget = true;
             redirected(0.5f, false, false, false)(t);
         },
         [](StateRestoreTest& t) { t.draw(); }, {}},
        {"mirror draw",
         [](StateRestoreTest& t) {
             t.probeColour(0.5f, false, false, false);
             t.setWorld(-1500.0f);
         },
         [](StateRestoreTest& t) { t.draw(); }, {}},
        {"fog-off draw, dark, with the probe",
         [](StateRestoreTest& t) {
             t.device->SetRenderState(D3DRS_FOGENABLE, 0);
             t.device->SetRenderState(D3DRS_ZENABLE, 0);
             t.setWorld(1.0f);
         },
         [](StateRestoreTest& t) { t.draw(); }, {}},
    };
    for (const Arrangement& arrangement : arrangements) {
        for (const Path& path : paths) {
            SCOPED_TRACE(::testing::Message() << path.name << ", " << arrangement.name);
            makeDevice();
            arrangement.arrange(*this);
            path.prepare(*this);
            const fake::FakeDevice& real = *runtime.device();
            std::vector<std::string> expected = real.stateLines();
            for (const std::string& line : path.ownChange) {
                const std::string key = line.substr(0, line.find(" = "));
                std::erase_if(expected, [&](const std::string& old) { return old.rfind(key + " = ", 0) == 0; });
                expected.push_back(line);
            }
            std::sort(expected.begin(), expected.end());
            const std::size_t before = runtime.log.size();
            path.call(*this);
            // The path ran: it drew.
            std::vector<std::string> after = real.stateLines();
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, expected);
            bool drew = false;
            for (std::size_t i = before; i < runtime.log.size(); ++i)
                drew = drew || fake::methodOf(runtime.log.lines()[i]) == "DrawIndexedPrimitive";
            EXPECT_EQ(drew, std::string(path.name) != "empty water pass");
        }
    }
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
