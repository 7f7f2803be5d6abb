// Small PE images made in the tests, laid out as a linker would: headers, a
// code section and a read-only data section holding the import directory,
// with options for what the install tool must cope with (imports by name and
// by ordinal, bound imports, no padding to spare, a checksum, a signature,
// data after the sections). Written from the documented format on its own,
// without the tool's code, so that it can check the tool.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pe_test {

struct TestImport {
    std::string dll;
    std::vector<std::string> functions;  // "#N" imports ordinal N
    bool noNameTable = false;            // OriginalFirstThunk 0: the IAT alone holds the names
};

// A section after .rdata, with the given flags and contents.
struct TestSection {
    std::string name;
    std::uint32_t characteristics = 0;
    std::vector<std::uint8_t> contents;  // its VirtualSize is their size
};

struct ImageRecipe {
    bool is64 = false;
    bool isDll = false;
    std::vector<TestImport> imports;
    bool bound = false;            // IATs hold addresses, time stamps -1, a bound import directory in the headers
    bool checksum = false;         // a valid header checksum
    bool noSlack = false;          // the data section's file data is used to its end
    bool fullHeaders = false;      // the space after the section table holds data
    bool lowAlignment = false;
    std::uint32_t ntOffset = 0x80;  // where the PE headers start     // section and file alignment 0x200: sections lie at their addresses
    std::vector<std::uint8_t> certificate;  // an attribute certificate table at the end of the file
    std::vector<std::uint8_t> overlay;      // bytes after the last section
    bool symbolTable = false;      // COFF symbols and strings after the sections
    std::string delayLoad;         // a DLL in the delay-load directory
    std::vector<std::string> strings;  // more text in the data section (a DLL name for LoadLibrary), each NUL-terminated
    std::vector<std::string> codeStrings;  // text in the code section, each NUL-terminated
    std::vector<std::string> exports;  // names in an export directory in the data section, all at the code's start
    std::vector<TestSection> sections;  // more sections after .rdata
};

struct BuiltPe {
    std::vector<std::uint8_t> bytes;
    // RVA of the IAT slot of each import: {dll, function}.
    std::map<std::pair<std::string, std::string>, std::uint32_t> iatSlot;
    std::uint32_t checkSumOffset = 0;
    std::uint32_t sectionTableOffset = 0;
    std::uint32_t dataSectionRva = 0;
    std::uint32_t dataSectionOffset = 0;    // its file offset
    std::vector<std::uint32_t> sectionOffsets;  // file offset of each of recipe.sections
    std::vector<std::uint32_t> sectionRvas;
};

// File offsets at which `text` occurs in `bytes`.
std::vector<std::size_t> offsetsOf(const std::vector<std::uint8_t>& bytes, const std::string& text);

BuiltPe buildPe(const ImageRecipe& recipe);

// Header checksum, computed the plain way: every 16-bit word summed, carries
// folded at the end, plus the length.
std::uint32_t referenceChecksum(const std::vector<std::uint8_t>& bytes, std::uint32_t checkSumOffset);

// Little-endian access for the tests' own edits.
std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at);
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);

}  // namespace pe_test
