#include "export_table.h"

namespace pe {

namespace {

// Export directory fields: the number of functions and of names, the
// function address table, the name table (RVAs of the names, sorted) and the
// ordinal table (16 bits per name).
constexpr std::uint32_t numberOfFunctionsField = 20;
constexpr std::uint32_t numberOfNamesField = 24;
constexpr std::uint32_t addressOfFunctionsField = 28;
constexpr std::uint32_t addressOfNamesField = 32;
constexpr std::uint32_t addressOfOrdinalsField = 36;
// Far beyond any real DLL, and small enough that a hostile file cannot make the walk long.
constexpr std::uint32_t maxNames = 1u << 16;
constexpr std::size_t maxNameLength = 4096;

// The export directory's address, or 0 when the image has none that could be read.
std::uint32_t exportDirectory(const PeImage& image) {
    const DataDirectory directory = image.directory(directoryExport);
    return directory.address > 0xFFFFFFFFu - addressOfOrdinalsField - 4 ? 0 : directory.address;
}

}  // namespace

std::vector<ExportedName> exportedNames(const PeImage& image) {
    std::vector<ExportedName> names;
    const std::uint32_t directory = exportDirectory(image);
    if (directory == 0) return names;
    try {
        const char* what = "the export directory";
        const std::uint32_t count = image.read32(directory + numberOfNamesField, what);
        const std::uint32_t table = image.read32(directory + addressOfNamesField, what);
        for (std::uint64_t i = 0; i < count && i < maxNames; ++i) {
            const std::uint64_t at = table + i * 4;
            if (at > 0xFFFFFFFFu - 4) break;
            const std::uint32_t rva = image.read32(std::uint32_t(at), "the export name table");
            names.push_back({rva, image.readString(rva, maxNameLength, "an exported name")});
        }
    } catch (const PeError&) {
        // What could be read stands.
    }
    return names;
}

bool exportsName(const PeImage& image, const char* name) {
    for (const ExportedName& exported : exportedNames(image)) {
        if (exported.name == name) return true;
    }
    return false;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> exportRanges(const PeImage& image) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    const std::uint32_t directory = exportDirectory(image);
    if (directory == 0) return ranges;
    try {
        const char* what = "the export directory";
        const std::uint64_t functions = image.read32(directory + numberOfFunctionsField, what);
        const std::uint64_t names = image.read32(directory + numberOfNamesField, what);
        const std::uint64_t functionTable = image.read32(directory + addressOfFunctionsField, what);
        const std::uint64_t nameTable = image.read32(directory + addressOfNamesField, what);
        const std::uint64_t ordinalTable = image.read32(directory + addressOfOrdinalsField, what);
        ranges.emplace_back(functionTable, functionTable + 4 * functions);
        ranges.emplace_back(nameTable, nameTable + 4 * names);
        ranges.emplace_back(ordinalTable, ordinalTable + 2 * names);
    } catch (const PeError&) {
        // What could be read stands.
    }
    for (const ExportedName& exported : exportedNames(image)) {
        ranges.emplace_back(exported.rva, exported.rva + exported.name.size() + 1);
    }
    return ranges;
}

}  // namespace pe
