#include "patch.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "import_table.h"
#include "inspection.h"
#include "pe_checksum.h"

namespace pe {

namespace {

void refuseUnpatchable(const Inspection& found, const PatchOptions& options) {
    if (found.state == ImportState::pointsAtLibrary) {
        throw Refusal(Refusal::Reason::alreadyPatched, "already imports Direct3DCreateF from d3d8water.dll");
    }
    if (found.state == ImportState::noImport && found.runtimeLoad == RuntimeLoad::patched) {
        throw Refusal(Refusal::Reason::alreadyPatched, "already asks for Direct3DCreateF at run time (" +
                                                           describeSites(found.runtimeNames.createF) + ")");
    }
    if (found.state == ImportState::noImport && found.runtimeLoad != RuntimeLoad::patchable) {
        throw Refusal(Refusal::Reason::noImport, describeNoImport(found));
    }
    if (found.signedFile && !options.force) {
        throw Refusal(Refusal::Reason::signedFile,
                      "is digitally signed, and its signature would no longer hold once patched; "
                      "run again with --force to patch it anyway (the signature is then removed)");
    }
}

std::uint64_t fileOffsetOf(const PeImage& image, std::uint64_t rva, std::uint64_t length, const char* what) {
    const std::optional<std::uint64_t> offset =
        rva <= 0xFFFFFFFFu ? image.fileOffset(std::uint32_t(rva), length) : std::nullopt;
    if (!offset) damaged(std::string(what) + " does not lie in the file's data");
    return *offset;
}

void writeThunk(const PeImage& image, std::vector<std::uint8_t>& file, std::uint64_t rva, std::uint64_t value,
                const char* what) {
    writeLittleEndian(file, fileOffsetOf(image, rva, image.thunkSize(), what), image.thunkSize(), value, what);
}

void writeDescriptor(std::vector<std::uint8_t>& file, std::uint64_t at, const ImportDescriptor& d) {
    const char* what = "an import descriptor";
    write32(file, at, d.originalFirstThunk, what);
    write32(file, at + 4, d.timeDateStamp, what);
    write32(file, at + 8, d.forwarderChain, what);
    write32(file, at + 12, d.name, what);
    write32(file, at + 16, d.firstThunk, what);
}

void zeroDirectory(const PeImage& image, std::vector<std::uint8_t>& file, std::uint32_t index) {
    writeLittleEndian(file, image.directoryOffset(index), DataDirectory::byteSize, 0, "a data directory");
}

// The certificate table is addressed by file offset. Where it ends the file
// it goes with its entry; elsewhere only the entry is cleared.
void removeSignature(const PeImage& image, std::vector<std::uint8_t>& file) {
    const DataDirectory certificates = image.directory(directorySecurity);
    zeroDirectory(image, file, directorySecurity);
    const std::uint64_t end = std::uint64_t(certificates.address) + certificates.length;
    if (certificates.address >= image.endOfSectionData() && end <= file.size() &&
        std::all_of(file.begin() + std::ptrdiff_t(end), file.end(), [](std::uint8_t b) { return b == 0; })) {
        file.resize(certificates.address);
    }
}

// Clears every binding: each bound DLL's IAT gets its name table's values
// back and its entry a zero time stamp, and the bound import directory goes,
// so the loader resolves every import when the program starts. Returns the
// header range the bound import directory held.
FreedRange unbind(const PeImage& image, const ImportTable& imports, std::vector<std::uint8_t>& file,
                  std::vector<ImportDescriptor>& descriptors) {
    for (std::size_t d = 0; d < imports.dlls.size(); ++d) {
        const ImportedDll& dll = imports.dlls[d];
        if (dll.descriptor.timeDateStamp == 0) continue;
        if (dll.namesLost()) {
            throw Refusal(Refusal::Reason::cannotUnbind,
                          "its imports from " + dll.name + " were bound without a name table, so they cannot be "
                          "resolved afresh");
        }
        for (std::size_t e = 0; e < dll.thunks.size(); ++e) {
            writeThunk(image, file, dll.descriptor.firstThunk + std::uint64_t(e) * image.thunkSize(), dll.thunks[e],
                       "an import address table");
        }
        descriptors[d].timeDateStamp = 0;
        descriptors[d].forwarderChain = 0;
        writeDescriptor(file, fileOffsetOf(image, dll.descriptorRva, ImportDescriptor::byteSize, "an import descriptor"),
                        descriptors[d]);
    }
    FreedRange freed;
    const DataDirectory bound = image.directory(directoryBoundImport);
    if (!bound.empty()) {
        zeroDirectory(image, file, directoryBoundImport);
        // Where it lies after the section table, in the headers, its bytes may take a new section header.
        if (bound.address >= image.sectionTableEnd() && std::uint64_t(bound.address) + bound.length <= image.sizeOfHeaders()) {
            freed = {bound.address, bound.length};
        }
    }
    return freed;
}

void updateChecksum(const PeImage& image, std::vector<std::uint8_t>& file, PatchReport& report) {
    if (image.checkSum() == 0) return;
    write32(file, image.checkSumOffset(), peChecksum(file, image.checkSumOffset()), "the header checksum");
    report.checksumUpdated = true;
}

// A stretch of one DLL's import tables that goes to one DLL after the patch.
struct Run {
    std::size_t first = 0;
    std::size_t count = 0;
    bool library = false;
    std::uint32_t nameTable = 0;  // offset of its new name table in the added data
};

// How a DLL entry that imports Direct3DCreate8 is redirected.
struct Redirect {
    std::set<std::size_t> slots;  // its entries that are Direct3DCreate8
    std::vector<Run> runs;        // empty: every entry is Direct3DCreate8, and the entry is renamed
};

std::vector<Run> splitIntoRuns(std::size_t entries, const std::set<std::size_t>& slots) {
    std::vector<Run> runs;
    for (std::size_t e = 0; e < entries; ++e) {
        const bool library = slots.count(e) != 0;
        if (runs.empty() || runs.back().library != library) runs.push_back({e, 0, library, 0});
        ++runs.back().count;
    }
    return runs;
}

}  // namespace

std::vector<std::uint8_t> patchImage(Bytes original, const PatchOptions& options, PatchReport& report) {
    const PeImage image(original);
    const ImportTable imports = readImports(image);
    const Inspection found = inspect(image, imports);
    refuseUnpatchable(found, options);
    report = PatchReport{};
    report.is64 = image.is64();

    std::vector<std::uint8_t> file(original.begin(), original.end());
    if (found.signedFile) {
        removeSignature(image, file);
        report.signatureRemoved = true;
    }
    if (found.state == ImportState::noImport) {
        // The run-time form: the one name the program asks d3d8.dll for.
        report.runtimeName = true;
        report.name = found.runtimeNames.create8.front();
        writeLittleEndian(file, report.name.fileOffset + nameVersionOffset, 1, 'F', "the run-time name");
        updateChecksum(image, file, report);
        // What counts as the name depends on tables a file may keep in the
        // header fields just rewritten: the result must read as this name patched.
        const PeImage after(file);
        const Inspection patched = inspect(after, readImports(after));
        if (patched.state != ImportState::noImport || patched.runtimeLoad != RuntimeLoad::patched ||
            patched.runtimeNames.createF.front().fileOffset != report.name.fileOffset) {
            damaged("its tables lie in header fields that patching changes");
        }
        return file;
    }
    std::vector<ImportDescriptor> descriptors;
    for (const ImportedDll& dll : imports.dlls) descriptors.push_back(dll.descriptor);
    FreedRange freed;
    if (found.bound) {
        freed = unbind(image, imports, file, descriptors);
        report.unbound = true;
    }

    std::vector<Redirect> redirects(imports.dlls.size());
    for (const RuntimeSlot& slot : found.runtimeSlots) redirects[slot.dll].slots.insert(slot.entry);
    for (std::size_t d = 0; d < redirects.size(); ++d) {
        Redirect& r = redirects[d];
        if (!r.slots.empty() && r.slots.size() != imports.dlls[d].thunks.size()) {
            r.runs = splitIntoRuns(imports.dlls[d].thunks.size(), r.slots);
            report.split = true;
        }
    }

    // The added data: a new import directory where an entry is split, the
    // split entries' name tables, then the hint/name entry and the DLL name.
    const std::uint32_t thunk = image.thunkSize();
    std::uint32_t size = 0;
    std::size_t descriptorCount = 0;
    if (report.split) {
        for (const Redirect& r : redirects) descriptorCount += r.runs.empty() ? 1 : r.runs.size();
        size = std::uint32_t((descriptorCount + 1) * ImportDescriptor::byteSize);
        for (Redirect& r : redirects) {
            for (Run& run : r.runs) {
                size = std::uint32_t(alignUp(size, thunk));
                run.nameTable = size;
                size += std::uint32_t((run.count + 1) * thunk);
            }
        }
    }
    const std::uint32_t hintName = std::uint32_t(alignUp(size, 2));
    const std::uint32_t dllName = hintName + 2 + sizeof libraryFunction;
    size = dllName + sizeof libraryDll;

    const Room room = makeRoom(image, file, size, freed);
    report.room = room;
    std::vector<std::uint8_t> added(size, 0);
    std::memcpy(&added[hintName + 2], libraryFunction, sizeof libraryFunction);  // hint 0: its one export
    std::memcpy(&added[dllName], libraryDll, sizeof libraryDll);
    const std::uint64_t hintNameRva = room.rva + hintName;
    const std::uint32_t dllNameRva = room.rva + dllName;

    std::size_t nextDescriptor = 0;
    const auto addDescriptor = [&](const ImportDescriptor& d) {
        writeDescriptor(added, nextDescriptor++ * ImportDescriptor::byteSize, d);
    };
    for (std::size_t d = 0; d < imports.dlls.size(); ++d) {
        const ImportedDll& dll = imports.dlls[d];
        const Redirect& r = redirects[d];
        ImportDescriptor descriptor = descriptors[d];
        if (!r.slots.empty()) {
            // The code calls through the IAT slots, so they stay where they are.
            for (std::size_t e : r.slots) {
                writeThunk(image, file, dll.descriptor.firstThunk + std::uint64_t(e) * thunk, hintNameRva,
                           "an import address table");
            }
        }
        if (!r.slots.empty() && r.runs.empty()) {
            if (dll.descriptor.originalFirstThunk != 0) {
                for (std::size_t e = 0; e < dll.thunks.size(); ++e) {
                    writeThunk(image, file, dll.descriptor.originalFirstThunk + std::uint64_t(e) * thunk, hintNameRva,
                               "an import name table");
                }
            }
            descriptor.name = dllNameRva;
            if (!report.split) {
                write32(file, fileOffsetOf(image, std::uint64_t(dll.descriptorRva) + 12, 4, "an import descriptor"),
                        dllNameRva, "an import descriptor");
            }
        }
        if (!report.split) continue;
        if (r.runs.empty()) {
            addDescriptor(descriptor);
            continue;
        }
        for (const Run& run : r.runs) {
            for (std::size_t i = 0; i < run.count; ++i) {
                writeLittleEndian(added, run.nameTable + i * thunk, thunk,
                                  run.library ? hintNameRva : dll.thunks[run.first + i], "a new import name table");
            }
            addDescriptor({room.rva + run.nameTable, 0, 0, run.library ? dllNameRva : dll.descriptor.name,
                           std::uint32_t(dll.descriptor.firstThunk + run.first * thunk)});
        }
    }
    requireInside(file.size(), room.fileOffset, added.size(), "the new import entries");
    std::copy(added.begin(), added.end(), file.begin() + std::ptrdiff_t(room.fileOffset));
    if (report.split) {
        const std::uint32_t at = image.directoryOffset(directoryImport);
        write32(file, at, room.rva, "the import directory entry");
        write32(file, at + 4, std::uint32_t((descriptorCount + 1) * ImportDescriptor::byteSize),
                "the import directory entry");
    }

    updateChecksum(image, file, report);
    return file;
}

}  // namespace pe
