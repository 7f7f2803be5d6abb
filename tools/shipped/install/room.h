// Room for the bytes a patch adds to a program: the zero padding after a data
// section's contents, which the section then covers, or else a new section
// at the end of the image, laid out as the Windows loader requires.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pe_image.h"
#include "refusal.h"

namespace pe {

struct Room {
    std::uint32_t rva = 0;
    std::uint64_t fileOffset = 0;
    bool newSection = false;
    std::string sectionName;
};

// A range of the headers that the patch has stopped using (the bound import
// directory), which a new section header may take.
struct FreedRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

inline constexpr char newSectionName[] = ".d3d8w";

// Finds or makes room for `size` bytes (aligned to 8) in `file`, a copy of
// `image`'s bytes that may already differ from them in content and may have
// lost a trailing certificate, but not in layout. Grows `file` and updates
// its headers as needed. Throws Refusal (noRoom) when neither way is open.
Room makeRoom(const PeImage& image, std::vector<std::uint8_t>& file, std::uint32_t size, FreedRange freed);

}  // namespace pe
