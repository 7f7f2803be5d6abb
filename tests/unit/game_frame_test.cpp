// One whole game frame through the library, as a game draws it: the sky in
// the fog-off phase carrying the water colour, a mirror draw, a reflected
// draw, two water surfaces held back until blending goes on, then the rest of
// the frame. Every call that reaches the device and every line the library
// writes is checked, in order.
#include <gmock/gmock.h>

#include "effect_fixture.h"
#include "water_pass_calls.h"

namespace d3d8water::testing {
namespace {

class GameFrameTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        named(view, "view", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -20, 50, 1});
        named(projection, "projection", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0});
        // The sky object's scale carries the water colour (0.25, 0.5, 0.75).
        named(skyWorld, "skyWorld", {1.25f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, 1.75f, 0, 0, 0, 0, 1});
        named(plainWorld, "plainWorld", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        named(mirrorWorld, "mirrorWorld", {-1500, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        named(reflectedWorld, "reflectedWorld", {500, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        named(waterWorld1, "waterWorld1", {250, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        named(waterWorld2, "waterWorld2", {-300, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
        skyTexture = makeTexture(256);     // texture31
        groundTexture = makeTexture(128);  // texture32
        ASSERT_EQ(device->CreateVertexBuffer(960, 0, 0, D3DPOOL_MANAGED, &sceneVertices), D3D_OK);  // vb1
        ASSERT_EQ(device->CreateIndexBuffer(600, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &sceneIndices), D3D_OK);
        ASSERT_EQ(device->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &waterVertices), D3D_OK);  // vb2
        ASSERT_EQ(device->CreateIndexBuffer(96, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &waterIndices), D3D_OK);
        runtime.log.clear();
    }

    void named(D3DMATRIX& m, const char* name, std::initializer_list<float> rows) {
        std::copy(rows.begin(), rows.end(), &m._11);
        runtime.name(&m, name);
    }

    D3DMATRIX view{}, projection{}, skyWorld{}, plainWorld{}, mirrorWorld{}, reflectedWorld{}, waterWorld1{},
        waterWorld2{};
    IDirect3DTexture8* skyTexture = nullptr;
    IDirect3DTexture8* groundTexture = nullptr;
    IDirect3DVertexBuffer8* sceneVertices = nullptr;
    IDirect3DIndexBuffer8* sceneIndices = nullptr;
    IDirect3DVertexBuffer8* waterVertices = nullptr;
    IDirect3DIndexBuffer8* waterIndices = nullptr;
};

// One queued water entry in the pass, drawing `primitives` primitives from
// `minIndex` (`vertices` of them, from `startIndex`): texture30 is the
// reflection, texture2 normal-map frame 1, 0x10004 the water vertex shader and
// 0x10000 the plain water pixel shader.
std::vector<std::string> waterEntry(UINT minIndex, UINT vertices, UINT startIndex, UINT primitives, bool first) {
    return passEntryCalls({"vb2", 16, "ib2", 4, "texture30", "texture2", 0x10004, 0x10000, false, minIndex, vertices,
                           startIndex, primitives},
                          first);
}

// The switch into the reflection and, at the end of `changes`, the way back
// to the game's target and viewport: each read from the device first.
std::vector<std::string> intoReflection(std::vector<std::string> changes) {
    std::vector<std::string> lines = {"device1.GetRenderTarget(ptr)", "device1.GetDepthStencilSurface(ptr)",
                                      "device1.GetViewport(ptr)",
                                      "device1.SetRenderTarget(texture30.level0, surface1)"};
    lines.insert(lines.end(), changes.begin(), changes.end());
    lines.insert(lines.end(), {"device1.SetRenderTarget(backbuffer1, depth1)", "device1.SetViewport(ptr)"});
    return lines;
}

TEST_F(GameFrameTest, AWholeFrameReachesTheDeviceAndTheOutputExactlyAsExpected) {
    const DWORD gameShader = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 322
    os::native::doubles().clock = 1000;  // normal-map frame (1000 / 33) mod 29 = 1

    std::vector<HRESULT> results;
    auto game = [&](HRESULT result) { results.push_back(result); };
    // Frame start: camera, depth off for the sky, the game's fog colour.
    game(device->BeginScene());
    game(device->SetVertexShader(gameShader));
    game(device->SetTransform(D3DTS_VIEW, &view));
    game(device->SetTransform(D3DTS_PROJECTION, &projection));
    game(device->SetRenderState(D3DRS_ZENABLE, 0));
    game(device->SetRenderState(D3DRS_FOGCOLOR, 0xFF8040C0));
    // The fog-off phase: the sky through a 256-wide texture, its scale read by the probe.
    game(device->SetRenderState(D3DRS_FOGENABLE, 0));
    game(device->SetTexture(0, skyTexture));
    game(device->SetStreamSource(0, sceneVertices, 24));
    game(device->SetIndices(sceneIndices, 0));
    game(device->SetTransform(D3DTS_WORLD, &skyWorld));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    // The ground: more than 12 primitives end the phase; then fog on again.
    game(device->SetTexture(0, groundTexture));
    game(device->SetTransform(D3DTS_WORLD, &plainWorld));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 100, 0, 200));
    game(device->SetRenderState(D3DRS_FOGENABLE, 1));
    // A mirror draw and a reflected draw: into the reflection only.
    game(device->SetTransform(D3DTS_WORLD, &mirrorWorld));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    game(device->SetTransform(D3DTS_WORLD, &reflectedWorld));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 8, 0, 6));
    // Two water surfaces: held back.
    game(device->SetStreamSource(0, waterVertices, 16));
    game(device->SetIndices(waterIndices, 4));
    game(device->SetTransform(D3DTS_WORLD, &waterWorld1));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 10, 0, 8));
    game(device->SetTransform(D3DTS_WORLD, &waterWorld2));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 10, 6, 24, 4));
    // Depth on, then blending on: the water is drawn before the game's call goes on.
    game(device->SetRenderState(D3DRS_ZENABLE, 1));
    game(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1));
    // The rest of the frame.
    game(device->SetTexture(0, groundTexture));
    game(device->SetStreamSource(0, sceneVertices, 24));
    game(device->SetIndices(sceneIndices, 0));
    game(device->SetTransform(D3DTS_WORLD, &plainWorld));
    game(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2));
    game(device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0));
    game(device->EndScene());
    game(device->Present(nullptr, nullptr, nullptr, nullptr));

    std::vector<std::string> expected = {
        // Frame start.
        "device1.BeginScene()",
        "device1.SetVertexShader(322)",
        "device1.SetTransform(2, view)",
        "device1.SetTransform(3, projection)",
        "device1.SetRenderState(7, 0)",
        "device1.SetRenderState(34, 0xFF8040C0)",
        // The fog-off phase begins; the sky's bindings.
        "device1.SetRenderState(28, 0)",
        "device1.SetTexture(0, texture31)",
        "device1.SetStreamSource(0, vb1, 24)",
        "device1.SetIndices(ib1, 0)",
        "device1.SetTransform(256, skyWorld)",
    };
    // The sky: into the reflection (depth cleared first in the frame, fog off
    // while the water colour is still dark, then the game's fog back), the
    // probe, then into the game's target.
    for (const auto& lines : {intoReflection({"device1.Clear(0, null, 2, 0xFFFFFFFF, 1, 0)",
                                              "device1.GetRenderState(28, ptr)", "device1.SetRenderState(28, 0)",
                                              "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)",
                                              "device1.SetRenderState(28, 0)"}),
                              std::vector<std::string>{
                                  "device1.GetTexture(0, ptr)",
                                  "texture31.GetType()",
                                  "texture31.GetSurfaceLevel(0, ptr)",
                                  "texture31.level0.GetDesc(ptr)",
                                  "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)",
                                  // The ground ends the phase and is drawn plainly.
                                  "device1.SetTexture(0, texture32)",
                                  "device1.SetTransform(256, plainWorld)",
                                  "device1.DrawIndexedPrimitive(4, 0, 100, 0, 200)",
                                  "device1.SetRenderState(28, 1)",
                                  "device1.SetTransform(256, mirrorWorld)",
                              },
                              // The mirror draw: additive blending and the clip plane, reflection only,
                              // every state then as the game had it.
                              intoReflection({"device1.GetRenderState(27, ptr)", "device1.SetRenderState(27, 1)",
                                              "device1.GetRenderState(19, ptr)", "device1.SetRenderState(19, 2)",
                                              "device1.GetRenderState(20, ptr)", "device1.SetRenderState(20, 2)",
                                              "device1.GetClipPlane(0, ptr)", "device1.SetClipPlane(0, clipPlane)",
                                              "device1.GetRenderState(152, ptr)", "device1.SetRenderState(152, 1)",
                                              "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)",
                                              "device1.SetRenderState(152, 0)", "device1.SetClipPlane(0, ptr)",
                                              "device1.SetRenderState(20, 1)", "device1.SetRenderState(19, 2)",
                                              "device1.SetRenderState(27, 0)"}),
                              std::vector<std::string>{"device1.SetTransform(256, reflectedWorld)"},
                              // The reflected draw: the clip plane, reflection only.
                              intoReflection({"device1.GetClipPlane(0, ptr)", "device1.SetClipPlane(0, clipPlane)",
                                              "device1.GetRenderState(152, ptr)", "device1.SetRenderState(152, 1)",
                                              "device1.DrawIndexedPrimitive(4, 0, 8, 0, 6)",
                                              "device1.SetRenderState(152, 0)", "device1.SetClipPlane(0, ptr)"}),
                              std::vector<std::string>{
                                  // Two water draws queued, each holding its buffers, taken from the device.
                                  "device1.SetStreamSource(0, vb2, 16)",
                                  "device1.SetIndices(ib2, 4)",
                                  "device1.SetTransform(256, waterWorld1)",
                                  "device1.GetStreamSource(0, ptr, ptr)",
                                  "device1.GetIndices(ptr, ptr)",
                                  "device1.SetTransform(256, waterWorld2)",
                                  "device1.GetStreamSource(0, ptr, ptr)",
                                  "device1.GetIndices(ptr, ptr)",
                                  // Depth on; blending on runs the water pass first: both
                                  // entries as lists, then the device as the game had it.
                                  "device1.SetRenderState(7, 1)",
                              }})
        expected.insert(expected.end(), lines.begin(), lines.end());
    DeviceBefore before;
    before.stream = "vb2";
    before.stride = 16;
    before.indices = "ib2";
    before.baseVertexIndex = 4;
    before.texture0 = "texture32";
    before.vertexShader = gameShader;
    before.fog = 1;
    for (const auto& lines : {passSetUpCalls(), waterEntry(0, 10, 0, 8, true), waterEntry(10, 6, 24, 4, false),
                              passWindDownCalls(before)})
        expected.insert(expected.end(), lines.begin(), lines.end());
    expected.insert(expected.end(), {
        "device1.SetRenderState(27, 1)",
        // The rest of the frame passes through.
        "device1.SetTexture(0, texture32)",
        "device1.SetStreamSource(0, vb1, 24)",
        "device1.SetIndices(ib1, 0)",
        "device1.SetTransform(256, plainWorld)",
        "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)",
        "device1.SetRenderState(27, 0)",
        "device1.EndScene()",
        "device1.Present(null, null, null, null)",
    });

    // The references the library takes to read and put back are all given
    // back within their call: every object's count is the runtime's.
    EXPECT_THAT(masked(runtime.log.without({"AddRef", "Release"})), ::testing::ElementsAreArray(expected));

    EXPECT_EQ(takeOutput(),
              "PS\n"
              "waterColor: 0.25, 0.5, 0.75\n"
              "PS\n"
              "waterColor: 0.25, 0.5, 0.75\n");
    EXPECT_EQ(results, std::vector<HRESULT>(results.size(), D3D_OK));
    const fake::FakeDevice& real = *runtime.device();
    for (const void* game : std::initializer_list<const void*>{skyTexture, groundTexture, sceneVertices, sceneIndices,
                                                               waterVertices, waterIndices}) {
        const fake::FakeObject& object = *runtime.objectAt(game);
        EXPECT_EQ(object.references(), 1 + real.heldOn(object)) << object.name();
    }
    for (const fake::FakeObject* own : {real.backBuffer(), real.depthSurface()})
        EXPECT_EQ(own->references(), real.heldOn(*own)) << own->name();
    EXPECT_EQ(effect().deferredDrawCount, 0);
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
