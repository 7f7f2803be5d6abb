/*
 * Decides how a program reaches Direct3D 8 and which file properties a patch would disturb.
 * inspect walks the import table once, recording every import slot of Direct3DCreate8 from
 * d3d8.dll and whether d3d8water.dll's function is imported, and fixes the import state from that.
 * Only when neither is imported does it look at exports and run-time names to classify the
 * run-time load. describeNoImport and pointsAtLibrary read the finished Inspection; neither reads
 * the file again.
 */
#include "inspection.h"

#include "export_table.h"
#include "pe_checksum.h"

namespace pe {

namespace {

// Only an exact count is patchable. One Direct3DCreate8 name and no Direct3DCreateF gives
// patchable, and the reverse gives patched. Two Direct3DCreate8 names, or one of each, gives none.
RuntimeLoad runtimeLoadOf(const Inspection& found) {
    // The library in the folder as d3d8.dll would take the place of an
    // imported or delay-loaded d3d8.dll too, and lacks what that imports.
    if (found.runtimeImported || found.delayLoadsRuntime || found.exportsLibraryFunction) return RuntimeLoad::none;
    const std::size_t eights = found.runtimeNames.create8.size();
    const std::size_t patched = found.runtimeNames.createF.size();
    if (eights == 1 && patched == 0) return RuntimeLoad::patchable;
    if (eights == 0 && patched == 1) return RuntimeLoad::patched;
    return RuntimeLoad::none;
}

// Joins the phrases with "; ", so {"a", "b"} gives "a; b" and an empty list gives an empty string.
std::string joinedPhrases(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& phrase : phrases) text += (text.empty() ? "" : "; ") + phrase;
    return text;
}

}  // namespace

Inspection inspect(const PeImage& image, const ImportTable& imports) {
    Inspection result;
    bool library = false;
    for (std::size_t d = 0; d < imports.dlls.size(); ++d) {
        const ImportedDll& dll = imports.dlls[d];
        // Runs before the DLL filter, so a time stamp on any DLL's descriptor marks the file as
        // bound, not only on d3d8.dll or the library.
        result.bound = result.bound || dll.descriptor.timeDateStamp != 0;
        const bool runtime = sameDllName(dll.name, runtimeDll);
        const bool ours = sameDllName(dll.name, libraryDll);
        if (!runtime && !ours) continue;
        if (runtime) result.runtimeImported = true;
        // Without names nothing can be matched, so the thunks are skipped. Lost names are recorded
        // only for d3d8.dll, never for the library.
        if (dll.namesLost()) {
            result.runtimeNamesLost = result.runtimeNamesLost || runtime;
            continue;
        }
        for (std::size_t e = 0; e < dll.thunks.size(); ++e) {
            const std::optional<std::string> name = importedName(image, dll.thunks[e]);
            if (ours) {
                // Any entry named Direct3DCreateF marks the library import; its other imports are
                // ignored.
                library = library || name == libraryFunction;
            } else if (name == runtimeFunction) {
                // Each pair is a DLL index and an entry index into that DLL's tables, one per
                // Direct3DCreate8 import.
                result.runtimeSlots.push_back({d, e});
            } else {
                // "#N" for an ordinal, built in two steps (GCC 12 misreads "#" + string as overlapping).
                std::string label = name ? *name : std::string("#");
                // An ordinal thunk keeps its number in the low 16 bits, so ordinal 5 becomes "#5".
                if (!name) label += std::to_string(dll.thunks[e] & 0xFFFF);
                result.otherRuntimeFunctions.push_back(label);
            }
        }
    }
    // Direct3DCreate8 slots take precedence, so a program importing both functions counts as
    // importsRuntime.
    result.state = !result.runtimeSlots.empty() ? ImportState::importsRuntime
                   : library                    ? ImportState::pointsAtLibrary
                                                : ImportState::noImport;
    for (const std::string& name : delayLoadedDlls(image)) {
        result.delayLoadsRuntime = result.delayLoadsRuntime || sameDllName(name, runtimeDll);
    }
    result.namesRuntime = namesDll(image.bytes(), runtimeDll);
    // Outside noImport these fields keep their defaults, so runtimeLoad stays notApplicable.
    if (result.state == ImportState::noImport) {
        result.exportsLibraryFunction = exportsName(image, libraryFunction);
        result.runtimeNames = findRuntimeNames(image, imports);
        result.runtimeLoad = runtimeLoadOf(result);
    }
    result.signedFile = !image.directory(directorySecurity).empty();
    result.bound = result.bound || !image.directory(directoryBoundImport).empty();
    result.checksumPresent = image.checkSum() != 0;
    // A zero CheckSum counts as absent, so it never holds. Otherwise the sum is recomputed with
    // the field itself counted as zero.
    result.checksumHolds = result.checksumPresent && peChecksum(image.bytes(), image.checkSumOffset()) == image.checkSum();
    return result;
}

// The first matching case wins. Lost names, then other d3d8.dll imports, delay-load and the export
// come before any count of run-time names.
std::string describeNoImport(const Inspection& found) {
    if (found.runtimeNamesLost) {
        return "imports from d3d8.dll through a table bound without names, so which functions cannot be told";
    }
    if (found.runtimeImported) {
        std::string list;
        for (const std::string& name : found.otherRuntimeFunctions) list += (list.empty() ? "" : ", ") + name;
        return "imports d3d8.dll but not Direct3DCreate8 by name (only " + list + ")";
    }
    if (found.delayLoadsRuntime) {
        return "loads d3d8.dll on first use (a delay-load import), which this tool does not change";
    }
    if (found.exportsLibraryFunction) {
        return "exports Direct3DCreateF: it is d3d8water.dll itself, not a game to point at it";
    }
    const RuntimeNames& names = found.runtimeNames;
    const std::size_t eights = names.create8.size();
    const std::size_t patched = names.createF.size();
    if (eights > 1) {
        return "loads Direct3D at run time, but names Direct3DCreate8 " + std::to_string(eights) + " times (" +
               describeSites(names.create8) + "), so which name it asks d3d8.dll for cannot be told";
    }
    // Reached only with at most one Direct3DCreate8 name, so it shows the Direct3DCreateF sites.
    if (eights == 1 && patched > 0) {
        return "names both Direct3DCreate8 and Direct3DCreateF (" + describeSites(names.createF) +
               "): it loads the library by itself, or was changed by hand";
    }
    if (patched > 1) {
        return "names Direct3DCreateF " + std::to_string(patched) + " times (" + describeSites(names.createF) +
               "), so which name it asks d3d8.dll for cannot be told";
    }
    // Reached when neither name is counted, but some were found in places that cannot be what the
    // program asks for.
    if (!names.uncounted.empty()) {
        return "does not import Direct3DCreate8 from d3d8.dll, and names it only where no name it asks for at run "
               "time lies (" + joinedPhrases(names.uncounted) + ")";
    }
    if (found.namesRuntime) {
        return "does not import Direct3DCreate8 from d3d8.dll; it names d3d8.dll, so it likely loads Direct3D "
               "at run time, but never the name Direct3DCreate8, so what it asks for cannot be changed";
    }
    return "does not import Direct3DCreate8 from d3d8.dll, nor name d3d8.dll or Direct3DCreate8 anywhere";
}

// Covers both the import form and the run-time form once its name reads Direct3DCreateF.
bool pointsAtLibrary(const Inspection& found) {
    return found.state == ImportState::pointsAtLibrary ||
           (found.state == ImportState::noImport && found.runtimeLoad == RuntimeLoad::patched);
}

}  // namespace pe
