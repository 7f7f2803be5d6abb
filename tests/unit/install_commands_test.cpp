// d3d8water-install's commands on real files in a temporary folder: the
// backup, the byte-for-byte restore, the exit statuses, and that a refusal
// leaves every file as it was and nothing beside them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "install_folder_fixture.h"
#include "pe_builder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using pe_test::ImageRecipe;
using pe_test::TestImport;

// Every test image imports this ordinary system library, so the patch has more than the Direct3D
// import to walk past.
const TestImport kernel32{"KERNEL32.dll", {"ExitProcess"}};
// The import that patch rewrites: per the patch output checked below, Direct3DCreate8 from
// d3d8.dll becomes Direct3DCreateF from d3d8water.dll.
const TestImport createOnly{"d3d8.dll", {"Direct3DCreate8"}};

// Builds the bytes of a test program from its imports; `adjust`, when given, sets further recipe
// fields (checksum, 64-bit, certificate, bound imports, strings) before the build.
Bytes image(std::vector<TestImport> imports, void (*adjust)(ImageRecipe&) = nullptr) {
    ImageRecipe recipe;
    recipe.imports = std::move(imports);
    if (adjust) adjust(recipe);
    return pe_test::buildPe(recipe).bytes;
}

using InstallCommands = install_test::InstallFolder;

TEST_F(InstallCommands, PatchThenRestoreGivesTheOriginalBackByteForByte) {
    // The checksum is switched on so that patch has to recompute it, which the "checksum was
    // brought up to date" line confirms.
    const Bytes original = image({kernel32, createOnly}, [](ImageRecipe& s) { s.checksum = true; });
    write(game, original, 0750);
    // Both times are pinned to one fixed second, so the test can see that the backup keeps the
    // original's modification time and that restore brings it back.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, game.c_str(), times, 0), 0);

    // Streaming `err` puts the tool's error output into the failure message if patch does not
    // finish.
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_NE(out.find("Direct3DCreate8 from d3d8.dll is now Direct3DCreateF from d3d8water.dll"), std::string::npos);
    EXPECT_NE(out.find("the original is kept as " + backup), std::string::npos);
    EXPECT_NE(out.find("checksum was brought up to date"), std::string::npos);
    EXPECT_NE(out.find("next: copy d3d8water.dll (the 32-bit build"), std::string::npos) << out;
    // The folder afterwards holds the patched game and the backup beside it, under the game's name
    // plus the suffix, and nothing else.
    EXPECT_EQ(files(), (std::vector<std::string>{"game.exe", "game.exe.d3d8water-original"}));
    EXPECT_EQ(read(backup), original);
    // Masking with 07777 keeps all permission bits, including setuid, setgid and sticky, so the
    // backup must carry the original's 0750 exactly.
    EXPECT_EQ(statOf(backup).st_mode & 07777, 0750u);
    EXPECT_EQ(statOf(backup).st_mtim.tv_sec, 1000000000);
    EXPECT_NE(read(game), original);
    EXPECT_EQ(statOf(game).st_mode & 07777, 0750u);
    // Once patched, check answers with statusAlreadyPatched instead of statusDone.
    EXPECT_EQ(run("check"), install::statusAlreadyPatched);

    // A successful restore removes the backup, leaving only game.exe, and puts back both the mode
    // and the pinned modification time.
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(read(game), original);
    EXPECT_EQ(files(), std::vector<std::string>{"game.exe"});
    EXPECT_EQ(statOf(game).st_mode & 07777, 0750u);
    EXPECT_EQ(statOf(game).st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(run("check"), install::statusDone);
}

// A backup identical to the game is taken as the copy a stopped run left behind: patch goes ahead,
// and the backup still holds the original afterwards.
TEST_F(InstallCommands, BackupLeftByAnInterruptedRunIsUsedAgain) {
    const Bytes original = image({kernel32, createOnly});
    write(game, original);
    write(backup, original);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_EQ(read(backup), original);
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(read(game), original);
}

// One check scenario: the file's bytes, the exit status expected and a phrase its output must
// contain.
struct CheckCase {
    const char* name;
    Bytes bytes;
    int status;
    const char* says;
};

TEST_F(InstallCommands, CheckSaysWhatItFindsWithAStatusForEach) {
    const CheckCase cases[] = {
        {"imports", image({kernel32, createOnly}), install::statusDone, "a 32-bit Windows program that imports Direct3DCreate8 from d3d8.dll"},
        {"64-bit", image({createOnly}, [](ImageRecipe& s) { s.is64 = true; }), install::statusDone, "dist/win64/d3d8water.dll"},
        {"patched", image({kernel32, {"d3d8water.dll", {"Direct3DCreateF"}}}), install::statusAlreadyPatched,
         "imports Direct3DCreateF from d3d8water.dll (patched)"},
        {"run time", image({kernel32}, [](ImageRecipe& s) { s.strings = {"d3d8.dll"}; }), install::statusNoImport,
         "loads Direct3D at run time"},
        {"not a program", Bytes(100, 'x'), install::statusNotWindowsProgram, "not a Windows program"},
        {"signed", image({createOnly}, [](ImageRecipe& s) { s.certificate.assign(8, 1); }), install::statusDone,
         "digitally signed: patching removes the signature (patch --force)"},
        {"bound", image({createOnly}, [](ImageRecipe& s) { s.bound = true; }), install::statusDone, "bound in advance"},
    };
    // Each case overwrites the game, and check must leave those bytes untouched.
    for (const CheckCase& c : cases) {
        write(game, c.bytes);
        EXPECT_EQ(run("check"), c.status) << c.name;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(read(game), c.bytes) << c.name;
    }
    // Cutting 10 bytes off a valid image makes check fail with "damaged or truncated" on the error
    // stream.
    Bytes truncated = image({createOnly});
    truncated.resize(truncated.size() - 10);
    write(game, truncated);
    EXPECT_EQ(run("check"), install::statusFailed);
    EXPECT_NE(err.find("damaged or truncated"), std::string::npos) << err;
    // With no file at all, check fails too, this time with "cannot open".
    fs::remove(game);
    EXPECT_EQ(run("check"), install::statusFailed);
    EXPECT_NE(err.find("cannot open"), std::string::npos) << err;
}

// One patch refusal: `mode` is the game's file mode, and `differentBackup` puts a file that is not
// a copy of the game at the backup path first.
struct PatchRefusalCase {
    const char* name;
    Bytes bytes;
    mode_t mode;
    bool differentBackup;
    int status;
    const char* says;
};

TEST_F(InstallCommands, RefusedPatchesLeaveEveryFileAsItWas) {
    const Bytes patchable = image({kernel32, createOnly});
    Bytes truncated = patchable;
    // 300 bytes off the end makes the image unreadable, though it still starts like a program.
    truncated.resize(truncated.size() - 300);
    const PatchRefusalCase cases[] = {
        {"read-only", patchable, 0444, false, install::statusFailed, "is read-only"},
        {"backup of another file", patchable, 0644, true, install::statusFailed, "already exists and is not a copy of it"},
        {"signed", image({createOnly}, [](ImageRecipe& s) { s.certificate.assign(8, 1); }), 0644, false, install::statusFailed,
         "run again with --force"},
        {"no import", image({kernel32}), 0644, false, install::statusNoImport, "does not import Direct3DCreate8"},
        {"already patched", image({{"d3d8water.dll", {"Direct3DCreateF"}}}), 0644, false, install::statusAlreadyPatched,
         "already imports"},
        {"not a program", Bytes(3000, 0), 0644, false, install::statusNotWindowsProgram, "not a Windows program"},
        {"truncated", truncated, 0644, false, install::statusFailed, "damaged or truncated"},
    };
    // This backup lacks the d3d8 import, so it can never match any case's game.
    const Bytes otherBackup = image({kernel32});
    for (const PatchRefusalCase& c : cases) {
        // Each case starts with no backup, so one case's file cannot reach the next.
        fs::remove(backup);
        write(game, c.bytes, c.mode);
        if (c.differentBackup) write(backup, otherBackup);
        // After the refusal the folder listing must equal this snapshot: no backup and no
        // temporary file left behind.
        const std::vector<std::string> before = files();
        EXPECT_EQ(run("patch"), c.status) << c.name;
        // rfind(..., 0) == 0 tests for a prefix: every refusal starts with the tool's name and the
        // game's path.
        EXPECT_EQ(err.rfind("d3d8water-install: " + game + ": ", 0), 0u) << c.name << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
        // Exactly one newline means the refusal is a single line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": one line";
        EXPECT_EQ(files(), before) << c.name;
        EXPECT_EQ(read(game), c.bytes) << c.name;
        if (c.differentBackup) EXPECT_EQ(read(backup), otherBackup) << c.name;
        // The mode is put back to 0644 after each case, the read-only one included.
        chmod(game.c_str(), 0644);
    }
}

TEST_F(InstallCommands, SignedProgramIsPatchedWithForce) {
    // A certificate of 24 bytes makes the program signed; without force, patch refuses it (see the
    // "signed" refusal case).
    const Bytes original = image({kernel32, createOnly}, [](ImageRecipe& s) { s.certificate.assign(24, 7); });
    write(game, original);
    // The second argument to run is the forcing flag, as the test name and the "--force" hint of
    // the signed refusal show.
    ASSERT_EQ(run("patch", true), install::statusDone) << err;
    EXPECT_NE(out.find("digital signature was removed"), std::string::npos);
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(read(game), original);
}

// With no backup, restore fails and creates nothing.
TEST_F(InstallCommands, RestoreNeedsItsBackup) {
    write(game, image({kernel32, createOnly}));
    EXPECT_EQ(run("restore"), install::statusFailed);
    EXPECT_NE(err.find("no backup " + backup + " to restore from"), std::string::npos) << err;
    EXPECT_EQ(files(), std::vector<std::string>{"game.exe"});
}

TEST_F(InstallCommands, RestoreKeepsAProgramChangedSinceUnlessForced) {
    const Bytes original = image({kernel32, createOnly});
    write(game, original);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    // A game update puts a new, unpatched program in place.
    const Bytes updated = image({kernel32, {"d3d8.dll", {"Direct3DCreate8", "DebugSetMute"}}});
    write(game, updated);
    // Restore refuses to overwrite a program that is no longer the one patch wrote, and leaves
    // both it and the backup as they were.
    EXPECT_EQ(run("restore"), install::statusFailed);
    EXPECT_NE(err.find("--force"), std::string::npos) << err;
    EXPECT_EQ(read(game), updated);
    EXPECT_EQ(read(backup), original);
    // Forced, restore puts the original back over the update and removes the backup.
    ASSERT_EQ(run("restore", true), install::statusDone) << err;
    EXPECT_EQ(read(game), original);
    EXPECT_EQ(files(), std::vector<std::string>{"game.exe"});
}

TEST_F(InstallCommands, RestoreRefusesAReadOnlyProgramAndBringsBackAMissingOne) {
    const Bytes original = image({kernel32, createOnly});
    write(game, original);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    const Bytes patched = read(game);
    // A read-only game makes restore refuse and leaves the patched bytes in place.
    chmod(game.c_str(), 0444);
    EXPECT_EQ(run("restore"), install::statusFailed);
    EXPECT_NE(err.find("is read-only"), std::string::npos) << err;
    EXPECT_EQ(read(game), patched);
    // With the game gone, restore recreates it from the backup.
    fs::remove(game);
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(read(game), original);
}

TEST_F(InstallCommands, PatchWarnsOfALibraryBuiltForTheOtherWidth) {
    write(game, image({kernel32, createOnly}));
    // A 64-bit DLL named d3d8water.dll beside a 32-bit game: patch still succeeds, but it warns
    // and leaves out the "next: copy" advice.
    write(folder + "/d3d8water.dll", image({kernel32}, [](ImageRecipe& s) { s.is64 = s.isDll = true; }));
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_NE(out.find("warning: the d3d8water.dll beside it is the 64-bit build"), std::string::npos) << out;
    EXPECT_EQ(out.find("next: copy"), std::string::npos) << out;
}

}  // namespace
