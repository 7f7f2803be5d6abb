// d3d8water-install's commands on a program that loads Direct3D at run time,
// on real files in a temporary folder: patch changes the name and copies the
// d3d8water.dll beside it as d3d8.dll, restore undoes both (the copy only
// while it is still the library's bytes), and every refusal leaves every file
// as it was, a d3d8.dll of anyone else's above all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "commands.h"
#include "pe_builder.h"
#include "sha256.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using pe_test::ImageRecipe;
using pe_test::TestImport;

// Common import of every image built here; the cases differ only in the strings, exports, flags
// and bitness each recipe adds.
const TestImport kernel32{"KERNEL32.dll", {"LoadLibraryA", "GetProcAddress"}};

// Builds a PE image from a recipe that starts with the kernel32 import and lets the caller add
// strings, exports or flags; only the built bytes are kept.
Bytes image(void (*adjust)(ImageRecipe&)) {
    ImageRecipe recipe;
    recipe.imports = {kernel32};
    adjust(recipe);
    return pe_test::buildPe(recipe).bytes;
}

// LoadLibrary("d3d8.dll"), GetProcAddress(module, "Direct3DCreate8").
const Bytes loader = image([](ImageRecipe& r) { r.strings = {"d3d8.dll", "Direct3DCreate8"}; });
const Bytes library32 = image([](ImageRecipe& r) { r.isDll = true; r.exports = {"Direct3DCreateF"}; });
// Same export as library32 plus an extra string, so its bytes and its SHA-256 differ; it shows how
// the commands tell an older copy from the current library by the recorded digest.
const Bytes library32Updated = image([](ImageRecipe& r) {
    r.isDll = true;
    r.exports = {"Direct3DCreateF"};
    r.strings = {"a later build"};
});
// The 64-bit build, for the test where the program's bitness must match the library's.
const Bytes library64 = image([](ImageRecipe& r) { r.isDll = r.is64 = true; r.exports = {"Direct3DCreateF"}; });
// A DLL exporting Direct3DCreate8 rather than Direct3DCreateF: a d3d8.dll that is not the library,
// which patch must never overwrite and restore must keep.
const Bytes wrapper = image([](ImageRecipe& r) { r.isDll = true; r.exports = {"Direct3DCreate8"}; });

// Each test gets a fresh folder; the paths are the names the tests expect the commands to use
// beside the program, and out and err hold the text of the last run.
class InstallRuntimeCommands : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the array must be writable and the folder name
        // is read back from it afterwards.
        char pattern[] = "/tmp/d3d8water-install-runtime-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        game = folder + "/game.exe";
        // The original program kept by patch and read back by restore.
        backup = game + ".d3d8water-original";
        // Holds the SHA-256 of the copy patch made, so restore can tell whether d3d8.dll is still
        // that copy.
        record = folder + "/d3d8.dll.d3d8water-copied";
        runtime = folder + "/d3d8.dll";
        library = folder + "/d3d8water.dll";
    }
    void TearDown() override { fs::remove_all(folder); }

    static void write(const std::string& path, const Bytes& bytes, mode_t mode = 0644) {
        // The temporary stream is destroyed at the end of this statement, flushing and closing the
        // file before chmod runs, so a 0444 mode takes effect only after the bytes are written.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    static Bytes read(const std::string& path) {
        // A directory reads as empty, so a snapshot can include a folder named d3d8.dll without
        // failing.
        if (fs::is_directory(path)) return {};
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Sorted names give a stable order to compare with expected listings and with an earlier
    // snapshot.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Anything other than patch or restore runs check, which takes no force flag; the output and
    // errors are kept for says() and the expectations.
    int run(const std::string& command, bool force = false) {
        std::ostringstream outStream, errStream;
        int status = command == "patch"     ? install::patchCommand(game, force, outStream, errStream)
                     : command == "restore" ? install::restoreCommand(game, force, outStream, errStream)
                                            : install::checkCommand(game, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
        return status;
    }
    // True if the text appears in either stream, so a test need not know which one a message goes
    // to.
    bool says(const std::string& text) const { return out.find(text) != std::string::npos || err.find(text) != std::string::npos; }
    // A refused patch: STATUS, one line saying TEXT, and every file as it was.
    void expectRefused(int status, const std::string& text) {
        // Snapshots every name and content before the patch, so the comparisons below catch any
        // file added, removed or changed by the refusal.
        const std::vector<std::string> before = files();
        std::vector<Bytes> contents;
        for (const std::string& name : before) contents.push_back(read(folder + "/" + name));
        EXPECT_EQ(run("patch"), status) << err;
        // rfind from position 0 matches only at the start, so this checks the error begins with
        // the tool name and the program's path.
        EXPECT_EQ(err.rfind("d3d8water-install: " + game + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(text), std::string::npos) << err;
        // Exactly one newline means exactly one line of error text.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(files(), before);
        for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(read(folder + "/" + before[i]), contents[i]) << before[i];
    }
    // Searches for the name with its NUL (16 bytes), so a longer string beginning with it does not
    // match, then sets index 14, the last of its 15 letters, to F; at() throws if the name is
    // absent.
    static Bytes patchedForm(Bytes bytes) {
        const auto at = pe_test::offsetsOf(bytes, std::string("Direct3DCreate8\0", 16));
        bytes[at.at(0) + 14] = 'F';
        return bytes;
    }

    std::string folder, game, backup, record, runtime, library, out, err;
};

TEST_F(InstallRuntimeCommands, PatchCopiesTheLibraryAndRestoreUndoesBoth) {
    write(game, loader, 0750);
    write(library, library32, 0640);
    // Access and modification times are set to a fixed second so the stat below can show the copy
    // kept the library's modification time.
    const struct timespec times[2] = {{1200000000, 0}, {1200000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, library.c_str(), times, 0), 0);

    EXPECT_EQ(run("check"), install::statusRuntimeLoad);
    EXPECT_TRUE(says("a 32-bit Windows program that loads Direct3D at run time and asks d3d8.dll for Direct3DCreate8 "
                     "by name (in .rdata)")) << out;

    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_TRUE(says("Direct3DCreate8 in .rdata, is now Direct3DCreateF")) << out;
    EXPECT_TRUE(says("d3d8water.dll is copied beside it as " + runtime)) << out;
    EXPECT_TRUE(says("WINEDLLOVERRIDES=d3d8=n,b")) << out;
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8.dll", "d3d8.dll.d3d8water-copied", "d3d8water.dll", "game.exe",
                                                 "game.exe.d3d8water-original"}));
    // The program differs from the original only in the name's last letter, and the original is
    // kept whole in the backup.
    EXPECT_EQ(read(game), patchedForm(loader));
    EXPECT_EQ(read(backup), loader);
    EXPECT_EQ(read(runtime), library32);
    EXPECT_EQ(read(library), library32);
    struct stat s {};
    ASSERT_EQ(stat(runtime.c_str(), &s), 0);
    // Masking with 07777 drops the file-type bits, leaving the permissions to compare with the
    // 0640 given to the library.
    EXPECT_EQ(s.st_mode & 07777, 0640u) << "the copy has the library's permissions";
    EXPECT_EQ(s.st_mtim.tv_sec, 1200000000);
    const Bytes recordBytes = read(record);
    const std::string recorded(recordBytes.begin(), recordBytes.end());
    // The newlines on both sides make the digest match only as a whole line, so a partial or
    // longer digest cannot pass.
    EXPECT_NE(recorded.find("\nsha256 " + install::sha256Hex(library32) + "\n"), std::string::npos) << recorded;

    EXPECT_EQ(run("check"), install::statusAlreadyPatched);
    EXPECT_TRUE(says("asks d3d8.dll for Direct3DCreateF (in .rdata; patched)")) << out;
    EXPECT_TRUE(says(runtime + " beside it is the library, copied there by patch")) << out;
    EXPECT_TRUE(says("the copy of the library that patch made is recorded in " + record)) << out;
    // A second patch is refused with alreadyPatched and, through expectRefused, changes no file.
    expectRefused(install::statusAlreadyPatched, "already asks for Direct3DCreateF at run time");

    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_TRUE(says("removed " + runtime + ", the copy of the library that patch put there")) << out;
    // Restore removes the copy, its record and the backup, leaving the folder as it was before
    // patch.
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe"}));
    EXPECT_EQ(read(game), loader);
    EXPECT_EQ(run("check"), install::statusRuntimeLoad);
}

// With the 32-bit library beside a 64-bit program, patch refuses and copies nothing; with the
// 64-bit build it copies that build.
TEST_F(InstallRuntimeCommands, SixtyFourBitProgramTakesTheSixtyFourBitLibrary) {
    const Bytes loader64 = image([](ImageRecipe& r) { r.is64 = true; r.strings = {"d3d8.dll", "Direct3DCreate8"}; });
    write(game, loader64);
    write(library, library32);
    expectRefused(install::statusFailed, "the d3d8water.dll beside it is the 32-bit build; this program needs the "
                                         "64-bit build, dist/win64/d3d8water.dll");
    write(library, library64);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_EQ(read(runtime), library64);
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(read(game), loader64);
    EXPECT_FALSE(fs::exists(runtime));
}

// Three refusals in order: no library file, a DLL without the Direct3DCreateF export, and bytes
// that are not a PE image at all.
TEST_F(InstallRuntimeCommands, PatchNeedsTheLibraryBesideTheProgram) {
    write(game, loader);
    expectRefused(install::statusFailed, "there is no d3d8water.dll beside it to copy: copy d3d8water.dll (the 32-bit "
                                         "build, dist/d3d8water.dll) and its asset files from dist/ into");
    write(library, image([](ImageRecipe& r) { r.isDll = true; }));
    expectRefused(install::statusFailed, "the d3d8water.dll beside it is not the library (it exports no Direct3DCreateF)");
    write(library, Bytes(100, 'x'));
    expectRefused(install::statusFailed, "the d3d8water.dll beside it is not a Windows DLL");
}

// The wrapper is written under both spellings to show d3d8.dll is matched without regard to case,
// and removed before the next spelling.
TEST_F(InstallRuntimeCommands, AD3d8DllOfAnyoneElseIsNeverReplaced) {
    write(game, loader);
    write(library, library32);
    for (const char* name : {"d3d8.dll", "D3D8.DLL"}) {
        SCOPED_TRACE(name);
        write(folder + "/" + name, wrapper);
        expectRefused(install::statusFailed, "its folder holds a d3d8.dll that is not the library (a wrapper?), which "
                                             "patch never replaces");
        // The refusal names the file to move by its own spelling.
        EXPECT_TRUE(says("move " + folder + "/" + name + " out of the folder first")) << err;
        EXPECT_EQ(run("check"), install::statusRuntimeLoad);
        EXPECT_TRUE(says("beside it is not the library (a wrapper?)")) << out;
        EXPECT_TRUE(says("patch refuses while that d3d8.dll is there")) << out;
        fs::remove(folder + "/" + name);
    }
    // A directory named d3d8.dll is refused too; read() gives it empty contents so the snapshot
    // still works.
    fs::create_directory(runtime);
    expectRefused(install::statusFailed, "that is not the library");
}

// A program naming d3d8.dll but not Direct3DCreate8, then one naming it twice: patch refuses both
// with noImport and check reports the same status.
TEST_F(InstallRuntimeCommands, NoNameOrSeveralAreRefused) {
    write(library, library32);
    write(game, image([](ImageRecipe& r) { r.strings = {"d3d8.dll"}; }));
    expectRefused(install::statusNoImport, "never the name Direct3DCreate8");
    EXPECT_EQ(run("check"), install::statusNoImport);
    write(game, image([](ImageRecipe& r) { r.strings = {"d3d8.dll", "Direct3DCreate8", "Direct3DCreate8"}; }));
    expectRefused(install::statusNoImport, "names Direct3DCreate8 2 times (in .rdata)");
    EXPECT_EQ(run("check"), install::statusNoImport);
}

TEST_F(InstallRuntimeCommands, ReadOnlyProgramLeavesNoCopyBehind) {
    write(game, loader, 0444);
    write(library, library32);
    expectRefused(install::statusFailed, "is read-only");
}

TEST_F(InstallRuntimeCommands, ProgramNamedD3d8DllIsRefused) {
    // The program itself is named D3D8.dll, in another case, so a copy named d3d8.dll beside it
    // would take its place.
    game = folder + "/D3D8.dll";
    write(game, loader);
    write(library, library32);
    expectRefused(install::statusFailed, "is itself named d3d8.dll");
}

// A d3d8.dll already holding the library's bytes is kept and no record is written, so restore,
// finding no record, leaves it in place.
TEST_F(InstallRuntimeCommands, TheLibraryAlreadyThereAsD3d8DllStays) {
    write(game, loader);
    write(library, library32);
    write(runtime, library32);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_TRUE(says(runtime + " beside it is the library already, and stays")) << out;
    EXPECT_FALSE(fs::exists(record)) << "patch did not put it there";
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_TRUE(says("kept " + runtime + ": a copy of the library that patch did not put there")) << out;
    EXPECT_EQ(read(runtime), library32);
    EXPECT_EQ(read(game), loader);
}

// The copy is overwritten by the wrapper after patch: restore keeps it, since its bytes no longer
// match the recorded digest, yet still restores the program and drops the record.
TEST_F(InstallRuntimeCommands, RestoreKeepsAD3d8DllChangedSinceThePatch) {
    write(game, loader);
    write(library, library32);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    write(runtime, wrapper);
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_TRUE(says("kept " + runtime + ": it is no longer the copy of the library that patch put there")) << out;
    EXPECT_EQ(read(runtime), wrapper);
    EXPECT_EQ(read(game), loader);
    EXPECT_FALSE(fs::exists(record));
}

// The copy still matches the digest in the record though not the updated library, so check still
// calls it the library and restore removes it.
TEST_F(InstallRuntimeCommands, RestoreRemovesTheCopyAfterTheLibraryBesideItWasUpdated) {
    write(game, loader);
    write(library, library32);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    write(library, library32Updated);
    EXPECT_EQ(run("check"), install::statusAlreadyPatched);
    EXPECT_TRUE(says("the library, copied there by patch")) << out;
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe"}));
}

TEST_F(InstallRuntimeCommands, PatchCutShortIsFinishedByPatchingAgainOrUndoneByRestore) {
    write(game, loader);
    write(library, library32);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    // As if cut short after the copy, before the program was replaced.
    write(game, loader);
    EXPECT_EQ(run("check"), install::statusRuntimeLoad);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_EQ(read(game), patchedForm(loader));
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe"}));

    ASSERT_EQ(run("patch"), install::statusDone) << err;
    // The same interrupted state, undone this time by restore instead of a second patch.
    write(game, loader);
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe"}));
    EXPECT_EQ(read(game), loader);

    // Cut short after the copy, and the library updated since: the old copy must go first.
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    write(game, loader);
    // The copy beside the program now differs from the library, so patch refuses rather than reuse
    // or overwrite it.
    write(library, library32Updated);
    expectRefused(install::statusFailed, "is a copy of an older d3d8water.dll, made by an earlier patch: run restore");
}

TEST_F(InstallRuntimeCommands, RestoreCutShortIsFinishedByRestoringAgain) {
    write(game, loader);
    write(library, library32);
    // First only the copy is removed, then the copy and its record; restore must finish from
    // either state.
    for (bool recordGone : {false, true}) {
        ASSERT_EQ(run("patch"), install::statusDone) << err;
        fs::remove(runtime);  // cut short after removing the copy...
        if (recordGone) fs::remove(record);  // ...or after its record too
        // The program is still patched but has no d3d8.dll to load, so check tells the user to
        // restore and patch again.
        EXPECT_EQ(run("check"), install::statusAlreadyPatched);
        EXPECT_TRUE(says("so it finds no Direct3DCreateF when it starts: run restore, then patch again")) << out;
        expectRefused(install::statusAlreadyPatched, "there is no d3d8.dll beside it: run restore, then patch again");
        ASSERT_EQ(run("restore"), install::statusDone) << err;
        EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe"}));
        EXPECT_EQ(read(game), loader);
    }
}

TEST_F(InstallRuntimeCommands, OtherProgramsOfTheFolderThatReachD3d8DllAreNamed) {
    write(game, loader);
    write(library, library32);
    // editor.exe imports Direct3DCreate8 from d3d8.dll in its import table; launcher.exe has the
    // loader's bytes; the text file is no program and stays out of the warning.
    write(folder + "/editor.exe", image([](ImageRecipe& r) { r.imports.push_back({"d3d8.dll", {"Direct3DCreate8"}}); }));
    write(folder + "/launcher.exe", loader);
    write(folder + "/readme.txt", Bytes(10, 'x'));
    EXPECT_EQ(run("check"), install::statusRuntimeLoad);
    EXPECT_TRUE(says("warning: in the same folder, editor.exe (imports d3d8.dll), launcher.exe (asks d3d8.dll for "
                     "Direct3DCreate8 at run time) would get the library as d3d8.dll too, and no Direct3D 8 from it: "
                     "patch them as well, or keep them elsewhere\n")) << out;
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_TRUE(says("warning: in the same folder, editor.exe (imports d3d8.dll), launcher.exe")) << out;
}

// Two programs share one copy and one record: the second patch reuses the copy, restoring the
// first keeps it while the second is still patched, and restoring the second removes it.
TEST_F(InstallRuntimeCommands, ProgramsOfOneFolderShareTheCopyUntilTheLastIsRestored) {
    const std::string first = game;
    const std::string second = folder + "/second.exe";
    write(first, loader);
    write(second, loader);
    write(library, library32);
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    game = second;
    EXPECT_EQ(run("check"), install::statusRuntimeLoad);
    EXPECT_TRUE(says(runtime + " beside it is the library, copied there by patch")) << out;
    ASSERT_EQ(run("patch"), install::statusDone) << err;
    EXPECT_TRUE(says(runtime + " beside it is the library already, copied by an earlier patch, and stays")) << out;

    game = first;
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_TRUE(says("kept " + runtime + ": second.exe, patched too, still loads it (restore that as well to remove it)"))
        << out;
    EXPECT_EQ(read(runtime), library32);
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(read(first), loader);

    game = second;
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_TRUE(says("removed " + runtime)) << out;
    // Both backups and the record are gone, leaving the library and the two original programs.
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe", "second.exe"}));
    EXPECT_EQ(read(second), loader);
}

TEST_F(InstallRuntimeCommands, SignedProgramNeedsForce) {
    ImageRecipe recipe;
    recipe.imports = {kernel32};
    recipe.strings = {"d3d8.dll", "Direct3DCreate8"};
    // A 16-byte certificate makes the program signed: patch refuses without force, removes the
    // signature with it, and restore brings back the signed original from the backup.
    recipe.certificate.assign(16, 3);
    const Bytes signedLoader = pe_test::buildPe(recipe).bytes;
    write(game, signedLoader);
    write(library, library32);
    expectRefused(install::statusFailed, "run again with --force");
    ASSERT_EQ(run("patch", true), install::statusDone) << err;
    EXPECT_TRUE(says("its digital signature was removed")) << out;
    ASSERT_EQ(run("restore"), install::statusDone) << err;
    EXPECT_EQ(read(game), signedLoader);
    EXPECT_EQ(files(), (std::vector<std::string>{"d3d8water.dll", "game.exe"}));
}

}  // namespace
