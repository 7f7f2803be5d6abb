#include "resources/shader_loading.h"

#include <fstream>
#include <vector>

#include "diagnostics/diagnostic_log.h"
#include "resources/shader_file.h"
#include "water/effect.h"

namespace d3d8water {

namespace {

constexpr MissingResource missingShader{"Can't load shader", "Can't load"};

std::ifstream openShaderFile(const char* fileName) {
    std::ifstream file(fileName, std::ios::binary);
    diagnosticLog << "attempting to load " << fileName << endLine;
    return file;
}

std::streamoff measure(std::ifstream& file) {
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    return size < 0 ? 0 : size;
}

// No compiled shader comes near this; a larger "file" (a device, a directory on
// some systems) is not read, and its load ends as a refused shader.
constexpr std::streamoff largestShaderFile = 16 << 20;

std::vector<unsigned char> readAll(std::ifstream& file, std::streamoff size) {
    if (size > largestShaderFile) size = 0;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read leaves zeros, which the stream check then refuses.
    file.close();
    return bytes;
}

// Creates the shader if its token stream is whole; otherwise the platform is
// never given it and no handle is held.
template <bool pixel, class Create>
void createShader(IDirect3DDevice8* device, const std::vector<unsigned char>& bytes, HeldShader<pixel>& shader,
                  Create create) {
    // A handle from before (given back at the last loss) must not survive a refusal.
    shader.giveBack();
    HRESULT result = D3DERR_INVALIDCALL;
    if (shaderStreamEndsInside(bytes.data(), bytes.size())) {
        std::vector<DWORD> function = shaderFunctionBuffer(bytes.data(), bytes.size());
        result = shader.create(device, [&](DWORD* handle) { return create(device, function.data(), handle); });
    }
    if (result != D3D_OK) diagnosticLog << "Error creating shader\n";
}

}  // namespace

MissingResource loadVertexShader(IDirect3DDevice8* device, const char* fileName, HeldVertexShader& shader) {
    std::ifstream file = openShaderFile(fileName);
    if (!file.is_open()) return missingShader;
    std::vector<unsigned char> bytes = readAll(file, measure(file));
    createShader(device, bytes, shader, [](IDirect3DDevice8* on, const DWORD* function, DWORD* handle) {
        return on->CreateVertexShader(Effect::waterVertexDeclaration, function, handle, 0);
    });
    return {};
}

MissingResource loadPixelShader(IDirect3DDevice8* device, const char* fileName, HeldPixelShader& shader) {
    diagnosticLog << "1\n";
    std::ifstream file = openShaderFile(fileName);
    if (!file.is_open()) return missingShader;
    std::streamoff size = measure(file);
    diagnosticLog << "2\n";
    std::vector<unsigned char> bytes = readAll(file, size);
    diagnosticLog << "3\n" << static_cast<std::int64_t>(size) << endLine;
    createShader(device, bytes, shader, [](IDirect3DDevice8* on, const DWORD* function, DWORD* handle) {
        return on->CreatePixelShader(function, handle);
    });
    diagnosticLog << "4\n";
    diagnosticLog << "5\n";
    return {};
}

}  // namespace d3d8water
