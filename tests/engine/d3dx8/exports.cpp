// The two exported functions: their arguments checked, then the source
// assembled by the project's assembler.
#include <string_view>
#include <vector>

#include "assembly_call.h"
#include "d3dx8_functions.h"
#include "source_file.h"

namespace d3dx8 {

// How D3DXAssembleShader's diagnostics name the source.
constexpr const char* kMemorySourceName = "memory";

// The source is taken as exactly SourceLength bytes from Source, not as a C string, and its
// diagnostics name it by kMemorySourceName.
extern "C" HRESULT D3D8_CALL D3DXAssembleShader(const void* Source, UINT SourceLength, DWORD Flags,
                                                ID3DXBuffer** Constants, ID3DXBuffer** Code, ID3DXBuffer** Errors) {
    // One CallOutputs holds the three out-pointers for the whole call; every failure and the
    // assembly itself report through it, so the lambda only returns the HRESULT.
    CallOutputs outputs(Constants, Code, Errors);
    return guardedCall(outputs, [&] {
        // Checked before checkArguments, so a null Source is the error reported even when Flags is
        // also bad.
        if (!Source) return outputs.fail(d3d8::D3DERR_INVALIDCALL, "D3DXAssembleShader: error: Source is null\n");
        if (const HRESULT result = checkArguments("D3DXAssembleShader", Flags, outputs); result != d3d8::D3D_OK) {
            return result;
        }
        // The view does not copy Source, so all SourceLength bytes of the caller's buffer must be
        // readable for the call.
        return assembleSource(std::string_view(static_cast<const char*>(Source), SourceLength), kMemorySourceName,
                              outputs);
    });
}

extern "C" HRESULT D3D8_CALL D3DXAssembleShaderFromFileA(const char* SourceFile, DWORD Flags, ID3DXBuffer** Constants,
                                                         ID3DXBuffer** Code, ID3DXBuffer** Errors) {
    CallOutputs outputs(Constants, Code, Errors);
    return guardedCall(outputs, [&] {
        // Null and empty names fail alike with D3DERR_INVALIDCALL; the message says which, e.g.
        // "D3DXAssembleShaderFromFileA: error: SourceFile is empty".
        if (!SourceFile || !*SourceFile) {
            return outputs.fail(d3d8::D3DERR_INVALIDCALL, std::string("D3DXAssembleShaderFromFileA: error: SourceFile is ") +
                                                              (SourceFile ? "empty" : "null") + "\n");
        }
        if (const HRESULT result = checkArguments("D3DXAssembleShaderFromFileA", Flags, outputs); result != d3d8::D3D_OK) {
            return result;
        }
        std::vector<std::uint8_t> text;
        // A file that cannot be read fails with D3DXERR_INVALIDDATA, not INVALIDCALL; the text is
        // the name as given, then readSourceFile's reason.
        if (const std::string problem = readSourceFile(SourceFile, text); !problem.empty()) {
            return outputs.fail(D3DXERR_INVALIDDATA, std::string(SourceFile) + ": error: " + problem + "\n");
        }
        // text lives until assembleSource returns, which the view over it needs; diagnostics name
        // the file by SourceFile as passed, not by the converted path.
        return assembleSource(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), SourceFile,
                              outputs);
    });
}

}  // namespace d3dx8
