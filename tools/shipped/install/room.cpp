#include "room.h"

#include <algorithm>
#include <cstring>

namespace pe {

namespace {

constexpr std::uint32_t roomAlignment = 8;
// Zeros the tool will add before a new section (where a section must lie at its address).
constexpr std::uint64_t maxPadding = 16u << 20;

bool allZero(const std::vector<std::uint8_t>& file, std::uint64_t offset, std::uint64_t length) {
    if (!inside(file.size(), offset, length)) return false;
    return std::all_of(file.begin() + std::ptrdiff_t(offset), file.begin() + std::ptrdiff_t(offset + length),
                       [](std::uint8_t b) { return b == 0; });
}

// True if a data directory (other than the security directory, which holds a
// file offset) claims any of [begin, end) in memory.
bool claimedByDirectory(const PeImage& image, std::uint64_t begin, std::uint64_t end) {
    for (std::uint32_t i = 0; i < image.directoryCount(); ++i) {
        if (i == directorySecurity) continue;
        const DataDirectory d = image.directory(i);
        if (d.address == 0) continue;
        const std::uint64_t dEnd = std::uint64_t(d.address) + std::max<std::uint32_t>(d.length, 1);
        if (d.address < end && begin < dEnd) return true;
    }
    return false;
}

// The padding of a section that may hold added data: mapped readable, not
// code, kept after loading, and backed by the file.
bool mayHoldData(const Section& section) {
    const std::uint32_t c = section.header.characteristics;
    return (c & sectionRead) && !(c & (sectionExecute | sectionCode | sectionDiscardable)) &&
           section.header.virtualSize != 0 && section.header.sizeOfRawData != 0;
}

bool useSectionPadding(const PeImage& image, std::vector<std::uint8_t>& file, const Section& section,
                       std::uint32_t size, Room& room) {
    if (!mayHoldData(section)) return false;
    const SectionHeader& h = section.header;
    const std::uint64_t contentEnd = std::uint64_t(h.virtualAddress) + h.virtualSize;
    const std::uint64_t start = alignUp(contentEnd, roomAlignment);
    // Within the file data, and within the pages the section already spans,
    // so that no section moves and the image keeps its size.
    const std::uint64_t limit = std::min<std::uint64_t>(std::uint64_t(h.virtualAddress) + h.sizeOfRawData,
                                                        alignUp(contentEnd, image.sectionAlignment()));
    if (start + size > limit) return false;
    const std::uint64_t fileStart = h.pointerToRawData + (contentEnd - h.virtualAddress);
    if (!allZero(file, fileStart, start + size - contentEnd)) return false;
    if (claimedByDirectory(image, contentEnd, start + size)) return false;
    write32(file, section.headerOffset + section_header::virtualSize, std::uint32_t(start + size - h.virtualAddress),
            "a section header");
    room.rva = std::uint32_t(start);
    room.fileOffset = h.pointerToRawData + (start - h.virtualAddress);
    room.sectionName = section.name();
    return true;
}

// Data after the last section: none, zeros, or the COFF symbol and string
// tables (which stay where they are); anything else may be read by offset
// from the end of the file, so nothing is put after it.
bool overlayAllowsAppending(const PeImage& image, const std::vector<std::uint8_t>& file) {
    const std::uint64_t start = image.endOfSectionData();
    if (file.size() <= start) return true;
    const std::uint64_t symbols = image.fileHeader().pointerToSymbolTable;
    const std::uint64_t zerosUntil = (symbols >= start && symbols < file.size()) ? symbols : file.size();
    return allZero(file, start, zerosUntil - start);
}

[[noreturn]] void noRoom(const std::string& why) {
    throw Refusal(Refusal::Reason::noRoom, "no room for the new import entries: " + why);
}

Room addSection(const PeImage& image, std::vector<std::uint8_t>& file, std::uint32_t size, FreedRange freed) {
    // The new header goes after the last one, inside the headers the loader maps.
    const std::uint64_t header = image.sectionTableEnd();
    std::uint64_t firstData = file.size();
    std::uint64_t firstAddress = image.endOfSections();
    for (const Section& s : image.sections()) {
        if (s.header.sizeOfRawData != 0) firstData = std::min<std::uint64_t>(firstData, s.header.pointerToRawData);
        firstAddress = std::min<std::uint64_t>(firstAddress, s.header.virtualAddress);
    }
    const std::uint64_t headerEnd = header + SectionHeader::byteSize;
    std::uint64_t sizeOfHeaders = image.sizeOfHeaders();
    if (headerEnd > sizeOfHeaders) sizeOfHeaders = alignUp(headerEnd, image.fileAlignment());
    if (sizeOfHeaders > firstData || sizeOfHeaders > firstAddress) {
        noRoom("the headers have no space for another section header");
    }
    if (freed.length != 0 && freed.offset < headerEnd && header < freed.offset + freed.length &&
        inside(file.size(), freed.offset, freed.length)) {
        std::fill_n(file.begin() + std::ptrdiff_t(freed.offset), freed.length, std::uint8_t(0));
    }
    if (!allZero(file, header, SectionHeader::byteSize) ||
        !allZero(file, image.sizeOfHeaders(), sizeOfHeaders - std::min<std::uint64_t>(sizeOfHeaders, image.sizeOfHeaders()))) {
        noRoom("the space after the section headers is in use");
    }
    if (image.fileHeader().numberOfSections == 0xFFFF) noRoom("the section table is full");
    if (!overlayAllowsAppending(image, file)) {
        noRoom("the file carries data after its last section, which the tool does not move");
    }

    const std::uint64_t address = image.endOfSections();
    std::uint64_t offset = alignUp(file.size(), image.fileAlignment());
    // Below a page of alignment the loader maps the file as it lies: a
    // section's file offset must equal its address.
    if (image.sectionAlignment() < 0x1000) {
        if (offset > address) noRoom("the file's data runs past where the new section would have to start");
        offset = address;
    }
    if (offset - file.size() > maxPadding) noRoom("the new section would have to start far past the end of the file");
    const std::uint64_t rawSize = alignUp(size, image.fileAlignment());
    const std::uint64_t imageEnd =
        std::max<std::uint64_t>(address + alignUp(size, image.sectionAlignment()), image.sizeOfImage());
    if (imageEnd > 0x7FFFFFFFu || offset + rawSize > 0xFFFFFFFFu) noRoom("the program would grow past its limits");

    SectionHeader s;
    std::memcpy(s.name, newSectionName, sizeof newSectionName);
    s.virtualSize = size;
    s.virtualAddress = std::uint32_t(address);
    s.sizeOfRawData = std::uint32_t(rawSize);
    s.pointerToRawData = std::uint32_t(offset);
    s.characteristics = sectionInitializedData | sectionRead;
    for (int i = 0; i < 8; ++i) file[header + i] = std::uint8_t(s.name[i]);
    const char* what = "the new section header";
    write32(file, header + 8, s.virtualSize, what);
    write32(file, header + 12, s.virtualAddress, what);
    write32(file, header + 16, s.sizeOfRawData, what);
    write32(file, header + 20, s.pointerToRawData, what);
    write32(file, header + 36, s.characteristics, what);

    const std::uint32_t fileHeader = image.fileHeaderOffset();
    const std::uint32_t optional = image.optionalHeaderOffset();
    write16(file, fileHeader + file_header::numberOfSections, std::uint16_t(image.fileHeader().numberOfSections + 1),
            "the file header");
    write32(file, optional + optional_header::sizeOfImage, std::uint32_t(imageEnd), "the optional header");
    write32(file, optional + optional_header::sizeOfHeaders, std::uint32_t(sizeOfHeaders), "the optional header");
    const std::uint32_t initialized = read32(file, optional + optional_header::sizeOfInitializedData, "the optional header");
    write32(file, optional + optional_header::sizeOfInitializedData, std::uint32_t(initialized + rawSize),
            "the optional header");
    file.resize(offset + rawSize, 0);

    Room room;
    room.rva = s.virtualAddress;
    room.fileOffset = offset;
    room.newSection = true;
    room.sectionName = newSectionName;
    return room;
}

}  // namespace

Room makeRoom(const PeImage& image, std::vector<std::uint8_t>& file, std::uint32_t size, FreedRange freed) {
    // The section that holds the import directory first, to keep the imports together.
    std::vector<const Section*> order;
    if (const Section* imports = image.sectionAt(image.directory(directoryImport).address)) order.push_back(imports);
    for (const Section& s : image.sections()) {
        if (order.empty() || &s != order.front()) order.push_back(&s);
    }
    Room room;
    for (const Section* section : order) {
        if (useSectionPadding(image, file, *section, size, room)) return room;
    }
    return addSection(image, file, size, freed);
}

}  // namespace pe
