// d3d8water-install: points a Direct3D 8 game's import at d3d8water.dll, puts
// the original back, or says what a program imports. See usage.cpp.
#include <iostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "file_access.h"
#include "usage.h"

#ifdef _WIN32
#include <windows.h>

#include "console.h"
#include "drop_command.h"
#include "drop_decision.h"
#endif

namespace {

int run(const install::Invocation& invocation) {
    switch (invocation.kind) {
        case install::Invocation::Kind::help:
            std::cout << install::usageText;
            return install::statusDone;
        case install::Invocation::Kind::programAlone:  // read so by the Windows build only, which asks first
            return install::checkCommand(invocation.path, std::cout, std::cerr);
        case install::Invocation::Kind::usageError:
            std::cerr << "d3d8water-install: " << invocation.why << "\n" << install::usageText;
            return install::statusUsage;
        case install::Invocation::Kind::command: break;
    }
    if (invocation.command == "check") return install::checkCommand(invocation.path, std::cout, std::cerr);
    if (invocation.command == "patch") return install::patchCommand(invocation.path, invocation.force, std::cout, std::cerr);
    return install::restoreCommand(invocation.path, invocation.force, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
// Wide arguments, so that a game in a folder with any name can be named; the
// messages name it in UTF-8. A program dropped on the tool in Explorer comes
// as its path alone, in a console window made for the tool.
int wmain(int argc, wchar_t** argv) {
    SetConsoleOutputCP(CP_UTF8);
    const install::ConsoleFacts console = install::consoleFacts();
    const install::Invocation invocation = install::readArguments(files::argumentsFromWide(argc, argv), true);
    if (invocation.kind == install::Invocation::Kind::programAlone) {
        return install::dropCommand(invocation.path, console, std::cin, std::cout, std::cerr);
    }
    const int status = run(invocation);
    if (install::keepWindowOpen(console)) install::waitForEnter(std::cin, std::cout);
    return status;
}
#else
int main(int argc, char** argv) {
    return run(install::readArguments(std::vector<std::string>(argv + 1, argv + argc), false));
}
#endif
