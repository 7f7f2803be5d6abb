/*
 * Reads a PE image's import directory into an ImportTable. Before returning it, the code checks
 * that the ranges the loader writes (the descriptors and the IATs) lie inside sections, stay clear
 * of the headers and overlap neither each other nor anything the loader reads. Other functions
 * list the RVA ranges taken by the import and delay-load tables, list the delay-loaded DLL names,
 * and search raw bytes for a DLL name. readImports lets PeError through; the delay-load readers
 * catch it and keep what they read. Caps on DLL count, thunk count and name length bound every
 * walk.
 */
#include "import_table.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace pe {

namespace {

// Far beyond any real program, and small enough that a hostile file cannot
// make the walk long.
constexpr std::size_t maxDlls = 4096;
// Counted over all DLLs together, through one shared thunkCount, not per DLL.
constexpr std::size_t maxThunks = 1u << 20;
constexpr std::size_t maxNameLength = 4096;

// The five 32-bit fields sit at offsets 0 to 16. A PeError from read32 propagates to readImports'
// caller.
ImportDescriptor readDescriptor(const PeImage& image, std::uint32_t rva) {
    const char* what = "the import directory";
    ImportDescriptor d;
    d.originalFirstThunk = image.read32(rva, what);
    d.timeDateStamp = image.read32(rva + 4, what);
    d.forwarderChain = image.read32(rva + 8, what);
    d.name = image.read32(rva + 12, what);
    d.firstThunk = image.read32(rva + 16, what);
    return d;
}

std::string lower(std::string text) {
    // Casting to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using Range = std::pair<std::uint64_t, std::uint64_t>;  // [first, second) in memory

// The loader writes every IAT while it reads the name tables and the names,
// and the tool rewrites IATs and descriptors: where one of those overlaps
// another or anything read, what is read would change as it is written, so
// such a table is taken as damaged.
void checkTablesApart(const PeImage& image, const ImportTable& table, std::uint64_t directory) {
    // The size()+1 covers the descriptor that ended the walk, so 3 DLLs give 4 descriptors.
    std::vector<Range> written{{directory, directory + (table.dlls.size() + 1) * ImportDescriptor::byteSize}};
    std::vector<Range> read;
    for (const ImportedDll& dll : table.dlls) {
        // The loader writes one slot per import and reads each list to its zero.
        const std::uint64_t slots = dll.thunks.size() * image.thunkSize();
        if (slots != 0) written.emplace_back(dll.descriptor.firstThunk, dll.descriptor.firstThunk + slots);
        if (dll.descriptor.originalFirstThunk != 0) {
            read.emplace_back(dll.descriptor.originalFirstThunk, dll.descriptor.originalFirstThunk + slots + image.thunkSize());
        }
        read.emplace_back(dll.descriptor.name, dll.descriptor.name + dll.name.size() + 1);
        // A table bound without names holds addresses in its IAT, so its thunks are not read as
        // names.
        if (dll.namesLost()) continue;
        for (std::uint64_t thunk : dll.thunks) {
            if (const std::optional<std::string> name = importedName(image, thunk)) {
                // Covers the 2-byte hint, the name and its terminating zero.
                read.emplace_back(thunk, thunk + 2 + name->size() + 1);
            }
        }
    }
    // What the loader writes lies inside a section, where the patch adds nothing.
    for (const Range& w : written) {
        // One section mapping from a range's start must cover its whole length in file bytes plus
        // zero-filled bytes; a range that starts above 32 bits cannot be mapped at all.
        const std::optional<Mapping> m = w.first <= 0xFFFFFFFFu ? image.map(std::uint32_t(w.first)) : std::nullopt;
        if (!m || m->fileBytes + m->zeroBytes < w.second - w.first) {
            damaged("an import address table lies outside the program's sections");
        }
    }
    // The patch changes header fields too: nothing the loader reads may lie there.
    const std::uint64_t headers = image.sections().empty() ? 0 : image.sections().front().header.virtualAddress;
    for (const std::vector<Range>* ranges : {&written, &read}) {
        for (const Range& r : *ranges) {
            if (r.first < headers) damaged("the import tables lie in the file's headers");
        }
    }
    const auto fail = [] { damaged("the import tables overlap one another"); };
    // Once sorted by start, written ranges overlap only where one starts before the previous one
    // ends, for example [0x2000,0x2010) followed by [0x200C,0x2020).
    std::sort(written.begin(), written.end());
    for (std::size_t i = 1; i < written.size(); ++i) {
        if (written[i].first < written[i - 1].second) fail();
    }
    std::sort(read.begin(), read.end());
    // Read ranges may overlap one another, since names can be shared. They are merged into
    // disjoint ranges, and touching ranges are joined too, so the search below needs to look at
    // only two neighbours.
    std::vector<Range> merged;
    for (const Range& r : read) {
        if (!merged.empty() && r.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, r.second);
        } else {
            merged.push_back(r);
        }
    }
    for (const Range& w : written) {
        // Pairing w.first with the largest possible end finds the first merged range that starts
        // after w.first. The range before it may still reach into w, and the range after it may
        // start before w ends.
        auto after = std::upper_bound(merged.begin(), merged.end(), Range{w.first, ~std::uint64_t(0)});
        if (after != merged.begin() && (after - 1)->second > w.first) fail();
        if (after != merged.end() && after->first < w.second) fail();
    }
}

}  // namespace

ImportTable readImports(const PeImage& image) {
    ImportTable table;
    const DataDirectory directory = image.directory(directoryImport);
    // With no import directory the table is empty and nothing is checked.
    if (directory.address == 0) return table;
    std::size_t thunkCount = 0;
    for (std::uint64_t rva = directory.address;; rva += ImportDescriptor::byteSize) {
        // Keeps rva plus the descriptor size from wrapping past 32 bits.
        if (rva > 0xFFFFFFFFu - ImportDescriptor::byteSize) damaged("the import directory runs past the image");
        ImportedDll dll;
        dll.descriptorRva = std::uint32_t(rva);
        dll.descriptor = readDescriptor(image, dll.descriptorRva);
        // A descriptor with a zero name or a zero firstThunk ends the list.
        if (dll.descriptor.name == 0 || dll.descriptor.firstThunk == 0) break;
        // Checked before a DLL beyond maxDlls would be added.
        if (table.dlls.size() == maxDlls) damaged("the import directory does not end");
        dll.name = image.readString(dll.descriptor.name, maxNameLength, "an imported DLL's name");
        // Walks originalFirstThunk, or the IAT itself when there is none, up to a zero thunk.
        for (std::uint64_t at = dll.nameTableRva();; at += image.thunkSize()) {
            if (at > 0xFFFFFFFFu - image.thunkSize()) damaged("an import name table runs past the image");
            const std::uint64_t thunk = image.readThunk(std::uint32_t(at), "an import name table");
            if (thunk == 0) break;
            if (++thunkCount > maxThunks) damaged("the import name tables do not end");
            dll.thunks.push_back(thunk);
        }
        table.dlls.push_back(std::move(dll));
    }
    // Runs only once the whole directory has been read, because the checks need every DLL's
    // ranges.
    checkTablesApart(image, table, directory.address);
    return table;
}

std::optional<std::string> importedName(const PeImage& image, std::uint64_t thunk) {
    // An import by ordinal carries no name to read.
    if (thunk & image.ordinalFlag()) return std::nullopt;
    // With the ordinal flag excluded, the value must fit in 31 bits to be taken as an RVA of a
    // hint/name entry.
    if (thunk > 0x7FFFFFFFu) damaged("an import names a function outside the image");
    // The hint (16 bits) comes first, then the name.
    return image.readString(std::uint32_t(thunk) + 2, maxNameLength, "an imported function's name");
}

bool sameDllName(const std::string& imported, const char* dll) {
    const std::string name = lower(imported);
    const std::string wanted = lower(dll);
    if (name == wanted) return true;
    // For example, "D3D8" lowers to "d3d8", which matches "d3d8.dll" through its base. A wanted
    // name without a dot makes rfind return npos, so substr keeps the whole name.
    const std::string base = wanted.substr(0, wanted.rfind('.'));
    return name == base;
}

std::vector<std::string> delayLoadedDlls(const PeImage& image) {
    std::vector<std::string> names;
    const DataDirectory directory = image.directory(directoryDelayImport);
    if (directory.address == 0) return names;
    try {
        // Stops at a zero name, at maxDlls names, at the 32-bit edge, or on the first read error.
        for (std::uint64_t rva = directory.address; names.size() < maxDlls; rva += delay_descriptor::byteSize) {
            if (rva > 0xFFFFFFFFu - delay_descriptor::byteSize) break;
            const std::uint32_t attributes = image.read32(std::uint32_t(rva), "the delay-load directory");
            std::uint64_t name = image.read32(std::uint32_t(rva) + delay_descriptor::dllName, "the delay-load directory");
            if (name == 0) break;
            // Old linkers wrote addresses instead of RVAs (attribute bit 0 clear).
            if ((attributes & 1) == 0) name -= image.imageBase();
            // A name below the image base wraps to a huge value when the base is subtracted, and
            // ends the walk here.
            if (name > 0xFFFFFFFFu) break;
            names.push_back(image.readString(std::uint32_t(name), maxNameLength, "a delay-loaded DLL's name"));
        }
    } catch (const PeError&) {
        // Only the loader's own imports matter to the tool; this is a hint.
    }
    return names;
}

std::vector<RvaRange> importRanges(const PeImage& image, const ImportTable& imports) {
    std::vector<RvaRange> ranges;
    const std::uint64_t thunk = image.thunkSize();
    const DataDirectory directory = image.directory(directoryImport);
    if (directory.address != 0) {
        // Includes the descriptor that ended the walk, as in checkTablesApart.
        ranges.emplace_back(directory.address,
                            directory.address + (imports.dlls.size() + 1) * std::uint64_t(ImportDescriptor::byteSize));
    }
    for (const ImportedDll& dll : imports.dlls) {
        ranges.emplace_back(dll.descriptor.name, dll.descriptor.name + dll.name.size() + 1);
        // Both tables are counted with their zero terminator, one thunk more than the IAT write
        // checked in checkTablesApart.
        const std::uint64_t tables = (dll.thunks.size() + 1) * thunk;
        ranges.emplace_back(dll.descriptor.firstThunk, dll.descriptor.firstThunk + tables);
        if (dll.descriptor.originalFirstThunk != 0) {
            ranges.emplace_back(dll.descriptor.originalFirstThunk, dll.descriptor.originalFirstThunk + tables);
        }
        for (std::uint64_t value : dll.thunks) {
            try {
                if (const std::optional<std::string> name = importedName(image, value)) {
                    ranges.emplace_back(value, value + 2 + name->size() + 1);
                }
            } catch (const PeError&) {
                // Bound without a name table, the IAT holds addresses; where one reads as a
                // name (a stale binding is resolved by it), it is taken as one.
                if (!dll.namesLost()) throw;
            }
        }
    }
    return ranges;
}

std::vector<RvaRange> delayImportRanges(const PeImage& image) {
    std::vector<RvaRange> ranges;
    const DataDirectory directory = image.directory(directoryDelayImport);
    if (directory.address == 0) return ranges;
    std::size_t thunkCount = 0;
    try {
        for (std::uint64_t rva = directory.address, dlls = 0; dlls < maxDlls; rva += delay_descriptor::byteSize, ++dlls) {
            if (rva > 0xFFFFFFFFu - delay_descriptor::byteSize) break;
            ranges.emplace_back(rva, rva + delay_descriptor::byteSize);
            const std::uint32_t attributes = image.read32(std::uint32_t(rva), "the delay-load directory");
            std::uint64_t name = image.read32(std::uint32_t(rva) + delay_descriptor::dllName, "the delay-load directory");
            if (name == 0) break;
            // Old linkers wrote addresses instead of RVAs (attribute bit 0 clear), in the tables too.
            const std::uint64_t base = (attributes & 1) == 0 ? image.imageBase() : 0;
            std::uint64_t table = image.read32(std::uint32_t(rva) + delay_descriptor::nameTable, "the delay-load directory");
            // A value below the base cannot be converted, so this entry's tables are skipped, but
            // its descriptor range is already recorded.
            if (name < base || table < base) continue;
            name -= base;
            table -= base;
            if (name <= 0xFFFFFFFFu) {
                const std::string dll = image.readString(std::uint32_t(name), maxNameLength, "a delay-loaded DLL's name");
                ranges.emplace_back(name, name + dll.size() + 1);
            }
            std::uint64_t at = table;
            for (; at <= 0xFFFFFFFFu - image.thunkSize(); at += image.thunkSize()) {
                const std::uint64_t thunk = image.readThunk(std::uint32_t(at), "a delay-load name table");
                if (thunk == 0 || ++thunkCount > maxThunks) break;
                // Ordinals, values below the base and values beyond 31 bits name no hint/name
                // entry, so they are skipped.
                if (thunk & image.ordinalFlag() || thunk < base || thunk - base > 0x7FFFFFFFu) continue;
                const std::uint64_t hintName = thunk - base;
                const std::string function =
                    image.readString(std::uint32_t(hintName) + 2, maxNameLength, "a delay-loaded function's name");
                ranges.emplace_back(hintName, hintName + 2 + function.size() + 1);
            }
            // The table's range runs through the entry that ended the walk, the zero thunk
            // included.
            ranges.emplace_back(table, at + image.thunkSize());
        }
    } catch (const PeError&) {
        // What could be read stands: only the loader's own imports matter to the tool.
    }
    return ranges;
}

bool namesDll(Bytes bytes, const char* dll) {
    const std::string wanted = lower(dll);
    // The first pass looks for ASCII (step 1). The second looks for UTF-16LE (step 2), where each
    // character is followed by a zero byte, so "d3d8.dll" spans 16 bytes. Letters are compared
    // without regard to case.
    for (std::size_t step : {std::size_t(1), std::size_t(2)}) {
        const std::size_t length = wanted.size() * step;
        for (std::size_t at = 0; at + length <= bytes.size(); ++at) {
            std::size_t i = 0;
            while (i < wanted.size() && std::tolower(bytes[at + i * step]) == wanted[i] &&
                   (step == 1 || bytes[at + i * step + 1] == 0)) {
                ++i;
            }
            if (i == wanted.size()) return true;
        }
    }
    return false;
}

}  // namespace pe
