// A program that loads Direct3D 8 at run time, LoadLibrary("d3d8.dll") and
// then GetProcAddress(module, "Direct3DCreate8"), keeps the name it asks for
// as a NUL-terminated string in its data. Changing that one string to
// "Direct3DCreateF" (the same length) and putting the library in the
// program's folder as d3d8.dll points the program at the library.
//
// Which bytes count as such a name. An occurrence of the 15 ASCII bytes
// "Direct3DCreate8", in this case (GetProcAddress compares exactly), counts
// when:
//  1. all of it lies in the file data of one section, inside the part the
//     loader maps (up to VirtualSize), and no other section and not the
//     headers (up to SizeOfHeaders, and up to the end of the section table
//     where that runs further) map those file bytes or the byte before them. So not in the headers, not after the last
//     section (an overlay), not in a section's file padding past its
//     VirtualSize, and not across the end of one section's data into the
//     file bytes that follow it (in memory those are not one string);
//  2. that section is a data section: it holds initialized data, is
//     readable, and is neither code, nor executable, nor discardable
//     (.rdata and .data are; .text, .reloc and debug sections are not);
//  3. a NUL follows it in the loaded section: the next byte of the file
//     data, or the zeros the loader fills in past the file data up to
//     VirtualSize. "Direct3DCreate8Ex" is another name, and bytes the
//     section ends on are no string;
//  4. it starts a string: the byte before it is not a printable ASCII
//     character (0x20 to 0x7E), or it is the section's first byte. In
//     "MyDirect3DCreate8" it is the tail of another string, which a changed
//     byte would change too;
//  5. no byte of it, nor its NUL, lies in a table the loader reads: any data
//     directory's range, or what the import, delay-load and export tables
//     point at (their entries, DLL names, name and address tables, function
//     names). An import of Direct3DCreate8 from another DLL, or a DLL's own
//     export of it, is such a name, and so is a DLL name that shares its bytes.
// UTF-16 occurrences never count (GetProcAddress takes a single-byte name),
// and nothing that does not count is ever changed. "Direct3DCreateF" is
// counted by the same rule, to recognise the patched form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import_table.h"
#include "pe_image.h"

namespace pe {

struct NameSite {
    std::uint32_t rva = 0;          // of the name's first character
    std::uint64_t fileOffset = 0;   // likewise
    std::string section;
};

// Offset of the character that tells Direct3DCreate8 from Direct3DCreateF.
inline constexpr std::uint32_t nameVersionOffset = 14;

struct RuntimeNames {
    std::vector<NameSite> create8;   // the Direct3DCreate8 names that count
    std::vector<NameSite> createF;   // the Direct3DCreateF names that count
    // Where the bytes Direct3DCreate8 occur without counting, a few words
    // each ("in code section .text"), each once, in the order found.
    std::vector<std::string> uncounted;
};

RuntimeNames findRuntimeNames(const PeImage& image, const ImportTable& imports);

// "in .rdata" or "in .rdata and .data" ("twice in .rdata"): where the sites lie.
std::string describeSites(const std::vector<NameSite>& sites);

}  // namespace pe
