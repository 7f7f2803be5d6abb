// The headers and section table of a PE file, checked for consistency, and
// the mapping from the addresses a loaded image uses (RVAs) to file offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checked_bytes.h"
#include "pe_format.h"

namespace pe {

struct Section {
    SectionHeader header;
    std::uint32_t headerOffset = 0;  // where its header lies in the file

    std::string name() const;
    // Bytes the section spans in memory (VirtualSize; SizeOfRawData where a
    // linker left VirtualSize 0).
    std::uint64_t virtualExtent() const;
    // Bytes of it that come from the file; the rest of its extent is zeros.
    std::uint64_t fileExtent() const;
};

// Where an RVA lies: its file offset, how many bytes from there come from the
// file, and how many more up to the end of its section read as zeros.
struct Mapping {
    std::uint64_t fileOffset = 0;
    std::uint64_t fileBytes = 0;
    std::uint64_t zeroBytes = 0;
};

class PeImage {
public:
    // Reads and checks the headers and section table of `bytes`, which must
    // outlive the image. Throws PeError.
    explicit PeImage(Bytes bytes);

    Bytes bytes() const { return bytes_; }
    bool is64() const { return magic_ == magicPe32Plus; }
    bool isDll() const { return (fileHeader_.characteristics & characteristicDll) != 0; }
    std::uint32_t thunkSize() const { return is64() ? 8 : 4; }
    std::uint64_t ordinalFlag() const { return is64() ? ordinalFlag64 : ordinalFlag32; }

    const FileHeader& fileHeader() const { return fileHeader_; }
    std::uint32_t fileHeaderOffset() const { return ntOffset_ + 4; }
    std::uint32_t optionalHeaderOffset() const { return ntOffset_ + 4 + FileHeader::byteSize; }
    std::uint32_t sectionTableOffset() const { return optionalHeaderOffset() + fileHeader_.sizeOfOptionalHeader; }
    std::uint64_t sectionTableEnd() const {
        return sectionTableOffset() + std::uint64_t(sections_.size()) * SectionHeader::byteSize;
    }

    std::uint32_t sectionAlignment() const { return sectionAlignment_; }
    std::uint32_t fileAlignment() const { return fileAlignment_; }
    std::uint32_t sizeOfImage() const { return sizeOfImage_; }
    std::uint32_t sizeOfHeaders() const { return sizeOfHeaders_; }
    std::uint32_t checkSum() const { return checkSum_; }
    std::uint64_t imageBase() const { return imageBase_; }
    std::uint32_t checkSumOffset() const { return optionalHeaderOffset() + optional_header::checkSum; }

    // Data directory `index`; empty where the file has fewer directories.
    DataDirectory directory(std::uint32_t index) const;
    // File offset of directory entry `index`; the entry must exist.
    std::uint32_t directoryOffset(std::uint32_t index) const;
    std::uint32_t directoryCount() const { return directoryCount_; }

    const std::vector<Section>& sections() const { return sections_; }
    // The section whose extent holds `rva`, or null (the headers, or nowhere).
    const Section* sectionAt(std::uint32_t rva) const;
    // End of the last section's data in the file: what follows is an overlay.
    std::uint64_t endOfSectionData() const { return endOfSectionData_; }
    // End of the image in memory: the next section would start here.
    std::uint64_t endOfSections() const;

    std::optional<Mapping> map(std::uint32_t rva) const;
    // File offset of `length` bytes at `rva` that all come from the file.
    std::optional<std::uint64_t> fileOffset(std::uint32_t rva, std::uint64_t length) const;

    // Reads as the loaded image would: zeros where a section's extent runs
    // past its file data. Throws PeError (damaged) naming `what` for an RVA
    // outside the image.
    std::uint64_t readValue(std::uint32_t rva, unsigned width, const char* what) const;
    std::uint32_t read32(std::uint32_t rva, const char* what) const { return std::uint32_t(readValue(rva, 4, what)); }
    std::uint64_t readThunk(std::uint32_t rva, const char* what) const { return readValue(rva, thunkSize(), what); }
    // A NUL-terminated string of at most `maxLength` characters at `rva`.
    std::string readString(std::uint32_t rva, std::size_t maxLength, const char* what) const;

private:
    void readOptionalHeader();
    void readSections();

    Bytes bytes_;
    std::uint32_t ntOffset_ = 0;
    FileHeader fileHeader_;
    std::uint16_t magic_ = 0;
    std::uint32_t sectionAlignment_ = 0;
    std::uint32_t fileAlignment_ = 0;
    std::uint32_t sizeOfImage_ = 0;
    std::uint32_t sizeOfHeaders_ = 0;
    std::uint32_t checkSum_ = 0;
    std::uint64_t imageBase_ = 0;
    std::uint32_t directoryCount_ = 0;
    std::uint32_t directoriesOffset_ = 0;
    std::vector<Section> sections_;
    std::uint64_t endOfSectionData_ = 0;
};

// "GAME.exe is a 32-bit program" and the like: what the tool says about the image's kind.
std::string describeKind(const PeImage& image);

}  // namespace pe
