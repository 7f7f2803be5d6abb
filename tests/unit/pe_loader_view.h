// What the Windows loader would make of a PE image, for the install tool's
// tests: the image mapped as the loader maps it (with the layout rules it
// enforces), and what it writes into each IAT slot. Written on its own from
// the documented format, not from the tool's reader.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pe_test {

struct LoadedDescriptor {
    std::uint32_t rva = 0;  // of the import descriptor
    std::string dll;        // in lower case
    std::uint32_t nameTable = 0;
    std::uint32_t iat = 0;
    std::uint32_t entries = 0;
};

// A section as mapped: memory [start, end) holds its contents (VirtualSize);
// the first `copied` bytes of it come from the file at `fileOffset`, the rest are zeros.
struct MappedSection {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t fileOffset = 0;
    std::uint32_t copied = 0;
};

struct LoaderView {
    std::vector<std::uint8_t> memory;        // headers and sections at their RVAs
    std::map<std::uint32_t, std::string> slots;  // IAT RVA -> "dll!function" or "dll!#N" (DLL in lower case)
    bool bound = false;                      // a time stamp or a bound import directory
    bool iatHoldsNames = true;               // every IAT entry holds its name table's value
    std::uint32_t sizeOfHeaders = 0;
    unsigned thunkSize = 4;
    std::vector<LoadedDescriptor> descriptors;
    std::vector<MappedSection> sections;
};

// Throws std::runtime_error where the loader would refuse the image.
LoaderView loadImage(const std::vector<std::uint8_t>& file);

}  // namespace pe_test
