// Reading and replacing whole files so that an interrupted run leaves every
// file either as it was or whole in its new form: new content goes to a
// temporary file beside the target, is flushed to disk, and is then renamed
// into place. One set of declarations, with a POSIX and a Windows side, for
// every program of the project that reads or writes files (the tools, the
// demo game, the image tools).
// Paths are UTF-8. Each function returns an empty string on success, else
// what failed, in a few words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace files {

struct FileState {
    bool exists = false;
    bool regular = false;   // a plain file (not a folder or a device)
    bool readOnly = false;  // read-only attribute, or no write permission for this user
    std::uint64_t size = 0; // in bytes, of a plain file
};

std::string fileState(const std::string& path, FileState& state);

// Whether `path` is seen to exist; false also when it cannot be looked at.
inline bool exists(const std::string& path) {
    FileState state;
    return fileState(path, state).empty() && state.exists;
}

std::string readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Replaces `path` with `bytes`, keeping its permissions; a new file gets the
// usual ones.
std::string replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Creates `path` holding `bytes`, with the permissions and modification time
// of `like`; fails, leaving nothing behind, if `path` exists.
std::string createFileLike(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& like);

// Renames `from` over `to` in one step.
std::string moveOver(const std::string& from, const std::string& to);

std::string removeFile(const std::string& path);

// A path in the system's ANSI code page, as the "A" functions of Windows take
// it, in UTF-8 for the functions above; unchanged where paths are bytes (POSIX).
std::string pathFromAnsiCodePage(const std::string& path);

// The names of the entries of `folder` ("" for the current folder), without
// "." and "..", in no particular order.
std::string listFolder(const std::string& folder, std::vector<std::string>& names);

// The folder part of `path` ("" for a bare name), with its trailing separator.
std::string folderOf(const std::string& path);

#ifdef _WIN32
// The arguments wmain gets, after the program's name, in UTF-8: the form the
// functions above take, so that a file in a folder of any name can be named.
std::vector<std::string> argumentsFromWide(int argc, wchar_t** argv);
#endif

}  // namespace files
