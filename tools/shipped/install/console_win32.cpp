#include "console.h"

#include <windows.h>

namespace install {

ConsoleFacts consoleFacts() {
    DWORD processes[2];
    // The number attached to the console (0 without one), even where the
    // list is longer than the room given.
    const DWORD attached = GetConsoleProcessList(processes, 2);
    DWORD mode = 0;
    const bool input = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    const bool output = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    return ConsoleFacts{attached > 0 && input && output, attached == 1};
}

}  // namespace install
