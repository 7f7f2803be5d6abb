// d3d8water-install: points a Direct3D 8 game's import at d3d8water.dll, puts
// the original back, or says what a program imports. See usage.cpp.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "file_access.h"
#include "usage.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

int usageError(const std::string& why) {
    std::cerr << "d3d8water-install: " << why << "\n" << install::usageText;
    return install::statusUsage;
}

int run(const std::vector<std::string>& arguments) {
    std::string command;
    std::string path;
    bool force = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << install::usageText;
            return install::statusDone;
        }
        if (argument == "--force") {
            force = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return usageError("unknown option " + argument);
        } else if (command.empty()) {
            command = argument;
        } else if (path.empty()) {
            path = argument;
        } else {
            return usageError("one program at a time");
        }
    }
    if (command.empty()) return usageError("no command");
    if (command != "patch" && command != "restore" && command != "check") return usageError("unknown command " + command);
    if (path.empty()) return usageError("no program named");
    if (command == "check") {
        if (force) return usageError("check takes no --force");
        return install::checkCommand(path, std::cout, std::cerr);
    }
    if (command == "patch") return install::patchCommand(path, force, std::cout, std::cerr);
    return install::restoreCommand(path, force, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
// Wide arguments, so that a game in a folder with any name can be named; the
// messages name it in UTF-8.
int wmain(int argc, wchar_t** argv) {
    SetConsoleOutputCP(CP_UTF8);
    return run(files::argumentsFromWide(argc, argv));
}
#else
int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
