// What the tool's console lets it do: ask the player, and keep its window
// open for them to read it.
#pragma once

namespace install {

struct ConsoleFacts {
    // A console, with standard input read from it and standard output shown
    // in it: a question can be seen and answered. False without a console
    // and whenever either stream is redirected (a script, a pipe, a CI run).
    bool interactive = false;
    // No other process is attached to the console: it was made for the tool
    // (started from Explorer), so it closes when the tool ends. A command
    // prompt attached to it keeps it open.
    bool ownsWindow = false;
};

#ifdef _WIN32
ConsoleFacts consoleFacts();
#endif

}  // namespace install
