// The devices' lives as the game sees them: every device interceptor acts on
// the device it was handed out for; a device goes when the game lets go of
// it, as it would without the library; the effect is on the newest device
// the game holds and comes back to an older one when the newer goes.
#include <functional>

#include "effect_fixture.h"

namespace d3d8water::testing {
namespace {

class DeviceLifetimeTest : public EffectTest {
protected:
    // Every object the effect made or took on its device, alive or not.
    std::vector<const fake::FakeObject*> effectObjects() const {
        std::vector<const fake::FakeObject*> objects;
        for (IDirect3DTexture8* frame : effect().normalMaps) objects.push_back(runtime.objectAt(frame));
        objects.push_back(runtime.objectAt(effect().reflectionTexture));
        objects.push_back(runtime.objectAt(effect().reflectionDepthSurface));
        return objects;
    }

    IDirect3DDevice8* secondDevice() { return createDevice(direct3D()); }
    IDirect3D8* direct3D() {
        if (!direct3D_) direct3D_ = createDirect3D();
        return direct3D_;
    }

    void queueWaterWithBuffers() {
        IDirect3DVertexBuffer8* vertices = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices), D3D_OK);
        device->SetStreamSource(0, vertices, 16);
        vertices->Release();  // bound, and held by the queued draw below
        setWorld(250.0f);
        ASSERT_EQ(draw(), D3D_OK);
        ASSERT_EQ(effect().deferredDrawCount, 1);
    }

    // A frame with one water draw through `interceptor`; true when the effect
    // drew it with the water pass on `real` (no other device touched).
    bool drawsWater(IDirect3DDevice8* interceptor, const fake::FakeDevice* real) {
        device = interceptor;
        runtime.log.clear();
        device->BeginScene();
        device->SetRenderState(D3DRS_ZENABLE, 1);
        setWorld(250.0f);
        const HRESULT queued = draw();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->EndScene();
        for (const std::string& line : runtime.log.lines())
            if (line.rfind("device", 0) == 0 && line.rfind(real->name() + ".", 0) != 0) {
                ADD_FAILURE() << "a call on another device: " << line;
                return false;
            }
        return queued == D3D_OK && runtime.log.only({"GetVertexShader"}).size() == 1 &&
               runtime.log.only({"DrawIndexedPrimitive"}) ==
                   std::vector<std::string>{real->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)"};
    }

    IDirect3D8* direct3D_ = nullptr;
};

TEST_F(DeviceLifetimeTest, TheGamesLastReleaseDestroysTheDeviceInThatCall) {
    fake::FakeDevice* real = runtime.device();
    fake::FakeDirect3D* parent = real->parent();
    const ULONG parentReferences = parent->references();
    const std::vector<const fake::FakeObject*> objects = effectObjects();
    queueWaterWithBuffers();
    const ULONG counted = real->references();
    EXPECT_EQ(device->AddRef(), counted + 1);
    EXPECT_EQ(device->Release(), counted);
    EXPECT_TRUE(real->alive());

    EXPECT_EQ(device->Release(), 0u);
    EXPECT_FALSE(real->alive());
    for (const fake::FakeObject* object : objects) EXPECT_FALSE(object->alive()) << object->name();
    EXPECT_EQ(parent->references(), parentReferences - 1);  // the device's reference on its parent
    EXPECT_EQ(effect().deferredDrawCount, 0);
    EXPECT_EQ(effectDevice(), nullptr);
    EXPECT_EQ(effectDevice(), nullptr);
    EXPECT_EQ(takeOutput(), "");
    EXPECT_TRUE(runtime.violations().empty());

    // The interceptor stays; a game that calls it again reaches nothing.
    runtime.log.clear();
    EXPECT_EQ(device->AddRef(), 0u);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(runtime.log.size(), 0u);
}

// A surface the game still holds keeps the device, as it would without the
// library, and the game may go on calling it (Wine's own tests count the
// device's references that way); the device goes with the game's last
// reference on anything of it. The effect left it with the game's last
// reference through the interceptor, since the device may go at any time.
TEST_F(DeviceLifetimeTest, WhatTheGameStillHoldsKeepsTheDeviceAsTheRuntimeDoes) {
    fake::FakeDevice* real = runtime.device();
    const std::vector<const fake::FakeObject*> objects = effectObjects();
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    EXPECT_EQ(device->Release(), 1u);
    EXPECT_TRUE(real->alive());
    for (const fake::FakeObject* object : objects) EXPECT_FALSE(object->alive()) << object->name();

    EXPECT_EQ(effectDevice(), nullptr);
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);
    runtime.log.clear();
    setWorld(250.0f);
    EXPECT_EQ(draw(), D3D_OK);  // no effect any more: drawn at once
    EXPECT_EQ(masked(runtime.log.lines()), (std::vector<std::string>{"device1.SetTransform(256, ptr)",
                                                             "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)"}));
    backBuffer->Release();
    EXPECT_FALSE(real->alive());
    EXPECT_TRUE(runtime.violations().empty());
}

// Two devices alive, let go of in either order: AddRef, Release, draws and
// Reset through each interceptor reach its own device. The effect is on the
// newer one; the older one's calls pass on untouched.
TEST_F(DeviceLifetimeTest, TwoDevicesEachActOnTheirOwnInEitherReleaseOrder) {
    for (bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "newest released first" : "oldest released first");
        IDirect3DDevice8* older = newestFirst ? secondDevice() : device;
        fake::FakeDevice* olderReal = runtime.device();
        IDirect3DDevice8* newer = secondDevice();
        fake::FakeDevice* newerReal = runtime.device();
        ASSERT_NE(olderReal, newerReal);
        EXPECT_EQ(effectDevice(), newerReal);
        for (auto [interceptor, real] : {std::pair(older, olderReal), std::pair(newer, newerReal)}) {
            const ULONG count = real->references();
            EXPECT_EQ(interceptor->AddRef(), count + 1);
            EXPECT_EQ(real->references(), count + 1);
            EXPECT_EQ(interceptor->Release(), count);
        }

        // A water marker and draw on the older device: drawn at once there, and
        // no marker for the effect, whose device draws without one.
        device = newer;
        setWorld(1.0f);
        device = older;
        setWorld(250.0f);
        runtime.log.clear();
        EXPECT_EQ(draw(), D3D_OK);
        device = newer;
        EXPECT_EQ(draw(), D3D_OK);
        EXPECT_EQ(runtime.log.lines(), (std::vector<std::string>{olderReal->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)",
                                                                 newerReal->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)"}));
        // On the effect's device a water draw is queued.
        setWorld(250.0f);
        runtime.log.clear();
        EXPECT_EQ(draw(), D3D_OK);
        EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive"}).size(), 0u);
        EXPECT_EQ(effect().deferredDrawCount, 1);

        // A Reset of the older device leaves the effect alone.
        const std::vector<const fake::FakeObject*> objects = effectObjects();
        D3DPRESENT_PARAMETERS params = presentParameters(320, 240);
        takeOutput();
        runtime.log.clear();
        EXPECT_EQ(older->Reset(&params), D3D_OK);
        EXPECT_EQ(masked(runtime.log.lines()), std::vector<std::string>{olderReal->name() + ".Reset(ptr)"});
        EXPECT_EQ(takeOutput(), "reset OK\n");
        EXPECT_EQ(effect().deferredDrawCount, 1);
        for (const fake::FakeObject* object : objects) EXPECT_TRUE(object->alive()) << object->name();
        // A Reset of the newer one gives the effect's objects back and rebuilds them there.
        runtime.log.clear();
        EXPECT_EQ(newer->Reset(&params), D3D_OK);
        EXPECT_EQ(masked(runtime.log.only({"Reset"})), std::vector<std::string>{newerReal->name() + ".Reset(ptr)"});
        EXPECT_EQ(takeOutput().rfind("reset OK\n", 0), 0u);
        EXPECT_EQ(effect().deferredDrawCount, 0);
        EXPECT_NE(runtime.objectAt(effect().reflectionTexture), objects[normalMapFrameCount]);
        EXPECT_EQ(effect().objects, EffectObjects::all);
        EXPECT_EQ(olderReal->liveShaders(), 0);
        EXPECT_EQ(newerReal->liveShaders(), 5);

        IDirect3DDevice8* first = newestFirst ? newer : older;
        IDirect3DDevice8* second = newestFirst ? older : newer;
        fake::FakeDevice* firstReal = newestFirst ? newerReal : olderReal;
        fake::FakeDevice* secondReal = newestFirst ? olderReal : newerReal;
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_FALSE(firstReal->alive());
        EXPECT_TRUE(secondReal->alive());
        runtime.log.clear();
        EXPECT_EQ(first->EndScene(), D3DERR_INVALIDCALL);  // gone: no call
        second->EndScene();
        EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{secondReal->name() + ".EndScene()"});
        // The effect stays on the newer device, or comes back to the older at its next frame.
        EXPECT_EQ(effectDevice(), newestFirst ? nullptr : newerReal);
        EXPECT_TRUE(drawsWater(second, secondReal));
        EXPECT_EQ(effectDevice(), secondReal);
        EXPECT_EQ(second->Release(), 0u);
        EXPECT_FALSE(secondReal->alive());
        EXPECT_EQ(effectDevice(), nullptr);
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// A game makes a short-lived device after its main one (to probe modes, or
// play a video) and lets it go: the main device gets the water back at its
// next frame. The probe may go at its Release, or later, with the last of its
// resources the game held; either way the library never touches it again.
TEST_F(DeviceLifetimeTest, TheWaterComesBackToTheMainDeviceAfterAProbeDevice) {
    const std::pair<const char*, bool> cases[] = {{"the probe goes at its Release", false},
                                                  {"a texture keeps the probe until the game releases it", true}};
    for (const auto& [what, keptByTexture] : cases) {
        SCOPED_TRACE(what);
        IDirect3DDevice8* main = device;
        fake::FakeDevice* mainReal = static_cast<fake::FakeDevice*>(effectDevice());
        ASSERT_NE(mainReal, nullptr);
        IDirect3DDevice8* probe = secondDevice();
        fake::FakeDevice* probeReal = runtime.device();
        EXPECT_EQ(effectDevice(), probeReal);
        EXPECT_EQ(mainReal->liveShaders(), 0);  // the effect left the main device for the newest

        IDirect3DTexture8* texture = nullptr;
        if (keptByTexture) ASSERT_EQ(probe->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        EXPECT_EQ(probe->Release(), keptByTexture ? 1u : 0u);
        EXPECT_EQ(effectDevice(), nullptr);
        EXPECT_EQ(effectDevice(), nullptr);
        EXPECT_EQ(probeReal->liveShaders(), 0);
        if (texture) texture->Release();
        EXPECT_FALSE(probeReal->alive());

        takeOutput();
        EXPECT_TRUE(drawsWater(main, mainReal));
        EXPECT_EQ(effectDevice(), mainReal);
        EXPECT_EQ(effect().objects, EffectObjects::all);
        // Set up as at creation, with the main device's own surfaces and size.
        const std::string output = takeOutput();
        EXPECT_EQ(output.rfind(address(mainReal->depthSurface()) + " " + address(mainReal->backBuffer()) +
                                   "\n640 480\n1\nattempting to load testPS.pso\n",
                               0),
                  0u)
            << output;
        EXPECT_EQ(mainReal->liveShaders(), 5);
        for (const fake::FakeObject* object : effectObjects()) EXPECT_TRUE(object->alive()) << object->name();
        EXPECT_TRUE(runtime.violations().empty());
    }
}

// Each device keeps its own record of the game's calls. A short-lived second
// device switches depth and fog off, marks water and goes; the effect comes
// back to the main device with the main device's own record: its plain draws
// are drawn once, its fog is left alone, and its water pass runs. And a new
// device starts from nothing of the device the effect leaves.
TEST_F(DeviceLifetimeTest, NothingOfOneDevicesRecordReachesAnother) {
    struct Case {
        const char* name;
        bool returnToMain;  // the effect comes back to the main device; else it moves to a new one
    };
    for (const Case& c : {Case{"at a return", true}, Case{"at a move", false}}) {
        SCOPED_TRACE(c.name);
        IDirect3DDevice8* main = device;
        main->SetRenderState(D3DRS_ZENABLE, 1);
        main->SetRenderState(D3DRS_FOGENABLE, 1);
        main->SetRenderState(D3DRS_FOGCOLOR, 0xFF101010);
        setWorld(1.0f);
        IDirect3DDevice8* probe = secondDevice();
        device = probe;
        probe->SetRenderState(D3DRS_ZENABLE, 0);
        probe->SetRenderState(D3DRS_FOGENABLE, 0);  // the fog-off phase, on the probe
        probe->SetRenderState(D3DRS_FOGCOLOR, 0xFF808080);
        setWorld(250.0f);
        IDirect3DDevice8* next = main;
        if (c.returnToMain) {
            ASSERT_EQ(probe->Release(), 0u);
        } else {
            // The probe stays; the game makes a third device and draws there.
            next = secondDevice();
        }
        device = next;
        next->BeginScene();
        auto* nextReal = static_cast<fake::FakeDevice*>(effectDevice());
        ASSERT_NE(nextReal, nullptr);
        ASSERT_EQ(effectOf(next), &effect());
        const GameRecord& record = recordOf(next);
        EXPECT_FALSE(record.fogOffPhase);
        EXPECT_FALSE(record.redirectToReflection);
        EXPECT_FALSE(record.queueAsWater);
        EXPECT_EQ(record.gameZEnable, c.returnToMain ? 1u : 0u);
        EXPECT_EQ(record.gameFogColor, c.returnToMain ? 0xFF101010u : 0u);

        // A plain draw is drawn once, into the game's target alone, and no
        // state is touched; blending on runs the pass only where the game set depth.
        runtime.log.clear();
        EXPECT_EQ(draw(), D3D_OK);
        EXPECT_EQ(runtime.log.lines(),
                  std::vector<std::string>{nextReal->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)"});
        setWorld(250.0f);
        EXPECT_EQ(draw(), D3D_OK);
        setWorld(1.0f);
        runtime.log.clear();
        next->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive"}).size(), c.returnToMain ? 1u : 0u);
        next->EndScene();
        if (!c.returnToMain) {
            probe->Release();
            ASSERT_EQ(next->Release(), 0u);
        }
        device = main;
        takeOutput();
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// The effect comes back by its own choice, at a frame of the game: a resource
// it cannot have then leaves it off on that device, with one line and no box,
// and the game goes on. It does not try again on that device.
TEST_F(DeviceLifetimeTest, AReturnThatCannotMakeTheEffectsObjectsLeavesTheEffectOff) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
        const char* line;
    };
    const Case cases[] = {
        {"a shader file missing", [&] { assets.remove("testVS.vso"); },
         [&] { assets.write("testVS.vso", AssetDirectory::vertexShaderBytes()); },
         "water effect off on this device: Can't load shader"},
        {"a normal map missing", [&] { assets.remove("water_normal_12.dds"); },
         [&] { assets.write("water_normal_12.dds", AssetDirectory::normalMapBytes()); },
         "water effect off on this device: Can't load texture"},
        {"the reflection refused", [&] { runtime.scripts.once("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY); },
         [] {}, "water effect off on this device: Error creating DSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IDirect3DDevice8* main = createDevice(direct3D());
        fake::FakeDevice* mainReal = runtime.device();
        ASSERT_EQ(secondDevice()->Release(), 0u);
        // The game's own objects on the device, which stay.
        IDirect3DVertexBuffer8* gameBuffer = nullptr;
        ASSERT_EQ(main->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &gameBuffer), D3D_OK);
        c.spoil();
        takeOutput();
        device = main;
        EXPECT_EQ(main->BeginScene(), D3D_OK);
        const std::string output = takeOutput();
        EXPECT_EQ(output.substr(output.rfind('\n', output.size() - 2) + 1), std::string(c.line) + "\n") << output;
        EXPECT_EQ(os::native::doubles().messageBoxes, "");
        EXPECT_EQ(effectDevice(), nullptr);
        EXPECT_EQ(effectOf(main), nullptr);
        // Everything made before the failure was given back.
        EXPECT_EQ(mainReal->liveShaders(), 0);
        for (const fake::FakeObject* object : runtime.objects()) {
            auto* child = dynamic_cast<const fake::DeviceChild*>(object);
            auto* surface = dynamic_cast<const fake::FakeSurface*>(object);
            if (child && child->device() == mainReal && object->alive() && !(surface && surface->implicit) &&
                object != runtime.objectAt(gameBuffer))
                ADD_FAILURE() << object->name() << " of the effect is still alive";
        }
        // The game goes on: its water draw is drawn at once, and the next
        // frame asks nothing again.
        setWorld(250.0f);
        runtime.log.clear();
        EXPECT_EQ(draw(), D3D_OK);
        EXPECT_EQ(main->EndScene(), D3D_OK);
        EXPECT_EQ(main->BeginScene(), D3D_OK);
        EXPECT_EQ(masked(runtime.log.lines()),
                  (std::vector<std::string>{mainReal->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)",
                                            mainReal->name() + ".EndScene()", mainReal->name() + ".BeginScene()"}));
        EXPECT_EQ(takeOutput(), "");
        main->EndScene();
        gameBuffer->Release();
        c.mend();
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// The effect comes back at a frame of the newest device the game holds, once
// that device is not lost and draws into its own back buffer.
TEST_F(DeviceLifetimeTest, TheEffectComesBackOnlyWhenTheDeviceIsReadyForIt) {
    IDirect3DDevice8* main = device;
    fake::FakeDevice* mainReal = runtime.device();
    IDirect3DSurface8* backBuffer = nullptr;
    IDirect3DSurface8* depth = nullptr;
    IDirect3DSurface8* offscreen = nullptr;
    ASSERT_EQ(main->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    ASSERT_EQ(main->GetDepthStencilSurface(&depth), D3D_OK);
    ASSERT_EQ(main->CreateRenderTarget(64, 64, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, &offscreen), D3D_OK);
    struct Case {
        const char* what;
        std::function<void()> unready;
        std::function<void()> ready;
    };
    const Case cases[] = {
        {"lost", [&] { runtime.scripts.once("TestCooperativeLevel", D3DERR_DEVICELOST); }, [] {}},
        {"not reset", [&] { runtime.scripts.once("TestCooperativeLevel", D3DERR_DEVICENOTRESET); }, [] {}},
        {"drawing into another target", [&] { main->SetRenderTarget(offscreen, nullptr); },
         [&] { main->SetRenderTarget(backBuffer, depth); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(secondDevice()->Release(), 0u);
        runtime.log.clear();
        c.unready();
        EXPECT_EQ(main->BeginScene(), D3D_OK);
        EXPECT_EQ(effectDevice(), nullptr);
        EXPECT_EQ(main->EndScene(), D3D_OK);
        EXPECT_EQ(runtime.log.only({"CreatePixelShader"}).size(), 0u);
        c.ready();
        EXPECT_TRUE(drawsWater(main, mainReal));
        EXPECT_EQ(effectDevice(), mainReal);
    }
    for (IDirect3DSurface8* surface : {backBuffer, depth, offscreen}) surface->Release();
    EXPECT_TRUE(runtime.violations().empty());
}

// With the newest device gone and two older ones kept, the effect comes back
// to the newer of them, not to the first to start a frame.
TEST_F(DeviceLifetimeTest, TheEffectComesBackToTheNewestDeviceTheGameStillHolds) {
    IDirect3DDevice8* oldest = device;
    IDirect3DDevice8* middle = secondDevice();
    fake::FakeDevice* middleReal = runtime.device();
    ASSERT_EQ(secondDevice()->Release(), 0u);
    runtime.log.clear();
    oldest->BeginScene();
    EXPECT_EQ(effectDevice(), nullptr);
    EXPECT_EQ(runtime.log.size(), 1u);  // the BeginScene alone
    oldest->EndScene();
    EXPECT_TRUE(drawsWater(middle, middleReal));
    EXPECT_EQ(effectDevice(), middleReal);
    EXPECT_TRUE(runtime.violations().empty());
}

// A second device the runtime refuses changes nothing: the effect stays on the
// device it is on, with everything it holds there, its queued draws included.
TEST_F(DeviceLifetimeTest, ARefusedSecondDeviceChangesNothingOfTheEffect) {
    fake::FakeDevice* real = runtime.device();
    const std::vector<const fake::FakeObject*> objects = effectObjects();
    queueWaterWithBuffers();
    runtime.scripts.once("CreateDevice", D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
    IDirect3DDevice8* refused = nullptr;
    runtime.log.clear();
    EXPECT_EQ(direct3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &refused), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(masked(runtime.log.lines()), std::vector<std::string>{"d3d2.CreateDevice(0, 1, null, 128, ptr, ptr)"});
    EXPECT_EQ(takeOutput(), "");
    for (const fake::FakeObject* object : objects) EXPECT_TRUE(object->alive()) << object->name();
    EXPECT_EQ(real->liveShaders(), 5);
    EXPECT_EQ(effectDevice(), real);
    EXPECT_EQ(effect().objects, EffectObjects::all);

    // The queued water is still drawn by the next pass.
    ASSERT_EQ(effect().deferredDrawCount, 1);
    runtime.log.clear();
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive"}),
              std::vector<std::string>{real->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)"});
    EXPECT_TRUE(runtime.violations().empty());
}

// Games release their Direct3D object right after CreateDevice: the device's
// own reference keeps it, the device draws with the water, and both go with
// the game's last reference on the device.
TEST_F(DeviceLifetimeTest, ADirect3DObjectReleasedRightAfterCreateDeviceGoesWithTheDevice) {
    IDirect3D8* ownDirect3D = createDirect3D();
    fake::FakeDirect3D* direct3DReal = runtime.direct3D();
    IDirect3DDevice8* own = createDevice(ownDirect3D);
    fake::FakeDevice* ownReal = runtime.device();
    EXPECT_EQ(ownDirect3D->Release(), 1u);
    EXPECT_TRUE(direct3DReal->alive());
    EXPECT_TRUE(drawsWater(own, ownReal));
    runtime.log.clear();
    EXPECT_EQ(own->Release(), 0u);
    EXPECT_FALSE(ownReal->alive());
    EXPECT_FALSE(direct3DReal->alive());
    for (const std::string& line : runtime.log.lines()) EXPECT_NE(line.rfind(direct3DReal->name(), 0), 0u) << line;
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
