// What the two assembly functions share: the out-parameters of one call, and
// the assembly of a source text into them.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "d3dx8_api.h"

namespace d3dx8 {

// The out-parameters of one call. Each may be null where the caller asks for
// nothing; each given one is set to null on construction and, on failure,
// only Errors gets a buffer.
class CallOutputs {
public:
    CallOutputs(ID3DXBuffer** constants, ID3DXBuffer** code, ID3DXBuffer** errors) noexcept;

    bool hasCode() const { return code_ != nullptr; }

    // `text` is one or more lines, each ending in '\n'; the buffer adds the NUL.
    HRESULT fail(HRESULT result, const std::string& text) noexcept;

    // Code, and Constants if asked for; E_OUTOFMEMORY, with nothing handed out,
    // if a buffer cannot be made.
    HRESULT succeed(const std::vector<std::uint32_t>& code, const std::vector<std::uint32_t>& constants) noexcept;

private:
    ID3DXBuffer** constants_;
    ID3DXBuffer** code_;
    ID3DXBuffer** errors_;
};

// The checks both functions make of the arguments they share; `function`
// names the caller in the message. D3D_OK if they hold.
HRESULT checkArguments(const char* function, DWORD flags, CallOutputs& outputs);

// Assembles `source`, naming it `name` in diagnostics, into `outputs`. NUL
// bytes that end the source are not part of it.
HRESULT assembleSource(std::string_view source, const std::string& name, CallOutputs& outputs);

// Runs `call`; no exception leaves a D3DX function. Running out of memory
// answers E_OUTOFMEMORY, with nothing handed out.
template <class Call>
HRESULT guardedCall(CallOutputs& outputs, Call call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return outputs.fail(d3d8::E_OUTOFMEMORY, "");
    } catch (...) {
        return outputs.fail(d3d8::E_FAIL, "");
    }
}

}  // namespace d3dx8
