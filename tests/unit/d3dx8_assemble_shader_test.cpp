// D3DXAssembleShader as a client engine calls it: the result, the buffers it
// hands out (code, declaration constants, error text) and the out-pointers it
// leaves null, for good sources, bad sources and bad arguments.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "d3dx8_outcome.h"
#include "shader_assembler/assembler.h"

namespace {

using d3dx8::D3DXAssembleShader;
using d3dx8::ID3DXBuffer;
using d3dx8_test::Outcome;
using d3dx8_test::take;

constexpr d3dx8::HRESULT kInvalidCall = d3d8::D3DERR_INVALIDCALL;
constexpr d3dx8::HRESULT kInvalidData = d3dx8::D3DXERR_INVALIDDATA;

// A value no call may leave in an out-pointer.
ID3DXBuffer* const kStale = reinterpret_cast<ID3DXBuffer*>(std::uintptr_t(0xBAD0));

Outcome assembleText(const std::string& source, d3dx8::DWORD flags = 0) {
    ID3DXBuffer* constants = kStale;
    ID3DXBuffer* code = kStale;
    ID3DXBuffer* errors = kStale;
    const d3dx8::HRESULT result =
        D3DXAssembleShader(source.data(), d3dx8::UINT(source.size()), flags, &constants, &code, &errors);
    return take(result, constants, code, errors);
}

std::vector<uint32_t> floatWords(std::initializer_list<float> values) {
    std::vector<uint32_t> out;
    for (float value : values) out.push_back(std::bit_cast<uint32_t>(value));
    return out;
}

std::vector<uint32_t> concat(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sources that assemble: the code is the assembler's function, the constants
// the declaration tokens of a vertex shader's def lines.
struct GoodSource {
    const char* name;
    std::string source;
    d3dx8::DWORD flags;
    std::string assembled;  // what the assembler is given: the source less its final NULs
    std::vector<uint32_t> constants;
};
void PrintTo(const GoodSource& good, std::ostream* out) { *out << good.name; }

const std::string kVertex = "vs.1.1\nmov oPos, v0\n";

const GoodSource kGoodSources[] = {
    {"VertexShader", kVertex, 0, kVertex, {}},
    {"VertexShaderDefIsDeclarationConstants", "vs.1.1\ndef c95, 0.5, 0.5, 0.5, 0.5\nmad oPos, v0, c95, c95\ndef c3, -1, 0, 2, 4\n", 0,
     "vs.1.1\nmad oPos, v0, c95, c95\n",
     concat(concat({0x8200005Fu}, floatWords({0.5f, 0.5f, 0.5f, 0.5f})), concat({0x82000003u}, floatWords({-1, 0, 2, 4})))},
    {"PixelShaderKeepsDefInTheCode", "ps.1.1\ndef c0, 1, 0, 0, 1\nmov r0, c0\n", 0, "ps.1.1\ndef c0, 1, 0, 0, 1\nmov r0, c0\n", {}},
    {"DebugAndSkipValidationGiveTheSameTokens", kVertex, d3dx8::D3DXASM_DEBUG | d3dx8::D3DXASM_SKIPVALIDATION, kVertex, {}},
    {"LengthCountingTheTerminator", kVertex + std::string(1, '\0'), 0, kVertex, {}},
    {"SeveralFinalNuls", kVertex + std::string(3, '\0'), 0, kVertex, {}},
    {"NoLineEndAtTheEnd", "vs.1.1\nmov oPos, v0", 0, kVertex, {}},
    {"LongCommentLine", "vs.1.1\n;" + std::string(1 << 20, 'x') + "\nmov oPos, v0\n", 0, kVertex, {}},
};

class GoodSourceTest : public ::testing::TestWithParam<GoodSource> {};

TEST_P(GoodSourceTest, GivesCodeAndConstantsAndNoErrors) {
    const GoodSource& good = GetParam();
    const Outcome outcome = assembleText(good.source, good.flags);
    ASSERT_EQ(outcome.result, d3d8::D3D_OK) << outcome.errors;
    EXPECT_FALSE(outcome.errorsGiven);  // an engine takes any error buffer for a failure
    ASSERT_TRUE(outcome.codeGiven);
    const d3d8asm::AssemblyResult plain = d3d8asm::assemble(good.assembled);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(outcome.code, plain.tokens);
    ASSERT_TRUE(outcome.constantsGiven);  // asked for: a buffer, empty where there are none
    EXPECT_EQ(outcome.constants, good.constants);
    EXPECT_TRUE(outcome.oneReferenceEach);
}

INSTANTIATE_TEST_SUITE_P(D3dx8, GoodSourceTest, ::testing::ValuesIn(kGoodSources),
                         [](const ::testing::TestParamInfo<GoodSource>& info) { return std::string(info.param.name); });

// Calls that fail: the result, the text in the error buffer, and no code or constants.
struct BadCall {
    const char* name;
    const char* source;  // null: a null Source
    size_t length;       // bytes of `source` given
    d3dx8::DWORD flags;
    bool withCode;       // false: a null Code pointer
    d3dx8::HRESULT result;
    std::string errors;
};
void PrintTo(const BadCall& bad, std::ostream* out) { *out << bad.name; }

const BadCall kBadCalls[] = {
    {"NullSource", nullptr, 0, 0, true, kInvalidCall, "D3DXAssembleShader: error: Source is null\n"},
    {"NullCode", "vs.1.1\nmov oPos, v0\n", 20, 0, false, kInvalidCall, "D3DXAssembleShader: error: Code is null\n"},
    {"UnknownFlag", "vs.1.1\nmov oPos, v0\n", 20, d3dx8::D3DXASM_DEBUG | 0x10, true, kInvalidCall,
     "D3DXAssembleShader: error: unknown flags 0x10 (D3DXASM_DEBUG and D3DXASM_SKIPVALIDATION are known)\n"},
    {"Syntax", "vs.1.1\nmov oPos, q0\n", 20, 0, true, kInvalidData, "memory:2:11: error: unknown register 'q0'\n"},
    {"EmptySource", "", 0, 0, true, kInvalidData,
     "memory:1:1: error: missing version line (vs.1.1, or ps.1.1 to ps.1.4) before the first instruction\n"},
    // The length bounds the source: the text after it is not read.
    {"CutByTheLength", "vs.1.1\nmov oPos, v0\n", 13, 0, true, kInvalidData, "memory:2:7: error: 'mov' takes 2 operands, found 1\n"},
    {"NulWithTextAfterIt", "vs.1.1\n\0mov oPos, v0\n", 20, 0, true, kInvalidData,
     "memory:2:1: error: unexpected byte in source text\n"},
};

class BadCallTest : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadCallTest, FailsWithTheErrorTextAndNoCode) {
    const BadCall& bad = GetParam();
    ID3DXBuffer* constants = kStale;
    ID3DXBuffer* code = kStale;
    ID3DXBuffer* errors = kStale;
    const d3dx8::HRESULT result =
        D3DXAssembleShader(bad.source, d3dx8::UINT(bad.length), bad.flags, &constants, bad.withCode ? &code : nullptr, &errors);
    if (!bad.withCode) code = nullptr;
    const Outcome outcome = take(result, constants, code, errors);
    EXPECT_EQ(outcome.result, bad.result);
    EXPECT_FALSE(outcome.codeGiven);
    EXPECT_FALSE(outcome.constantsGiven);
    ASSERT_TRUE(outcome.errorsGiven);
    EXPECT_EQ(outcome.errors, bad.errors);
    EXPECT_TRUE(outcome.errorsTerminated);
    EXPECT_TRUE(outcome.oneReferenceEach);
}

INSTANTIATE_TEST_SUITE_P(D3dx8, BadCallTest, ::testing::ValuesIn(kBadCalls),
                         [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

// Constants and Errors may be null: nothing is written through them.
TEST(D3dx8AssembleShader, OptionalOutPointersMayBeNull) {
    ID3DXBuffer* code = kStale;
    ASSERT_EQ(D3DXAssembleShader(kVertex.data(), d3dx8::UINT(kVertex.size()), 0, nullptr, &code, nullptr), d3d8::D3D_OK);
    EXPECT_EQ(take(d3d8::D3D_OK, nullptr, code, nullptr).code, d3d8asm::assemble(kVertex).tokens);

    const std::string bad = "vs.1.1\nmov oPos, q0\n";
    code = kStale;
    EXPECT_EQ(D3DXAssembleShader(bad.data(), d3dx8::UINT(bad.size()), 0, nullptr, &code, nullptr), kInvalidData);
    EXPECT_EQ(code, nullptr);
}

// A source past the assembler's limit fails at its first position; the length
// alone decides, whatever the bytes.
TEST(D3dx8AssembleShader, SourceLargerThanTheLimitFails) {
    std::string source = kVertex;
    source.resize(d3d8asm::kMaxSourceBytes + 1, ' ');
    const Outcome outcome = assembleText(source);
    EXPECT_EQ(outcome.result, kInvalidData);
    EXPECT_FALSE(outcome.codeGiven);
    EXPECT_EQ(outcome.errors, "memory:1:1: error: source text of 67108865 bytes is too large (at most 67108864)\n");

    source.resize(d3d8asm::kMaxSourceBytes);
    EXPECT_EQ(assembleText(source).result, d3d8::D3D_OK);
}

}  // namespace
