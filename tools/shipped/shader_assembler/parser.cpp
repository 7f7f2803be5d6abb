/*
 * Parses the token list into a Program. parseProgram splits the tokens into one Statement per
 * non-empty line and reads the shader version from the first statement. It then feeds each later
 * line to a single ProgramParser, whose program_ grows in source order. For each line,
 * parseStatement reads an optional '+' and the mnemonic with its '_' result modifiers, checks
 * placement and operand count, then parses each operand by its letter. dcl lines are handed to
 * parseDeclaration and add no instruction here. checkPlacement looks at instructions already
 * stored, so statements must arrive in source order.
 */
#include "parser.h"

#include <algorithm>
#include <string>

#include "declaration.h"
#include "encoder.h"
#include "operand_parser.h"
#include "result_modifiers.h"
#include "text.h"
#include "token_cursor.h"

namespace d3d8asm {
namespace {

struct Statement {
    std::span<const Token> tokens;
    SourcePosition end;  // just past the last token
};

// The loop runs one step past the end so the last line is flushed even without a trailing newline.
// Empty runs add nothing: tokens [A, NL, NL, B] give statements [A] and [B], so blank and
// comment-only lines vanish.
std::vector<Statement> splitStatements(std::span<const Token> tokens) {
    std::vector<Statement> statements;
    size_t start = 0;
    for (size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size() && tokens[i].kind != TokenKind::Newline) continue;
        if (i > start) statements.push_back({tokens.subspan(start, i - start), tokens[i - 1].end()});
        start = i + 1;
    }
    return statements;
}

// Token texts are joined one at a time, and each prefix is tried as a version name, because the
// lexer splits "ps.1.4" into "ps", Dot and Number "1.4". The prefixes are "ps", "ps." and then
// "ps.1.4". Spaces between the tokens are lost, so "ps . 1.4" is also accepted. The first match
// ends the search, and any token after it is an error.
ShaderVersion parseVersion(const Statement* first) {
    const std::string expected = "missing version line (vs.1.1, or ps.1.1 to ps.1.4) before the first instruction";
    if (!first) throw AssemblyError({1, 1}, expected);
    std::string text;
    for (size_t i = 0; i < first->tokens.size(); ++i) {
        text += first->tokens[i].text;
        const auto version = parseVersionName(text);
        if (!version) continue;
        if (i + 1 < first->tokens.size()) {
            throw AssemblyError(first->tokens[i + 1].position,
                                "unexpected " + quoted(first->tokens[i + 1].text) + " after the version");
        }
        return *version;
    }
    // A first line that looks like a version ("vs", "ps", or one identifier such as "vs_2_0") is
    // reported as unsupported; anything else is reported as a missing version line.
    const std::string head = toLower(first->tokens.front().text);
    if (head == "vs" || head == "ps" || head.starts_with("vs_") || head.starts_with("ps_")) {
        throw AssemblyError(first->tokens.front().position,
                            "unsupported shader version " + quoted(text) + " (use vs.1.1, or ps.1.1 to ps.1.4)");
    }
    throw AssemblyError(first->tokens.front().position, expected);
}

std::string operandCountText(size_t count) {
    if (count == 0) return "no operands";
    return std::to_string(count) + (count == 1 ? " operand" : " operands");
}

class ProgramParser {
public:
    explicit ProgramParser(ShaderVersion version) { program_.version = version; }

    void parseStatement(const Statement& statement) {
        TokenCursor cursor(statement.tokens, statement.end);
        const SourcePosition coissuePosition = cursor.position();
        const bool coissue = cursor.accept(TokenKind::Plus);
        const Token& mnemonic = cursor.expect(TokenKind::Identifier, "an instruction");
        // With no '_' the index is clamped to the text size, so substr(underscore) below gives an
        // empty modifier string; with "mul_sat" the name is "mul" and the modifiers are "_sat".
        const size_t underscore = std::min(mnemonic.text.find('_'), mnemonic.text.size());
        const std::string name = toLower(mnemonic.text.substr(0, underscore));
        // A "dcl" with '+' is not a declaration; it goes to the instruction lookup and fails
        // there.
        if (name == "dcl" && !coissue) return parseDeclaration(mnemonic, cursor, program_.version);

        Instruction instruction;
        instruction.info = findInstruction(name, program_.version);
        // isKnownInstruction separates an instruction of another version from a misspelling, so
        // the two get different messages.
        if (!instruction.info) {
            throw AssemblyError(mnemonic.position,
                                isKnownInstruction(name) ? quoted(name) + " is not available in " + versionText()
                                                         : "unknown instruction " + quoted(mnemonic.text.substr(0, underscore)));
        }
        instruction.coissue = coissue;
        applyResultModifiers(instruction, mnemonic, mnemonic.text.substr(underscore), program_.version);
        checkPlacement(instruction, mnemonic, coissuePosition);
        // The count is checked before any operand is parsed, so a missing or extra operand is
        // named as such rather than as a bad token.
        checkOperandCount(instruction, statement, cursor);
        for (size_t i = 0; i < instruction.info->operands.size(); ++i) {
            if (i > 0) cursor.expect(TokenKind::Comma, "','");
            const SourcePosition operandPosition = cursor.position();
            instruction.operands.push_back(parseOperand(cursor, instruction.info->operands[i], program_.version));
            // def's constant register is its first operand, so the vertex shader limit is checked
            // as soon as that operand is read.
            if (i == 0) checkDeclarationConstant(instruction, operandPosition);
        }
        cursor.expectEnd();
        program_.instructions.push_back(std::move(instruction));
    }

    Program take() { return std::move(program_); }

private:
    std::string versionText() const { return std::string(versionName(program_.version)); }

    // Counts the comma-separated operands left on the line before reading any,
    // so that a missing or extra one is named as such.
    void checkOperandCount(const Instruction& instruction, const Statement& statement, const TokenCursor& cursor) const {
        // Each token following a comma, and the very first token, starts an operand. For "mov r0,
        // r1, r2" with two expected operands there are three starts, and the error points at r2.
        // With too few, including a trailing comma as in "mov r0,", the error points at the end of
        // the line.
        const size_t expected = instruction.info->operands.size();
        std::vector<SourcePosition> starts;  // where each operand begins
        bool atOperandStart = true;
        for (const Token& token : cursor.remaining()) {
            if (atOperandStart) starts.push_back(token.position);
            atOperandStart = token.kind == TokenKind::Comma;
        }
        if (starts.size() == expected) return;
        throw AssemblyError(starts.size() < expected ? statement.end : starts[expected],
                            quoted(instruction.info->name) + " takes " + operandCountText(expected) + ", found " +
                                std::to_string(starts.size()));
    }

    // A vertex shader's def goes into its vertex declaration.
    void checkDeclarationConstant(const Instruction& instruction, SourcePosition position) const {
        // Applies only to a vertex shader's def; a pixel shader's def and every other instruction
        // return at once.
        if (isPixelShader(program_.version) || instruction.info->name != "def") return;
        if (instruction.operands.front().reg.number > kMaxDeclarationConstant) {
            throw AssemblyError(position, "def in vs.1.1 sets c0 to c" + std::to_string(kMaxDeclarationConstant) +
                                              " (a vertex declaration addresses no higher constant)");
        }
    }

    // In a pixel shader def before everything else (a vertex shader's def
    // leaves the function, so its place does not matter); phase once; '+' only
    // to pair two arithmetic instructions.
    void checkPlacement(const Instruction& instruction, const Token& mnemonic, SourcePosition coissuePosition) {
        const InstructionInfo& info = *instruction.info;
        // A pixel def is rejected once any non-def instruction is stored. Since each earlier def
        // also passed this test, all defs stay at the top; dcl lines are never stored, so they do
        // not count.
        if (info.name == "def" && isPixelShader(program_.version) && !program_.instructions.empty() &&
            program_.instructions.back().info->name != "def") {
            throw AssemblyError(mnemonic.position, "def must come before the other instructions");
        }
        if (info.name == "phase") {
            if (sawPhase_) throw AssemblyError(mnemonic.position, "phase may appear only once");
            sawPhase_ = true;
        }
        if (!instruction.coissue) return;
        if (!isPixelShader(program_.version)) {
            throw AssemblyError(coissuePosition, "co-issue '+' is not available in " + versionText());
        }
        const Instruction* previous = program_.instructions.empty() ? nullptr : &program_.instructions.back();
        // A '+' line pairs only with an arithmetic instruction directly before it that is not
        // itself co-issued, so a pair never grows to three; '+' on the first instruction always
        // fails.
        if (!info.arithmetic || !previous || !previous->info->arithmetic || previous->coissue) {
            throw AssemblyError(coissuePosition, "'+' pairs an arithmetic instruction with the one before it");
        }
    }

    Program program_;
    bool sawPhase_ = false;
};

}  // namespace

// Statement 0 is the version line, so instructions start at 1; a source with only a version line
// yields a Program with no instructions.
Program parseProgram(std::span<const Token> tokens) {
    const std::vector<Statement> statements = splitStatements(tokens);
    ProgramParser parser(parseVersion(statements.empty() ? nullptr : &statements.front()));
    for (size_t i = 1; i < statements.size(); ++i) parser.parseStatement(statements[i]);
    return parser.take();
}

}  // namespace d3d8asm
