#include "effect_state_fields.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace d3d8water::testing {

namespace {

// Every field of EffectState in declaration order but the first, realDevice
// (a structured binding must name them all, and exactly them).
#define EFFECT_STATE_FIELDS(X)                                                                                       \
    X(held) X(waterVertexShader) X(waterPixelShader) X(nightPixelShader) X(brightPixelShader) X(sunsetPixelShader)   \
    X(normalMaps) X(normalMapFrame) X(reflectionTexture) X(reflectionSurface) X(reflectionDepthSurface)               \
    X(reflectionWidth) X(reflectionHeight) X(backBufferSurface) X(backDepthSurface) X(worldMatrix) X(viewMatrix)     \
    X(projectionMatrix) X(currentVertexBuffer) X(currentStreamNumber) X(currentStride) X(currentIndexBuffer)         \
    X(currentBaseVertexIndex) X(lastBoundTexture) X(lastBoundTextureStage) X(gameFogEnable) X(gameFogColor)          \
    X(gameZEnable) X(savedVertexShader) X(queueAsWater) X(redirectToReflection) X(mirrorDraw) X(fogOffPhase)         \
    X(clearReflectionDepth) X(clearReflectionTarget) X(waterColor) X(brightVariant) X(sunsetVariant) X(tilingVariant) \
    X(noFogVariant) X(deferredDraws) X(deferredDrawCount) X(halfConstant) X(tilingConstant) X(cameraPositionConstant) \
    X(fogColorConstant) X(waterColorConstant)

// The same for DeferredWaterDraw, after its first field, vertexBuffer.
#define DEFERRED_DRAW_FIELDS(X)                                                                                      \
    X(indexBuffer) X(stride) X(baseVertexIndex) X(minIndex) X(numVertices) X(startIndex) X(primitiveCount) X(world) \
    X(projection)

#define COMMA_NAME(name) , name
#define ADD_FIELD(name) add(prefix + #name, name);

class Reader {
public:
    explicit Reader(StateFields& fields) : fields_(fields) {}

    void addState(const EffectState& state) {
        const std::string prefix;
        const auto& [realDevice EFFECT_STATE_FIELDS(COMMA_NAME)] = state;
        ADD_FIELD(realDevice)
        EFFECT_STATE_FIELDS(ADD_FIELD)
    }

private:
    void addDraw(const std::string& prefix, const DeferredWaterDraw& draw) {
        const auto& [vertexBuffer DEFERRED_DRAW_FIELDS(COMMA_NAME)] = draw;
        ADD_FIELD(vertexBuffer)
        DEFERRED_DRAW_FIELDS(ADD_FIELD)
    }

    void add(const std::string& name, std::string text) { fields_.emplace_back(name, std::move(text)); }

    void add(const std::string& name, const void* pointer) {
        char text[24];
        std::snprintf(text, sizeof text, "%p", pointer);
        add(name, std::string(pointer ? text : "null"));
    }
    template <class Interface> void add(const std::string& name, const Held<Interface>& held) { add(name, held.get()); }
    template <bool pixel> void add(const std::string& name, const HeldShader<pixel>& shader) {
        add(name, static_cast<DWORD>(shader));
    }
    void add(const std::string& name, EffectHold hold) { add(name, static_cast<unsigned>(hold)); }
    void add(const std::string& name, bool value) { add(name, std::string(value ? "true" : "false")); }
    template <class Number> requires std::is_integral_v<Number> void add(const std::string& name, Number value) {
        add(name, std::to_string(value));
    }
    // The shortest text that reads back as the same float: equal text, equal value.
    void add(const std::string& name, float value) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        add(name, std::string(text, end));
    }
    void add(const std::string& name, const D3DMATRIX& matrix) { add(name, matrix.m); }
    void add(const std::string& name, const WaterColor& colour) {
        add(name + ".r", colour.r);
        add(name + ".g", colour.g);
        add(name + ".b", colour.b);
    }
    void add(const std::string& name, const DeferredWaterDraw& draw) { addDraw(name + ".", draw); }
    template <class Element, std::size_t count> void add(const std::string& name, const Element (&elements)[count]) {
        for (std::size_t i = 0; i < count; ++i) add(name + "[" + std::to_string(i) + "]", elements[i]);
    }

    StateFields& fields_;
};

#undef ADD_FIELD
#undef COMMA_NAME
#undef DEFERRED_DRAW_FIELDS
#undef EFFECT_STATE_FIELDS

}  // namespace

StateFields stateFields(const EffectState& state) {
    StateFields fields;
    Reader(fields).addState(state);
    return fields;
}

std::vector<std::string> changedFields(const StateFields& before, const StateFields& after) {
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) changed.push_back(before[i].first + ": " + before[i].second + " -> " + after[i].second);
    return changed;
}

}  // namespace d3d8water::testing
