/*
 * Works out how a PE image reaches the Direct3D 8 runtime, and words the reason when the import
 * cannot be patched. inspect walks the import table once. It notes binding from nonzero descriptor
 * time stamps, records the position of each runtimeFunction import in the runtime DLL, and notes
 * whether the library DLL imports libraryFunction. It then looks at delay loads, the image's raw
 * bytes, the security directory and the checksum. describeNoImport reads only an Inspection that
 * inspect has filled, and returns the first of its reasons that applies.
 */
#include "inspection.h"

#include "pe_checksum.h"

namespace pe {

Inspection inspect(const PeImage& image, const ImportTable& imports) {
    Inspection result;
    bool library = false;
    for (std::size_t d = 0; d < imports.dlls.size(); ++d) {
        const ImportedDll& dll = imports.dlls[d];
        // A nonzero time stamp in any descriptor marks the table as bound; the OR keeps the flag
        // once it is set.
        result.bound = result.bound || dll.descriptor.timeDateStamp != 0;
        const bool runtime = sameDllName(dll.name, runtimeDll);
        const bool ours = sameDllName(dll.name, libraryDll);
        if (!runtime && !ours) continue;
        if (runtime) result.runtimeImported = true;
        // Without names the thunks cannot be resolved. For the runtime DLL this sets a flag. For
        // the library DLL the DLL is simply skipped, so it can never make the state
        // pointsAtLibrary.
        if (dll.namesLost()) {
            result.runtimeNamesLost = result.runtimeNamesLost || runtime;
            continue;
        }
        for (std::size_t e = 0; e < dll.thunks.size(); ++e) {
            const std::optional<std::string> name = importedName(image, dll.thunks[e]);
            if (ours) {
                library = library || name == libraryFunction;
            } else if (name == runtimeFunction) {
                // Stored as (DLL index, thunk index), the position of the slot within the import
                // table.
                result.runtimeSlots.push_back({d, e});
            } else {
                // "#N" for an ordinal, built in two steps (GCC 12 misreads "#" + string as overlapping).
                std::string label = name ? *name : std::string("#");
                // An ordinal import is labelled from the low 16 bits of its thunk, so ordinal 5
                // becomes "#5".
                if (!name) label += std::to_string(dll.thunks[e] & 0xFFFF);
                result.otherRuntimeFunctions.push_back(label);
            }
        }
    }
    // The runtime import wins: a file that imports both functions counts as importsRuntime.
    result.state = !result.runtimeSlots.empty() ? ImportState::importsRuntime
                   : library                    ? ImportState::pointsAtLibrary
                                                : ImportState::noImport;
    for (const std::string& name : delayLoadedDlls(image)) {
        result.delayLoadsRuntime = result.delayLoadsRuntime || sameDllName(name, runtimeDll);
    }
    // Taken over the whole image's bytes rather than its import tables, so a name used only at run
    // time still counts.
    result.namesRuntime = namesDll(image.bytes(), runtimeDll);
    result.signedFile = !image.directory(directorySecurity).empty();
    // A bound-import directory also marks the image as bound, even when every descriptor time
    // stamp is zero.
    result.bound = result.bound || !image.directory(directoryBoundImport).empty();
    result.checksumPresent = image.checkSum() != 0;
    // A stored checksum of 0 counts as absent, so checksumHolds is false and peChecksum is not
    // computed at all.
    result.checksumHolds = result.checksumPresent && peChecksum(image.bytes(), image.checkSumOffset()) == image.checkSum();
    return result;
}

// The checks run in a fixed order, and the first that holds gives the message. Lost names outrank
// every other case because nothing can be said about which functions are imported.
std::string describeNoImport(const Inspection& found) {
    if (found.runtimeNamesLost) {
        return "imports from d3d8.dll through a table bound without names, so which functions cannot be told";
    }
    if (found.runtimeImported) {
        std::string list;
        // Joins the labels with ", ", for example "Direct3DCreate8Ex, #5"; an empty list leaves
        // the parentheses holding only "only ".
        for (const std::string& name : found.otherRuntimeFunctions) list += (list.empty() ? "" : ", ") + name;
        return "imports d3d8.dll but not Direct3DCreate8 by name (only " + list + ")";
    }
    if (found.delayLoadsRuntime) {
        return "loads d3d8.dll on first use (a delay-load import), which this tool does not change";
    }
    if (found.namesRuntime) {
        return "does not import Direct3DCreate8 from d3d8.dll; it names d3d8.dll, so it likely loads Direct3D "
               "at run time (LoadLibrary), which this tool cannot redirect";
    }
    return "does not import Direct3DCreate8 from d3d8.dll, nor name d3d8.dll anywhere";
}

}  // namespace pe
