// Device loss and Reset: the lines and results, the effect's objects given
// back and rebuilt exactly once each, and the game's Reset able to succeed.
#include "library_fixture.h"

namespace d3d8water::testing {
namespace {

// Each test starts from a freshly created device, with the set-up's output taken and the call log
// emptied, so the expectations cover only what the test itself causes.
class DeviceLossTest : public LibraryTest {
protected:
    void SetUp() override {
        device = createDevice(createDirect3D());
        takeOutput();
        runtime.log.clear();
    }

    // The default size of 640 by 480 is the size the reflection was created at, as the reflection
    // test below shows; its reset to 1024 by 768 leaves that size unchanged.
    HRESULT reset(UINT width = 640, UINT height = 480) {
        D3DPRESENT_PARAMETERS params = presentParameters(width, height);
        return device->Reset(&params);
    }

    // Everything the effect holds on the device beyond the device's own references.
    void expectEverythingGivenBack() {
        // Passes only if no pixel shader is live, no render-target texture is alive, and no
        // depth-stencil surface other than the device's implicit one is alive.
        fake::FakeDevice* real = runtime.device();
        EXPECT_EQ(real->liveShaders(), 0);
        for (const fake::FakeObject* object : runtime.objects()) {
            auto* texture = dynamic_cast<const fake::FakeTexture*>(object);
            if (texture && texture->usage() == D3DUSAGE_RENDERTARGET) EXPECT_FALSE(object->alive()) << object->name();
            auto* surface = dynamic_cast<const fake::FakeSurface*>(object);
            // The implicit surface is the device's own depth buffer, so it stays alive and is left
            // out of the check.
            if (surface && surface->desc().Usage == D3DUSAGE_DEPTHSTENCIL && !surface->implicit)
                EXPECT_FALSE(object->alive()) << object->name();
        }
        // Two references on each means the effect has released every reference it took with
        // GetRenderTarget or GetDepthStencilSurface.
        EXPECT_EQ(real->backBuffer()->references(), 2u);  // the device's and the binding's
        EXPECT_EQ(real->depthSurface()->references(), 2u);
        // Any misuse the fake runtime saw, such as a call on a released object, would be listed
        // here.
        EXPECT_TRUE(runtime.violations().empty());
    }

    IDirect3DDevice8* device = nullptr;
};

// The scripted result comes back unchanged each time; only lost and not-reset get their own words,
// and every other result, failures included, is reported as OK.
TEST_F(DeviceLossTest, TestCooperativeLevelGivesBackAndReportsTheOutcome) {
    const std::pair<HRESULT, const char*> cases[] = {
        {D3D_OK, "testc OK\n"},
        {D3DERR_DEVICELOST, "testc lost\n"},
        {D3DERR_DEVICENOTRESET, "testc not reset\n"},
        {D3DERR_INVALIDCALL, "testc OK\n"},
        {E_FAIL, "testc OK\n"},
    };
    for (const auto& [result, line] : cases) {
        // The scripted result applies to the next TestCooperativeLevel call only.
        runtime.scripts.once("TestCooperativeLevel", result);
        EXPECT_EQ(device->TestCooperativeLevel(), result);
        EXPECT_EQ(takeOutput(), line);
    }
    // After five calls, each with a different outcome, nothing the effect held may still be alive.
    expectEverythingGivenBack();
}

TEST_F(DeviceLossTest, ResetReportsItsOutcomeAndRebuildsOnlyOnSuccess) {
    // Gives the objects back first, so each Reset below starts from the given-back state.
    device->TestCooperativeLevel();
    takeOutput();
    // Only an invalid call has its own line; lost, not-reset and out-of-memory results are all
    // reported as "reset nomem".
    const std::pair<HRESULT, const char*> failures[] = {
        {D3DERR_INVALIDCALL, "reset invalid call\n"},
        {D3DERR_DEVICELOST, "reset nomem\n"},
        {D3DERR_DEVICENOTRESET, "reset nomem\n"},
        {E_OUTOFMEMORY, "reset nomem\n"},
    };
    for (const auto& [result, line] : failures) {
        runtime.scripts.once("Reset", result);
        EXPECT_EQ(reset(), result);
        EXPECT_EQ(takeOutput(), line);
    }
    // Four failed resets leave the normal maps alone and rebuild nothing else.
    EXPECT_EQ(effect().objects, EffectObjects::normalMapsOnly);
    // No texture or pixel shader was created during the failures, so the effect rebuilds only
    // after a Reset that succeeds.
    EXPECT_EQ(runtime.log.only({"CreateTexture", "CreatePixelShader"}).size(), 0u);

    // A successful Reset logs the depth and back-buffer addresses, then, for each of the four
    // pixel shaders, a "1", its load line and the same five lines, and finally the vertex shader's
    // load line.
    EXPECT_EQ(reset(), D3D_OK);
    std::string pixel = "2\n3\n28\n4\n5\n";
    EXPECT_EQ(takeOutput(), "reset OK\n" + address(runtime.device()->depthSurface()) + " " +
                                address(runtime.device()->backBuffer()) + "\n1\nattempting to load testPS.pso\n" +
                                pixel + "1\nattempting to load testPS_night.pso\n" + pixel +
                                "1\nattempting to load testPS_x2.pso\n" + pixel +
                                "1\nattempting to load testPS_sunset.pso\n" + pixel +
                                "attempting to load testVS.vso\n");
    // One successful Reset brings back every object the effect had.
    EXPECT_EQ(effect().objects, EffectObjects::all);
}

TEST_F(DeviceLossTest, TheReflectionKeepsItsCreationSizeAndIsNotClearedAfterAReset) {
    device->TestCooperativeLevel();
    // ASSERT, because the later checks are only meaningful once the device has been reset.
    ASSERT_EQ(reset(1024, 768), D3D_OK);
    // The reflection texture and its depth surface are rebuilt at 640 by 480 even though the back
    // buffer is now 1024 wide, and the Reset itself issues no Clear.
    EXPECT_EQ(masked(runtime.log.only({"CreateTexture", "CreateDepthStencilSurface", "Clear"})),
              (std::vector<std::string>{"device1.CreateTexture(640, 480, 1, 1, 22, 0, ptr)",
                                        "device1.CreateDepthStencilSurface(640, 480, 75, 0, ptr)"}));
    EXPECT_EQ(runtime.device()->backBuffer()->desc().Width, 1024u);

    // Nor at its first use: the first redirected draw clears only the depth.
    // (The target made with the device had not been used yet.)
    runtime.log.clear();
    D3DMATRIX redirect{};
    // A world matrix with 500 in _11 marks the draw for redirection into the reflection.
    redirect._11 = 500.0f;
    redirect._22 = redirect._33 = redirect._44 = 1.0f;
    device->BeginScene();
    device->SetTransform(D3DTS_WORLD, &redirect);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    // A single Clear with the depth flag only; the colour of the reflection is not cleared.
    EXPECT_EQ(runtime.log.only({"Clear"}), std::vector<std::string>{"device1.Clear(0, null, 2, 0xFFFFFFFF, 1, 0)"});
}

// Two full give-back and rebuild cycles; a reference taken twice or released only once would show
// up in the counts checked at the end.
TEST_F(DeviceLossTest, AWholeLossCycleGivesEveryReferenceBackExactlyOnce) {
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(reset(), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(reset(), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    expectEverythingGivenBack();
    // The normal maps live in the managed pool and stay.
    for (IDirect3DTexture8* frame : effect().normalMaps) EXPECT_TRUE(runtime.objectAt(frame)->alive());
}

// The first call gives everything back; the second must give nothing back a second time.
TEST_F(DeviceLossTest, ASecondTestCooperativeLevelGivesNothingBackTwice) {
    device->TestCooperativeLevel();
    runtime.log.clear();
    device->TestCooperativeLevel();
    // The only logged call is the device's own, with no Release at all, yet the outcome line is
    // printed for both calls.
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{"device1.TestCooperativeLevel()"});
    EXPECT_EQ(takeOutput(), "testc OK\ntestc OK\n");
    expectEverythingGivenBack();
}

// The effect's objects are still held when Reset comes, so the library must give them back before
// passing the call on; otherwise the device's Reset could not succeed.
TEST_F(DeviceLossTest, AResetWhileTheObjectsAreHeldGivesThemBackSoTheRealResetSucceeds) {
    EXPECT_EQ(reset(), D3D_OK);
    EXPECT_EQ(effect().objects, EffectObjects::all);
    EXPECT_TRUE(runtime.violations().empty());
    // A give-back after the rebuild must again leave nothing of the effect alive.
    device->TestCooperativeLevel();
    expectEverythingGivenBack();
}

TEST_F(DeviceLossTest, QueuedWaterIsDroppedWithItsBufferReferences) {
    IDirect3DVertexBuffer8* vertices = nullptr;
    // A managed buffer, so the test owns one reference and the stream binding holds another.
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices), D3D_OK);
    device->SetStreamSource(0, vertices, 16);
    D3DMATRIX water{};
    // 250 in _11 marks water, so the draws below are queued and not drawn.
    water._11 = 250.0f;
    device->SetTransform(D3DTS_WORLD, &water);
    // Counts the game's reference and the binding's before anything is queued.
    ULONG before = runtime.objectAt(vertices)->references();
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    EXPECT_EQ(effect().deferredDrawCount, 2);
    // Each queued draw takes its own reference on the vertex buffer, one per entry.
    EXPECT_EQ(runtime.objectAt(vertices)->references(), before + 2);
    device->TestCooperativeLevel();
    // TestCooperativeLevel empties the queue and releases each entry's references.
    EXPECT_EQ(effect().deferredDrawCount, 0);
    // The queue's two: what is left is the game's and the device's.
    EXPECT_EQ(runtime.objectAt(vertices)->references(), before);
    EXPECT_EQ(runtime.objectAt(vertices)->references(), 2u);
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
