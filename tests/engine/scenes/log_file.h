// The engine's log, every level, one line per message ("error: ...",
// "warning: ...", "information: ...", "debug: ..."), in a file the runner
// compares between the plain run and the run through the library. It is the
// device's event receiver from its creation on, so nothing logged while the
// device starts is lost.
#pragma once

#include <cstdio>
#include <string>

#include <irrlicht.h>

namespace engine_scenes {

class LogFile : public irr::IEventReceiver {
public:
    explicit LogFile(const std::string& path);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    bool OnEvent(const irr::SEvent& event) override;
    // A line of the harness's own ("harness: ..."), also on standard error.
    void harness(const std::string& text);
    void write(const char* level, const char* text);

private:
    std::FILE* file_;
};

}  // namespace engine_scenes
