// What the device interceptor records from transforms and bindings: the marker
// classification of the world matrix, the matrices and the current bindings,
// always before the call reaches the device and whatever the device answers.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "library_fixture.h"
#include "water/classification.h"

namespace d3d8water::testing {
namespace {

// Each test gets a device made through the library, plus a texture, a vertex buffer and an index
// buffer created through it in managed memory.
class ClassificationTest : public LibraryTest {
protected:
    void SetUp() override {
        device = createDevice(createDirect3D());
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vertices), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices), D3D_OK);
    }

    // Only _11 carries the marker; the rest is an identity matrix.
    void setWorld(float marker) {
        D3DMATRIX world{};
        world._11 = marker;
        world._22 = world._33 = world._44 = 1.0f;
        device->SetTransform(D3DTS_WORLD, &world);
    }

    // The record the library keeps for this device, read and reset directly by the tests.
    GameRecord& record() { return recordOf(device); }

    IDirect3DDevice8* device = nullptr;
    // The game's texture and buffers, for the binding tests.
    IDirect3DTexture8* texture = nullptr;
    IDirect3DVertexBuffer8* vertices = nullptr;
    IDirect3DIndexBuffer8* indices = nullptr;
};

struct MarkerCase {
    float marker;
    bool queueAsWater;
    bool redirectToReflection;
    bool mirrorDraw;
};

// From a clean state: the flags each marker leaves.
TEST_F(ClassificationTest, MarkersSetTheFlagsByTheMagnitudeOfTheFirstElement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Magnitudes 0 and 100 set nothing, 150 to 400 queue as water, and 400.5 or more (infinity
    // too) redirect. A mirror draw also needs a value below -1400: -1400.5 and -infinity set it,
    // -1400 does not. NaN sets nothing.
    const MarkerCase cases[] = {
        {0.0f, false, false, false},      {100.0f, false, false, false},   {-100.0f, false, false, false},
        {150.0f, true, false, false},     {-150.0f, true, false, false},   {400.0f, true, false, false},
        {-400.0f, true, false, false},    {400.5f, false, true, false},    {-400.5f, false, true, false},
        {-1400.0f, false, true, false},   {1400.5f, false, true, false},   {-1400.5f, false, true, true},
        {nan, false, false, false},       {infinity, false, true, false},  {-infinity, false, true, true},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.marker);
        // Flags persist between worlds, so each case clears them first.
        record().queueAsWater = record().redirectToReflection = record().mirrorDraw = false;
        setWorld(c.marker);
        EXPECT_EQ(record().queueAsWater, c.queueAsWater);
        EXPECT_EQ(record().redirectToReflection, c.redirectToReflection);
        EXPECT_EQ(record().mirrorDraw, c.mirrorDraw);
        // The comparison is bitwise so that the NaN case, unequal to itself, still passes when
        // copied.
        EXPECT_EQ(std::memcmp(&record().worldMatrix._11, &c.marker, sizeof(float)), 0) << "world matrix copied";
    }
}

TEST_F(ClassificationTest, RedirectAndMirrorMarkersLeaveAPendingWaterMarkerAlone) {
    // A water marker followed by a mirror marker leaves all three flags set; the mirror marker
    // sets redirection as well.
    setWorld(250.0f);
    setWorld(-1500.0f);
    EXPECT_TRUE(record().queueAsWater);
    EXPECT_TRUE(record().mirrorDraw);
    EXPECT_TRUE(record().redirectToReflection);
    // A plain world clears water and redirection, but the mirror draw stays pending.
    setWorld(1.0f);
    EXPECT_FALSE(record().queueAsWater);
    EXPECT_FALSE(record().redirectToReflection);
    EXPECT_TRUE(record().mirrorDraw);
}

TEST_F(ClassificationTest, DuringTheFogOffPhaseAWorldNeverSwitchesRedirectionOff) {
    // Outside the fog-off phase a world clears redirection; inside it, redirection stays on for a
    // plain world and for a water marker.
    for (bool phase : {false, true}) {
        for (float marker : {1.0f, 250.0f}) {
            SCOPED_TRACE(::testing::Message() << "phase " << phase << " marker " << marker);
            record().fogOffPhase = phase;
            record().redirectToReflection = true;
            setWorld(marker);
            EXPECT_EQ(record().redirectToReflection, phase);
        }
    }
}

TEST_F(ClassificationTest, ViewAndProjectionAreCopiedAndOtherTransformsRecordNothing) {
    D3DMATRIX view{}, projection{}, other{};
    view._41 = 3.0f;
    projection._34 = 1.0f;
    other._11 = 999.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    const StateFields before = stateFields(device);
    // A texture transform and transform 257 (the log shows the world as 256) must change no
    // recorded field.
    for (auto state : {D3DTS_TEXTURE0, static_cast<D3DTRANSFORMSTATETYPE>(257)}) device->SetTransform(state, &other);
    EXPECT_EQ(record().viewMatrix._41, 3.0f);
    EXPECT_EQ(record().projectionMatrix._34, 1.0f);
    EXPECT_EQ(changedFields(before, stateFields(device)), noFields);
}

TEST_F(ClassificationTest, ANullMatrixIsNotReadAndStillReachesTheDevice) {
    runtime.log.clear();
    // With a null matrix the library records nothing and passes the call on unchanged; the refusal
    // is the device's.
    EXPECT_EQ(device->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{"device1.SetTransform(256, null)"});
    EXPECT_FALSE(record().queueAsWater);
}

TEST_F(ClassificationTest, RecordingHappensEvenWhenTheDeviceRefusesAndItsResultIsReturned) {
    // The runtime now refuses every call of these four kinds, so the checks below show recording
    // does not wait for success.
    runtime.scripts.always("SetTransform", D3DERR_INVALIDCALL);
    runtime.scripts.always("SetTexture", D3DERR_INVALIDCALL);
    runtime.scripts.always("SetStreamSource", D3DERR_INVALIDCALL);
    runtime.scripts.always("SetIndices", D3DERR_INVALIDCALL);
    D3DMATRIX world{};
    world._11 = 250.0f;
    EXPECT_EQ(device->SetTransform(D3DTS_WORLD, &world), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTexture(3, texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetStreamSource(0, vertices, 28), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetIndices(indices, 17), D3DERR_INVALIDCALL);
    EXPECT_TRUE(record().queueAsWater);
    // The record keeps the texture as a base-texture pointer.
    EXPECT_EQ(record().lastBoundTexture, static_cast<IDirect3DBaseTexture8*>(texture));
    EXPECT_EQ(record().currentVertexBuffer, vertices);
    EXPECT_EQ(record().currentStride, 28u);
    EXPECT_EQ(record().currentIndexBuffer, indices);
    EXPECT_EQ(record().currentBaseVertexIndex, 17u);
}

TEST_F(ClassificationTest, BindingsFollowTheLastCallWhateverItsStageOrStream) {
    IDirect3DVertexBuffer8* second = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &second), D3D_OK);

    // Stage 5 is recorded, then unbinding stage 0 replaces it: only the most recent call counts,
    // whatever its stage.
    device->SetTexture(5, texture);
    EXPECT_EQ(record().lastBoundTexture, static_cast<IDirect3DBaseTexture8*>(texture));
    EXPECT_EQ(record().lastBoundTextureStage, 5u);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(record().lastBoundTexture, nullptr);
    EXPECT_EQ(record().lastBoundTextureStage, 0u);

    // The second call, on stream 1, replaces the first call's buffer, stream and stride.
    device->SetStreamSource(0, vertices, 16);
    device->SetStreamSource(1, second, 24);
    EXPECT_EQ(record().currentVertexBuffer, second);
    EXPECT_EQ(record().currentStreamNumber, 1u);
    EXPECT_EQ(record().currentStride, 24u);
}

// Recording calls nothing on the game's objects and takes no reference: the
// counts the game sees after a binding are the runtime's own.
TEST_F(ClassificationTest, BindingsLeaveTheGamesObjectsAndCountsAsTheRuntimeLeavesThem) {
    // The runtime's own device, reached without the library, gives the reference baseline.
    fake::FakeDevice* real = runtime.device();
    const std::pair<const char*, std::function<void(IDirect3DDevice8*)>> bindings[] = {
        {"SetTexture", [&](IDirect3DDevice8* d) { d->SetTexture(2, texture); }},
        {"SetStreamSource", [&](IDirect3DDevice8* d) { d->SetStreamSource(0, vertices, 16); }},
        {"SetIndices", [&](IDirect3DDevice8* d) { d->SetIndices(indices, 0); }},
    };
    const void* objects[] = {texture, vertices, indices};
    for (std::size_t i = 0; i < std::size(bindings); ++i) {
        SCOPED_TRACE(bindings[i].first);
        const fake::FakeObject* object = runtime.objectAt(objects[i]);
        // The count a direct binding on the system device leaves...
        bindings[i].second(real);
        const ULONG direct = object->references();
        bindings[i].second(real);
        // ...is the count a binding through the library leaves, with one call on the device alone.
        runtime.log.clear();
        bindings[i].second(device);
        EXPECT_EQ(object->references(), direct);
        // Exactly one runtime call per binding, and it is on the device, not on the bound object.
        EXPECT_EQ(runtime.log.size(), 1u);
        EXPECT_EQ(runtime.log.lines().at(0).rfind("device1.", 0), 0u) << runtime.log.lines().at(0);
    }
}

}  // namespace
}  // namespace d3d8water::testing
