/*
 * Builds the exact log lines the water pass is expected to write, piece by piece: set-up, then one
 * block per queued entry, then the wind-down. joined concatenates the pieces into one sequence.
 * The first entry's block carries a Get before each Set, and later entries only set. The wind-down
 * then restores states in the reverse order of their first change, with constant registers merged
 * into runs.
 */
#include "water_pass_calls.h"

#include <cstdio>

namespace d3d8water::testing {

// logNumber(28) gives "28", and logNumber(0xFF102030) gives "0xFF102030". Values from 0x10000
// upward are written in uppercase hex.
std::string logNumber(DWORD value) {
    char text[16];
    // The widest output is "0x" plus eight hex digits and a terminator, 11 chars, which fits in
    // 16.
    std::snprintf(text, sizeof text, value < 0x10000 ? "%u" : "0x%X", static_cast<unsigned>(value));
    return text;
}

std::vector<std::string> passSetUpCalls() {
    return {"device1.GetRenderState(28, ptr)", "device1.SetRenderState(28, 0)", "device1.GetRenderState(153, ptr)",
            "device1.SetRenderState(153, 0)"};
}

// Order matters, because the expected log is compared line by line against what the pass writes.
std::vector<std::string> passEntryCalls(const PassEntry& e, bool first) {
    std::vector<std::string> lines;
    // A change, with the question before it in the first entry.
    auto change = [&](const std::string& get, const std::string& set) {
        // Only the pass's first entry reads a state before changing it. Later entries overwrite
        // state the pass has already saved.
        if (first) lines.push_back("device1." + get);
        lines.push_back("device1." + set);
    };
    auto vertexConstant = [&](DWORD reg, DWORD count) {
        const std::string arguments = "(" + std::to_string(reg) + ", ptr, " + std::to_string(count) + ")";
        change("GetVertexShaderConstant" + arguments, "SetVertexShaderConstant" + arguments);
    };
    change("GetStreamSource(0, ptr, ptr)", "SetStreamSource(0, " + e.vertices + ", " + logNumber(e.stride) + ")");
    change("GetIndices(ptr, ptr)", "SetIndices(" + e.indices + ", " + logNumber(e.baseVertexIndex) + ")");
    change("GetTexture(0, ptr)", "SetTexture(0, " + e.reflection + ")");
    change("GetTexture(1, ptr)", "SetTexture(1, " + e.normalMap + ")");
    change("GetTextureStageState(0, 13, ptr)", "SetTextureStageState(0, 13, 3)");
    change("GetTextureStageState(0, 14, ptr)", "SetTextureStageState(0, 14, 3)");
    change("GetVertexShader(ptr)", "SetVertexShader(" + logNumber(e.vertexShader) + ")");
    change("GetPixelShader(ptr)", "SetPixelShader(" + logNumber(e.pixelShader) + ")");
    // With the tiling variant, register 11 is written before the matrix registers 0-7. Otherwise
    // it comes after register 10.
    if (e.tilingVariant) vertexConstant(11, 1);
    vertexConstant(0, 4);
    vertexConstant(4, 4);
    vertexConstant(10, 1);
    if (!e.tilingVariant) vertexConstant(11, 1);
    vertexConstant(12, 1);
    change("GetPixelShaderConstant(2, ptr, 1)", "SetPixelShaderConstant(2, ptr, 1)");
    change("GetPixelShaderConstant(5, ptr, 1)", "SetPixelShaderConstant(5, ptr, 1)");
    // Whatever primitive type the game used, the draw is issued as type 4, with the entry's own
    // four draw arguments.
    lines.push_back("device1.DrawIndexedPrimitive(4, " + logNumber(e.minIndex) + ", " + logNumber(e.numVertices) +
                    ", " + logNumber(e.startIndex) + ", " + logNumber(e.primitiveCount) + ")");
    return lines;
}

// Registers 0-3 and 4-7 go back in one call of 8, and 10, 11 and 12 in one call of 3. The device
// states follow, last changed first, ending with render states 153 and 28, the two the set-up
// changed first.
std::vector<std::string> passWindDownCalls(const DeviceBefore& b) {
    return {
        // The constant registers, each run of them in one call.
        "device1.SetPixelShaderConstant(2, ptr, 1)",
        "device1.SetPixelShaderConstant(5, ptr, 1)",
        "device1.SetVertexShaderConstant(0, ptr, 8)",
        "device1.SetVertexShaderConstant(10, ptr, 3)",
        "device1.SetPixelShader(" + logNumber(b.pixelShader) + ")",
        "device1.SetVertexShader(" + logNumber(b.vertexShader) + ")",
        "device1.SetTextureStageState(0, 14, " + logNumber(b.addressV) + ")",
        "device1.SetTextureStageState(0, 13, " + logNumber(b.addressU) + ")",
        "device1.SetTexture(1, " + b.texture1 + ")",
        "device1.SetTexture(0, " + b.texture0 + ")",
        "device1.SetIndices(" + b.indices + ", " + logNumber(b.baseVertexIndex) + ")",
        "device1.SetStreamSource(0, " + b.stream + ", " + logNumber(b.stride) + ")",
        "device1.SetRenderState(153, " + logNumber(b.softwareVertexProcessing) + ")",
        "device1.SetRenderState(28, " + logNumber(b.fog) + ")",
    };
}

// Parts are appended in the order given, with no sorting or removal of duplicates.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace d3d8water::testing
