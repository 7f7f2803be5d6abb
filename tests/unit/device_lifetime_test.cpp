// The devices' lives as the game sees them: a device goes when the game lets
// go of it, as it would without the library; AddRef and Release act on the
// interceptor's own device; the other methods on the newest device the game
// still holds; a further device takes the effect's objects from the earlier.
#include "effect_fixture.h"

namespace d3d8water::testing {
namespace {

class DeviceLifetimeTest : public EffectTest {
protected:
    // Every object the effect made or took on `real`, alive or not.
    std::vector<const fake::FakeObject*> effectObjects() const {
        std::vector<const fake::FakeObject*> objects;
        for (IDirect3DTexture8* frame : effectState.normalMaps) objects.push_back(runtime.objectAt(frame));
        objects.push_back(runtime.objectAt(effectState.reflectionTexture));
        objects.push_back(runtime.objectAt(effectState.reflectionDepthSurface));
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
        ASSERT_EQ(effectState.deferredDrawCount, 1);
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
    EXPECT_EQ(effectState.deferredDrawCount, 0);
    EXPECT_EQ(effectState.realDevice, nullptr);
    EXPECT_EQ(effectState.effectDevice, nullptr);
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
// reference on anything of it.
TEST_F(DeviceLifetimeTest, WhatTheGameStillHoldsKeepsTheDeviceAsTheRuntimeDoes) {
    fake::FakeDevice* real = runtime.device();
    const std::vector<const fake::FakeObject*> objects = effectObjects();
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    EXPECT_EQ(device->Release(), 1u);
    EXPECT_TRUE(real->alive());
    for (const fake::FakeObject* object : objects) EXPECT_FALSE(object->alive()) << object->name();

    EXPECT_EQ(effectState.realDevice, real);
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

TEST_F(DeviceLifetimeTest, AddRefAndReleaseActOnTheInterceptorsOwnDevice) {
    // Each order of release: the first device first, then the second; and the reverse.
    for (bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "newest released first" : "oldest released first");
        IDirect3DDevice8* older = newestFirst ? secondDevice() : device;
        fake::FakeDevice* olderReal = runtime.device();
        IDirect3DDevice8* newer = secondDevice();
        fake::FakeDevice* newerReal = runtime.device();
        ASSERT_NE(olderReal, newerReal);
        for (auto [interceptor, real] : {std::pair(older, olderReal), std::pair(newer, newerReal)}) {
            const ULONG count = real->references();
            EXPECT_EQ(interceptor->AddRef(), count + 1);
            EXPECT_EQ(real->references(), count + 1);
            EXPECT_EQ(interceptor->Release(), count);
        }

        IDirect3DDevice8* first = newestFirst ? newer : older;
        IDirect3DDevice8* second = newestFirst ? older : newer;
        fake::FakeDevice* firstReal = newestFirst ? newerReal : olderReal;
        fake::FakeDevice* secondReal = newestFirst ? olderReal : newerReal;
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_FALSE(firstReal->alive());
        EXPECT_TRUE(secondReal->alive());
        // Every other method acts on the newest device the game still holds.
        EXPECT_EQ(effectState.realDevice, secondReal);
        runtime.log.clear();
        second->EndScene();
        first->EndScene();
        EXPECT_EQ(runtime.log.lines(),
                  std::vector<std::string>(2, secondReal->name() + ".EndScene()"));
        EXPECT_EQ(second->Release(), 0u);
        EXPECT_FALSE(secondReal->alive());
        EXPECT_EQ(effectState.realDevice, nullptr);
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// With the newest device gone, the older one the game kept draws without the
// effect: its objects went with the newest, and a Reset does not bring them back.
TEST_F(DeviceLifetimeTest, AnOlderDeviceLeftAloneDrawsWithoutTheEffect) {
    IDirect3DDevice8* newer = secondDevice();
    fake::FakeDevice* newerReal = runtime.device();
    IDirect3DDevice8* older = device;
    EXPECT_EQ(newer->Release(), 0u);
    EXPECT_FALSE(newerReal->alive());
    fake::FakeDevice* olderReal = static_cast<fake::FakeDevice*>(effectState.realDevice);
    ASSERT_NE(olderReal, nullptr);

    device = older;
    runtime.log.clear();
    for (float marker : {250.0f, 500.0f, -1500.0f}) {
        setWorld(marker);
        EXPECT_EQ(draw(), D3D_OK);
    }
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    const std::string name = olderReal->name();
    EXPECT_EQ(runtime.log.only({"DrawIndexedPrimitive", "SetRenderTarget", "GetVertexShader"}),
              std::vector<std::string>(3, name + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)"));

    takeOutput();
    device->TestCooperativeLevel();
    D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
    runtime.log.clear();
    EXPECT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(masked(runtime.log.lines()), std::vector<std::string>{name + ".Reset(ptr)"});
    EXPECT_EQ(takeOutput(), "testc OK\nreset OK\n");
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_FALSE(olderReal->alive());
    EXPECT_TRUE(runtime.violations().empty());
}

// The effect moves to a new device; what it held of the earlier one goes before
// the new one is created, also when the creation then fails.
TEST_F(DeviceLifetimeTest, AFurtherDeviceIsCreatedOnlyAfterTheEarlierOnesObjectsWentBack) {
    const std::vector<const fake::FakeObject*> objects = effectObjects();
    queueWaterWithBuffers();
    fake::FakeDevice* earlier = runtime.device();
    runtime.scripts.once("CreateDevice", D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
    IDirect3DDevice8* refused = nullptr;
    runtime.log.clear();
    EXPECT_EQ(direct3D()->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &refused), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(refused, nullptr);
    const std::vector<std::string> lines = runtime.log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("d3d", 0), 0u) << lines.back();
    for (const fake::FakeObject* object : objects) EXPECT_FALSE(object->alive()) << object->name();
    EXPECT_EQ(earlier->liveShaders(), 0);
    EXPECT_EQ(effectState.deferredDrawCount, 0);

    // The earlier device goes on, without the effect.
    EXPECT_EQ(effectState.realDevice, earlier);
    setWorld(250.0f);
    runtime.log.clear();
    EXPECT_EQ(draw(), D3D_OK);
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{earlier->name() + ".DrawIndexedPrimitive(4, 0, 4, 0, 2)"});
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_FALSE(earlier->alive());
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
