// What the tool does with a program named alone, without a command (dropped
// on the tool in Explorer, or opened with it): what check found decides the
// one command that fits, the console decides whether the player can be
// asked, and only their yes runs it. One pure function, called again after
// each answer until it no longer asks.
#pragma once

#include <string>

#include "console.h"

namespace install {

enum class Offer { none, patch, restore };

enum class Answer {
    notAsked,
    yes,
    no,
    unclear,     // neither: asked again
    endOfInput,  // standard input ended: taken as no
};

// check's exit status on the program, and whether a backup of it is kept
// beside it (GAME.exe.d3d8water-original), without which restore has nothing
// to put back.
struct CheckResult {
    int status = 0;
    bool backupKept = false;
};

struct DropDecision {
    Offer offer = Offer::none;
    bool ask = false;           // put the question (again) and read an answer; nothing below holds yet
    bool act = false;           // run the offered command
    bool showCommand = false;   // print the command line that runs it
    bool waitForEnter = false;  // before the tool ends and its window closes
    int status = 0;             // the exit status, unless the offered command runs: its own then
};

// patch for a program check finds a way in for (its import, or the name it
// loads at run time), restore for one it finds patched with a backup kept,
// none otherwise.
Offer offerFor(const CheckResult& check);

DropDecision decideDrop(const CheckResult& check, const ConsoleFacts& console, Answer answer);

// A window made for the tool stays open until the player presses Enter, so
// that what it said can be read; only where Enter can be pressed.
bool keepWindowOpen(const ConsoleFacts& console);

// A line the player typed: y or yes, n or no, in any case, blanks around
// them ignored; anything else is unclear.
Answer readAnswer(const std::string& line);

}  // namespace install
