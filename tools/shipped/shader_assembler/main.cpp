// d3d8asm INPUT OUTPUT: assembles a vs.1.1 or ps.1.x source file into a
// Direct3D 8 shader file (.vso/.pso: little-endian 32-bit tokens). On error it
// prints "INPUT:LINE:COLUMN: error: message", exits 1 and writes no output;
// so it does for a vertex shader with def lines, whose constants a shader
// file cannot carry.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assembler.h"
#include "file_access.h"
#include "platform/byte_order.h"

namespace {

std::vector<std::uint8_t> littleEndianBytes(const std::vector<std::uint32_t>& tokens) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(tokens.size() * 4);
    for (std::uint32_t token : tokens) byte_order::appendLittleEndian(bytes, token);
    return bytes;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

int run(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) return fail("usage: d3d8asm INPUT OUTPUT");
    const std::string& input = arguments[0];
    const std::string& output = arguments[1];

    std::vector<std::uint8_t> bytes;
    if (!files::readWholeFile(input, bytes).empty()) return fail(input + ": error: cannot open the file");
    const std::string source(bytes.begin(), bytes.end());

    const d3d8asm::AssemblyResult result = d3d8asm::assemble(source);
    if (!result.ok()) return fail(d3d8asm::formatDiagnostic(input, *result.error));
    // A shader file holds the function alone: the constants would be lost.
    if (!result.constants.empty()) {
        return fail(input + ": error: def in a vertex shader sets its constants through the vertex declaration, "
                            "which a .vso file does not hold; set them with SetVertexShaderConstant instead");
    }

    // Written through a temporary file and a rename: never a part of a shader.
    const std::string writeError = files::replaceFile(output, littleEndianBytes(result.tokens));
    if (!writeError.empty()) return fail(output + ": error: " + writeError);
    return 0;
}

}  // namespace

#ifdef _WIN32
// Wide arguments, so that a modder's folder may have any name.
int wmain(int argc, wchar_t** argv) { return run(files::argumentsFromWide(argc, argv)); }
#else
int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
