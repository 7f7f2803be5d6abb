// The calls the deferred water pass makes, as the fake runtime's log writes
// them, in the order the pass makes them: its set-up, each queued entry, its
// wind-down. The tests of the pass, of the render state that runs it and of
// a whole game frame all expect the pass through these.
//
// Every state the pass changes is read from the device before its first
// change in the pass (the first entry's calls have those questions), and put
// back from what was read when the pass ends, the last changed first.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/d3d8_api.h"

namespace d3d8water::testing {

// A number as the fake's call log writes it: decimal below 0x10000, else hex.
std::string logNumber(DWORD value);

// One queued water draw as the pass draws it: the names the log gives its
// buffers and the textures bound for it, the handles of its shaders, and its
// draw's arguments.
struct PassEntry {
    std::string vertices;
    UINT stride = 0;
    std::string indices;
    UINT baseVertexIndex = 0;
    std::string reflection;  // stage 0
    std::string normalMap;   // stage 1
    DWORD vertexShader = 0;
    DWORD pixelShader = 0;
    bool tilingVariant = false;  // the finer tiling: its constant goes first, before the matrices
    UINT minIndex = 0, numVertices = 0, startIndex = 0, primitiveCount = 0;
};

// What the device held before the pass, which the wind-down puts back: by
// default a fresh device's (nothing bound, wrapped addressing, no shaders,
// fog and software vertex processing off).
struct DeviceBefore {
    std::string stream = "null";
    UINT stride = 0;
    std::string indices = "null";
    UINT baseVertexIndex = 0;
    std::string texture0 = "null";
    std::string texture1 = "null";
    DWORD addressU = 1;
    DWORD addressV = 1;
    DWORD vertexShader = 0;
    DWORD pixelShader = 0;
    DWORD softwareVertexProcessing = 0;
    DWORD fog = 0;
};

// Before the first entry: fog and software vertex processing read and switched off.
std::vector<std::string> passSetUpCalls();

// One entry, drawn as a triangle list; the first of the pass reads each state first.
std::vector<std::string> passEntryCalls(const PassEntry& entry, bool first);

// After the last entry: everything the pass changed back as `before`.
std::vector<std::string> passWindDownCalls(const DeviceBefore& before = {});

// The parts in order, as one list.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts);

}  // namespace d3d8water::testing
