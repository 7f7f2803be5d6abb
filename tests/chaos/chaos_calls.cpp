/*
 * Turns a chaos action's fields a to d into the game's real calls on an interceptor device, so
 * that the game of a run and each thread of the two-thread mode make identical calls from
 * identical actions. Slots holds the game's buffers and textures with the device each was made on,
 * and bindable decides from them whether a bind action is a call the game could make. Sizes,
 * strides and draw ranges are derived from the fields by small formulas, which chaos_describe.cpp
 * repeats so that a printed log shows the arguments actually passed.
 */
#include "chaos_calls.h"

#include "chaos_choices.h"
#include "library_fixture.h"

namespace chaos {

using namespace d3d8;

bool Slots::bindable(const Action& action, const void* device, void*& object) const {
    // Any call other than SetStreamSource or SetIndices is taken as SetTexture; the slot comes
    // from a for SetIndices and from b otherwise, following the argument layout in chaos_action.h.
    const std::uint32_t kind = action.call == Call::SetStreamSource ? vertexBufferKind
                               : action.call == Call::SetIndices    ? indexBufferKind
                                                                    : textureKind;
    const std::uint32_t slot = action.call == Call::SetIndices ? action.a : action.b;
    object = nullptr;
    // A slot at or past slotCount (noSlot) is a deliberate null bind, which is always makeable:
    // true with object null.
    if (slot >= slotCount) return true;
    const Resource& resource = resources_[kind][slot];
    // Only what the game holds, and only on the device it calls.
    if (resource.device == device) object = resource.pointer;
    // An empty slot, or one made on another device, gives false, and the action is skipped.
    return object != nullptr;
}

const char* bindMethod(const Action& action) {
    return action.call == Call::SetStreamSource ? "SetStreamSource"
           : action.call == Call::SetIndices    ? "SetIndices"
                                                : "SetTexture";
}

const char* createMethod(const Action& action) {
    static const char* const methods[] = {"CreateVertexBuffer", "CreateIndexBuffer", "CreateTexture"};
    // The order follows the Kind enumeration, so a must be below kindCount.
    return methods[action.a];
}

D3DPRESENT_PARAMETERS presentation(UINT width, UINT height, bool depth) {
    D3DPRESENT_PARAMETERS params = d3d8water::testing::LibraryTest::presentParameters(width, height);
    params.EnableAutoDepthStencil = depth;
    return params;
}

DWORD behaviour(const Action& action) {
    // Only bit 2 of c matters here; bit 1 (depth) goes to presentation instead. For example, c = 3
    // gives depth and multithreading.
    return D3DCREATE_HARDWARE_VERTEXPROCESSING | (action.c & 2 ? D3DCREATE_MULTITHREADED : 0);
}

HRESULT bind(IDirect3DDevice8* device, const Action& action, void* object) {
    if (action.call == Call::SetStreamSource)
        return device->SetStreamSource(action.a, static_cast<IDirect3DVertexBuffer8*>(object), 12 * (1 + action.c));
    if (action.call == Call::SetIndices) return device->SetIndices(static_cast<IDirect3DIndexBuffer8*>(object), action.b);
    return device->SetTexture(action.a, static_cast<IDirect3DBaseTexture8*>(object));
}

HRESULT makeResource(IDirect3DDevice8* device, const Action& action, void*& made) {
    const auto pool = static_cast<D3DPOOL>(action.c);
    // Buffers are 32 * (1 + d) bytes, so d = 2 gives 96; for textures, d instead picks the width
    // modulo textureWidthCount, with a fixed height of 4 and one level.
    const UINT size = 32 * (1 + action.d);
    HRESULT result;
    if (action.a == vertexBufferKind) {
        IDirect3DVertexBuffer8* buffer = nullptr;
        result = device->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, pool, &buffer);
        if (result == D3D_OK) made = buffer;
    } else if (action.a == indexBufferKind) {
        IDirect3DIndexBuffer8* buffer = nullptr;
        result = device->CreateIndexBuffer(size, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, pool, &buffer);
        if (result == D3D_OK) made = buffer;
    } else {
        IDirect3DTexture8* texture = nullptr;
        result = device->CreateTexture(textureWidths[action.d % textureWidthCount], 4, 1, 0, D3DFMT_A8R8G8B8, pool,
                                       &texture);
        // Stored as a base texture, so that SetTexture and releaseResource can cast every texture
        // slot the same way.
        if (result == D3D_OK) made = static_cast<IDirect3DBaseTexture8*>(texture);
    }
    return result;
}

HRESULT setTransform(IDirect3DDevice8* device, const Action& action) {
    const float m = markers[action.b];
    D3DMATRIX matrix{};
    const std::uint32_t state = transformStates[action.a];
    if (state == 2) {
        // A view: a translated identity; all zero (singular) for marker 0, NaN for NaN.
        if (m != 0.0f) {
            matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
            matrix._41 = m;
            matrix._43 = -5.0f;
        }
    } else {
        // Any other transform is a diagonal: marker choice 10 (250) with scale choice 0 gives
        // diag(250, 1, 1, 1).
        matrix._11 = m;
        matrix._22 = scales[action.c][0];
        matrix._33 = scales[action.c][1];
        matrix._44 = 1.0f;
    }
    // Choice 5 still maps to the world state 256, but passes a null matrix.
    const D3DMATRIX* passed = action.a == nullMatrixTransform ? nullptr : &matrix;
    return device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(state), passed);
}

HRESULT setRenderState(IDirect3DDevice8* device, const Action& action) {
    return device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(renderStates[action.a]),
                                  renderStateValues[action.b]);
}

HRESULT drawIndexedPrimitive(IDirect3DDevice8* device, const Action& action) {
    // Minimum index b, 4 + 4c vertices, start index 3b: a = 3, b = 1, c = 0 gives 1, 4, 3 and 13
    // primitives.
    return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, action.b, 4 + 4 * action.c, 3 * action.b,
                                        primitiveCounts[action.a]);
}

void releaseResource(std::uint32_t kind, void* pointer) {
    if (kind == vertexBufferKind) static_cast<IDirect3DVertexBuffer8*>(pointer)->Release();
    else if (kind == indexBufferKind) static_cast<IDirect3DIndexBuffer8*>(pointer)->Release();
    else static_cast<IDirect3DBaseTexture8*>(pointer)->Release();
}

}  // namespace chaos
