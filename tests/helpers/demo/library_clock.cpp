/*
 * Replaces the library's imported timeGetTime with a function that returns a stored reading, so
 * the demo decides what the library sees. takeLibraryClock needs the library already loaded. After
 * it runs, each setLibraryClock sets the next reading, which starts at 0.
 */
#include "library_clock.h"

#include "import_slot.h"

namespace demo {

namespace {

// volatile so that each call from the library reads the latest value stored by setLibraryClock.
volatile DWORD clockReading = 0;

DWORD WINAPI steppedClock() { return clockReading; }

}  // namespace

bool takeLibraryClock(const char* moduleName, std::string& error) {
    HMODULE library = GetModuleHandleA(moduleName);
    if (!library) {
        error = std::string(moduleName) + " is not loaded, so there is no library clock to step";
        return false;
    }
    void** slot = findImportSlot(library, "winmm.dll", "timeGetTime");
    if (!slot) {
        error = std::string(moduleName) + " does not import timeGetTime from winmm.dll";
        return false;
    }
    DWORD protection;
    // The slot's page may not be writable, so its protection is raised for the write and the old
    // protection is put back afterwards.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) {
        error = "cannot make the library's import slot of timeGetTime writable";
        return false;
    }
    *slot = reinterpret_cast<void*>(&steppedClock);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    return true;
}

void setLibraryClock(DWORD milliseconds) { clockReading = milliseconds; }

}  // namespace demo
