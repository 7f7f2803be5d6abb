// The ID3DXBuffer the D3DX 8 functions hand out: a COM object a client calls
// through its vtable, holding its own copy of the bytes, freed at its last
// Release (the sanitizer build reports one that is not).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buffer.h"

namespace {

using d3dx8::ID3DXBuffer;

TEST(D3dx8Buffer, HoldsACopyOfTheBytes) {
    std::string bytes = "ps.1.1";
    ID3DXBuffer* buffer = d3dx8::createBuffer(bytes.data(), bytes.size());
    ASSERT_NE(buffer, nullptr);
    bytes[0] = 'v';
    EXPECT_EQ(buffer->GetBufferSize(), 6u);
    EXPECT_EQ(std::string(static_cast<const char*>(buffer->GetBufferPointer()), 6), "ps.1.1");
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST(D3dx8Buffer, EmptyBufferStillHasAPointer) {
    ID3DXBuffer* buffer = d3dx8::createBuffer(nullptr, 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetBufferSize(), 0u);
    EXPECT_NE(buffer->GetBufferPointer(), nullptr);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST(D3dx8Buffer, CountsReferences) {
    ID3DXBuffer* buffer = d3dx8::createBuffer("x", 1);
    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->AddRef(), 3u);
    EXPECT_EQ(buffer->Release(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST(D3dx8Buffer, AnswersForItsTwoInterfacesOnly) {
    ID3DXBuffer* buffer = d3dx8::createBuffer("x", 1);
    const d3d8::GUID other{0x8BA5FB08, 0x5195, 0x40E2, {0xAC, 0x58, 0x0D, 0x98, 0x9C, 0x3A, 0x01, 0x02}};  // d3dx9's buffer
    const struct {
        const char* name;
        const d3d8::GUID& iid;
        d3dx8::HRESULT result;
    } cases[] = {
        {"IUnknown", d3dx8::IID_IUnknown, d3d8::D3D_OK},
        {"ID3DXBuffer", d3dx8::IID_ID3DXBuffer, d3d8::D3D_OK},
        {"another interface", other, d3d8::E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* object = reinterpret_cast<void*>(std::uintptr_t(0xBAD0));
        EXPECT_EQ(buffer->QueryInterface(c.iid, &object), c.result);
        if (c.result == d3d8::D3D_OK) {
            EXPECT_EQ(object, buffer);
            EXPECT_EQ(buffer->Release(), 1u);  // the reference QueryInterface added
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    EXPECT_EQ(buffer->QueryInterface(d3dx8::IID_IUnknown, nullptr), d3dx8::E_POINTER);
    EXPECT_EQ(buffer->Release(), 0u);
}

// As a C client calls it: the object's first word points at the method table,
// IUnknown's three methods, then GetBufferPointer and GetBufferSize.
TEST(D3dx8Buffer, MethodTableHasTheComLayout) {
    ID3DXBuffer* buffer = d3dx8::createBuffer("abcd", 4);
    void* const* table = *reinterpret_cast<void* const* const*>(buffer);
    using Count = d3dx8::ULONG(D3D8_CALL*)(ID3DXBuffer*);
    using Pointer = void*(D3D8_CALL*)(ID3DXBuffer*);
    using Size = d3dx8::DWORD(D3D8_CALL*)(ID3DXBuffer*);
    EXPECT_EQ(reinterpret_cast<Count>(table[1])(buffer), 2u);  // AddRef
    EXPECT_EQ(reinterpret_cast<Count>(table[2])(buffer), 1u);  // Release
    ASSERT_EQ(reinterpret_cast<Pointer>(table[3])(buffer), buffer->GetBufferPointer());
    EXPECT_EQ(std::memcmp(reinterpret_cast<Pointer>(table[3])(buffer), "abcd", 4), 0);
    EXPECT_EQ(reinterpret_cast<Size>(table[4])(buffer), 4u);
    EXPECT_EQ(buffer->Release(), 0u);
}

}  // namespace
