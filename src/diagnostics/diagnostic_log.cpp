#include "diagnostics/diagnostic_log.h"

#include <charconv>
#include <cstring>
#include <iostream>

namespace d3d8water {

DiagnosticLog diagnosticLog;

DiagnosticLog::DiagnosticLog() = default;

void DiagnosticLog::redirect(std::ostream* stream) {
    out_ = stream;
    channel_ = stream ? Channel::stream : Channel::undecided;
}

// The process's own channel, at its first message: standard output when it
// takes what is written, else the log file, else nowhere (the game goes on).
void DiagnosticLog::choose() {
    if (os::standardOutputUsable()) {
        out_ = &std::cout;
        channel_ = Channel::stream;
    } else {
        channel_ = file_.open() ? Channel::file : Channel::nowhere;
    }
}

void DiagnosticLog::write(const char* data, std::size_t size) {
    if (channel_ == Channel::undecided) choose();
    if (channel_ == Channel::stream) {
        out_->write(data, static_cast<std::streamsize>(size));
    } else if (channel_ == Channel::file) {
        pending_.append(data, size);
        writeFileLines();
    }
}

const std::string& DiagnosticLog::asFileText(const char* lines, std::size_t size) {
    const char* lineEnd = os::textLineEnd();
    fileText_.clear();
    for (const char* end = lines + size; lines != end; ++lines) {
        if (*lines == '\n') fileText_ += lineEnd;
        else fileText_ += *lines;
    }
    return fileText_;
}

void DiagnosticLog::writeFileLines() {
    const std::size_t end = pending_.rfind('\n');
    if (end == std::string::npos) return;
    const std::size_t closingSize = std::strlen(logFileFullLine) - 1 + std::strlen(os::textLineEnd());
    const std::string& lines = asFileText(pending_.data(), end + 1);
    pending_.erase(0, end + 1);
    if (fileBytes_ + lines.size() + closingSize > logFileLimit) {
        // Once full, one line says so, and nothing more is written.
        const std::string& closing = asFileText(logFileFullLine, std::strlen(logFileFullLine));
        file_.write(closing.data(), closing.size());
        channel_ = Channel::nowhere;
        pending_.clear();
        return;
    }
    // A file that refuses a write is given up: the game goes on.
    if (!file_.write(lines.data(), lines.size())) channel_ = Channel::nowhere;
    fileBytes_ += lines.size();
}

DiagnosticLog& DiagnosticLog::operator<<(const char* text) {
    write(text, std::strlen(text));
    return *this;
}

DiagnosticLog& DiagnosticLog::operator<<(std::int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    write(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return *this;
}

DiagnosticLog& DiagnosticLog::operator<<(float value) {
    // The same text as the stream's default "%g" on every platform, whatever
    // the C runtime's exponent width.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::general, 6);
    write(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return *this;
}

DiagnosticLog& DiagnosticLog::operator<<(const void* address) {
    constexpr int digits = static_cast<int>(sizeof(void*) * 2);
    char buffer[digits];
    auto value = reinterpret_cast<std::uintptr_t>(address);
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    write(buffer, digits);
    return *this;
}

DiagnosticLog& DiagnosticLog::operator<<(EndLine) {
    write("\n", 1);
    if (channel_ == Channel::stream) out_->flush();
    return *this;
}

}  // namespace d3d8water
