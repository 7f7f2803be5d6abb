/*
 * Turns check's status and the presence of a backup into an offer, then combines that offer, the
 * console facts and the latest answer into one DropDecision. While a question is still open,
 * decideDrop returns early with only ask set, so act, showCommand and waitForEnter stay false.
 * readAnswer normalises the line the player typed into an Answer.
 */
#include "drop_decision.h"

#include <cctype>

#include "commands.h"

namespace install {

Offer offerFor(const CheckResult& check) {
    switch (check.status) {
        case statusDone:
        case statusRuntimeLoad: return Offer::patch;
        // Already patched: restore is offered only when there is an original to put back.
        case statusAlreadyPatched: return check.backupKept ? Offer::restore : Offer::none;
        default: return Offer::none;
    }
}

bool keepWindowOpen(const ConsoleFacts& console) { return console.interactive && console.ownsWindow; }

DropDecision decideDrop(const CheckResult& check, const ConsoleFacts& console, Answer answer) {
    DropDecision decision;
    decision.offer = offerFor(check);
    decision.status = check.status;
    // For example, statusDone on an interactive console with notAsked gives offer patch and ask
    // true, and nothing else is set.
    if (decision.offer != Offer::none && console.interactive &&
        (answer == Answer::notAsked || answer == Answer::unclear)) {
        decision.ask = true;
        return decision;
    }
    // With no console, statusDone gives act false and showCommand true, so the command is printed
    // and check's status returned; no or endOfInput gives the same.
    decision.act = decision.offer != Offer::none && console.interactive && answer == Answer::yes;
    decision.showCommand = decision.offer != Offer::none && !decision.act;
    decision.waitForEnter = keepWindowOpen(console);
    return decision;
}

Answer readAnswer(const std::string& line) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Blanks are trimmed from both ends, so " Yes \r" becomes "yes".
    std::size_t begin = 0, end = line.size();
    while (begin < end && blank(line[begin])) ++begin;
    while (end > begin && blank(line[end - 1])) --end;
    std::string word;
    for (std::size_t i = begin; i < end; ++i) word += char(std::tolower(static_cast<unsigned char>(line[i])));
    if (word == "y" || word == "yes") return Answer::yes;
    if (word == "n" || word == "no") return Answer::no;
    return Answer::unclear;
}

}  // namespace install
