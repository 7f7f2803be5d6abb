#include "log_file.h"

namespace engine_scenes {

namespace {

const char* levelName(irr::ELOG_LEVEL level) {
    switch (level) {
        case irr::ELL_DEBUG: return "debug";
        case irr::ELL_INFORMATION: return "information";
        case irr::ELL_WARNING: return "warning";
        case irr::ELL_ERROR: return "error";
        default: return "none";
    }
}

}  // namespace

LogFile::LogFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

bool LogFile::OnEvent(const irr::SEvent& event) {
    if (event.EventType != irr::EET_LOG_TEXT_EVENT) return false;
    write(levelName(event.LogEvent.Level), event.LogEvent.Text);
    return true;  // logged here, not on the console
}

void LogFile::harness(const std::string& text) {
    write("harness", text.c_str());
    std::fprintf(stderr, "harness: %s\n", text.c_str());
}

void LogFile::write(const char* level, const char* text) {
    if (!file_) return;
    std::fprintf(file_, "%s: ", level);
    // One message a line: the engine's multi-line messages (a shader's
    // diagnostics) keep their breaks as "\n".
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\n') std::fputs("\\n", file_);
        else if (*c != '\r') std::fputc(*c, file_);
    }
    std::fputc('\n', file_);
    std::fflush(file_);  // a crash keeps what was logged
}

}  // namespace engine_scenes
