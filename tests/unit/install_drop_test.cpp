// d3d8water-install given a program alone (dropped on it in Explorer): the
// decision of what to offer, whether to ask and whether to act, case by case;
// the command line that leads there (the Windows build) or does not (the
// Linux build); and the whole run on real files, answers read from a stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "arguments.h"
#include "drop_command.h"
#include "drop_decision.h"
#include "install_folder_fixture.h"
#include "pe_builder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using install::Answer;
using install::ConsoleFacts;
using install::Offer;
using pe_test::ImageRecipe;
using pe_test::TestImport;

// Neither console fact holds; in the decision table below this means nothing is asked and, where
// an offer fits, only the command is shown.
const ConsoleFacts noConsole{false, false};
const ConsoleFacts commandPrompt{true, false};  // a console the tool shares with the shell that started it
const ConsoleFacts ownWindow{true, true};       // started from Explorer
const ConsoleFacts redirected{false, true};     // a console of its own, standard input from elsewhere

// Inputs are check's status, whether a backup is kept, the console and the answer read; the rest
// are the expected parts of the decision.
struct DecisionCase {
    const char* name;
    int status;
    bool backupKept;
    ConsoleFacts console;
    Answer answer;
    Offer offer;
    bool ask, act, showCommand, waitForEnter;
};

TEST(InstallDropDecision, OffersTheCommandThatFitsAndRunsItOnlyOnYesInAConsole) {
    using namespace install;
    // notAsked stands for the state before any question, when there is no answer to act on.
    constexpr Answer notAsked = Answer::notAsked;
    const DecisionCase cases[] = {
        // Nobody to ask: nothing runs, the command is shown where there is one.
        {"imports, no console", statusDone, false, noConsole, notAsked, Offer::patch, false, false, true, false},
        {"run-time load, no console", statusRuntimeLoad, false, noConsole, notAsked, Offer::patch, false, false, true, false},
        {"patched, no console", statusAlreadyPatched, true, noConsole, notAsked, Offer::restore, false, false, true, false},
        {"redirected input in a window of its own", statusDone, false, redirected, notAsked, Offer::patch, false, false,
         true, false},
        {"a yes where none was asked", statusDone, false, noConsole, Answer::yes, Offer::patch, false, false, true, false},
        // Nothing fits: nothing asked, whatever the console.
        {"patched without a backup", statusAlreadyPatched, false, ownWindow, notAsked, Offer::none, false, false, false,
         true},
        {"no way in", statusNoImport, false, ownWindow, notAsked, Offer::none, false, false, false, true},
        {"not a program", statusNotWindowsProgram, false, commandPrompt, notAsked, Offer::none, false, false, false,
         false},
        {"unreadable", statusFailed, false, noConsole, notAsked, Offer::none, false, false, false, false},
        // A console: asked, and asked again until the answer is clear.
        {"imports, not yet asked", statusDone, false, ownWindow, notAsked, Offer::patch, true, false, false, false},
        {"patched, not yet asked", statusAlreadyPatched, true, commandPrompt, notAsked, Offer::restore, true, false, false,
         false},
        {"unclear answer", statusRuntimeLoad, false, ownWindow, Answer::unclear, Offer::patch, true, false, false, false},
        {"yes, own window", statusDone, false, ownWindow, Answer::yes, Offer::patch, false, true, false, true},
        {"yes, command prompt", statusRuntimeLoad, false, commandPrompt, Answer::yes, Offer::patch, false, true, false,
         false},
        {"yes to restore", statusAlreadyPatched, true, ownWindow, Answer::yes, Offer::restore, false, true, false, true},
        {"no", statusDone, false, ownWindow, Answer::no, Offer::patch, false, false, true, true},
        {"end of input", statusAlreadyPatched, true, commandPrompt, Answer::endOfInput, Offer::restore, false, false,
         true, false},
    };
    // decideDrop takes check's result, made of the status and whether a backup is kept, and
    // returns the whole decision, which is compared field by field.
    for (const DecisionCase& c : cases) {
        const DropDecision decision = decideDrop(CheckResult{c.status, c.backupKept}, c.console, c.answer);
        EXPECT_EQ(decision.offer, c.offer) << c.name;
        EXPECT_EQ(decision.ask, c.ask) << c.name;
        EXPECT_EQ(decision.act, c.act) << c.name;
        EXPECT_EQ(decision.showCommand, c.showCommand) << c.name;
        EXPECT_EQ(decision.waitForEnter, c.waitForEnter) << c.name;
        // Where nothing runs, the status is check's.
        if (!c.act && !c.ask) EXPECT_EQ(decision.status, c.status) << c.name;
    }
}

// Blanks, tabs and a trailing \r are ignored and letter case does not matter, but only a whole y,
// yes, n or no counts; "ye", "y n", "nope" and an empty line are all unclear.
TEST(InstallDropDecision, ReadsYesAndNoAndNothingElse) {
    const std::pair<const char*, Answer> cases[] = {
        {"y", Answer::yes},     {"YES", Answer::yes},     {"  Yes \r", Answer::yes}, {"n", Answer::no},
        {"No", Answer::no},     {"\tn\r", Answer::no},    {"", Answer::unclear},    {"ye", Answer::unclear},
        {"y n", Answer::unclear}, {"yes please", Answer::unclear}, {"nope", Answer::unclear}, {"0", Answer::unclear},
    };
    for (const auto& [line, answer] : cases) EXPECT_EQ(install::readAnswer(line), answer) << '"' << line << '"';
}

struct ArgumentCase {
    std::vector<std::string> arguments;
    bool programAloneTaken;
    install::Invocation::Kind kind;
    const char* commandOrWhy;
};

TEST(InstallArguments, APathAloneIsAProgramForTheWindowsBuildOnly) {
    using Kind = install::Invocation::Kind;
    // The path holds spaces and backslashes, as a path Explorer passes would.
    const std::string game = "C:\\Games\\Some Game\\Game.exe";
    const ArgumentCase cases[] = {
        {{game}, true, Kind::programAlone, ""},
        {{"/games/game.exe"}, true, Kind::programAlone, ""},
        {{game}, false, Kind::usageError, "unknown command C:\\Games\\Some Game\\Game.exe"},
        {{"patch", game}, true, Kind::command, "patch"},
        {{"check", game}, false, Kind::command, "check"},
        {{"--force", "restore", game}, true, Kind::command, "restore"},
        {{}, true, Kind::usageError, "no command (or drop a game's .exe on d3d8water-install.exe)"},
        {{}, false, Kind::usageError, "no command"},
        {{"pach"}, true, Kind::usageError, "unknown command pach"},  // no such file: a mistyped command
        {{"patch"}, true, Kind::usageError, "no program named"},
        {{game, game}, true, Kind::usageError, "one program at a time"},  // two files dropped at once
        {{"--force", game}, true, Kind::usageError, "--force goes with a command"},
        {{"--force", "check", game}, true, Kind::usageError, "check takes no --force"},
        {{game, "--help"}, true, Kind::help, ""},
        {{"-x", game}, true, Kind::usageError, "unknown option -x"},
    };
    for (const ArgumentCase& c : cases) {
        // The same arguments read differently by build: a path alone is a program on Windows and
        // an unknown command on Linux.
        const install::Invocation invocation = install::readArguments(c.arguments, c.programAloneTaken);
        const std::string line = testing::PrintToString(c.arguments) + (c.programAloneTaken ? " (Windows)" : " (Linux)");
        EXPECT_EQ(invocation.kind, c.kind) << line << ": " << invocation.why;
        // Only the start of `why` is compared, so the message may go on after it.
        if (c.kind == Kind::usageError) EXPECT_EQ(invocation.why.rfind(c.commandOrWhy, 0), 0u) << line << ": " << invocation.why;
        if (c.kind == Kind::command) {
            EXPECT_EQ(invocation.command, c.commandOrWhy) << line;
            // Every command case names `game` last, so the path read is always that one.
            EXPECT_EQ(invocation.path, game) << line;
        }
        // A program given alone is taken from the first argument.
        if (c.kind == Kind::programAlone) EXPECT_EQ(invocation.path, c.arguments[0]) << line;
    }
}

// Unlike the commands test's import, this one also lists LoadLibraryA and GetProcAddress, the
// Windows calls a program uses to load a library at run time.
const TestImport kernel32{"KERNEL32.dll", {"ExitProcess", "LoadLibraryA", "GetProcAddress"}};

// `strings` are placed in the image as text; the run-time load case names d3d8.dll and
// Direct3DCreate8 this way, without importing them.
Bytes image(std::vector<TestImport> imports, std::vector<std::string> strings = {}) {
    ImageRecipe recipe;
    recipe.imports = std::move(imports);
    recipe.strings = std::move(strings);
    return pe_test::buildPe(recipe).bytes;
}

// The unpatched game of the drop cases; End::patched and End::restored are checked against these
// bytes.
const Bytes importing = image({kernel32, {"d3d8.dll", {"Direct3DCreate8"}}});

// Input as a console gives it: a \x04 in the text ends the input there, as
// Ctrl+Z does, and what is typed after it still comes to a later read.
class ConsoleInput : public std::streambuf {
public:
    explicit ConsoleInput(std::string text) : text_(std::move(text)) {}
    // Everything from the next unread character on, including text after a consumed \x04.
    std::string unread() const { return text_.substr(at_); }

protected:
    // No get area is ever set, so every character goes through here and through uflow. At a \x04
    // the position steps past it and end of input is reported: with "\x04\nmore\n" the first read
    // fails, and "\nmore\n" is still there for the next.
    int_type underflow() override {
        if (at_ < text_.size() && text_[at_] == '\x04') {
            ++at_;
            return traits_type::eof();
        }
        // Otherwise the current character is only looked at, not consumed; past the end it is end
        // of input every time.
        return at_ < text_.size() ? traits_type::to_int_type(text_[at_]) : traits_type::eof();
    }
    // Consumes one character: the position moves only when underflow gave a real character,
    // because at a \x04 underflow has already moved past it.
    int_type uflow() override {
        const int_type c = underflow();
        if (c != traits_type::eof()) ++at_;
        return c;
    }

private:
    std::string text_;
    // Index into `text_` of the next character to hand out.
    std::size_t at_ = 0;
};

class InstallDrop : public install_test::InstallFolder {
protected:
    // The drop on the game with the console given and `input` to read
    // answers from; what is left of the input unread in `unread`.
    int drop(const ConsoleFacts& console, const std::string& input) {
        // The buffer lives only for this call, so `unread` is copied out before returning.
        ConsoleInput buffer(input);
        std::istream in(&buffer);
        std::ostringstream outStream, errStream;
        const int status = install::dropCommand(game, console, in, outStream, errStream);
        // The output is copied into the fixture's `out` and `err`, the same fields that run fills,
        // so `says` and `count` see the drop's output.
        out = outStream.str();
        err = errStream.str();
        unread = buffer.unread();
        return status;
    }
    // Counts occurrences in `out` only. Each search starts one character after the previous match,
    // so overlapping matches are counted too.
    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    }

    std::string unread;
};

// The state the folder is put in before each drop case.
enum class Start { unpatched, patchedWithBackup, patchedAlone, runtimeWithoutLibrary, noWayIn, notAProgram, missing };
// What must hold afterwards: nothing changed, the game patched with a backup, or the original
// restored and the backup gone.
enum class End { asItWas, patched, restored };

// `questions` is how many "[y/n]" prompts are printed; `unread` is the input left once the drop
// returns; `commandShown` says whether a "To patch/restore it, run:" line appears.
struct DropCase {
    const char* name;
    Start start;
    ConsoleFacts console;
    const char* input;
    int status;
    End end;
    int questions;
    const char* says;
    const char* unread;
    bool commandShown;
};

TEST_F(InstallDrop, AsksInAConsoleActsOnYesAndOtherwiseChangesNothing) {
    using namespace install;
    // The game's path is quoted in the suggested command because a path may contain spaces.
    const std::string patchLine = "To patch it, run: d3d8water-install patch \"" + game + "\"";
    const DropCase cases[] = {
        {"no console: check's lines and the command, the input untouched", Start::unpatched, noConsole, "y\n",
         statusDone, End::asItWas, 0, "imports Direct3DCreate8 from d3d8.dll", "y\n", true},
        {"redirected, patched: the restore command", Start::patchedWithBackup, redirected, "y\n", statusAlreadyPatched,
         End::asItWas, 0, "To restore it, run: d3d8water-install restore", "y\n", true},
        {"yes in Explorer: patched, then Enter", Start::unpatched, ownWindow, "y\n\nmore\n", statusDone, End::patched, 1,
         "is now Direct3DCreateF from d3d8water.dll", "more\n", false},
        {"unclear, then yes", Start::unpatched, commandPrompt, "maybe\n\nYES\n", statusDone, End::patched, 3,
         "Please answer y (yes) or n (no).", "", false},
        {"no", Start::unpatched, commandPrompt, "n\nmore\n", statusDone, End::asItWas, 1, "Nothing changed.", "more\n", true},
        {"end of input, then Enter", Start::unpatched, ownWindow, "\x04\nmore\n", statusDone, End::asItWas, 1,
         "Nothing changed.", "more\n", true},
        {"end of input", Start::patchedWithBackup, commandPrompt, "", statusAlreadyPatched, End::asItWas, 1,
         "Nothing changed.", "", true},
        {"yes to restore", Start::patchedWithBackup, commandPrompt, "yes\n", statusDone, End::restored, 1,
         "restored ", "", false},
        {"patched without a backup: nothing to offer", Start::patchedAlone, ownWindow, "\n", statusAlreadyPatched,
         End::asItWas, 0, "restore has no original to put back", "", false},
        {"yes, but the library to copy is missing: patch's refusal", Start::runtimeWithoutLibrary, commandPrompt, "y\n",
         statusFailed, End::asItWas, 1, "there is no d3d8water.dll beside it to copy", "", false},
        {"run-time load, no console", Start::runtimeWithoutLibrary, noConsole, "", statusRuntimeLoad, End::asItWas, 0,
         patchLine.c_str(), "", true},
        {"no way in", Start::noWayIn, commandPrompt, "y\n", statusNoImport, End::asItWas, 0,
         "does not import Direct3DCreate8", "y\n", false},
        {"not a program", Start::notAProgram, ownWindow, "\n", statusNotWindowsProgram, End::asItWas, 0,
         "not a Windows program", "", false},
        {"missing", Start::missing, ownWindow, "\n", statusFailed, End::asItWas, 0, "cannot open", "", false},
    };
    // Every file in the folder, the backup included, is removed first, so each case starts only
    // from its own Start state.
    for (const DropCase& c : cases) {
        for (const std::string& name : files()) fs::remove(folder + "/" + name);
        switch (c.start) {
            case Start::unpatched: write(game, importing); break;
            case Start::patchedWithBackup:
                write(game, importing);
                // This state is made by a real patch, so it has a genuine backup to restore from.
                ASSERT_EQ(run("patch"), statusDone) << err;
                break;
            case Start::patchedAlone: write(game, image({kernel32, {"d3d8water.dll", {"Direct3DCreateF"}}})); break;
            // The game imports only the system library but contains the names as text, so check
            // reports a run-time load; with no d3d8water.dll in the folder, a yes leads to patch's
            // refusal.
            case Start::runtimeWithoutLibrary: write(game, image({kernel32}, {"d3d8.dll", "Direct3DCreate8"})); break;
            case Start::noWayIn: write(game, image({kernel32})); break;
            case Start::notAProgram: write(game, Bytes(300, 'x')); break;
            case Start::missing: break;
        }
        const std::vector<std::string> before = files();
        const Bytes bytesBefore = read(game);

        // With "maybe\n\nYES\n" the question is asked three times: "maybe" is unclear, the empty
        // line is unclear and "YES" is yes, which uses up all the input.
        EXPECT_EQ(drop(c.console, c.input), c.status) << c.name << ": " << out << err;
        EXPECT_TRUE(says(c.says)) << c.name << ": " << out << err;
        EXPECT_EQ(count("[y/n]"), std::size_t(c.questions)) << c.name << ": " << out;
        EXPECT_EQ(unread, c.unread) << c.name;
        // The closing prompt depends only on the console facts: it is printed exactly once when
        // keepWindowOpen holds, whatever was decided.
        EXPECT_EQ(count("Press Enter to close this window."), install::keepWindowOpen(c.console) ? 1u : 0u)
            << c.name << ": " << out;
        // A command counts as shown if either the patch or the restore suggestion was printed.
        const bool shown = out.find("To patch it, run:") != std::string::npos ||
                           out.find("To restore it, run:") != std::string::npos;
        EXPECT_EQ(shown, c.commandShown) << c.name << ": " << out;
        switch (c.end) {
            // Both the folder listing and the game's bytes must equal the snapshot taken before
            // the drop.
            case End::asItWas:
                EXPECT_EQ(files(), before) << c.name;
                EXPECT_EQ(read(game), bytesBefore) << c.name;
                break;
            case End::patched:
                // Patching must have kept the unpatched bytes as the backup and changed the game.
                EXPECT_EQ(read(backup), importing) << c.name;
                EXPECT_NE(read(game), importing) << c.name;
                break;
            case End::restored:
                // Restoring must bring back the unpatched bytes and leave only the game in the
                // folder.
                EXPECT_EQ(read(game), importing) << c.name;
                EXPECT_EQ(files(), std::vector<std::string>{"game.exe"}) << c.name;
                break;
        }
    }
}

}  // namespace
