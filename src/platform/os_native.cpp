// Native stand-ins for the operating-system seam. A message box is written to
// standard error (so that a death test can see it) and recorded; the process
// exit is the real one.
#include "platform/os_native.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/os.h"

namespace os {

namespace native {
Doubles& doubles() {
    static Doubles instance;
    return instance;
}
void reset() { doubles() = Doubles{}; }
}  // namespace native

d3d8::IDirect3D8* createRuntimeDirect3D(d3d8::UINT sdkVersion) {
    auto& create = native::doubles().createDirect3D;
    return create ? create(sdkVersion) : nullptr;
}

std::uint32_t milliseconds() { return native::doubles().clock; }

void showMessageBox(const char* text, const char* caption) {
    native::doubles().messageBoxes += std::string(caption) + ": " + text + "\n";
    if (native::doubles().onMessageBox) native::doubles().onMessageBox();
    std::fprintf(stderr, "MessageBoxA(NULL, \"%s\", \"%s\", 0)\n", text, caption);
    std::fflush(stderr);
}

namespace {
std::recursive_mutex& libraryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
}  // namespace

void lockLibrary() { libraryMutex().lock(); }
void unlockLibrary() { libraryMutex().unlock(); }

bool standardOutputUsable() { return native::doubles().standardOutputUsable; }

const char* textLineEnd() { return native::doubles().textLineEnd; }

LogFile::~LogFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool LogFile::open() {
    for (const std::string& folder : {native::doubles().programFolder, native::doubles().workingFolder}) {
        if (folder.empty()) continue;
        const std::string path = folder + "d3d8water.log";
        // The previous run's file is kept; a folder that takes no file takes no log either.
        std::rename(path.c_str(), (path + ".1").c_str());
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            handle_ = descriptor;
            return true;
        }
    }
    return false;
}

bool LogFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle_), data, size);
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void exitProcess(int status) { std::exit(status); }

}  // namespace os
