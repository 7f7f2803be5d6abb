/*
 * Runs the pipeline of tokenizing, parsing and encoding, and turns the first AssemblyError thrown
 * at any stage into a Diagnostic with its line and column.
 */
#include "assembler.h"

#include "encoder.h"
#include "lexer.h"
#include "parser.h"

namespace d3d8asm {

AssemblyResult assemble(std::string_view source) {
    // The size is checked before tokenizing, and the error is placed at 1:1 because no position
    // exists yet.
    if (source.size() > kMaxSourceBytes) {
        return {{}, {}, Diagnostic{1, 1, "source text of " + std::to_string(source.size()) +
                                              " bytes is too large (at most " + std::to_string(kMaxSourceBytes) + ")"}};
    }
    // Only AssemblyError is caught here; any other exception passes to the caller.
    try {
        const std::vector<Token> tokens = tokenize(source);
        Encoding encoding = encode(parseProgram(tokens));
        return {std::move(encoding.function), std::move(encoding.declarationConstants), std::nullopt};
    } catch (const AssemblyError& error) {
        return {{}, {}, Diagnostic{error.position().line, error.position().column, error.what()}};
    }
}

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic) {
    return std::string(fileName) + ":" + std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) +
           ": error: " + diagnostic.message;
}

}  // namespace d3d8asm
