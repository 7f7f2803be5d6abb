/*
 * Flattens a GameRecord and an Effect into an ordered list of name and text pairs, and diffs two
 * such lists. Reader unpacks each struct with a structured binding whose names come from the macro
 * lists, so the binding compiles only when the list names every field. Each bound field then goes
 * to the add overload for its type. Matrices and arrays become indexed entries, colours become
 * .r/.g/.b, queued draws become their own fields, and scalars become text. stateFields always
 * reads the record before the effect, so two readings line up entry by entry for changedFields.
 */
#include "effect_state_fields.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

namespace d3d8water::testing {

namespace {

// Every field of GameRecord in declaration order but the first, worldMatrix,
// and of Effect but the first, device (a structured binding must name them
// all, and exactly them).
#define GAME_RECORD_FIELDS(X)                                                                                        \
    X(viewMatrix) X(projectionMatrix) X(currentVertexBuffer) X(currentStreamNumber) X(currentStride)                 \
    X(currentIndexBuffer) X(currentBaseVertexIndex) X(lastBoundTexture) X(lastBoundTextureStage) X(gameFogColor)     \
    X(gameZEnable) X(queueAsWater) X(redirectToReflection) X(mirrorDraw) X(fogOffPhase) X(waterColor)                \
    X(brightVariant) X(sunsetVariant) X(tilingVariant) X(noFogVariant)
#define EFFECT_FIELDS(X)                                                                                             \
    X(objects) X(waterVertexShader) X(waterPixelShader) X(nightPixelShader) X(brightPixelShader) X(sunsetPixelShader) \
    X(normalMaps) X(normalMapFrame) X(reflectionTexture) X(reflectionSurface) X(reflectionDepthSurface)               \
    X(reflectionWidth) X(reflectionHeight) X(clearReflectionDepth) X(clearReflectionTarget) X(deferredDraws)         \
    X(deferredDrawCount)

// The same for DeferredWaterDraw, after its first field, vertexBuffer.
#define DEFERRED_DRAW_FIELDS(X)                                                                                      \
    X(indexBuffer) X(stride) X(baseVertexIndex) X(minIndex) X(numVertices) X(startIndex) X(primitiveCount) X(world) \
    X(projection)

// Turns a list into ", a , b ...", so that it can follow the first name inside the binding
// brackets.
#define COMMA_NAME(name) , name
// Reads the local variable named prefix; #name makes the label the same text as the field's
// identifier.
#define ADD_FIELD(name) add(prefix + #name, name);

class Reader {
public:
    explicit Reader(StateFields& fields) : fields_(fields) {}

    void addRecord(const GameRecord& record) {
        const std::string prefix = "record.";
        // Names bind by position, so the order of GAME_RECORD_FIELDS decides which label each
        // value gets, and a name too many or too few stops the build.
        const auto& [worldMatrix GAME_RECORD_FIELDS(COMMA_NAME)] = record;
        ADD_FIELD(worldMatrix)
        GAME_RECORD_FIELDS(ADD_FIELD)
    }

    void addEffect(const Effect& effect) {
        const std::string prefix = "effect.";
        const auto& [device EFFECT_FIELDS(COMMA_NAME)] = effect;
        ADD_FIELD(device)
        EFFECT_FIELDS(ADD_FIELD)
    }

private:
    // The prefix is a parameter because ADD_FIELD reads a variable called prefix; for a queued
    // draw it is, for example, "effect.deferredDraws[3].".
    void addDraw(const std::string& prefix, const DeferredWaterDraw& draw) {
        const auto& [vertexBuffer DEFERRED_DRAW_FIELDS(COMMA_NAME)] = draw;
        ADD_FIELD(vertexBuffer)
        DEFERRED_DRAW_FIELDS(ADD_FIELD)
    }

    void add(const std::string& name, std::string text) { fields_.emplace_back(name, std::move(text)); }

    // A null pointer is written as "null" rather than in whatever form %p gives it; snprintf cuts
    // off any longer text at the buffer's 24 bytes.
    void add(const std::string& name, const void* pointer) {
        char text[24];
        std::snprintf(text, sizeof text, "%p", pointer);
        add(name, std::string(pointer ? text : "null"));
    }
    // A Held field compares as the raw pointer it holds.
    template <class Interface> void add(const std::string& name, const Held<Interface>& held) { add(name, held.get()); }
    // A shader handle is recorded as its DWORD value, through the integral overload.
    template <bool pixel> void add(const std::string& name, const HeldShader<pixel>& shader) {
        add(name, static_cast<DWORD>(shader));
    }
    void add(const std::string& name, EffectObjects objects) { add(name, static_cast<unsigned>(objects)); }
    // This non-template overload beats the integral template for an exact bool match, so flags
    // read "true" or "false" rather than 1 or 0.
    void add(const std::string& name, bool value) { add(name, std::string(value ? "true" : "false")); }
    template <class Number> requires std::is_integral_v<Number> void add(const std::string& name, Number value) {
        add(name, std::to_string(value));
    }
    // The shortest text that reads back as the same float: equal text, equal value.
    void add(const std::string& name, float value) {
        char text[32];
        // to_chars with no format gives the shortest text that reads back as the same float, for
        // example 0.1f becomes "0.1".
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        add(name, std::string(text, end));
    }
    // m is float[4][4], so the array overload runs twice and _43 is labelled "[3][2]".
    void add(const std::string& name, const D3DMATRIX& matrix) { add(name, matrix.m); }
    void add(const std::string& name, const WaterColor& colour) {
        add(name + ".r", colour.r);
        add(name + ".g", colour.g);
        add(name + ".b", colour.b);
    }
    void add(const std::string& name, const DeferredWaterDraw& draw) { addDraw(name + ".", draw); }
    // Recurses once per array dimension; elements that are draws go on to addDraw with their index
    // in the prefix.
    template <class Element, std::size_t count> void add(const std::string& name, const Element (&elements)[count]) {
        for (std::size_t i = 0; i < count; ++i) add(name + "[" + std::to_string(i) + "]", elements[i]);
    }

    // A reference to the caller's vector, so the vector must outlive the Reader; stateFields keeps
    // both as locals.
    StateFields& fields_;
};

#undef ADD_FIELD
#undef COMMA_NAME
#undef DEFERRED_DRAW_FIELDS
#undef EFFECT_FIELDS
#undef GAME_RECORD_FIELDS

}  // namespace

StateFields stateFields(const GameRecord& record, const Effect& effect) {
    StateFields fields;
    Reader reader(fields);
    reader.addRecord(record);
    reader.addEffect(effect);
    return fields;
}

// Compares pair by pair up to the shorter length, so entries past the end of the longer reading
// are not reported. A change reads, for example, "effect.normalMapFrame: 0 -> 1".
std::vector<std::string> changedFields(const StateFields& before, const StateFields& after) {
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) changed.push_back(before[i].first + ": " + before[i].second + " -> " + after[i].second);
    return changed;
}

}  // namespace d3d8water::testing
