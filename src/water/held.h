// What the library holds of the runtime's objects: Held, one reference on an
// object, and HeldShader, one shader handle. Each gives what it holds back
// exactly once: when told to, before it takes something new, or when it goes
// out of scope. The effect (effect.h) never goes out of scope: it lives until
// the process ends, when the runtime may be gone already, so what it holds
// goes back only where the library lets it go.
#pragma once

#include <utility>

#include "platform/d3d8_api.h"

namespace d3d8water {

template <class Interface> class Held {
public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Held(Held&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) {
            giveBack();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ~Held() { giveBack(); }

    // Takes the reference that `fetch` (a getter or a creation, given the
    // place to write it) hands out. What was held goes back first; a refused
    // call leaves nothing held, whatever it wrote there.
    template <class Fetch> HRESULT fetch(Fetch fetch) {
        giveBack();
        HRESULT result = fetch(&object_);
        if (result != D3D_OK) object_ = nullptr;
        return result;
    }

    void giveBack() {
        if (Interface* object = std::exchange(object_, nullptr)) object->Release();
    }

    Interface* get() const { return object_; }
    operator Interface*() const { return object_; }
    Interface* operator->() const { return object_; }

private:
    // The only member: the place a getter writes to is the Held's own address.
    Interface* object_ = nullptr;
};

// A pixel or vertex shader made on a device, deleted on that device when it
// is given back.
template <bool pixel> class HeldShader {
public:
    HeldShader() = default;
    HeldShader(const HeldShader&) = delete;
    HeldShader& operator=(const HeldShader&) = delete;
    ~HeldShader() { giveBack(); }

    // Takes the handle `create` (given the place to write it) makes on
    // `device`. What was held goes back first; a refused creation leaves no
    // handle, whatever it wrote there.
    template <class Create> HRESULT create(IDirect3DDevice8* device, Create create) {
        giveBack();
        HRESULT result = create(&handle_);
        if (result != D3D_OK) handle_ = 0;
        device_ = device;
        return result;
    }

    void giveBack() {
        const DWORD handle = std::exchange(handle_, 0);
        if (!handle) return;
        if constexpr (pixel) device_->DeletePixelShader(handle);
        else device_->DeleteVertexShader(handle);
    }

    operator DWORD() const { return handle_; }

private:
    // First: the place a creation writes to is the HeldShader's own address.
    DWORD handle_ = 0;
    IDirect3DDevice8* device_ = nullptr;
};

using HeldPixelShader = HeldShader<true>;
using HeldVertexShader = HeldShader<false>;

}  // namespace d3d8water
