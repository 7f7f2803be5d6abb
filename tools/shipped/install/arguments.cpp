/*
 * Reads the tool's arguments in one pass: help ends the reading at once wherever it appears,
 * --force may appear anywhere, any other word that starts with a dash is refused, and at most two
 * plain words are kept. Those words then choose between a command with its program and, when
 * programAloneTaken, a program named alone.
 */
#include "arguments.h"

#include "file_access.h"

namespace install {

namespace {

// An Invocation's kind defaults to usageError, so setting why is all that is needed.
Invocation usageError(const std::string& why) {
    Invocation invocation;
    invocation.why = why;
    return invocation;
}

bool isCommand(const std::string& word) { return word == "patch" || word == "restore" || word == "check"; }

bool namesProgram(const std::string& word) {
    // A path separator or drive colon is enough; otherwise files::exists decides.
    return word.find_first_of("/\\:") != std::string::npos || files::exists(word);
}

}  // namespace

Invocation readArguments(const std::vector<std::string>& arguments, bool programAloneTaken) {
    Invocation invocation;
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            invocation.kind = Invocation::Kind::help;
            return invocation;
        }
        if (argument == "--force") {
            invocation.force = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return usageError("unknown option " + argument);
        } else if (words.size() == 2) {
            return usageError("one program at a time");
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) {
        return usageError(programAloneTaken ? "no command (or drop a game's .exe on d3d8water-install.exe)"
                                            : "no command");
    }
    // isCommand is tested first, so a command word is never taken as a program, even if a file of
    // that name exists.
    if (programAloneTaken && !isCommand(words[0]) && namesProgram(words[0])) {
        if (words.size() > 1) return usageError("one program at a time");
        if (invocation.force) return usageError("--force goes with a command: patch --force or restore --force");
        invocation.kind = Invocation::Kind::programAlone;
        invocation.path = words[0];
        return invocation;
    }
    if (!isCommand(words[0])) return usageError("unknown command " + words[0]);
    if (words.size() == 1) return usageError("no program named");
    if (words[0] == "check" && invocation.force) return usageError("check takes no --force");
    invocation.kind = Invocation::Kind::command;
    invocation.command = words[0];
    invocation.path = words[1];
    return invocation;
}

}  // namespace install
