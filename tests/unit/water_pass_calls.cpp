#include "water_pass_calls.h"

#include <cstdio>

namespace d3d8water::testing {

std::string logNumber(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 0x10000 ? "%u" : "0x%X", static_cast<unsigned>(value));
    return text;
}

std::vector<std::string> passSetUpCalls() {
    return {"device1.GetVertexShader(&savedVertexShader)", "device1.SetRenderState(28, 0)",
            "device1.SetRenderState(153, 0)"};
}

std::vector<std::string> passEntryCalls(const PassEntry& e, const std::string& via) {
    const std::string own = via + ".";
    std::vector<std::string> lines = {
        "device1.SetStreamSource(0, " + e.vertices + ", " + logNumber(e.stride) + ")",
        "device1.SetIndices(" + e.indices + ", " + logNumber(e.baseVertexIndex) + ")",
        own + "SetTexture(0, " + e.reflection + ")",
        own + "SetTexture(1, " + e.normalMap + ")",
        own + "SetTextureStageState(0, 13, 3)",
        own + "SetTextureStageState(0, 14, 3)",
        own + "SetVertexShader(" + logNumber(e.vertexShader) + ")",
        own + "SetPixelShader(" + logNumber(e.pixelShader) + ")",
    };
    const std::string tilingUpload = own + "SetVertexShaderConstant(11, tilingConstant, 1)";
    if (e.tilingVariant) lines.push_back(tilingUpload);
    lines.insert(lines.end(), {own + "SetVertexShaderConstant(0, ptr, 4)", own + "SetVertexShaderConstant(4, ptr, 4)",
                               own + "SetVertexShaderConstant(10, halfConstant, 1)"});
    if (!e.tilingVariant) lines.push_back(tilingUpload);
    lines.insert(lines.end(), {own + "SetVertexShaderConstant(12, cameraPositionConstant, 1)",
                               own + "SetPixelShaderConstant(2, waterColorConstant, 1)",
                               own + "SetPixelShaderConstant(5, fogColorConstant, 1)",
                               "device1.DrawIndexedPrimitive(4, " + logNumber(e.minIndex) + ", " +
                                   logNumber(e.numVertices) + ", " + logNumber(e.startIndex) + ", " +
                                   logNumber(e.primitiveCount) + ")"});
    return lines;
}

std::vector<std::string> passWindDownCalls(DWORD savedShader, DWORD fog, const std::string& via) {
    return {"device1.SetVertexShader(" + logNumber(savedShader) + ")", "device1.SetPixelShader(0)",
            via + ".SetTextureStageState(0, 13, 1)", via + ".SetTextureStageState(0, 14, 1)",
            "device1.SetRenderState(28, " + logNumber(fog) + ")"};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace d3d8water::testing
