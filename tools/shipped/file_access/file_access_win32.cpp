/*
 * Implements the file layer on Windows: paths arrive as UTF-8 and are widened for the W calls, and
 * the operations that can fail return an empty string on success or a message, most of them built
 * by failure from the failing call's error code. Replacing or creating a file goes through
 * writeTemporary, which writes and flushes a uniquely named sibling file, and then through move,
 * which renames that sibling onto the target and deletes it if the rename fails. Handle closes its
 * handle when it leaves scope, so an early return in these paths still releases the file.
 */
#include "file_access.h"

#include <windows.h>

#include <algorithm>

namespace files {

namespace {

// Works in two passes: the first call, given no buffer, returns how many wide characters are
// needed, and the second fills a string of exactly that length. The input's size is passed
// explicitly, so no terminator is counted. An empty input returns at once rather than asking for a
// zero-length conversion.
std::wstring wide(const std::string& text, UINT codePage = CP_UTF8) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(std::size_t(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), result.data(), length);
    return result;
}

// The same two-pass sizing as wide, in the other direction: from UTF-16 to UTF-8.
std::string narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

// `what` and the system's text for `code`, the GetLastError of the call that
// failed: read at once, before any other call can change it.
std::string failure(const std::string& what, DWORD code) {
    wchar_t* message = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // through the pointer, which is why &message is cast. That buffer is released with LocalFree
    // below.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // Where the system has no text for the code, the number itself stands in, for example "error
    // 1234".
    std::string text = message ? narrow(message) : "error " + std::to_string(code);
    if (message) LocalFree(message);
    // System messages end in a period and a line break, as in "Access is denied.\r\n". Trimming
    // them lets the hint or the end of the message follow directly.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) text += " (is the file in use, the game running?)";
    // Under Program Files a player needs administrator rights to change a game's files.
    if (code == ERROR_ACCESS_DENIED) text += " (is the file in use, or does its folder need administrator rights?)";
    // The result reads as "what: text", for example "cannot remove a.exe: Access is denied".
    return what + ": " + text;
}

// Owns one HANDLE and closes it on destruction. Copying is deleted so that only one owner can ever
// close a given handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Counts as success when nothing is held. The handle is marked invalid afterward, so the
    // destructor's later close does nothing. The result lets writeTemporary report an error that
    // only shows up at close.
    bool close() {
        const bool ok = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

// Writes `bytes` to a new temporary file beside `path`, flushed to disk, with
// the modification time of `like` if `keepTimes`; its name in `temporary`.
std::string writeTemporary(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& like,
                           bool keepTimes, std::wstring& temporary) {
    // These are read only when keepTimes is set.
    FILETIME created{}, accessed{}, written{};
    if (keepTimes) {
        // Opened only for its attributes, and shared for reading and writing, so the times can
        // still be read from a model file that something else holds open.
        Handle model(CreateFileW(wide(like).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr));
        if (!model.valid() || !GetFileTime(model.get(), &created, &accessed, &written)) {
            const DWORD code = GetLastError();
            return failure("cannot read the attributes of " + like, code);
        }
    }
    // Each name is path + ".d3d8water-" + process id + "-" + attempt, for example
    // "game.exe.d3d8water-4321-0". Because of CREATE_NEW, a name that already exists fails with
    // ERROR_FILE_EXISTS and the next number is tried. That goes up to attempt 100, 101 names in
    // all, after which the error is reported.
    for (unsigned attempt = 0;; ++attempt) {
        temporary = wide(path + ".d3d8water-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt));
        // A share mode of 0 keeps every other opener out while the file is being written.
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_EXISTS && attempt < 100) continue;
            return failure("cannot create a file beside " + path, code);
        }
        // The error of the first call that fails; the file is removed after.
        DWORD code = ERROR_SUCCESS;
        std::size_t done = 0;
        while (code == ERROR_SUCCESS && done < bytes.size()) {
            DWORD n = 0;
            // Each WriteFile is given at most 1 << 24 = 16,777,216 bytes, so the DWORD count
            // cannot overflow. For example, 40,000,000 bytes go out as 16,777,216 + 16,777,216 +
            // 6,445,568.
            const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 24));
            if (!WriteFile(file.get(), bytes.data() + done, chunk, &n, nullptr)) code = GetLastError();
            else if (n != chunk) code = ERROR_WRITE_FAULT;  // a short write that reports no error
            // n is added even on failure; the loop still stops because code is now set.
            done += n;
        }
        // The data is flushed before the caller renames the file, so the target's name never
        // points at content that is still unwritten.
        if (code == ERROR_SUCCESS && !FlushFileBuffers(file.get())) code = GetLastError();
        // The times are set after the last write, because each write moves the modification time.
        if (code == ERROR_SUCCESS && keepTimes && !SetFileTime(file.get(), &created, &accessed, &written)) {
            code = GetLastError();
        }
        // A failing close is still an error, but only when nothing earlier failed: the first code
        // is the one kept.
        if (!file.close() && code == ERROR_SUCCESS) code = GetLastError();
        if (code != ERROR_SUCCESS) {
            // The result of the deletion is ignored, so the message reports the error that caused
            // it.
            DeleteFileW(temporary.c_str());
            return failure("cannot write " + narrow(temporary), code);
        }
        // On success the file is closed and its name is in temporary; the caller still has to move
        // it into place.
        return {};
    }
}

// MOVEFILE_WRITE_THROUGH makes the call return only once the rename has reached the disk. On
// failure the error code is read before DeleteFileW can change it, and the temporary is removed so
// that no sibling is left behind.
std::string move(const std::wstring& from, const std::string& to, DWORD flags, const char* verb) {
    if (!MoveFileExW(from.c_str(), wide(to).c_str(), flags | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(from.c_str());
        return failure(std::string("cannot ") + verb + " " + to, code);
    }
    return {};
}

}  // namespace

std::string fileState(const std::string& path, FileState& state) {
    // The state is reset first, so a missing file leaves exists false and every other field at its
    // default.
    state = FileState{};
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = GetLastError();
        // A missing file or folder is a normal answer here (exists stays false), not a failure.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};
        return failure("cannot look at " + path, code);
    }
    const DWORD attributes = data.dwFileAttributes;
    state.exists = true;
    // Regular means neither a directory nor a device. Only a regular file gets a size; otherwise
    // size keeps its default.
    state.regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    state.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // The two 32-bit halves are joined; for example, high 1 and low 5 give 4,294,967,301 bytes.
    if (state.regular) state.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return {};
}

std::string readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Others may read, rename or delete the file, but not write to it, so its content cannot
    // change through another writer while it is being read.
    Handle file(CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD code = GetLastError();
        return failure("cannot open " + path, code);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        const DWORD code = GetLastError();
        return failure("cannot read " + path, code);
    }
    // Files over 0xFFFFFFFF bytes are refused with a message of their own, not one from failure.
    if (std::uint64_t(size.QuadPart) > 0xFFFFFFFFu) return path + " is too large (over 4 GB)";
    bytes.assign(std::size_t(size.QuadPart), 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &n, nullptr)) {
            const DWORD code = GetLastError();
            return failure("cannot read " + path, code);
        }
        // A read that returns zero bytes before the size taken above means the file became shorter
        // since that size was read.
        if (n == 0) return path + " changed while it was read";
        done += n;
    }
    return {};
}

// The target is replaced by a single rename, so it holds either its old bytes or all of the new
// ones. With keepTimes false, the `like` argument passed here is never opened.
std::string replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::wstring temporary;
    const std::string error = writeTemporary(path, bytes, path, false, temporary);
    if (!error.empty()) return error;
    return move(temporary, path, MOVEFILE_REPLACE_EXISTING, "replace");
}

// The new file gets all three times of `like`.
std::string createFileLike(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& like) {
    std::wstring temporary;
    const std::string error = writeTemporary(path, bytes, like, true, temporary);
    if (!error.empty()) return error;
    // Without MOVEFILE_REPLACE_EXISTING the move fails on an existing name.
    return move(temporary, path, 0, "create");
}

// Unlike move, this leaves `from` in place when the rename fails.
std::string moveOver(const std::string& from, const std::string& to) {
    if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        return failure("cannot rename " + from + " to " + to, code);
    }
    return {};
}

std::string removeFile(const std::string& path) {
    if (!DeleteFileW(wide(path).c_str())) {
        const DWORD code = GetLastError();
        return failure("cannot remove " + path, code);
    }
    return {};
}

// Reads the bytes as text in the system's ANSI code page and re-encodes that text as UTF-8.
std::string pathFromAnsiCodePage(const std::string& path) { return narrow(wide(path, CP_ACP)); }

std::string listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAW found{};
    // The pattern is made by appending "*" directly, so `folder` is expected to be empty or to end
    // in a separator, as folderOf returns it. An empty folder lists the current one, hence "." in
    // the messages.
    const HANDLE search = FindFirstFileW((wide(folder) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return failure("cannot list the folder " + (folder.empty() ? "." : folder), code);
    }
    // A do-while is used because FindFirstFileW has already filled `found` with the first entry.
    do {
        const std::string name = narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    // The loop ends when FindNextFileW fails: ERROR_NO_MORE_FILES is the normal end, and any other
    // code is an error. The code is read before FindClose can change it.
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) return failure("cannot list the folder " + (folder.empty() ? "." : folder), code);
    return {};
}

std::string folderOf(const std::string& path) {
    // Keeps everything up to and including the last \, / or :. For example, "C:\Games\x.exe" gives
    // "C:\Games\", "C:x.exe" gives "C:", and "x.exe" gives "".
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<std::string> argumentsFromWide(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to skip argv[0], the tool's own name.
    for (int i = 1; i < argc; ++i) arguments.push_back(narrow(argv[i]));
    return arguments;
}

}  // namespace files
