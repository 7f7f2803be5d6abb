// The tool's command line, read into what to run.
#pragma once

#include <string>
#include <vector>

namespace install {

struct Invocation {
    enum class Kind {
        help,          // --help or -h: the usage text
        command,       // patch, restore or check on `path`
        programAlone,  // `path` without a command (drop_command.h)
        usageError,    // `why` says what is wrong
    };
    Kind kind = Kind::usageError;
    std::string command;
    std::string path;
    bool force = false;
    std::string why;
};

// `programAloneTaken`: a program named without a command is taken as one
// (the Windows build: Explorer passes a dropped file's path alone); else it
// is an unknown command. A lone word that is no command is taken as a
// program only if it has a folder or drive in it or names an existing file,
// so that a mistyped command is still called one.
Invocation readArguments(const std::vector<std::string>& arguments, bool programAloneTaken);

}  // namespace install
