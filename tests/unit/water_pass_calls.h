// The calls the deferred water pass makes, as the fake runtime's log writes
// them, in the order the pass makes them: its set-up, one queued entry, its
// wind-down. The tests of the pass, of the render state that runs it and of
// a whole game frame all expect the pass through these.
//
// The pass binds the entry's buffers, draws and switches render states on the
// device the effect is on ("device1"); it binds textures, sets shaders and
// constants through the receiver it is given (`via`): the interceptor, which
// the fake sees as the device itself unless a test hands the pass another.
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

// Before the first entry: the game's vertex shader kept, fog and software
// vertex processing off.
std::vector<std::string> passSetUpCalls();

// One entry, drawn as a triangle list.
std::vector<std::string> passEntryCalls(const PassEntry& entry, const std::string& via = "device1");

// After the last entry: the game's vertex shader `savedShader`, no pixel
// shader, stage 0 addressing wrapped again, the game's fog `fog` back.
std::vector<std::string> passWindDownCalls(DWORD savedShader, DWORD fog, const std::string& via = "device1");

// The parts in order, as one list.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts);

}  // namespace d3d8water::testing
