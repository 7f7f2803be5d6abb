/*
 * Checks a vs.1.1 dcl line and emits nothing. It refuses the line in pixel shaders, requires
 * "dcl_" followed by a known usage with optional digits, requires a v# register with an optional
 * write mask, and requires nothing after that.
 */
#include "declaration.h"

#include <array>
#include <string>

#include "register_table.h"
#include "swizzle.h"
#include "text.h"

namespace d3d8asm {
namespace {

constexpr std::array<std::string_view, 14> kUsages{
    "position", "blendweight", "blendindices", "normal", "psize", "texcoord", "tangent",
    "binormal", "tessfactor", "positiont", "color", "fog", "depth", "sample",
};

// Trailing digits are stripped before the name is compared: "texcoord12" becomes "texcoord" and
// counts, while "12" leaves "" and does not.
bool isUsage(std::string_view usageWithIndex) {
    size_t end = usageWithIndex.size();
    while (end > 0 && usageWithIndex[end - 1] >= '0' && usageWithIndex[end - 1] <= '9') --end;
    const std::string_view usage = usageWithIndex.substr(0, end);
    for (std::string_view known : kUsages) {
        if (usage == known) return true;
    }
    return false;
}

}  // namespace

void parseDeclaration(const Token& mnemonic, TokenCursor& cursor, ShaderVersion version) {
    if (isPixelShader(version)) {
        throw AssemblyError(mnemonic.position, "'dcl' is not available in " + std::string(versionName(version)));
    }
    const std::string lower = toLower(mnemonic.text);
    // The character after "dcl" is at index 3 and the usage starts at index 4: "dcl_normal" gives
    // "normal". The size test comes first in the condition, so lower[3] is never read out of
    // range.
    const std::string usage = lower.size() > 4 ? lower.substr(4) : std::string();
    if (lower.size() < 4 || lower[3] != '_' || !isUsage(usage)) {
        throw AssemblyError(mnemonic.position, "unknown declaration " + quoted(mnemonic.text));
    }
    const Token& input = cursor.expect(TokenKind::Identifier, "an input register v#");
    const Register reg = findRegister(input.text, version, input.position);
    if (!reg.is("v")) throw AssemblyError(input.position, "expected an input register v#, found " + quoted(input.text));
    // The mask is parsed only to validate it; its value is discarded.
    if (cursor.accept(TokenKind::Dot)) parseWriteMask(cursor.expect(TokenKind::Identifier, "a write mask"));
    cursor.expectEnd();
}

}  // namespace d3d8asm
