// The outcome of one call of the project's D3DX 8 assembly functions, with
// the buffers it handed out read and released.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "d3dx8_functions.h"

namespace d3dx8_test {

struct Outcome {
    d3dx8::HRESULT result = 0;
    bool codeGiven = false;
    bool constantsGiven = false;
    bool errorsGiven = false;
    std::vector<std::uint32_t> code;
    std::vector<std::uint32_t> constants;
    std::string errors;             // up to the NUL
    bool errorsTerminated = false;  // the buffer ends in the text's one NUL
    bool oneReferenceEach = true;   // each buffer was freed by its first Release
};

inline std::vector<std::uint32_t> words(d3dx8::ID3DXBuffer* buffer) {
    const auto* first = static_cast<const std::uint32_t*>(buffer->GetBufferPointer());
    return {first, first + buffer->GetBufferSize() / sizeof(std::uint32_t)};
}

// Reads and releases what a call gave.
inline Outcome take(d3dx8::HRESULT result, d3dx8::ID3DXBuffer* constants, d3dx8::ID3DXBuffer* code,
                    d3dx8::ID3DXBuffer* errors) {
    Outcome outcome;
    outcome.result = result;
    outcome.codeGiven = code != nullptr;
    outcome.constantsGiven = constants != nullptr;
    outcome.errorsGiven = errors != nullptr;
    if (code) outcome.code = words(code);
    if (constants) outcome.constants = words(constants);
    if (errors) {
        const char* text = static_cast<const char*>(errors->GetBufferPointer());
        const std::size_t size = errors->GetBufferSize();
        outcome.errors.assign(text, strnlen(text, size));
        outcome.errorsTerminated = size == outcome.errors.size() + 1;
    }
    for (d3dx8::ID3DXBuffer* buffer : {code, constants, errors}) {
        if (buffer && buffer->Release() != 0) outcome.oneReferenceEach = false;
    }
    return outcome;
}

}  // namespace d3dx8_test
