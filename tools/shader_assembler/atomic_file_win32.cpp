// The Windows side of atomic_file.h: a uniquely named temporary beside the
// target, moved over it with MoveFileEx, which replaces an existing file in
// one step on the same volume.
#include <windows.h>

#include <algorithm>
#include <string>

#include "atomic_file.h"

namespace d3d8asm {
namespace {

std::string systemError(const std::string& what, DWORD code) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.')) --length;
    if (length == 0) return what + ": error " + std::to_string(code);
    return what + ": " + std::string(text, length);
}

bool writeAll(HANDLE file, const std::vector<unsigned char>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &n, nullptr) || n == 0) return false;
        written += n;
    }
    return true;
}

}  // namespace

std::string writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    // A name no other run is using: the process id and a counter, created only if new.
    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path + ".tmp" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
        file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt == 100))
            return systemError("cannot create a file beside " + path, GetLastError());
    }
    const bool written = writeAll(file, bytes);
    const DWORD writeCode = GetLastError();
    if (!CloseHandle(file) || !written) {
        const DWORD code = written ? GetLastError() : writeCode;
        DeleteFileA(temporary.c_str());
        return systemError("cannot write " + temporary, code);
    }
    if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileA(temporary.c_str());
        return systemError("cannot write " + path, code);
    }
    return {};
}

}  // namespace d3d8asm
