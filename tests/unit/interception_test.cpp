// The export and the two interceptors as the game sees them: what it is handed,
// which real objects answer, and what it gets back.
#include "interception/device_interceptor.h"
#include "interception/direct3d_interceptor.h"
#include "library_fixture.h"

namespace d3d8water::testing {
namespace {

// Each test starts from the LibraryTest fixture: a fresh effect, the fake runtime and captured
// diagnostic output.
class InterceptionTest : public LibraryTest {};

TEST_F(InterceptionTest, Direct3DCreateFHandsOutAnInterceptorForTheSystemObject) {
    IDirect3D8* direct3D = createDirect3D();
    ASSERT_NE(direct3D, nullptr);
    // The game gets an interceptor, not the runtime's object, yet the fake saw the SDK version
    // passed through, and success writes no diagnostics.
    EXPECT_NE(direct3D, static_cast<IDirect3D8*>(runtime.direct3D()));
    EXPECT_NE(dynamic_cast<Direct3DInterceptor*>(direct3D), nullptr);
    EXPECT_EQ(runtime.direct3D()->sdkVersion, D3D_SDK_VERSION);
    EXPECT_EQ(takeOutput(), "");
}

// A second object leaves the first interceptor on its own: each, CreateDevice
// included, acts on the object it was handed out for.
TEST_F(InterceptionTest, EachDirect3DInterceptorActsOnItsOwnObject) {
    IDirect3D8* first = createDirect3D();
    IDirect3D8* second = createDirect3D();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Clearing the log leaves only the forwarded calls; the fake names its objects d3d1, d3d2 in
    // creation order, so the lines show which object each interceptor reached.
    runtime.log.clear();
    first->GetAdapterCount();
    second->GetAdapterCount();
    EXPECT_EQ(runtime.log.lines(), (std::vector<std::string>{"d3d1.GetAdapterCount()", "d3d2.GetAdapterCount()"}));

    // A device made through each interceptor must have that interceptor's fake object as parent.
    for (auto [direct3D, name] : {std::pair(first, "d3d1"), std::pair(second, "d3d2")}) {
        createDevice(direct3D);
        EXPECT_EQ(runtime.device()->parent()->name(), name);
    }
}

TEST_F(InterceptionTest, ARefusedSdkVersionGivesNullAndLeavesEarlierInterceptorsWorking) {
    IDirect3D8* first = createDirect3D();
    // From here the fake refuses creation: the export returns null while the interceptor made
    // earlier still forwards to d3d1.
    runtime.refuseDirect3D = true;
    EXPECT_EQ(Direct3DCreateF(1), nullptr);
    runtime.log.clear();
    first->GetAdapterCount();
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{"d3d1.GetAdapterCount()"});
}

TEST_F(InterceptionTest, QueryInterfaceAndGetDirect3DAnswerWithTheSystemObjects) {
    IDirect3D8* direct3D = createDirect3D();
    IDirect3DDevice8* device = createDevice(direct3D);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device, static_cast<IDirect3DDevice8*>(runtime.device()));

    void* queried = nullptr;
    GUID deviceInterface{};
    // The device interceptor answers QueryInterface and GetDirect3D with the runtime's own
    // objects, not with interceptors.
    EXPECT_EQ(device->QueryInterface(deviceInterface, &queried), D3D_OK);
    EXPECT_EQ(queried, static_cast<IDirect3DDevice8*>(runtime.device()));

    IDirect3D8* parent = nullptr;
    EXPECT_EQ(device->GetDirect3D(&parent), D3D_OK);
    EXPECT_EQ(parent, static_cast<IDirect3D8*>(runtime.direct3D()));
    EXPECT_NE(parent, direct3D);

    EXPECT_EQ(direct3D->QueryInterface(deviceInterface, &queried), D3D_OK);
    EXPECT_EQ(queried, static_cast<IDirect3D8*>(runtime.direct3D()));
}

TEST_F(InterceptionTest, AddRefAndReleaseReportTheSystemCounts) {
    IDirect3D8* direct3D = createDirect3D();
    IDirect3DDevice8* device = createDevice(direct3D);
    ULONG counted = runtime.device()->references();
    // The counts come from the fake: AddRef gives the real count plus one and Release brings it
    // back.
    EXPECT_EQ(device->AddRef(), counted + 1);
    EXPECT_EQ(device->Release(), counted);
    ULONG afterAddRef = direct3D->AddRef();
    EXPECT_EQ(afterAddRef, runtime.direct3D()->references());
    ULONG afterRelease = direct3D->Release();
    EXPECT_EQ(afterRelease, afterAddRef - 1);
    EXPECT_EQ(afterRelease, runtime.direct3D()->references());
}

// Each Direct3D interceptor counts for its own object: a game that keeps an
// object for its settings dialog and makes another to draw with may let go of
// them in any order.
TEST_F(InterceptionTest, EachDirect3DInterceptorAddsAndReleasesItsOwnObject) {
    for (bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "newest released first" : "oldest released first");
        IDirect3D8* older = createDirect3D();
        fake::FakeDirect3D* olderReal = runtime.direct3D();
        IDirect3D8* newer = createDirect3D();
        fake::FakeDirect3D* newerReal = runtime.direct3D();
        // Each fake starts at one reference, so AddRef through the older interceptor raises only
        // its own object to two.
        EXPECT_EQ(older->AddRef(), 2u);
        EXPECT_EQ(olderReal->references(), 2u);
        EXPECT_EQ(newerReal->references(), 1u);
        EXPECT_EQ(older->Release(), 1u);

        IDirect3D8* first = newestFirst ? newer : older;
        IDirect3D8* second = newestFirst ? older : newer;
        fake::FakeDirect3D* secondReal = newestFirst ? olderReal : newerReal;
        // Dropping the last reference destroys only this interceptor's object; afterwards it
        // returns 0 and logs nothing while the other still reaches its own.
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_FALSE((newestFirst ? newerReal : olderReal)->alive());
        EXPECT_TRUE(secondReal->alive());
        // The other interceptor goes on with its own object; the released one
        // reaches nothing any more.
        runtime.log.clear();
        EXPECT_EQ(first->GetAdapterCount(), 0u);
        second->GetAdapterCount();
        EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{secondReal->name() + ".GetAdapterCount()"});
        EXPECT_EQ(second->Release(), 0u);
        EXPECT_FALSE(secondReal->alive());
        runtime.log.clear();
        // With both objects gone, AddRef and Release return 0 without reaching the runtime.
        EXPECT_EQ(second->AddRef(), 0u);
        EXPECT_EQ(second->Release(), 0u);
        EXPECT_EQ(runtime.log.size(), 0u);
    }
    EXPECT_TRUE(runtime.violations().empty());
}

TEST_F(InterceptionTest, CreateDeviceHandsOutADeviceInterceptorAndEachActsOnItsOwnDevice) {
    IDirect3D8* direct3D = createDirect3D();
    IDirect3DDevice8* first = createDevice(direct3D);
    IDirect3DDevice8* second = createDevice(direct3D);
    EXPECT_NE(dynamic_cast<DeviceInterceptor*>(first), nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(effectDevice(), runtime.device());  // the effect is on the newest
    runtime.log.clear();
    // Each interceptor forwards EndScene to its own device, device1 then device2.
    first->EndScene();
    second->EndScene();
    EXPECT_EQ(runtime.log.lines(), (std::vector<std::string>{"device1.EndScene()", "device2.EndScene()"}));
}

TEST_F(InterceptionTest, AFailedCreateDeviceReturnsTheRealResultAndNoDevice) {
    IDirect3D8* direct3D = createDirect3D();
    // Only the next CreateDevice returns this error.
    runtime.scripts.once("CreateDevice", D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
    // Any non-null value serves: on failure the library must write null to the out parameter and
    // pass the runtime's result back unchanged.
    auto* marker = reinterpret_cast<IDirect3DDevice8*>(0x1234);
    IDirect3DDevice8* device = marker;
    EXPECT_EQ(direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(effectDevice(), nullptr);
}

TEST_F(InterceptionTest, DrawPrimitiveUnderAWaterMarkerIsDrawnAtOnce) {
    IDirect3DDevice8* device = createDevice(createDirect3D());
    // The draw after this world transform must reach the device at once and unchanged, logged with
    // the triangle-list value 4.
    D3DMATRIX water{};
    water._11 = 250.0f;
    device->SetTransform(D3DTS_WORLD, &water);
    runtime.log.clear();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(runtime.log.lines(), std::vector<std::string>{"device1.DrawPrimitive(4, 0, 2)"});
}

}  // namespace
}  // namespace d3d8water::testing
