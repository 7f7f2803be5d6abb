// Spellings d3dx9 does not share with the project's assembler, or that the
// corpus cannot show: each must assemble exactly like its plain form, which
// the corpus checks against d3dx9.
#include <gtest/gtest.h>

#include <string>

#include "shader_assembler/assembler.h"

namespace {

// variant holds the other spelling; plain holds the form it must match in both function tokens and
// declaration constants.
struct Spelling {
    const char* name;
    const char* variant;
    const char* plain;
};

// def may follow instructions in vs.1.1 and still keeps its source order, though ps.1.1 refuses
// that order. dcl lines add no tokens. Exponents and an f suffix in either case give the same
// floats, so 2e-3 must equal 0.002.
const Spelling kSpellings[] = {
    {"UpperCase", "PS.1.1\nMUL_X2 R0.RGB, T0_BX2, -C1.A\nTEX T1\n", "ps.1.1\nmul_x2 r0.rgb, t0_bx2, -c1.a\ntex t1\n"},
    {"DivideByBlueIsDivideByZ", "ps.1.4\ntexld r0, t0_db.xyz\n", "ps.1.4\ntexld r0, t0_dz.xyz\n"},
    {"DivideByAlphaIsDivideByW", "ps.1.4\ntexld r0, t0_da.xyw\n", "ps.1.4\ntexld r0, t0_dw.xyw\n"},
    {"ColourLettersInVertexShader", "vs.1.1\nmov r0.rgb, v0.abgr\n", "vs.1.1\nmov r0.xyz, v0.wzyx\n"},
    {"ExponentsInDef", "ps.1.1\ndef c0, 2e-3, 1.5E2, -3e0, +1\n", "ps.1.1\ndef c0, 0.002, 150, -3, 1\n"},
    {"FloatSuffixInAnyCase", "ps.1.1\ndef c0, 0.5F, 2F, 1e1f, -.25F\n", "ps.1.1\ndef c0, 0.5, 2, 10, -0.25\n"},
    {"VertexDefAnywhere", "vs.1.1\nmov oPos, v0\ndef c1, 1, 2, 3, 4\nmov oD0, c1\n",
     "vs.1.1\ndef c1, 1, 2, 3, 4\nmov oPos, v0\nmov oD0, c1\n"},
    {"BracketedConstant", "vs.1.1\nadd r0, c[5], c[0]\n", "vs.1.1\nadd r0, c5, c0\n"},
    {"ResultModifiersInAnyOrder", "ps.1.4\nmul_sat_d8 r0, r1, r2\n", "ps.1.4\nmul_d8_sat r0, r1, r2\n"},
    {"ScalarOutputWithoutMask", "vs.1.1\nmov oFog, r0.x\nmov oPts, r0.y\n", "vs.1.1\nmov oFog.x, r0.x\nmov oPts.x, r0.y\n"},
    {"DeclarationsAddNoTokens", "vs.1.1\ndcl_position0 v0\ndcl_texcoord3 v1.xy\nmov oPos, v0\n", "vs.1.1\nmov oPos, v0\n"},
    {"WindowsLineEndings", "vs.1.1\r\nmov r0, v0 ; note\r\nmov oPos, r0\r\n", "vs.1.1\nmov r0, v0\nmov oPos, r0\n"},
    {"BlockCommentInsideAStatement", "vs.1.1\nadd r0, /* first\n second */ v0, v1\n", "vs.1.1\nadd r0, v0, v1\n"},
    {"CommentsAndBlankLinesEverywhere", "\n// head\n\nvs.1.1 ; version\n\n\tmov   r0 , v0 // copy\n", "vs.1.1\nmov r0, v0\n"},
    {"FullSwizzleAndMaskAreDefaults", "ps.1.4\nmov r0.rgba, v0.xyzw\n", "ps.1.4\nmov r0, v0\n"},
};

class SpellingTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(SpellingTest, AssemblesLikeThePlainForm) {
    const d3d8asm::AssemblyResult variant = d3d8asm::assemble(GetParam().variant);
    const d3d8asm::AssemblyResult plain = d3d8asm::assemble(GetParam().plain);
    // The streamed message dereferences error only when the assertion fails, and error is set in
    // that case.
    ASSERT_TRUE(variant.ok()) << variant.error->message;
    ASSERT_TRUE(plain.ok()) << plain.error->message;
    // Both the function tokens and the declaration constants must match.
    EXPECT_EQ(variant.tokens, plain.tokens);
    EXPECT_EQ(variant.constants, plain.constants);
}

INSTANTIATE_TEST_SUITE_P(Assembler, SpellingTest, ::testing::ValuesIn(kSpellings),
                         [](const ::testing::TestParamInfo<Spelling>& info) { return std::string(info.param.name); });

// The few encodings the tables decide alone, checked token by token.
TEST(AssemblerTokens, ScalarOutputsCarryTheXMask) {
    // oFog with no mask must encode the same words as with .x.
    const d3d8asm::AssemblyResult result = d3d8asm::assemble("vs.1.1\nmov oFog, r0.x\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.tokens, (std::vector<uint32_t>{0xFFFE0101u, 0x00000001u, 0xC0010001u, 0x80000000u, 0x0000FFFFu}));
}

TEST(AssemblerTokens, DivideModifiersAreNineAndTen) {
    // _db and _da must encode as _dz and _dw do; these words pin that encoding without the corpus.
    const d3d8asm::AssemblyResult result = d3d8asm::assemble("ps.1.4\ntexld r0, t0_db\ntexcrd r1, t1_da.xyw\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.tokens, (std::vector<uint32_t>{0xFFFF0104u, 0x42u, 0x800F0000u, 0xB9E40000u, 0x40u, 0x800F0001u,
                                                    0xBAF40001u, 0x0000FFFFu}));
}

// D3DVSD_CONST(register, 1) and the four values, for each def in source order;
// nothing of them in the function.
TEST(AssemblerTokens, VertexDefIsADeclarationConstant) {
    // The def for c0 comes after an instruction and still assembles in vs.1.1.
    const d3d8asm::AssemblyResult result =
        d3d8asm::assemble("vs.1.1\ndef c127, 1, 0, 0, -2\nmov oPos, c127\ndef c0, 0.5, 0, 0, 0\n");
    ASSERT_TRUE(result.ok());
    // Five function words, none of them from either def.
    EXPECT_EQ(result.tokens, (std::vector<uint32_t>{0xFFFE0101u, 0x00000001u, 0xC00F0000u, 0xA0E4007Fu, 0x0000FFFFu}));
    // Five words per def, in source order with c127 first: a header whose low byte is the
    // register, 0x7F and then 0, followed by the four values as IEEE-754 single-precision bits, so
    // 1, 0.5 and -2 appear as 0x3F800000, 0x3F000000 and 0xC0000000.
    EXPECT_EQ(result.constants, (std::vector<uint32_t>{0x8200007Fu, 0x3F800000u, 0, 0, 0xC0000000u, 0x82000000u,
                                                       0x3F000000u, 0, 0, 0}));
}

}  // namespace
