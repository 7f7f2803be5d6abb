// Why a file cannot be read as a program the tool can change.
#pragma once

#include <stdexcept>
#include <string>

namespace pe {

class PeError : public std::runtime_error {
public:
    enum class Kind {
        notWindowsProgram,  // no MZ/PE headers, or a program for another processor
        damaged,            // truncated, or headers and tables that contradict each other
    };
    PeError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

[[noreturn]] inline void damaged(const std::string& what) { throw PeError(PeError::Kind::damaged, what); }

}  // namespace pe
