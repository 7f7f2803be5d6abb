// The parts of the Portable Executable (PE/COFF) format that the install tool
// reads and writes, declared from the documented layout. Every structure is
// little-endian and read field by field at the offsets below, never by casting
// the file's bytes, so the tool builds and behaves the same on any host.
#pragma once

#include <cstdint>

namespace pe {

// MS-DOS header: "MZ" at 0, the offset of the PE signature at 0x3C.
constexpr std::uint16_t dosMagic = 0x5A4D;
constexpr std::uint32_t dosNewHeaderField = 0x3C;
constexpr std::uint32_t dosHeaderSize = 0x40;

// "PE\0\0", followed by the COFF file header.
constexpr std::uint32_t peSignature = 0x00004550;

// COFF file header (20 bytes).
struct FileHeader {
    static constexpr std::uint32_t byteSize = 20;
    std::uint16_t machine = 0;
    std::uint16_t numberOfSections = 0;
    std::uint32_t timeDateStamp = 0;
    std::uint32_t pointerToSymbolTable = 0;
    std::uint32_t numberOfSymbols = 0;
    std::uint16_t sizeOfOptionalHeader = 0;
    std::uint16_t characteristics = 0;
};
namespace file_header {
constexpr std::uint32_t numberOfSections = 2;
}  // namespace file_header

constexpr std::uint16_t machineI386 = 0x014C;
constexpr std::uint16_t machineAmd64 = 0x8664;
constexpr std::uint16_t characteristicDll = 0x2000;

// Optional header: PE32 (32-bit programs) and PE32+ (64-bit programs) share
// every field the tool needs up to the stack sizes, which are 4 or 8 bytes
// wide; the data directories follow them.
constexpr std::uint16_t magicPe32 = 0x10B;
constexpr std::uint16_t magicPe32Plus = 0x20B;
namespace optional_header {
constexpr std::uint32_t magic = 0;
constexpr std::uint32_t sizeOfInitializedData = 8;
constexpr std::uint32_t imageBase32 = 28;
constexpr std::uint32_t imageBase64 = 24;
constexpr std::uint32_t sectionAlignment = 32;
constexpr std::uint32_t fileAlignment = 36;
constexpr std::uint32_t sizeOfImage = 56;
constexpr std::uint32_t sizeOfHeaders = 60;
constexpr std::uint32_t checkSum = 64;
// NumberOfRvaAndSizes, then the directories, of PE32 and of PE32+.
constexpr std::uint32_t numberOfRvaAndSizes32 = 92;
constexpr std::uint32_t numberOfRvaAndSizes64 = 108;
}  // namespace optional_header

// Data directory: an RVA and a size (8 bytes); the security directory holds a
// file offset instead of an RVA.
struct DataDirectory {
    static constexpr std::uint32_t byteSize = 8;
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    bool empty() const { return address == 0 && length == 0; }
};
enum DirectoryIndex : std::uint32_t {
    directoryExport = 0,
    directoryImport = 1,
    directorySecurity = 4,
    directoryBoundImport = 11,
    directoryDelayImport = 13,
    directoryCount = 16,
};

// Section header (40 bytes).
struct SectionHeader {
    static constexpr std::uint32_t byteSize = 40;
    char name[8] = {};
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t sizeOfRawData = 0;
    std::uint32_t pointerToRawData = 0;
    std::uint32_t pointerToRelocations = 0;
    std::uint32_t pointerToLinenumbers = 0;
    std::uint16_t numberOfRelocations = 0;
    std::uint16_t numberOfLinenumbers = 0;
    std::uint32_t characteristics = 0;
};
namespace section_header {
constexpr std::uint32_t virtualSize = 8;
}  // namespace section_header

constexpr std::uint32_t sectionCode = 0x00000020;
constexpr std::uint32_t sectionInitializedData = 0x00000040;
constexpr std::uint32_t sectionDiscardable = 0x02000000;
constexpr std::uint32_t sectionExecute = 0x20000000;
constexpr std::uint32_t sectionRead = 0x40000000;

// Import directory entry (20 bytes); an entry whose Name or FirstThunk is
// zero ends the array, as the loader reads it.
struct ImportDescriptor {
    static constexpr std::uint32_t byteSize = 20;
    std::uint32_t originalFirstThunk = 0;  // the import name table (INT), or 0
    std::uint32_t timeDateStamp = 0;       // non-zero: the IAT was bound in advance
    std::uint32_t forwarderChain = 0;
    std::uint32_t name = 0;                // RVA of the DLL's name
    std::uint32_t firstThunk = 0;          // the import address table (IAT)
};

// Thunks (INT and IAT entries) are 4 bytes in PE32, 8 in PE32+. The top bit
// set means an import by ordinal (low 16 bits); otherwise the low 31 bits
// are the RVA of a hint/name entry: a 16-bit hint, then the NUL-terminated name.
constexpr std::uint64_t ordinalFlag32 = 0x80000000u;
constexpr std::uint64_t ordinalFlag64 = 0x8000000000000000u;

// Delay-load directory entry (32 bytes): the DLL name's RVA is its second field.
namespace delay_descriptor {
constexpr std::uint32_t byteSize = 32;
constexpr std::uint32_t dllName = 4;
constexpr std::uint32_t nameTable = 16;  // the import name table, as in an import descriptor
}  // namespace delay_descriptor

}  // namespace pe
