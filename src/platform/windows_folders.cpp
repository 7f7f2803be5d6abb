#include "platform/windows_folders.h"

#include <windows.h>

namespace os::windows {

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) return {};  // the longest path Windows has
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

namespace {

// A folder from a call that, given too small a buffer, answers the size it
// needs (GetSystemDirectoryW, GetCurrentDirectoryW): `get(buffer, size)`.
template <class Get>
std::wstring folderFrom(Get get) {
    const DWORD size = get(nullptr, 0);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    const DWORD length = get(path.data(), size);
    if (length == 0 || length >= size) return {};
    path.resize(length);
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path;
}

}  // namespace

std::wstring systemFolder() {
    return folderFrom([](wchar_t* buffer, DWORD size) { return DWORD(GetSystemDirectoryW(buffer, size)); });
}

std::wstring workingFolder() {
    return folderFrom([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

}  // namespace os::windows
