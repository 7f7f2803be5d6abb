// DiagnosticLog: the library's short messages, on the process's standard
// output, or, for a game that has none (a windowed program started from its
// folder), in "d3d8water.log" beside the game.
//
// Text and numbers are appended without flushing; only the end-line operation
// (`<< endLine`) writes a line feed and flushes. A "\n" inside a text does not.
// In the log file every line is written as soon as it ends, whichever way,
// and ends as a text file's line does on the platform ("\r\n" on Windows).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <type_traits>

#include "platform/os.h"

namespace d3d8water {

struct EndLine {};
inline constexpr EndLine endLine{};

class DiagnosticLog {
public:
    DiagnosticLog();

    DiagnosticLog& operator<<(const char* text);
    // Integers in signed decimal, without padding or grouping.
    DiagnosticLog& operator<<(std::int64_t value);
    template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer>>>
    DiagnosticLog& operator<<(Integer value) {
        return *this << static_cast<std::int64_t>(value);
    }
    // Floats in general notation with six significant digits (0.125, 0.00392157, 1e-05).
    DiagnosticLog& operator<<(float value);
    // Addresses as upper-case hexadecimal, one digit per four bits of a pointer,
    // with leading zeros and no prefix (8 digits on the 32-bit build).
    DiagnosticLog& operator<<(const void* address);
    DiagnosticLog& operator<<(EndLine);

    // Sends the messages elsewhere (tests); null gives them back to the
    // process's own channel, chosen at the next message.
    void redirect(std::ostream* stream);

    // What one run writes into the log file at most: the set-up's lines and
    // several minutes of a water pass's line every frame (about 10 KB a second
    // at 60 frames a second), and never more than that of a player's disk.
    static constexpr std::size_t logFileLimit = 4u << 20;
    static constexpr const char* logFileFullLine =
        "d3d8water.log: the later lines are left out (the file holds the first 4 MiB of a run)\n";

private:
    enum class Channel : std::uint8_t { undecided, stream, file, nowhere };

    void write(const char* data, std::size_t size);
    void choose();
    // The log file's pending line goes out when it ends.
    void writeFileLines();
    // `lines` with the platform's text line ends, in fileText_.
    const std::string& asFileText(const char* lines, std::size_t size);

    std::ostream* out_ = nullptr;
    Channel channel_ = Channel::undecided;
    std::string pending_;
    std::string fileText_;
    std::size_t fileBytes_ = 0;
    os::LogFile file_;
};

extern DiagnosticLog diagnosticLog;

}  // namespace d3d8water
