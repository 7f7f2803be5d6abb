/*
 * Turns the suffixes of a pixel shader mnemonic into the instruction's result scale and saturate
 * flag. applyResultModifiers splits the suffix text at each '_' and looks each piece up in kScales
 * or accepts "sat". It then checks the version and the instruction's row before recording the
 * piece, and any failure throws an AssemblyError at the column of the offending suffix.
 */
#include "result_modifiers.h"

#include <array>
#include <string>

#include "text.h"

namespace d3d8asm {
namespace {

struct ScaleInfo {
    std::string_view name;
    int shift;
    VersionSet versions;
};

constexpr std::array kScales{
    ScaleInfo{"x2", 1, kPixel}, ScaleInfo{"x4", 2, kPixel}, ScaleInfo{"x8", 3, kPixel14},
    ScaleInfo{"d2", -1, kPixel}, ScaleInfo{"d4", -2, kPixel14}, ScaleInfo{"d8", -3, kPixel14},
};

const ScaleInfo* findScale(std::string_view name) {
    for (const ScaleInfo& scale : kScales) {
        if (scale.name == name) return &scale;
    }
    return nullptr;
}

}  // namespace

void applyResultModifiers(Instruction& instruction, const Token& mnemonic, std::string_view suffixes,
                          ShaderVersion version) {
    // Length of the mnemonic before its first '_': for "mul_x2_sat" it is 10 - 7 = 3, so the
    // pieces at start 0 and 3 are reported at columns +3 ("_x2") and +6 ("_sat").
    const size_t baseLength = mnemonic.text.size() - suffixes.size();
    size_t start = 0;
    while (start < suffixes.size()) {
        // The search starts past this piece's own leading '_', so "_x2_sat" splits into "_x2" and
        // "_sat".
        size_t end = suffixes.find('_', start + 1);
        if (end == std::string_view::npos) end = suffixes.size();
        const std::string_view text = suffixes.substr(start, end - start);
        // The '_' is dropped and the name lowered, so "_X2" and "_x2" match alike.
        const std::string name = toLower(text.substr(1));
        const SourcePosition position{mnemonic.position.line, mnemonic.position.column + int(baseLength + start)};
        start = end;

        const ScaleInfo* scale = findScale(name);
        if (name != "sat" && !scale) throw AssemblyError(position, "unknown instruction modifier " + quoted(text));
        // Vertex shaders take no result modifiers at all, and a scale must also list the version:
        // _x8, _d4 and _d8 exist only in ps.1.4.
        if (!isPixelShader(version) || (scale && !scale->versions.contains(version))) {
            throw AssemblyError(position, "instruction modifier " + quoted(text) + " is not available in " +
                                              std::string(versionName(version)));
        }
        if (!instruction.info->arithmetic) {
            throw AssemblyError(position, quoted(instruction.info->name) + " takes no instruction modifiers");
        }
        if (scale) {
            // A shift of 0 means no scale has been seen yet, so "_x2_d2" or "_x2_x2" is rejected.
            if (instruction.shift != 0) throw AssemblyError(position, "more than one result scale");
            instruction.shift = scale->shift;
        } else {
            if (instruction.saturate) throw AssemblyError(position, "'_sat' given twice");
            instruction.saturate = true;
        }
    }
}

}  // namespace d3d8asm
