// Call orders and runtime answers outside the expected cycle, each a fault a
// chaos run found: buffers the game and the device both let go of while the
// library still had them recorded, and runtime calls that fail under the
// library's own loss handling.
#include <functional>

#include "library_fixture.h"

namespace d3d8water::testing {
namespace {

class HostileOrderTest : public LibraryTest {
protected:
    void SetUp() override {
        direct3D = createDirect3D();
        device = createDevice(direct3D);
        takeOutput();
    }

    IDirect3DVertexBuffer8* vertexBuffer() {
        IDirect3DVertexBuffer8* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
        return buffer;
    }
    IDirect3DIndexBuffer8* indexBuffer() {
        IDirect3DIndexBuffer8* buffer = nullptr;
        EXPECT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer), D3D_OK);
        return buffer;
    }
    void world(float marker) {
        D3DMATRIX matrix{};
        matrix._11 = marker;
        matrix._22 = matrix._33 = matrix._44 = 1.0f;
        device->SetTransform(D3DTS_WORLD, &matrix);
    }
    HRESULT water() {
        world(250.0f);
        return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    }
    bool alive(const void* object) const { return runtime.objectAt(object)->alive(); }

    IDirect3D8* direct3D = nullptr;
    IDirect3DDevice8* device = nullptr;
};

// The game binds a buffer, lets go of its reference, and the device unbinds
// it without the library seeing a new binding: the buffer is gone, and the
// next water draw must neither touch it nor queue it.
TEST_F(HostileOrderTest, AWaterDrawQueuesOnlyBuffersThatAreStillBound) {
    struct Case {
        const char* what;
        std::function<IDirect3DIndexBuffer8*()> letGo;
    };
    const Case cases[] = {
        {"the runtime refused the binding",
         [this] {
             IDirect3DIndexBuffer8* buffer = indexBuffer();
             runtime.scripts.once("SetIndices", D3DERR_INVALIDCALL);
             EXPECT_EQ(device->SetIndices(buffer, 0), D3DERR_INVALIDCALL);
             buffer->Release();
             return buffer;
         }},
        {"the device unbound it where the library does not see (a state block)",
         [this] {
             IDirect3DIndexBuffer8* buffer = indexBuffer();
             device->SetIndices(buffer, 0);
             buffer->Release();
             runtime.device()->impl_SetIndices(nullptr, 0);
             return buffer;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IDirect3DIndexBuffer8* buffer = c.letGo();
        EXPECT_FALSE(alive(buffer));
        EXPECT_EQ(water(), D3D_OK);
        ASSERT_EQ(effect().deferredDrawCount, 1);
        EXPECT_EQ(effect().deferredDraws[0].indexBuffer, nullptr);
        // Drawn without it: the pass binds no index buffer, and nothing is left to give back.
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        EXPECT_EQ(runtime.device()->indices().first, nullptr);
        device->TestCooperativeLevel();
        D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
        ASSERT_EQ(device->Reset(&params), D3D_OK);
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// A Reset whose surface queries the runtime refuses: the line shows no
// surface there, and whatever the query wrote through the pointer is neither
// used nor given back.
TEST_F(HostileOrderTest, ARefusedSurfaceQueryAtResetLeavesNoSurfaceBehind) {
    for (const char* query : {"GetRenderTarget", "GetDepthStencilSurface"}) {
        SCOPED_TRACE(query);
        device->TestCooperativeLevel();
        runtime.scripts.once(query, D3DERR_INVALIDCALL);
        D3DPRESENT_PARAMETERS params = presentParameters(640, 480);
        takeOutput();
        ASSERT_EQ(device->Reset(&params), D3D_OK);
        const fake::FakeDevice& real = *runtime.device();
        const std::string none(2 * sizeof(void*), '0');
        const bool renderTarget = std::string(query) == "GetRenderTarget";
        EXPECT_EQ(takeOutput().rfind("reset OK\n" + (renderTarget ? address(real.depthSurface()) : none) + " " +
                                         (renderTarget ? none : address(real.backBuffer())) + "\n",
                                     0),
                  0u);
        EXPECT_EQ(real.backBuffer()->references(), 2u);
        EXPECT_EQ(real.depthSurface()->references(), 2u);
    }
    EXPECT_TRUE(runtime.violations().empty());
}

// A device that will not say what it draws into: a reflected draw cannot come
// back to the game's target, so it never leaves it. It passes on plainly.
TEST_F(HostileOrderTest, WithoutTheGamesTargetAReflectedDrawPassesOnPlainly) {
    for (const char* refused : {"GetRenderTarget", "GetViewport", "SetRenderTarget"}) {
        SCOPED_TRACE(refused);
        world(500.0f);
        device->BeginScene();
        runtime.scripts.once(refused, D3DERR_INVALIDCALL);
        runtime.log.clear();
        EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
        EXPECT_EQ(runtime.log.only({"SetRenderTarget", "Clear", "SetRenderState", "DrawIndexedPrimitive"}),
                  std::string(refused) == "SetRenderTarget"
                      ? (std::vector<std::string>{"device1.SetRenderTarget(texture30.level0, surface1)",
                                                  "device1.SetRenderTarget(backbuffer1, depth1)",
                                                  "device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)"})
                      : std::vector<std::string>{"device1.DrawIndexedPrimitive(4, 0, 4, 0, 2)"});
        EXPECT_EQ(runtime.device()->renderTarget(), runtime.device()->backBuffer());
        // The clear the switch owed waits for a switch that takes.
        EXPECT_TRUE(effect().clearReflectionDepth);
        device->EndScene();
    }
    EXPECT_TRUE(runtime.violations().empty());
}

}  // namespace
}  // namespace d3d8water::testing
