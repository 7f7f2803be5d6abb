/*
 * Carries out the installer's patch, restore and check commands on one program file, each
 * returning a status code and writing its messages to out or err. Patch builds the patched image
 * in memory first, then makes sure path plus backupSuffix is either absent or an exact copy of the
 * original, writes that backup, and only then replaces the program, removing a backup it made
 * itself if the replace fails. Restore checks that the current file is the original, its patched
 * form or already pointing at the library, unless forced, before moving the backup back over it.
 * Check only reads and inspects.
 */
#include "commands.h"

#include <vector>

#include "file_access.h"
#include "import_table.h"
#include "inspection.h"
#include "patch.h"
#include "pe_image.h"

namespace install {

using namespace files;

namespace {

// Writes the message prefixed with the tool's name and path, then hands back the status to exit
// with: statusFailed unless the caller names a more specific one.
int failed(std::ostream& err, const std::string& path, const std::string& why, int status = statusFailed) {
    err << "d3d8water-install: " << path << ": " << why << "\n";
    return status;
}

// A failure of the file layer, whose words name the file concerned.
int fileFailed(std::ostream& err, const std::string& error) {
    err << "d3d8water-install: " << error << "\n";
    return statusFailed;
}

// Only a file that is not a Windows program gets its own status; damaged files and every other
// parse error are plain failures.
int statusOf(const pe::PeError& error) {
    return error.kind() == pe::PeError::Kind::notWindowsProgram ? statusNotWindowsProgram : statusFailed;
}

// Already patched and no import keep their own statuses so a script can tell them apart; any other
// refusal is a failure.
int statusOf(const pe::Refusal& refusal) {
    switch (refusal.reason()) {
        case pe::Refusal::Reason::alreadyPatched: return statusAlreadyPatched;
        case pe::Refusal::Reason::noImport: return statusNoImport;
        default: return statusFailed;
    }
}

std::string damagedText(const pe::PeError& error) {
    return error.kind() == pe::PeError::Kind::damaged ? std::string("damaged or truncated: ") + error.what()
                                                      : std::string(error.what());
}

// Comma-separated: {"a", "b"} gives "a, b"; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Which build of the library the program needs, and whether it is beside it.
void noteLibrary(const std::string& path, bool is64, std::ostream& out) {
    const std::string folder = folderOf(path);
    const std::string library = folder + pe::libraryDll;
    const char* build = is64 ? "the 64-bit build, dist/win64/d3d8water.dll" : "the 32-bit build, dist/d3d8water.dll";
    std::vector<std::uint8_t> bytes;
    FileState state;
    // A state that cannot be read is treated as absent, since this is only advice.
    if (!fileState(library, state).empty() || !state.exists) {
        out << "  next: copy d3d8water.dll (" << build << ") and its asset files from dist/ into "
            << (folder.empty() ? std::string("the program's folder") : folder) << "\n";
        return;
    }
    try {
        // A read failure is skipped silently; only a readable DLL whose bitness differs from the
        // program's gets the warning.
        if (readWholeFile(library, bytes).empty() && pe::PeImage(bytes).is64() != is64) {
            out << "  warning: the d3d8water.dll beside it is the " << (is64 ? "32" : "64")
                << "-bit build; this program needs " << build << "\n";
        }
    } catch (const pe::PeError&) {
        out << "  warning: the d3d8water.dll beside it is not a Windows DLL; this program needs " << build << "\n";
    }
}

// The original's patched form, or an empty vector where it has none.
std::vector<std::uint8_t> patchedForm(const std::vector<std::uint8_t>& original) {
    // Forced, so a form exists even where a plain patch would be refused; any exception, refusals
    // included, gives the empty vector.
    try {
        pe::PatchReport report;
        return pe::patchImage(original, pe::PatchOptions{true}, report);
    } catch (const std::exception&) {
        return {};
    }
}

// A file that does not parse counts as not pointing at the library, so restore falls back to its
// other checks instead of failing.
bool pointsAtLibrary(const std::vector<std::uint8_t>& bytes) {
    try {
        const pe::PeImage image(bytes);
        return pe::inspect(image, pe::readImports(image)).state == pe::ImportState::pointsAtLibrary;
    } catch (const pe::PeError&) {
        return false;
    }
}

}  // namespace

int patchCommand(const std::string& path, bool force, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> original;
    if (std::string error = readWholeFile(path, original); !error.empty()) return fileFailed(err, error);
    std::vector<std::uint8_t> patched;
    pe::PatchReport report;
    try {
        // Patching happens in memory before anything on disk changes, so a refusal or a damaged
        // file leaves the program and any backup untouched.
        patched = pe::patchImage(original, pe::PatchOptions{force}, report);
    } catch (const pe::PeError& error) {
        return failed(err, path, damagedText(error), statusOf(error));
    } catch (const pe::Refusal& refusal) {
        return failed(err, path, refusal.what(), statusOf(refusal));
    }

    FileState state;
    if (std::string error = fileState(path, state); !error.empty()) return fileFailed(err, error);
    // Checked before any backup is written, so a refusal here leaves no stray backup behind.
    if (state.readOnly) return failed(err, path, "is read-only; make it writable first");

    const std::string backup = path + backupSuffix;
    FileState backupState;
    if (std::string error = fileState(backup, backupState); !error.empty()) return fileFailed(err, error);
    bool madeBackup = false;
    if (backupState.exists) {
        // Left by an interrupted run if it holds this very file; otherwise it
        // may be the only copy of the real original.
        std::vector<std::uint8_t> kept;
        // Not a regular file, unreadable, or different bytes all refuse; an identical backup is
        // reused, and madeBackup stays false so a later failure does not delete it.
        if (!backupState.regular || !readWholeFile(backup, kept).empty() || kept != original) {
            return failed(err, path,
                          backup + " already exists and is not a copy of it (it may be the backup of the real "
                          "original); restore it, or move it away, first");
        }
    } else {
        // The backup is written before the program is replaced, so a copy of the original exists
        // at every step.
        if (std::string error = createFileLike(backup, original, path); !error.empty()) return fileFailed(err, error);
        madeBackup = true;
    }
    if (std::string error = replaceFile(path, patched); !error.empty()) {
        // Only a backup made by this run is removed; its own result is ignored because the replace
        // error is the one reported.
        if (madeBackup) removeFile(backup);
        return fileFailed(err, error);
    }

    out << "patched " << path << ": Direct3DCreate8 from d3d8.dll is now Direct3DCreateF from d3d8water.dll\n";
    out << "  the original is kept as " << backup << " (restore puts it back)\n";
    // Inspected from the original bytes, where the d3d8.dll imports that patching leaves in place
    // are still listed.
    const pe::PeImage image(original);
    const pe::Inspection found = pe::inspect(image, pe::readImports(image));
    if (!found.otherRuntimeFunctions.empty()) {
        out << "  still from d3d8.dll: " << joined(found.otherRuntimeFunctions) << "\n";
    }
    if (report.unbound) out << "  its imports were bound in advance; they are now resolved when it starts\n";
    if (report.signatureRemoved) out << "  its digital signature was removed (the original keeps it)\n";
    out << "  the new import entries are in " << (report.room.newSection ? "a new section, " : "the padding of section ")
        << report.room.sectionName << "\n";
    if (report.checksumUpdated) out << "  its header checksum was brought up to date\n";
    noteLibrary(path, report.is64, out);
    return statusDone;
}

// Every check comes before the single move, so a refusal changes nothing on disk.
int restoreCommand(const std::string& path, bool force, std::ostream& out, std::ostream& err) {
    const std::string backup = path + backupSuffix;
    FileState backupState;
    if (std::string error = fileState(backup, backupState); !error.empty()) return fileFailed(err, error);
    // Without a backup there is nothing to restore, whatever the program file holds.
    if (!backupState.exists) return failed(err, path, "no backup " + backup + " to restore from");
    std::vector<std::uint8_t> original;
    if (std::string error = readWholeFile(backup, original); !error.empty()) return fileFailed(err, error);

    FileState state;
    if (std::string error = fileState(path, state); !error.empty()) return fileFailed(err, error);
    // A missing program is not an error: the backup simply moves into its place.
    if (state.exists) {
        if (state.readOnly) return failed(err, path, "is read-only; make it writable first");
        std::vector<std::uint8_t> current;
        if (std::string error = readWholeFile(path, current); !error.empty()) return fileFailed(err, error);
        // A file that is neither the original's patched form nor patched at
        // all has changed since (a game update, say): keep it unless forced.
        if (!force && current != original && current != patchedForm(original) && !pointsAtLibrary(current)) {
            return failed(err, path,
                          "is not the patched form of " + backup + " (changed or updated since it was patched?); "
                          "run again with --force to replace it with the backup anyway");
        }
    }
    // The backup becomes the program again, in one rename: it is gone after a restore.
    if (std::string error = moveOver(backup, path); !error.empty()) return fileFailed(err, error);
    out << "restored " << path << " from " << backup << "\n";
    return statusDone;
}

// Reads the file and reports what patch would find, with the status patch's refusals would map to;
// nothing is written.
int checkCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    if (std::string error = readWholeFile(path, bytes); !error.empty()) return fileFailed(err, error);
    try {
        const pe::PeImage image(bytes);
        const pe::Inspection found = pe::inspect(image, pe::readImports(image));
        const std::string kind = pe::describeKind(image);
        int status = statusDone;
        // Already patched and no import return their own statuses, so a script can act on check's
        // result alone.
        switch (found.state) {
            case pe::ImportState::importsRuntime:
                out << path << ": " << kind << " that imports Direct3DCreate8 from d3d8.dll; patch points it at "
                    << "d3d8water.dll\n";
                break;
            case pe::ImportState::pointsAtLibrary:
                out << path << ": " << kind << " that imports Direct3DCreateF from d3d8water.dll (patched)\n";
                status = statusAlreadyPatched;
                break;
            case pe::ImportState::noImport:
                out << path << ": " << kind << " that " << pe::describeNoImport(found) << "\n";
                status = statusNoImport;
                break;
        }
        if (image.is64()) out << "  a 64-bit program needs the 64-bit build of the library, dist/win64/d3d8water.dll\n";
        if (found.state == pe::ImportState::importsRuntime && !found.otherRuntimeFunctions.empty()) {
            out << "  also from d3d8.dll, and staying with it: " << joined(found.otherRuntimeFunctions) << "\n";
        }
        if (found.signedFile) out << "  digitally signed: patching removes the signature (patch --force)\n";
        if (found.bound) out << "  its imports are bound in advance: patching clears the binding\n";
        if (found.checksumPresent) {
            out << "  header checksum: " << (found.checksumHolds ? "holds" : "does not match the file") << "\n";
        }
        FileState backup;
        // A backup whose state cannot be read goes unmentioned.
        if (fileState(path + backupSuffix, backup).empty() && backup.exists) {
            out << "  a backup is kept as " << path << backupSuffix << "\n";
        }
        return status;
    } catch (const pe::PeError& error) {
        // A file that is not a Windows program is an answer, not an error: it goes to out with its
        // own status.
        if (error.kind() == pe::PeError::Kind::notWindowsProgram) {
            out << path << ": " << error.what() << "\n";
            return statusNotWindowsProgram;
        }
        return failed(err, path, damagedText(error));
    }
}

}  // namespace install
