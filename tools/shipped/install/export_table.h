// The names a PE image exports, as its export directory lists them: what the
// loader and GetProcAddress read when another module asks this one for a
// function by name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pe_image.h"

namespace pe {

struct ExportedName {
    std::uint32_t rva = 0;  // of the name's first character
    std::string name;
};

// The export name table's entries; empty where the image exports nothing or
// its export directory cannot be read (a program's own exports are a hint to
// the tool, never something it changes).
std::vector<ExportedName> exportedNames(const PeImage& image);

bool exportsName(const PeImage& image, const char* name);

// What GetProcAddress reads of the export tables besides the directory
// itself: the address, name and ordinal tables and the names, as
// [begin, end) RVA ranges; what can be read.
std::vector<std::pair<std::uint64_t, std::uint64_t>> exportRanges(const PeImage& image);

}  // namespace pe
