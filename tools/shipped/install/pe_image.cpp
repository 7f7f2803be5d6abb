/*
 * Parses and checks a PE file's MS-DOS header, COFF file header, optional header and section table
 * in the constructor, then answers questions about the image from the cached fields. The
 * constructor reads the file header itself, then calls readOptionalHeader and then readSections.
 * That order is required because the section checks use the alignments and header size that the
 * optional header sets. Any inconsistency throws PeError, so a constructed PeImage holds its
 * sections in ascending, non-overlapping address order. map turns an RVA into a file offset plus
 * counts of file-backed and zero-filled bytes, and fileOffset, readValue and readString build on
 * it.
 */
#include "pe_image.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace pe {

namespace {

// Zero is excluded explicitly; value & (value - 1) clears the lowest set bit, so 0x1000 & 0x0FFF
// gives 0 while 0x1800 & 0x17FF leaves 0x1000.
constexpr bool powerOfTwo(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Upper-case hex with no padding, built by inserting each low nibble at the front: 0x14C yields C,
// then 4C, then 14C. The do-while makes 0 come out as "0x0".
std::string hex(std::uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

}  // namespace

// Stops at the first NUL, so an eight-character name with no terminator is kept whole.
// Non-printable bytes become '?' so the name can go into messages, and a name starting with NUL
// gives "(unnamed)".
std::string Section::name() const {
    std::string text;
    for (char c : header.name) {
        if (c == '\0') break;
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text.empty() ? std::string("(unnamed)") : text;
}

std::uint64_t Section::virtualExtent() const {
    return header.virtualSize != 0 ? header.virtualSize : header.sizeOfRawData;
}

// Raw data past the virtual extent is file-alignment padding and never mapped: with virtualSize
// 0x1234 and sizeOfRawData 0x1400, 0x1234 bytes come from the file.
std::uint64_t Section::fileExtent() const { return std::min<std::uint64_t>(header.sizeOfRawData, virtualExtent()); }

PeImage::PeImage(Bytes bytes) : bytes_(bytes) {
    const auto notProgram = [](const std::string& why) { throw PeError(PeError::Kind::notWindowsProgram, why); };
    // The whole DOS header must be present before its magic and its new-header field are read.
    if (bytes.size() < dosHeaderSize || read16(bytes, 0, "the MS-DOS header") != dosMagic) {
        notProgram("not a Windows program (no MZ header)");
    }
    // This field holds the file offset of the PE signature; inside() checks that the signature's
    // four bytes lie in the file before they are read.
    ntOffset_ = pe::read32(bytes, dosNewHeaderField, "the MS-DOS header");
    if (!inside(bytes.size(), ntOffset_, 4) || pe::read32(bytes, ntOffset_, "the PE signature") != peSignature) {
        notProgram("not a Windows program (an MS-DOS header without a PE header)");
    }
    // The COFF header is range-checked as a whole, so the seven field reads below cannot fail
    // separately.
    requireInside(bytes.size(), fileHeaderOffset(), FileHeader::byteSize, "the COFF file header");
    const std::uint32_t at = fileHeaderOffset();
    fileHeader_.machine = read16(bytes, at, "the COFF file header");
    fileHeader_.numberOfSections = read16(bytes, at + 2, "the COFF file header");
    fileHeader_.timeDateStamp = pe::read32(bytes, at + 4, "the COFF file header");
    fileHeader_.pointerToSymbolTable = pe::read32(bytes, at + 8, "the COFF file header");
    fileHeader_.numberOfSymbols = pe::read32(bytes, at + 12, "the COFF file header");
    fileHeader_.sizeOfOptionalHeader = read16(bytes, at + 16, "the COFF file header");
    fileHeader_.characteristics = read16(bytes, at + 18, "the COFF file header");
    if (fileHeader_.machine != machineI386 && fileHeader_.machine != machineAmd64) {
        notProgram("not a program for x86 or x64 processors (machine type " + hex(fileHeader_.machine) + ")");
    }
    // readSections depends on sectionAlignment_, fileAlignment_ and sizeOfHeaders_, which
    // readOptionalHeader sets, so this order must stay.
    readOptionalHeader();
    readSections();
}

void PeImage::readOptionalHeader() {
    const std::uint32_t at = optionalHeaderOffset();
    const char* what = "the optional header";
    requireInside(bytes_.size(), at, fileHeader_.sizeOfOptionalHeader, what);
    magic_ = read16(bytes_, at, what);
    const bool wide = magic_ == magicPe32Plus;
    if (magic_ != magicPe32 && !wide) damaged("unknown optional header kind " + hex(magic_));
    // PE32+ must go with the AMD64 machine and PE32 with i386; a mismatch is reported as damage,
    // not as a foreign program.
    if (wide != (fileHeader_.machine == machineAmd64)) {
        damaged("the optional header's kind does not match the machine type");
    }
    // The directory count lies at a different offset in each header kind, because ImageBase is 8
    // bytes wide in PE32+.
    const std::uint32_t countField = wide ? optional_header::numberOfRvaAndSizes64 : optional_header::numberOfRvaAndSizes32;
    if (fileHeader_.sizeOfOptionalHeader < countField + 4) damaged("the optional header is too short");
    sectionAlignment_ = pe::read32(bytes_, at + optional_header::sectionAlignment, what);
    fileAlignment_ = pe::read32(bytes_, at + optional_header::fileAlignment, what);
    sizeOfImage_ = pe::read32(bytes_, at + optional_header::sizeOfImage, what);
    sizeOfHeaders_ = pe::read32(bytes_, at + optional_header::sizeOfHeaders, what);
    checkSum_ = pe::read32(bytes_, at + optional_header::checkSum, what);
    imageBase_ = wide ? read64(bytes_, at + optional_header::imageBase64, what)
                      : pe::read32(bytes_, at + optional_header::imageBase32, what);
    const std::uint32_t declared = pe::read32(bytes_, at + countField, what);
    directoriesOffset_ = at + countField + 4;
    // The number of whole 8-byte directory entries after the count: if 128 bytes follow it, room
    // is 16. A count larger than that is damage.
    const std::uint64_t room = (fileHeader_.sizeOfOptionalHeader - countField - 4) / DataDirectory::byteSize;
    if (declared > room) damaged("the data directories run past the optional header");
    // Entries beyond pe::directoryCount are ignored, so directory() reports them as empty.
    directoryCount_ = std::min<std::uint32_t>(declared, pe::directoryCount);

    // Alignments the loader accepts: powers of two, file alignment at most the
    // section alignment (equal to it below a page) and at most 64 KiB.
    if (!powerOfTwo(sectionAlignment_) || !powerOfTwo(fileAlignment_) || fileAlignment_ > sectionAlignment_ ||
        fileAlignment_ > 0x10000 || (sectionAlignment_ < 0x1000 && fileAlignment_ != sectionAlignment_)) {
        damaged("inconsistent section and file alignments (" + hex(sectionAlignment_) + ", " + hex(fileAlignment_) + ")");
    }
    // The later overlay and section checks assume the declared headers lie within the file.
    if (sizeOfHeaders_ > bytes_.size()) damaged("the headers are longer than the file (truncated?)");
}

void PeImage::readSections() {
    const std::uint64_t table = sectionTableOffset();
    const std::uint64_t count = fileHeader_.numberOfSections;
    // The size is computed in 64 bits, so even 0xFFFF headers cannot overflow before the range
    // check.
    requireInside(bytes_.size(), table, count * SectionHeader::byteSize, "the section table");
    sections_.reserve(count);
    // The aligned end of the previous section; each section must start at or after it, which keeps
    // sections sorted and non-overlapping for sectionAt.
    std::uint64_t nextVirtual = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = table + i * SectionHeader::byteSize;
        const char* what = "the section table";
        Section section;
        section.headerOffset = std::uint32_t(at);
        for (int c = 0; c < 8; ++c) section.header.name[c] = char(bytes_[at + c]);
        section.header.virtualSize = pe::read32(bytes_, at + 8, what);
        section.header.virtualAddress = pe::read32(bytes_, at + 12, what);
        section.header.sizeOfRawData = pe::read32(bytes_, at + 16, what);
        section.header.pointerToRawData = pe::read32(bytes_, at + 20, what);
        section.header.pointerToRelocations = pe::read32(bytes_, at + 24, what);
        section.header.pointerToLinenumbers = pe::read32(bytes_, at + 28, what);
        section.header.numberOfRelocations = read16(bytes_, at + 32, what);
        section.header.numberOfLinenumbers = read16(bytes_, at + 34, what);
        section.header.characteristics = pe::read32(bytes_, at + 36, what);
        const SectionHeader& h = section.header;
        const std::string label = "section " + section.name();
        // The first section must also start at or above sizeOfHeaders_, because the headers occupy
        // the RVAs below that.
        if (h.virtualAddress % sectionAlignment_ != 0 || h.virtualAddress < nextVirtual ||
            (i == 0 && h.virtualAddress < sizeOfHeaders_)) {
            damaged(label + " overlaps the headers or the section before it, or is not aligned");
        }
        // Sections with no raw data are all zeros in memory, so their file offset is neither
        // checked nor counted.
        if (h.sizeOfRawData != 0) {
            if (h.pointerToRawData % fileAlignment_ != 0) damaged(label + "'s file offset is not aligned");
            if (!inside(bytes_.size(), h.pointerToRawData, h.sizeOfRawData)) {
                damaged(label + "'s data runs past the end of the file (truncated?)");
            }
            endOfSectionData_ = std::max<std::uint64_t>(endOfSectionData_, std::uint64_t(h.pointerToRawData) + h.sizeOfRawData);
        }
        // A section at 0x1000 with an extent of 0x1234 and alignment 0x1000 pushes nextVirtual to
        // 0x3000.
        nextVirtual = alignUp(std::uint64_t(h.virtualAddress) + section.virtualExtent(), sectionAlignment_);
        // RVAs are 32-bit, so an aligned end past 0xFFFFFFFF cannot be addressed.
        if (nextVirtual > 0xFFFFFFFFu) damaged(label + " runs past the 4 GiB address space");
        sections_.push_back(section);
    }
    // The headers and section table count as well, so the overlay starts after whichever of these
    // ends last in the file.
    endOfSectionData_ = std::max({endOfSectionData_, std::uint64_t(sizeOfHeaders_), sectionTableEnd()});
}

// Indices at or past directoryCount_ give a value-initialised DataDirectory instead of reading
// past the entries.
DataDirectory PeImage::directory(std::uint32_t index) const {
    if (index >= directoryCount_) return {};
    // readOptionalHeader checked that directoryCount_ entries fit inside the optional header, so
    // these reads stay in range.
    const std::uint32_t at = directoryOffset(index);
    return {pe::read32(bytes_, at, "a data directory"), pe::read32(bytes_, at + 4, "a data directory")};
}

std::uint32_t PeImage::directoryOffset(std::uint32_t index) const {
    return directoriesOffset_ + index * DataDirectory::byteSize;
}

// upper_bound finds the first section that starts above rva, so the section before it is the only
// candidate.
const Section* PeImage::sectionAt(std::uint32_t rva) const {
    // Sections are in ascending, non-overlapping address order (checked above).
    auto after = std::upper_bound(sections_.begin(), sections_.end(), rva,
                                  [](std::uint32_t value, const Section& s) { return value < s.header.virtualAddress; });
    if (after == sections_.begin()) return nullptr;
    const Section& section = *(after - 1);
    // This catches RVAs in gaps between sections. With sections at 0x1000 (extent 0x800) and
    // 0x2000, RVA 0x1900 picks the first one, and its offset 0x900 is not below 0x800, so the
    // result is null.
    return rva - std::uint64_t(section.header.virtualAddress) < section.virtualExtent() ? &section : nullptr;
}

std::uint64_t PeImage::endOfSections() const {
    // With no sections, the image ends at the headers rounded up to the section alignment.
    if (sections_.empty()) return alignUp(sizeOfHeaders_, sectionAlignment_);
    const Section& last = sections_.back();
    return alignUp(std::uint64_t(last.header.virtualAddress) + last.virtualExtent(), sectionAlignment_);
}

std::optional<Mapping> PeImage::map(std::uint32_t rva) const {
    if (const Section* section = sectionAt(rva)) {
        const std::uint64_t into = rva - std::uint64_t(section->header.virtualAddress);
        Mapping mapping;
        mapping.fileOffset = section->header.pointerToRawData + into;
        // Consider a section at 0x3000 with raw size 0x200 and extent 0x1000. RVA 0x3100 gives
        // 0x100 file bytes and 0xE00 zero bytes, while RVA 0x3300 gives 0 file bytes and 0xD00
        // zero bytes.
        mapping.fileBytes = into < section->fileExtent() ? section->fileExtent() - into : 0;
        mapping.zeroBytes = section->virtualExtent() - into - mapping.fileBytes;
        return mapping;
    }
    // The headers map at RVA equal to file offset, up to sizeOfHeaders_, but only below the first
    // section, which takes precedence.
    if (rva < sizeOfHeaders_ && (sections_.empty() || rva < sections_.front().header.virtualAddress)) {
        return Mapping{rva, sizeOfHeaders_ - std::uint64_t(rva), 0};
    }
    return std::nullopt;
}

// Bytes in the zero tail are not accepted here, because they have no file offset to patch.
std::optional<std::uint64_t> PeImage::fileOffset(std::uint32_t rva, std::uint64_t length) const {
    const std::optional<Mapping> mapping = map(rva);
    if (!mapping || mapping->fileBytes < length) return std::nullopt;
    return mapping->fileOffset;
}

std::uint64_t PeImage::readValue(std::uint32_t rva, unsigned width, const char* what) const {
    const std::optional<Mapping> mapping = map(rva);
    // The whole width must fit before the end of the section's extent, counting the zero tail.
    if (!mapping || mapping->fileBytes + mapping->zeroBytes < width) {
        damaged(std::string(what) + " lies outside the program's sections");
    }
    // Bytes past the section's file data read as the zeros the loader maps there.
    const auto inFile = unsigned(std::min<std::uint64_t>(width, mapping->fileBytes));
    return byte_order::readLittleEndian(bytes_.data() + mapping->fileOffset, inFile);
}

// The scan covers the section's extent from rva onward, so a zero tail supplies the terminator
// when the file data ends first.
std::string PeImage::readString(std::uint32_t rva, std::size_t maxLength, const char* what) const {
    const std::optional<Mapping> mapping = map(rva);
    if (!mapping) damaged(std::string(what) + " lies outside the program's sections");
    std::string text;
    for (std::uint64_t i = 0; i < mapping->fileBytes + mapping->zeroBytes; ++i) {
        const char c = i < mapping->fileBytes ? char(bytes_[mapping->fileOffset + i]) : '\0';
        if (c == '\0') return text;
        // The NUL test comes first, so exactly maxLength characters followed by NUL are accepted;
        // one more character ends the loop.
        if (text.size() == maxLength) break;
        text += c;
    }
    // Also reached when the extent ends without any NUL.
    damaged(std::string(what) + " is not terminated");
}

// Yields only the kind phrase, such as "a 64-bit Windows DLL"; PE32+ counts as 64-bit and the DLL
// flag picks the noun.
std::string describeKind(const PeImage& image) {
    return std::string(image.is64() ? "a 64-bit" : "a 32-bit") + " Windows " + (image.isDll() ? "DLL" : "program");
}

}  // namespace pe
