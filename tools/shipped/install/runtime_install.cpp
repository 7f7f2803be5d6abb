/*
 * Plans how the d3d8water library is placed beside a program that loads Direct3D at run time,
 * copied as d3d8.dll, and how restore undoes that. findFolderRuntime classifies any d3d8.dll in
 * the folder: whether it exists, whether it matches the SHA-256 digest in the record file patch
 * writes (recordText), and whether it has the same bytes as d3d8water.dll there.
 * planRuntimeInstall checks the library and uses that classification to plan a copy or refuse.
 * planRuntimeCleanup combines the classification with folderNeighbours, which finds other programs
 * sharing the copy, to decide what restore removes. Every function reports failure as a message
 * string, empty when it succeeds.
 */
#include "runtime_install.h"

#include <algorithm>
#include <cctype>

#include "export_table.h"
#include "file_access.h"
#include "import_table.h"
#include "inspection.h"
#include "pe_error.h"
#include "pe_image.h"
#include "sha256.h"

namespace install {

using namespace files;

namespace {

std::string lower(std::string text) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// folderOf is used as a prefix that ends where the file name begins, as the direct concatenations
// below rely on.
std::string baseName(const std::string& path) { return path.substr(folderOf(path).size()); }

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string folderName(const std::string& program) {
    const std::string folder = folderOf(program);
    // A bare file name has an empty folder, which messages describe in words instead.
    return folder.empty() ? std::string("the program's folder") : folder;
}

// The digest a record holds, or empty.
std::string recordedDigest(const std::string& record) {
    std::vector<std::uint8_t> bytes;
    // A missing or unreadable record gives no digest, so the copy counts as unrecorded.
    if (!readWholeFile(record, bytes).empty()) return {};
    const std::string text(bytes.begin(), bytes.end());
    // The leading newline means "sha256 " must start a line after the first, as recordText writes
    // it.
    const std::string key = "\nsha256 ";
    const std::size_t at = text.find(key);
    if (at == std::string::npos || at + key.size() + 64 > text.size()) return {};
    const std::string digest = text.substr(at + key.size(), 64);
    // Any non-hex character among the 64 discards the record's digest; hex letters are
    // lower-cased.
    return std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })
               ? lower(digest)
               : std::string();
}

}  // namespace

std::string recordPath(const std::string& program) { return folderOf(program) + recordName; }

std::string libraryBuild(bool is64) {
    return is64 ? "the 64-bit build, dist/win64/d3d8water.dll" : "the 32-bit build, dist/d3d8water.dll";
}

// Folder entries are compared in lower case with runtimeDllName, and sorting makes the chosen
// spelling the same on every run.
std::string findFolderRuntime(const std::string& program, FolderRuntime& found) {
    found = FolderRuntime{};
    const std::string folder = folderOf(program);
    std::vector<std::string> names;
    if (std::string error = listFolder(folder, names); !error.empty()) return error;
    std::sort(names.begin(), names.end());
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        if (lower(name) == runtimeDllName) matches.push_back(name);
    }
    // The path is set even when nothing matches, so planRuntimeInstall has a target to copy to.
    found.path = folder + (matches.empty() ? std::string(runtimeDllName) : matches.front());
    if (matches.empty()) return {};
    found.exists = true;
    // Two of them, differing in case, are nobody's copy of the library.
    if (matches.size() > 1) return {};
    FileState state;
    if (std::string error = fileState(found.path, state); !error.empty()) return error;
    // Something that is not a regular file under that name, such as a folder, likewise counts as
    // existing but unknown.
    if (!state.regular) return {};
    std::vector<std::uint8_t> bytes;
    if (std::string error = readWholeFile(found.path, bytes); !error.empty()) return error;
    const std::string digest = recordedDigest(recordPath(program));
    // Recorded means that the record's digest still matches the file's current bytes, not merely
    // that a record exists.
    found.recorded = !digest.empty() && sha256Hex(bytes) == digest;
    std::vector<std::uint8_t> library;
    // A d3d8water.dll that cannot be read leaves sameAsLibrary false.
    found.sameAsLibrary = readWholeFile(folder + pe::libraryDll, library).empty() && library == bytes;
    return {};
}

std::string planRuntimeInstall(const std::string& program, bool is64, RuntimePlan& plan) {
    plan = RuntimePlan{};
    // Copying the library in as d3d8.dll would then overwrite the program itself.
    if (lower(baseName(program)) == runtimeDllName) {
        return "is itself named d3d8.dll, the name the library would take in its folder";
    }
    const std::string folder = folderOf(program);
    plan.libraryPath = folder + pe::libraryDll;
    const std::string build = libraryBuild(is64);
    const std::string copyIt = "copy d3d8water.dll (" + build + ") and its asset files from dist/ into " +
                               folderName(program) + " first";
    FileState state;
    if (std::string error = fileState(plan.libraryPath, state); !error.empty()) return error;
    if (!state.exists) {
        return "loads Direct3D at run time, so the library goes into its folder as d3d8.dll, but there is no "
               "d3d8water.dll beside it to copy: " + copyIt;
    }
    if (std::string error = readWholeFile(plan.libraryPath, plan.library); !error.empty()) return error;
    try {
        // Parsing throws PeError for anything that is not a valid PE file, which the catch below
        // turns into a message.
        const pe::PeImage library(plan.library);
        if (!library.isDll() || !pe::exportsName(library, pe::libraryFunction)) {
            return "the d3d8water.dll beside it is not the library (it exports no Direct3DCreateF): " + copyIt;
        }
        // The library's bitness must match the program's, since one cannot load a DLL of the other
        // width.
        if (library.is64() != is64) {
            return std::string("the d3d8water.dll beside it is the ") + (is64 ? "32" : "64") +
                   "-bit build; this program needs " + build + ": copy that over it first";
        }
    } catch (const pe::PeError&) {
        return "the d3d8water.dll beside it is not a Windows DLL: " + copyIt;
    }

    FolderRuntime found;
    if (std::string error = findFolderRuntime(program, found); !error.empty()) return error;
    plan.target = found.path;
    // If there is no copy yet, the plan copies one. If the copy has the library's bytes, nothing
    // is copied and its recorded state carries over. Any other d3d8.dll makes the plan refuse.
    if (!found.exists) {
        plan.copy = true;
    } else if (found.sameAsLibrary) {
        plan.recorded = found.recorded;
    } else {
        if (found.recorded) {
            return found.path + " is a copy of an older d3d8water.dll, made by an earlier patch: run restore, "
                   "then patch again";
        }
        return "its folder holds a d3d8.dll that is not the library (a wrapper?), which patch never replaces: the "
               "library would take that name and then no longer find it; to use the library, move " + found.path +
               " out of the folder first (the library then uses the system's Direct3D 8)";
    }
    return {};
}

std::string recordText(const std::string& program, const std::vector<std::uint8_t>& library) {
    // The digest line is written exactly as recordedDigest searches for it; the byte count after
    // it is not read back by that function.
    return "d3d8water-install patch " + baseName(program) + " copied d3d8water.dll to d3d8.dll in this folder.\n"
           "restore removes that d3d8.dll, with the last program that uses it, while its SHA-256 digest is still "
           "this one:\nsha256 " + sha256Hex(library) + "\nbytes " + std::to_string(library.size()) + "\n";
}

FolderNeighbours folderNeighbours(const std::string& program) {
    FolderNeighbours neighbours;
    const std::string folder = folderOf(program);
    std::vector<std::string> names;
    // If the folder cannot be listed, the result is empty lists, which planRuntimeCleanup reads as
    // no sharing programs.
    if (!listFolder(folder, names).empty()) return neighbours;
    std::sort(names.begin(), names.end());
    const std::string self = lower(baseName(program));
    for (const std::string& name : names) {
        const std::string key = lower(name);
        // The program itself, the copied d3d8.dll and the library are never neighbours.
        if (key == self || key == runtimeDllName || key == pe::libraryDll) continue;
        if (!endsWith(key, ".exe") && !endsWith(key, ".dll")) continue;
        std::vector<std::uint8_t> bytes;
        FileState state;
        if (!fileState(folder + name, state).empty() || !state.regular) continue;
        if (!readWholeFile(folder + name, bytes).empty()) continue;
        try {
            const pe::PeImage image(bytes);
            const pe::Inspection found = pe::inspect(image, pe::readImports(image));
            // Order matters. A direct or delayed import of d3d8.dll lists the file as unpatched.
            // Any other import state skips it, and only then is a patched run-time load or a
            // run-time lookup of Direct3DCreate8 considered.
            if (found.runtimeImported || found.delayLoadsRuntime) {
                neighbours.unpatched.push_back(name + " (imports d3d8.dll)");
            } else if (found.state != pe::ImportState::noImport) {
                continue;
            } else if (found.runtimeLoad == pe::RuntimeLoad::patched) {
                neighbours.patched.push_back(name);
            } else if (!found.runtimeNames.create8.empty()) {
                neighbours.unpatched.push_back(name + " (asks d3d8.dll for Direct3DCreate8 at run time)");
            }
        } catch (const std::exception&) {
            // Not a program the tool can read: not one that would load d3d8.dll either, as far as it can tell.
        }
    }
    return neighbours;
}

std::string planRuntimeCleanup(const std::string& program, bool runtimeForm, RuntimeCleanup& cleanup) {
    cleanup = RuntimeCleanup{};
    // Programs not patched in the run-time form have nothing in the folder to clean up.
    if (!runtimeForm) return {};
    const std::string record = recordPath(program);
    FileState state;
    if (std::string error = fileState(record, state); !error.empty()) return error;
    FolderRuntime found;
    if (std::string error = findFolderRuntime(program, found); !error.empty()) return error;
    // Other programs patched at run time share the copy: it stays, with its record, for the last of them.
    const std::vector<std::string> sharing = folderNeighbours(program).patched;
    // The record goes when this is the last patched program, or when it no longer matches the
    // d3d8.dll, since then it is stale.
    if (state.exists && (sharing.empty() || !found.recorded)) cleanup.record = record;
    if (!found.exists) return {};
    // The copy is removed only if it is still the recorded one and no other patched program in the
    // folder loads it.
    if (found.recorded && sharing.empty()) {
        cleanup.removePath = found.path;
    } else if (found.recorded) {
        std::string names;
        for (const std::string& name : sharing) names += (names.empty() ? "" : ", ") + name;
        const bool one = sharing.size() == 1;
        cleanup.keptNote = "kept " + found.path + ": " + names + ", patched too, still load" + (one ? "s" : "") +
                           " it (restore " + (one ? "that" : "those") + " as well to remove it)";
    } else if (state.exists) {
        cleanup.keptNote = "kept " + found.path + ": it is no longer the copy of the library that patch put there";
    } else if (found.sameAsLibrary) {
        cleanup.keptNote = "kept " + found.path + ": a copy of the library that patch did not put there (delete it "
                           "if it was put there for this program)";
    }
    return {};
}

// recorded is tested before sameAsLibrary, so a recorded copy is reported as copied by patch even
// though its bytes also match.
std::string describeFolderRuntime(const FolderRuntime& found) {
    if (!found.exists) return "there is no d3d8.dll beside it";
    if (found.recorded) return found.path + " beside it is the library, copied there by patch";
    if (found.sameAsLibrary) return found.path + " beside it is the library (the same bytes as d3d8water.dll)";
    return found.path + " beside it is not the library (a wrapper?)";
}

}  // namespace install
