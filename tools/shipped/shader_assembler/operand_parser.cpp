/*
 * Parses one operand according to its letter in the instruction table. parseOperand sends 'F' to a
 * float literal, the destination letters to parseDestination and every other letter to
 * parseSource. A register name is resolved with findRegister, then checkRegisterUse tests the
 * letter against the file's access bits or its name. Modifiers after '_', masks and swizzles are
 * checked by helpers. Every path reads from the caller's TokenCursor and leaves it just past the
 * operand, so the caller can expect a comma or the end. Each fault throws AssemblyError at the
 * offending token.
 */
#include "operand_parser.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <string>

#include "source_modifiers.h"
#include "swizzle.h"
#include "text.h"

namespace d3d8asm {
namespace {

// A register token such as "r1_bias": the register name and what follows '_'.
struct RegisterText {
    std::string_view name;
    std::string_view suffix;
    SourcePosition suffixPosition;
};

// The lexer counts '_' as an identifier character, so "r1_bias" is one token. It is split at the
// first underscore, and the suffix keeps the '_': for "r1_bias" at column 5, the suffix "_bias" is
// placed at column 7. With no underscore the suffix is empty.
RegisterText splitRegisterText(const Token& token) {
    const size_t underscore = token.text.find('_');
    if (underscore == std::string_view::npos) return {token.text, {}, token.position};
    return {token.text.substr(0, underscore), token.text.substr(underscore),
            {token.position.line, token.position.column + int(underscore)}};
}

// 'K' counts as a destination because texkill names its register in destination form; 'F' and the
// reading letters go to the source or literal paths.
bool isDestinationKind(char kind) { return kind == 'D' || kind == 'T' || kind == 'K' || kind == 'C'; }

[[noreturn]] void wrongRegister(const Token& token, const std::string& expectation) {
    throw AssemblyError(token.position, "expected " + expectation + ", found " + quoted(token.text));
}

// Checks that the operand letter admits the register.
void checkRegisterUse(const Register& reg, const Token& token, char kind) {
    const std::string name = quoted(token.text);
    // Only 'D' and 'S' look at the file's access bits. The texture letters check the file name
    // alone, so a file with no ordinary access can still be named by 'X', 'x' or 'K'. Letters not
    // listed pass unchecked.
    switch (kind) {
        case 'D':
            if (!(reg.file->access & kWritable)) throw AssemblyError(token.position, "register " + name + " cannot be written");
            return;
        case 'S':
            if (!(reg.file->access & kReadable)) throw AssemblyError(token.position, "register " + name + " cannot be read here");
            return;
        case 'T':
        case 't':
        case 'x':
            if (!reg.is("t")) wrongRegister(token, "a texture register t#");
            return;
        case 'X':
        case 'K':
            if (!reg.is("t") && !reg.is("r")) wrongRegister(token, "a register t# or r#");
            return;
        case 'C':
            if (!reg.is("c")) wrongRegister(token, "a constant register c#");
            return;
        default:
            return;
    }
}

Operand parseDestination(TokenCursor& cursor, char kind, ShaderVersion version) {
    const Token& token = cursor.expect(TokenKind::Identifier, "a register");
    const RegisterText text = splitRegisterText(token);
    // A destination takes no '_' modifier at all; saturate and scale are read from the mnemonic's
    // suffix instead.
    if (!text.suffix.empty()) {
        throw AssemblyError(text.suffixPosition, "a destination takes no modifier " + quoted(text.suffix) +
                                                     " (result modifiers go on the instruction name)");
    }
    Operand operand;
    operand.kind = Operand::Kind::Destination;
    operand.reg = findRegister(text.name, version, token.position);
    checkRegisterUse(operand.reg, token, kind);
    // With no mask written, a scalar register defaults to .x and any other register to all four
    // components.
    operand.writeMask = operand.reg.file->scalar ? kMaskX : kFullMask;
    if (cursor.accept(TokenKind::Dot)) {
        const Token& mask = cursor.expect(TokenKind::Identifier, "a write mask");
        operand.writeMask = parseWriteMask(mask);
        // On a scalar register only .x is accepted; the general mask rules for the version are
        // checked after this.
        if (operand.reg.file->scalar && operand.writeMask != kMaskX) {
            throw AssemblyError(mask.position, "register " + quoted(token.text) + " is scalar: use .x or no mask");
        }
        checkWriteMask(operand.writeMask, mask, version);
    }
    return operand;
}

uint32_t parseRegisterNumber(const Token& token) {
    uint32_t number = 0;
    // The token is a Number token, which may hold '.', an exponent or an 'f'. from_chars must
    // consume all of it, so "1.5" or "3f" is rejected, and a value above 32 bits fails with
    // result_out_of_range.
    const auto [end, error] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), number);
    if (error != std::errc() || end != token.text.data() + token.text.size()) {
        throw AssemblyError(token.position, "expected a register number, found " + quoted(token.text));
    }
    return number;
}

// c[a0.x + n], c[n + a0.x], c[a0.x] or c[n], after the "c".
Register parseBracketedConstant(TokenCursor& cursor, Operand& operand, const Token& name, ShaderVersion version) {
    cursor.expect(TokenKind::LeftBracket, "'['");
    std::optional<uint32_t> offset;
    // Reads '+'-separated terms in either order. Each term is either a0.x or one register number,
    // and each may appear at most once; with no number the offset is 0, as in c[a0.x].
    do {
        const SourcePosition termPosition = cursor.position();
        if (cursor.peekIs(TokenKind::Identifier)) {
            const Token& address = cursor.expect(TokenKind::Identifier, "a0.x");
            const bool isA0 = equalsIgnoringCase(address.text, "a0");
            // Without a Dot the && stops before expect, so "a0" alone leaves hasX false; "a0.y"
            // also fails the "x" test.
            const bool hasX = cursor.accept(TokenKind::Dot) &&
                              equalsIgnoringCase(cursor.expect(TokenKind::Identifier, "'x'").text, "x");
            if (!isA0 || !hasX) throw AssemblyError(termPosition, "relative addressing uses a0.x");
            if (operand.relative) throw AssemblyError(termPosition, "a0.x given twice");
            // Relative addressing needs an "a" file in this version; in the register table only
            // the vertex shader files include one.
            if (!findRegisterFile("a", version)) {
                throw AssemblyError(termPosition,
                                    "relative addressing is not available in " + std::string(versionName(version)));
            }
            operand.relative = true;
        } else {
            const Token& number = cursor.expect(TokenKind::Number, "a0.x or a register number");
            if (offset) throw AssemblyError(termPosition, "more than one register number");
            offset = parseRegisterNumber(number);
        }
    } while (cursor.accept(TokenKind::Plus));
    // A '-' here would otherwise be reported only as a missing ']', so the message names negative
    // offsets.
    if (cursor.peekIs(TokenKind::Minus)) cursor.fail("expected ']' (offsets cannot be negative)");
    cursor.expect(TokenKind::RightBracket, "']'");
    // The register is found by rebuilding a name such as "c12", so the usual range check covers
    // the written offset only. For example, c[a0.x + 300] in vs.1.1 is looked up as "c300" and
    // fails the range c0 to c255.
    return findRegister(std::string(name.text) + std::to_string(offset.value_or(0)), version, name.position);
}

Operand parseSource(TokenCursor& cursor, char kind, ShaderVersion version) {
    Operand operand;
    operand.kind = Operand::Kind::Source;
    operand.swizzle = kIdentitySwizzle;
    // The prefix ('-' or "1-") comes before the register, and combineModifiers later merges it
    // with any '_' suffix into one SourceModifier.
    const Prefix prefix = parsePrefix(cursor, version);
    const Token& token = cursor.expect(TokenKind::Identifier, "a register");
    const RegisterText text = splitRegisterText(token);
    // The bracket form is taken only for a bare "c" followed by '['; "c5" or a "c" carrying a
    // suffix goes through the plain lookup.
    if (text.suffix.empty() && equalsIgnoringCase(text.name, "c") && cursor.peekIs(TokenKind::LeftBracket)) {
        operand.reg = parseBracketedConstant(cursor, operand, token, version);
    } else {
        operand.reg = findRegister(text.name, version, token.position);
    }
    checkRegisterUse(operand.reg, token, kind);
    const bool textureCoordinate = kind == 'X' || kind == 'x';
    operand.modifier = combineModifiers(prefix, text.suffix, text.suffixPosition, textureCoordinate, version);
    if (cursor.accept(TokenKind::Dot)) {
        const Token& swizzleToken = cursor.expect(TokenKind::Identifier, "a swizzle");
        operand.swizzle = parseSwizzle(swizzleToken);
        // Vertex shaders accept any swizzle. In pixel shaders, the ps.1.4 coordinate operands
        // ('X', 'x') get the texture-coordinate rule and all other sources the replicate rule.
        const SwizzleRule rule = !isPixelShader(version) ? SwizzleRule::Any
                                 : textureCoordinate     ? SwizzleRule::TextureCoordinate
                                                         : SwizzleRule::Replicate;
        checkSwizzle(operand.swizzle, swizzleToken, version, rule);
    }
    return operand;
}

// The number's text, with a leading point when it starts with one (".5": the
// lexer reads a point before digits as a Dot, as in "vs.1.1").
std::string literalText(TokenCursor& cursor, SourcePosition& position) {
    // The position is taken before any Dot, so errors point at the start of the number as written.
    position = cursor.position();
    if (!cursor.peekIs(TokenKind::Dot)) return std::string(cursor.expect(TokenKind::Number, "a number").text);
    const Token& point = cursor.expect(TokenKind::Dot, "'.'");
    const Token& digits = cursor.expect(TokenKind::Number, "digits after '.'");
    std::string text(1, '.');  // appended, not "." + ...: see quoted() in text.h
    text += digits.text;
    // ".5" is accepted only when the digits touch the point on the same line. ". 5" is rejected,
    // and so is ".1.5", which lexes as Dot then Number "1.5".
    if (digits.position.line != point.position.line || digits.position.column != point.end().column ||
        digits.text.find('.') != std::string_view::npos) {
        throw AssemblyError(position, "bad number " + quoted(text));
    }
    return text;
}

Operand parseLiteral(TokenCursor& cursor) {
    // The sign is a separate Minus or Plus token, and at most one is taken. In "+-1" the Plus is
    // consumed and literalText then fails on the Minus. The value is negated only after a
    // successful parse.
    const bool negative = cursor.accept(TokenKind::Minus);
    if (!negative) cursor.accept(TokenKind::Plus);
    SourcePosition position;
    const std::string text = literalText(cursor, position);
    // from_chars does not read a trailing 'f', so the suffix is cut off first. "2.5f" parses
    // "2.5", and an overflow such as "1e39" fails with an error code or a non-finite result. text
    // is never empty, since every Number token has at least one digit.
    const bool suffix = text.back() == 'f' || text.back() == 'F';
    const char* last = text.data() + text.size() - (suffix ? 1 : 0);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        throw AssemblyError(position, "number " + quoted(text) + " does not fit a 32-bit float");
    }
    Operand operand;
    operand.kind = Operand::Kind::Literal;
    operand.literal = negative ? -value : value;
    return operand;
}

}  // namespace

// The letter alone picks the path; no token is looked at before the choice.
Operand parseOperand(TokenCursor& cursor, char kind, ShaderVersion version) {
    if (kind == 'F') return parseLiteral(cursor);
    if (isDestinationKind(kind)) return parseDestination(cursor, kind, version);
    return parseSource(cursor, kind, version);
}

}  // namespace d3d8asm
