// A program named alone: check's lines on it, then the one command that fits
// (drop_decision.h), run when the player answers yes. Where no one can be
// asked it changes nothing and prints the command to run instead.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "console.h"

namespace install {

// Its exit status: check's where nothing ran (not asked, or answered no),
// else that of the patch or restore it ran.
int dropCommand(const std::string& path, const ConsoleFacts& console, std::istream& in, std::ostream& out,
                std::ostream& err);

// "Press Enter to close this window." and one line read from `in`.
void waitForEnter(std::istream& in, std::ostream& out);

}  // namespace install
