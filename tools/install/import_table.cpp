/*
 * Reads a PE image's import directory into a table of DLLs with their name-table thunks, resolves
 * a thunk to a function name, compares DLL names loosely, lists delay-loaded DLLs and scans raw
 * bytes for a DLL name. Every walk is bounded by the limits below and by 32-bit wrap checks;
 * malformed data goes to damaged(), except in the delay-load list, which keeps the names read so
 * far.
 */
#include "import_table.h"

#include <cctype>

namespace pe {

namespace {

// Far beyond any real program, and small enough that a hostile file cannot
// make the walk long.
constexpr std::size_t maxDlls = 4096;
constexpr std::size_t maxThunks = 1u << 20;
constexpr std::size_t maxNameLength = 4096;

// The five 32-bit fields of one descriptor, at offsets 0 to 16.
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
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

ImportTable readImports(const PeImage& image) {
    ImportTable table;
    const DataDirectory directory = image.directory(directoryImport);
    // An image without an import directory gives an empty table, not an error.
    if (directory.address == 0) return table;
    std::size_t thunkCount = 0;
    for (std::uint64_t rva = directory.address;; rva += ImportDescriptor::byteSize) {
        // Checked before the read, so rva plus one descriptor cannot wrap past 32 bits.
        if (rva > 0xFFFFFFFFu - ImportDescriptor::byteSize) damaged("the import directory runs past the image");
        ImportedDll dll;
        dll.descriptorRva = std::uint32_t(rva);
        dll.descriptor = readDescriptor(image, dll.descriptorRva);
        // A descriptor with no name or no import address table ends the directory, as the zero
        // terminator does.
        if (dll.descriptor.name == 0 || dll.descriptor.firstThunk == 0) break;
        // Tested after the terminator check, so exactly maxDlls real entries are still accepted.
        if (table.dlls.size() == maxDlls) damaged("the import directory does not end");
        dll.name = image.readString(dll.descriptor.name, maxNameLength, "an imported DLL's name");
        for (std::uint64_t at = dll.nameTableRva();; at += image.thunkSize()) {
            if (at > 0xFFFFFFFFu - image.thunkSize()) damaged("an import name table runs past the image");
            const std::uint64_t thunk = image.readThunk(std::uint32_t(at), "an import name table");
            if (thunk == 0) break;
            // The count is summed over every DLL, so the limit bounds the whole walk, not each
            // table.
            if (++thunkCount > maxThunks) damaged("the import name tables do not end");
            dll.thunks.push_back(thunk);
        }
        table.dlls.push_back(std::move(dll));
    }
    return table;
}

std::optional<std::string> importedName(const PeImage& image, std::uint64_t thunk) {
    // Imports by ordinal carry no name.
    if (thunk & image.ordinalFlag()) return std::nullopt;
    // Larger values count as damaged, which also keeps the +2 below from wrapping.
    if (thunk > 0x7FFFFFFFu) damaged("an import names a function outside the image");
    // The hint (16 bits) comes first, then the name.
    return image.readString(std::uint32_t(thunk) + 2, maxNameLength, "an imported function's name");
}

// Case-insensitive, and the extension may be left off: for "d3d8.dll", both "D3D8.DLL" and "d3d8"
// match. A wanted name without a dot is compared whole.
bool sameDllName(const std::string& imported, const char* dll) {
    const std::string name = lower(imported);
    const std::string wanted = lower(dll);
    if (name == wanted) return true;
    const std::string base = wanted.substr(0, wanted.rfind('.'));
    return name == base;
}

std::vector<std::string> delayLoadedDlls(const PeImage& image) {
    std::vector<std::string> names;
    const DataDirectory directory = image.directory(directoryDelayImport);
    if (directory.address == 0) return names;
    try {
        for (std::uint64_t rva = directory.address; names.size() < maxDlls; rva += delay_descriptor::byteSize) {
            if (rva > 0xFFFFFFFFu - delay_descriptor::byteSize) break;
            const std::uint32_t attributes = image.read32(std::uint32_t(rva), "the delay-load directory");
            std::uint64_t name = image.read32(std::uint32_t(rva) + delay_descriptor::dllName, "the delay-load directory");
            if (name == 0) break;
            // Old linkers wrote addresses instead of RVAs (attribute bit 0 clear).
            if ((attributes & 1) == 0) name -= image.imageBase();
            // A name below the image base wraps to a huge value on subtraction, and this stops the
            // walk there.
            if (name > 0xFFFFFFFFu) break;
            names.push_back(image.readString(std::uint32_t(name), maxNameLength, "a delay-loaded DLL's name"));
        }
    } catch (const PeError&) {
        // Only the loader's own imports matter to the tool; this is a hint.
    }
    return names;
}

// Looks for dll case-insensitively, first as single-byte text, then as two-byte characters whose
// second byte is zero; for "ab" the second pass matches a, 0, b, 0.
bool namesDll(Bytes bytes, const char* dll) {
    const std::string wanted = lower(dll);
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
