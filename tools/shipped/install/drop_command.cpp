/*
 * Handles a program named without a command. It runs check, which prints its findings, notes
 * whether a backup sits beside the program, then calls decideDrop and ask in turn until the
 * decision stops asking. A yes runs patch or restore without force and returns that command's
 * status. Otherwise check's status is returned and, where there is an offer, the command line to
 * run is printed. The window is held open with waitForEnter only when the final decision says so.
 */
#include "drop_command.h"

#include "commands.h"
#include "drop_decision.h"
#include "file_access.h"

namespace install {

namespace {

const char* verb(Offer offer) { return offer == Offer::restore ? "restore" : "patch"; }

const char* question(Offer offer) {
    return offer == Offer::restore ? "Restore it now, the original back byte for byte? [y/n] "
                                   : "Patch it now, so that it uses d3d8water.dll (the original is kept beside it)? "
                                     "[y/n] ";
}

// The answer to the question, asked again after an unclear one.
Answer ask(Offer offer, Answer previous, std::istream& in, std::ostream& out) {
    // The reminder appears only after an unclear answer, so the first question is put alone.
    if (previous == Answer::unclear) out << "Please answer y (yes) or n (no).\n";
    out << question(offer) << std::flush;
    std::string line;
    // When getline fails, because input ended or the stream is closed, asking stops: decideDrop
    // treats endOfInput like no. The newline ends the prompt's unfinished line.
    if (!std::getline(in, line)) {
        out << "\n";
        return Answer::endOfInput;
    }
    return readAnswer(line);
}

}  // namespace

int dropCommand(const std::string& path, const ConsoleFacts& console, std::istream& in, std::ostream& out,
                std::ostream& err) {
    CheckResult check;
    check.status = checkCommand(path, out, err);
    const std::string backup = path + backupSuffix;
    // Only the backup lets restore work, so without it an already patched program gets no offer
    // (see offerFor).
    check.backupKept = files::exists(backup);
    if (check.status == statusAlreadyPatched && !check.backupKept) {
        out << "  there is no backup " << backup << " beside it, so restore has no original to put back\n";
    }

    Answer answer = Answer::notAsked;
    DropDecision decision = decideDrop(check, console, answer);
    // Each pass feeds the latest answer back in. Only unclear keeps decision.ask set, so yes, no
    // and endOfInput each end the loop.
    while (decision.ask) {
        answer = ask(decision.offer, answer, in, out);
        decision = decideDrop(check, console, answer);
    }

    int status = decision.status;
    if (decision.act) {
        status = decision.offer == Offer::patch ? patchCommand(path, false, out, err)
                                                : restoreCommand(path, false, out, err);
    } else if (answer != Answer::notAsked) {
        out << "Nothing changed.\n";
    }
    if (decision.showCommand) {
        out << "To " << verb(decision.offer) << " it, run: d3d8water-install " << verb(decision.offer) << " \"" << path
            << "\"\n";
        if (answer == Answer::notAsked) {
            out << "  (nothing changed: a program named alone is changed only on a yes typed at a console, and "
                   "standard input or output is not one here)\n";
        }
    }
    if (decision.waitForEnter) waitForEnter(in, out);
    return status;
}

void waitForEnter(std::istream& in, std::ostream& out) {
    out << "Press Enter to close this window." << std::flush;
    // After an answer cut short by the end of input, a fresh line may still come.
    in.clear();
    std::string line;
    std::getline(in, line);
}

}  // namespace install
