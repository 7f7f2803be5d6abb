/*
 * Backs ID3DXBuffer with a reference-counted object that owns a copy of the caller's bytes.
 * createBuffer makes the object and hands the caller its first reference. The last Release frees
 * both the object and its bytes.
 */
#include "buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

namespace d3dx8 {
namespace {

// Compares the two GUIDs as raw bytes, all 16 of them.
bool sameGuid(const d3d8::GUID& a, const d3d8::GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Buffer final : public ID3DXBuffer {
public:
    Buffer(std::unique_ptr<std::byte[]> bytes, std::size_t size) : bytes_(std::move(bytes)), size_(size) {}

    // A null out-pointer gets E_POINTER; any other interface is cleared with E_NOINTERFACE; a
    // match adds a reference the caller must Release.
    HRESULT D3D8_CALL QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (!sameGuid(iid, IID_IUnknown) && !sameGuid(iid, IID_ID3DXBuffer)) {
            *object = nullptr;
            return d3d8::E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<ID3DXBuffer*>(this);
        return d3d8::D3D_OK;
    }

    ULONG D3D8_CALL AddRef() override { return ++references_; }

    ULONG D3D8_CALL Release() override {
        // The value this decrement reaches is both returned and tested, so only the call that
        // brings it to zero deletes.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    void* D3D8_CALL GetBufferPointer() override { return bytes_.get(); }
    DWORD D3D8_CALL GetBufferSize() override { return DWORD(size_); }

private:
    std::atomic<ULONG> references_{1};
    std::unique_ptr<std::byte[]> bytes_;  // at least one byte, so never null; aligned for tokens
    std::size_t size_;
};

// A COM object is its vtable pointer: what the client's header lays out.
static_assert(sizeof(ID3DXBuffer) == sizeof(void*));

}  // namespace

ID3DXBuffer* createBuffer(const void* data, std::size_t size) noexcept {
    // A larger size would be cut short by GetBufferSize's DWORD.
    if (size > 0xFFFFFFFFu) return nullptr;  // GetBufferSize could not tell it
    // Size 0 still gets one byte, so GetBufferPointer is never null; data is not read then.
    std::unique_ptr<std::byte[]> bytes(new (std::nothrow) std::byte[std::max<std::size_t>(size, 1)]);
    if (!bytes) return nullptr;
    if (size > 0) std::memcpy(bytes.get(), data, size);
    return new (std::nothrow) Buffer(std::move(bytes), size);
}

}  // namespace d3dx8
