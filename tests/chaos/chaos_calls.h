// The game's calls on a device, made from an action's arguments, and the
// buffers and textures the game keeps in its slots: the same for the game of a
// chaos run (chaos_game.h) and for each thread of the two-thread mode
// (chaos_thread_player.h).
#pragma once

#include <array>
#include <cstdint>

#include "chaos_action.h"
#include "platform/d3d8_api.h"

namespace chaos {

// The buffers and textures a game holds, by kind and slot, each with the
// system device it was made on.
class Slots {
public:
    struct Resource {
        void* pointer = nullptr;  // the game's reference; null while the slot is empty
        const void* device = nullptr;
    };

    Resource& at(std::uint32_t kind, std::uint32_t slot) { return resources_[kind][slot]; }
    const Resource& at(std::uint32_t kind, std::uint32_t slot) const { return resources_[kind][slot]; }
    // The object a bind action passes on `device` (null where it binds
    // nothing); false where it names a slot the game holds nothing of that
    // device in, a call the game does not make.
    bool bindable(const Action& action, const void* device, void*& object) const;

private:
    std::array<std::array<Resource, slotCount>, kindCount> resources_{};
};

// The device methods the actions call: SetStreamSource, SetIndices or
// SetTexture for a bind; CreateVertexBuffer, CreateIndexBuffer or
// CreateTexture for a CreateResource.
const char* bindMethod(const Action& action);
const char* createMethod(const Action& action);

// A windowed swap chain of the given size, with or without a depth buffer.
d3d8::D3DPRESENT_PARAMETERS presentation(d3d8::UINT width, d3d8::UINT height, bool depth);
// The behaviour flags of a CreateDevice action.
d3d8::DWORD behaviour(const Action& action);

// The calls on the interceptor `device`, with the action's arguments.
d3d8::HRESULT bind(d3d8::IDirect3DDevice8* device, const Action& action, void* object);
// `made` is set only where the runtime made the object.
d3d8::HRESULT makeResource(d3d8::IDirect3DDevice8* device, const Action& action, void*& made);
d3d8::HRESULT setTransform(d3d8::IDirect3DDevice8* device, const Action& action);
d3d8::HRESULT setRenderState(d3d8::IDirect3DDevice8* device, const Action& action);
d3d8::HRESULT drawIndexedPrimitive(d3d8::IDirect3DDevice8* device, const Action& action);
// The game's release of its buffer or texture: straight to the runtime
// object, the library never sees it.
void releaseResource(std::uint32_t kind, void* pointer);

}  // namespace chaos
