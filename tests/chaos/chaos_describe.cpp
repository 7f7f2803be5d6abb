// The printed form of an action: one game call per line, as a failing run's
// call log shows it.
#include <cstdio>

#include "chaos_action.h"
#include "chaos_choices.h"

namespace chaos {

namespace {

const char* const kindNames[] = {"vb", "ib", "tex"};

// An index at or past slotCount prints "null", matching the null bind; slot(textureKind, 1) gives
// "tex[1]".
std::string slot(std::uint32_t kind, std::uint32_t index) {
    if (index >= slotCount) return "null";
    return std::string(kindNames[kind]) + "[" + std::to_string(index) + "]";
}

// %g keeps a marker short and exact enough to tell thresholds apart: 1.0005 prints "1.0005" and
// 250 prints "250".
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Width by height from a and b, as CreateDevice and Reset read them.
std::string size(const Action& action) { return std::to_string(action.a) + "x" + std::to_string(action.b); }

std::string call(const Action& action) {
    const Action& x = action;
    switch (x.call) {
    case Call::CreateDirect3D:
        return std::string("d3d = Direct3DCreateF(220)") + (x.a == 1 ? " (the system refuses)" : "") +
               (x.d == 1 ? " if the game holds none" : "");
    case Call::ReleaseDirect3D: return "d3d.Release()";
    case Call::CreateDevice:
        // Bits of c as behaviour reads them: c = 3 prints ", depth, multithreaded".
        return "device = d3d.CreateDevice(" + size(x) + (x.c & 1 ? ", depth" : ", no depth") +
               (x.c & 2 ? ", multithreaded" : "") + ")" +
               (x.d == 1 ? " if the game has none" : "");
    case Call::AddRefDevice: return "device.AddRef()";
    case Call::ReleaseDevice: return "device.Release()";
    case Call::ReleaseDeviceCompletely:
        return std::string("device.Release() until the game holds no reference") +
               (x.a == 1 ? "; then device = the newest earlier device it holds" : "");
    case Call::ReleaseEarlierDevice:
        return "earlier device " + std::to_string(x.a) + ".Release() until the game holds no reference";
    case Call::EarlierDeviceCall:
        // b is taken modulo the count, so any b prints; a is printed as given.
        return "earlier device " + std::to_string(x.a) + "." + earlierDeviceCalls[x.b % earlierDeviceCallCount];
    case Call::CreateResource: {
        static const char* const creators[] = {"CreateVertexBuffer", "CreateIndexBuffer", "CreateTexture"};
        // The same modulo on d as makeResource, so the width printed is the width made; buffers
        // print only their pool.
        std::string what = x.a == textureKind ? std::to_string(textureWidths[x.d % textureWidthCount]) + " wide, " : "";
        return slot(x.a, x.b) + " = device." + creators[x.a] + "(" + what + "pool " + std::to_string(x.c) + ")";
    }
    case Call::ReleaseResource: return slot(x.a, x.b) + ".Release()";
    case Call::SetStreamSource:
        // The stride is computed as bind computes it.
        return "device.SetStreamSource(" + std::to_string(x.a) + ", " + slot(vertexBufferKind, x.b) + ", " +
               std::to_string(12 * (1 + x.c)) + ")";
    case Call::SetIndices: return "device.SetIndices(" + slot(indexBufferKind, x.a) + ", " + std::to_string(x.b) + ")";
    case Call::SetTexture: return "device.SetTexture(" + std::to_string(x.a) + ", " + slot(textureKind, x.b) + ")";
    case Call::SetTransform: {
        std::string state = std::to_string(transformStates[x.a]);
        if (x.a == nullMatrixTransform) return "device.SetTransform(" + state + ", null)";
        // The view puts the marker in _41 and every other transform in _11, hence both names; the
        // scales print even where the view ignores them.
        return "device.SetTransform(" + state + ", _11 or _41 " + number(markers[x.b]) + ", scales " +
               number(scales[x.c][0]) + " " + number(scales[x.c][1]) + ")";
    }
    case Call::SetRenderState:
        return "device.SetRenderState(" + std::to_string(renderStates[x.a]) + ", " +
               std::to_string(renderStateValues[x.b]) + ")";
    case Call::DrawIndexedPrimitive:
        // Arguments in the order and arithmetic of drawIndexedPrimitive.
        return "device.DrawIndexedPrimitive(4, " + std::to_string(x.b) + ", " + std::to_string(4 + 4 * x.c) + ", " +
               std::to_string(3 * x.b) + ", " + std::to_string(primitiveCounts[x.a]) + ")";
    case Call::BeginScene: return "device.BeginScene() at clock " + std::to_string(x.a);
    case Call::TestCooperativeLevel: return "device.TestCooperativeLevel()";
    case Call::Reset:
        // c = 2 prints null; 1 prints depth; any other value prints no depth.
        return "device.Reset(" + (x.c == 2 ? std::string("null") : size(x) + (x.c == 1 ? ", depth" : ", no depth")) +
               ")";
    case Call::Forwarded: {
        std::string name = forwardedNames[x.a];
        // Names beginning with the nine characters "Direct3D." go to the Direct3D object:
        // "Direct3D.GetAdapterCount" prints "d3d.GetAdapterCount()".
        return (name.rfind("Direct3D.", 0) == 0 ? "d3d." + name.substr(9) : "device." + name) + "()";
    }
    }
    // Reached only for a call value outside the enumeration.
    return "?";
}

}  // namespace

std::string describe(const Action& action) {
    std::string line = call(action);
    // Index 0 is the runtime's real answer and adds nothing; any other index appends the scripted
    // result as eight uppercase hex digits.
    if (action.scripted != 0) {
        char text[48];
        std::snprintf(text, sizeof text, " -> the runtime answers 0x%08llX",
                      static_cast<unsigned long long>(scriptedResults[action.scripted]));
        line += text;
    }
    // Names the library's own runtime call that fails during this game call.
    if (action.fault != 0) line += std::string(" [the runtime fails the library's ") + runtimeFaults[action.fault] + "]";
    return line;
}

}  // namespace chaos
