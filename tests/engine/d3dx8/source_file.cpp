/*
 * Turns the name into a path, asks files::fileState whether it exists, is a regular file and is
 * within d3d8asm::kMaxSourceBytes, then reads it whole. Each failure returns a short reason, and
 * an empty string means success.
 */
#include "source_file.h"

#include "file_access.h"
#include "shader_assembler/assembler.h"

namespace d3dx8 {

std::string readSourceFile(const std::string& name, std::vector<std::uint8_t>& text) {
    const std::string path = files::pathFromAnsiCodePage(name);
    files::FileState state;
    if (std::string error = files::fileState(path, state); !error.empty()) return error;
    if (!state.exists) return "no such file";
    if (!state.regular) return "not a plain file (a folder or a device)";
    const std::string tooLarge = " bytes, more than a shader source may have (" +
                                 std::to_string(d3d8asm::kMaxSourceBytes) + ")";
    // Checked before reading, so an oversized file is never loaded.
    if (state.size > d3d8asm::kMaxSourceBytes) return "the file has " + std::to_string(state.size) + tooLarge;
    if (std::string error = files::readWholeFile(path, text); !error.empty()) return error;
    // It may have grown since it was looked at.
    if (text.size() > d3d8asm::kMaxSourceBytes) return "the file has " + std::to_string(text.size()) + tooLarge;
    return {};
}

}  // namespace d3dx8
