/*
 * Assembles a PE image in memory from an ImageRecipe, returning its bytes with the offsets and
 * RVAs tests need, including each imported function's IAT slot. buildPe first lays out the import,
 * export and delay-load data in one Body that becomes .rdata, since the headers need its sizes and
 * offsets. It then writes the DOS, file and optional headers, the section table and any bound
 * import directory into a fixed 0x400-byte header area. Last it appends the section data, symbol
 * table, overlay and certificate in that order, and writes the checksum over the finished bytes.
 */
#include "pe_builder.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace pe_test {

namespace {

// Rounds up to a multiple of alignment: align(0x201, 0x200) is 0x400, while an aligned value or 0
// stays as it is.
std::size_t align(std::size_t value, std::size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Writes the low width bytes of value little-endian, first growing the vector with zeros when the
// write would pass its end, so writes past the end extend it.
void putN(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, unsigned width) {
    if (bytes.size() < at + width) bytes.resize(at + width, 0);
    byte_order::writeLittleEndian(&bytes[at], width, value);
}

// A growing section body: reserve or append at an alignment, get the offset.
struct Body {
    std::vector<std::uint8_t> bytes;
    // Places size zero bytes at the next aligned offset after the current end and returns that
    // offset; holding 5 bytes, reserve(8, 4) returns 8 and leaves 16. Callers rely on these zeros
    // as terminators.
    std::size_t reserve(std::size_t size, std::size_t alignment) {
        const std::size_t at = align(bytes.size(), alignment);
        bytes.resize(at + size, 0);
        return at;
    }
    std::size_t text(const std::string& s, std::size_t alignment = 1) {
        const std::size_t at = reserve(s.size() + 1, alignment);
        std::memcpy(&bytes[at], s.c_str(), s.size() + 1);
        return at;
    }
};

}  // namespace

std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return byte_order::littleEndian<std::uint32_t>(&bytes.at(at + 3) - 3);  // .at(): the last byte is inside
}
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) { putN(bytes, at, value, 4); }
void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) { putN(bytes, at, value, 2); }

// Each search resumes one byte after the last match, so overlapping occurrences are all reported.
std::vector<std::size_t> offsetsOf(const std::vector<std::uint8_t>& bytes, const std::string& text) {
    std::vector<std::size_t> offsets;
    for (auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), text.begin(), text.end())) {
        offsets.push_back(std::size_t(at - bytes.begin()));
    }
    return offsets;
}

// Sums the image as little-endian 16-bit words with the checksum field zeroed and an odd length
// padded by one zero byte, folds carries back into 16 bits, then adds the unpadded length; folding
// 0x1FFFF gives 0xFFFF + 1 = 0x10000, then 0 + 1 = 1.
std::uint32_t referenceChecksum(const std::vector<std::uint8_t>& bytes, std::uint32_t checkSumOffset) {
    std::vector<std::uint8_t> copy = bytes;
    put32(copy, checkSumOffset, 0);
    if (copy.size() % 2) copy.push_back(0);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < copy.size(); i += 2) sum += copy[i] | copy[i + 1] << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return std::uint32_t(sum + bytes.size());
}

BuiltPe buildPe(const ImageRecipe& recipe) {
    BuiltPe built;
    // Name-table and IAT entries are pointer-sized: 8 bytes in PE32+, 4 in PE32.
    const unsigned thunk = recipe.is64 ? 8 : 4;
    const std::uint32_t fileAlignment = 0x200;
    // With lowAlignment, section alignment equals file alignment and .text starts right after the
    // headers, so the RVAs of .text and .rdata equal their file offsets.
    const std::uint32_t sectionAlignment = recipe.lowAlignment ? 0x200 : 0x1000;
    const std::uint32_t ntOffset = recipe.ntOffset;
    const std::uint32_t optionalSize = recipe.is64 ? 240 : 224;
    // The optional header follows the 4-byte signature and 20-byte file header; the 40-byte
    // section entries follow it, and the bound import directory sits straight after them.
    const std::uint32_t optional = ntOffset + 24;
    const std::uint32_t sectionTable = optional + optionalSize;
    const std::uint32_t sectionCount = 2 + std::uint32_t(recipe.sections.size());
    const std::uint32_t boundDirectory = sectionTable + sectionCount * 40;
    const std::uint32_t sizeOfHeaders = 0x400;
    const std::uint32_t textRva = recipe.lowAlignment ? sizeOfHeaders : 0x1000;
    const std::uint32_t dataRva = textRva + (recipe.lowAlignment ? fileAlignment : sectionAlignment);
    const std::uint64_t ordinalFlag = recipe.is64 ? 0x8000000000000000ull : 0x80000000ull;

    // The data section: import directory, name tables, IATs, names.
    Body data;
    const std::size_t count = recipe.imports.size();
    // One 20-byte descriptor per import plus a zeroed one that ends the list.
    const std::size_t descriptors = data.reserve((count + 1) * 20, 4);
    std::vector<std::size_t> nameTables(count), iats(count), dllNames(count);
    for (std::size_t i = 0; i < count; ++i) {
        // All name tables are reserved before any IAT, so the IATs lie back to back and one IAT
        // directory entry can span them; each table keeps a spare zero entry as its end.
        if (!recipe.imports[i].noNameTable) nameTables[i] = data.reserve((recipe.imports[i].functions.size() + 1) * thunk, thunk);
    }
    for (std::size_t i = 0; i < count; ++i) iats[i] = data.reserve((recipe.imports[i].functions.size() + 1) * thunk, thunk);
    std::uint64_t boundAddress = 0x10001000;
    for (std::size_t i = 0; i < count; ++i) {
        const TestImport& import = recipe.imports[i];
        for (std::size_t f = 0; f < import.functions.size(); ++f) {
            const std::string& function = import.functions[f];
            std::uint64_t value;
            // "#N" imports by ordinal, with the ordinal flag set above N, and std::stoul throws if
            // N is not a number; any other name gets a 2-byte hint and the NUL-terminated name,
            // whose RVA becomes the entry.
            if (function[0] == '#') {
                value = ordinalFlag | std::stoul(function.substr(1));
            } else {
                const std::size_t hintName = data.reserve(2, 2);
                put16(data.bytes, hintName, std::uint16_t(f + 7));  // a hint, as a linker would guess it
                data.text(function);
                value = dataRva + hintName;
            }
            if (!import.noNameTable) putN(data.bytes, nameTables[i] + f * thunk, value, thunk);
            putN(data.bytes, iats[i] + f * thunk, recipe.bound ? boundAddress : value, thunk);
            boundAddress += 0x10;
            // Slots are keyed by DLL and the name as written in the recipe, "#N" for ordinals.
            built.iatSlot[{import.dll, function}] = std::uint32_t(dataRva + iats[i] + f * thunk);
        }
        dllNames[i] = data.text(import.dll);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = descriptors + i * 20;
        put32(data.bytes, at, recipe.imports[i].noNameTable ? 0 : std::uint32_t(dataRva + nameTables[i]));
        put32(data.bytes, at + 4, recipe.bound ? 0xFFFFFFFF : 0);
        put32(data.bytes, at + 8, recipe.bound ? 0xFFFFFFFF : 0);
        put32(data.bytes, at + 12, std::uint32_t(dataRva + dllNames[i]));
        put32(data.bytes, at + 16, std::uint32_t(dataRva + iats[i]));
    }
    for (const std::string& s : recipe.strings) data.text(s);
    std::size_t exportDirectory = 0, exportSize = 0;
    if (!recipe.exports.empty()) {
        // The directory, the function and name tables, the ordinals, then the names (sorted, as the loader expects).
        std::vector<std::string> names = recipe.exports;
        std::sort(names.begin(), names.end());
        // This count shadows the import count; the header code below uses the import count again.
        const std::size_t count = names.size();
        exportDirectory = data.reserve(40, 4);
        const std::size_t functions = data.reserve(count * 4, 4);
        const std::size_t nameTable = data.reserve(count * 4, 4);
        const std::size_t ordinals = data.reserve(count * 2, 2);
        const std::size_t dllName = data.text(recipe.isDll ? "test.dll" : "test.exe");
        put32(data.bytes, exportDirectory + 12, std::uint32_t(dataRva + dllName));
        put32(data.bytes, exportDirectory + 16, 1);
        put32(data.bytes, exportDirectory + 20, std::uint32_t(count));
        put32(data.bytes, exportDirectory + 24, std::uint32_t(count));
        put32(data.bytes, exportDirectory + 28, std::uint32_t(dataRva + functions));
        put32(data.bytes, exportDirectory + 32, std::uint32_t(dataRva + nameTable));
        put32(data.bytes, exportDirectory + 36, std::uint32_t(dataRva + ordinals));
        for (std::size_t i = 0; i < count; ++i) {
            // Every export points at the start of .text; name i reaches function i because the
            // name-ordinal table holds indices into the function table.
            put32(data.bytes, functions + i * 4, textRva);
            put32(data.bytes, nameTable + i * 4, std::uint32_t(dataRva + data.text(names[i])));
            put16(data.bytes, ordinals + i * 2, std::uint16_t(i));
        }
        // The export size runs from the directory through the last name.
        exportSize = data.bytes.size() - exportDirectory;
    }
    std::size_t delay = 0;
    if (!recipe.delayLoad.empty()) {
        const std::size_t name = data.text(recipe.delayLoad);
        // 64 bytes hold one 32-byte delay-load descriptor and a zeroed one after it; only the
        // attributes and DLL name are set.
        delay = data.reserve(64, 4);
        put32(data.bytes, delay, 1);  // addresses are RVAs
        put32(data.bytes, delay + 4, std::uint32_t(dataRva + name));
    }
    // The raw size rounds the used bytes up to 0x200, normally leaving zero slack past the virtual
    // end; noSlack fills it with 0xAB and raises the virtual size to match, so the resize after it
    // changes nothing.
    std::uint32_t dataVirtualSize = std::uint32_t(data.bytes.size());
    const std::uint32_t dataRawSize = std::uint32_t(align(data.bytes.size(), fileAlignment));
    if (recipe.noSlack) {
        data.bytes.resize(dataRawSize, 0xAB);
        dataVirtualSize = dataRawSize;
    }
    data.bytes.resize(dataRawSize, 0);

    // Headers.
    std::vector<std::uint8_t>& out = built.bytes;
    out.assign(sizeOfHeaders, 0);
    out[0] = 'M';
    out[1] = 'Z';
    put32(out, 0x3C, ntOffset);
    std::memcpy(&out[ntOffset], "PE\0\0", 4);
    // Characteristics mark an executable image, plus large-address-aware for PE32+ or 32-bit
    // machine for PE32, and DLL when isDll.
    put16(out, ntOffset + 4, recipe.is64 ? 0x8664 : 0x014C);
    put16(out, ntOffset + 6, sectionCount);
    put32(out, ntOffset + 8, 0x5F000000);
    put16(out, ntOffset + 20, std::uint16_t(optionalSize));
    put16(out, ntOffset + 22, std::uint16_t(0x0002 | (recipe.is64 ? 0x0020 : 0x0100) | (recipe.isDll ? 0x2000 : 0)));
    put16(out, optional, recipe.is64 ? 0x20B : 0x10B);
    put32(out, optional + 4, fileAlignment);  // SizeOfCode
    put32(out, optional + 8, dataRawSize);    // SizeOfInitializedData
    put32(out, optional + 16, textRva);       // AddressOfEntryPoint
    put32(out, optional + 20, textRva);       // BaseOfCode
    // PE32+ has no BaseOfData, so its 8-byte image base covers the place PE32 splits into
    // BaseOfData and a 4-byte image base.
    if (recipe.is64) {
        putN(out, optional + 24, 0x140000000ull, 8);
    } else {
        put32(out, optional + 24, dataRva);  // BaseOfData
        put32(out, optional + 28, 0x400000);
    }
    put32(out, optional + 32, sectionAlignment);
    put32(out, optional + 36, fileAlignment);
    put16(out, optional + 40, 4);  // operating system version
    put16(out, optional + 48, 4);  // subsystem version
    // More sections after .rdata, each at the next aligned address and file offset.
    std::uint32_t nextRva = std::uint32_t(dataRva + align(dataVirtualSize, sectionAlignment));
    std::uint32_t nextRaw = sizeOfHeaders + fileAlignment + dataRawSize;
    for (const TestSection& extra : recipe.sections) {
        built.sectionRvas.push_back(nextRva);
        built.sectionOffsets.push_back(nextRaw);
        nextRva += std::uint32_t(align(std::max<std::size_t>(extra.contents.size(), 1), sectionAlignment));
        nextRaw += std::uint32_t(align(extra.contents.size(), fileAlignment));
    }
    put32(out, optional + 56, nextRva);
    put32(out, optional + 60, sizeOfHeaders);
    built.checkSumOffset = optional + 64;
    put16(out, optional + 68, 2);  // Windows GUI
    // The directories start 96 bytes into a PE32 optional header and 112 into PE32+; entry 1, the
    // import table, counts the terminating descriptor in its size.
    const std::uint32_t directories = optional + (recipe.is64 ? 112 : 96);
    put32(out, directories - 4, 16);
    put32(out, directories + 8, std::uint32_t(dataRva + descriptors));
    put32(out, directories + 12, std::uint32_t((count + 1) * 20));
    if (count != 0) {
        const std::size_t iatEnd = iats.back() + (recipe.imports.back().functions.size() + 1) * thunk;
        // Entry 12, the IAT, runs from the first IAT to the end of the last, which holds only
        // because the IATs were reserved contiguously.
        put32(out, directories + 12 * 8, std::uint32_t(dataRva + iats.front()));
        put32(out, directories + 12 * 8 + 4, std::uint32_t(iatEnd - iats.front()));
    }
    if (!recipe.exports.empty()) {
        put32(out, directories, std::uint32_t(dataRva + exportDirectory));
        put32(out, directories + 4, std::uint32_t(exportSize));
    }
    if (!recipe.delayLoad.empty()) {
        put32(out, directories + 13 * 8, std::uint32_t(dataRva + delay));
        put32(out, directories + 13 * 8 + 4, 64);
    }

    built.sectionTableOffset = sectionTable;
    built.dataSectionRva = dataRva;
    const std::uint32_t textRaw = sizeOfHeaders;
    const std::uint32_t dataRaw = textRaw + fileAlignment;
    // The name is copied without its NUL into the already-zeroed 8-byte field.
    const auto section = [&](std::uint32_t index, const char* name, std::uint32_t virtualSize, std::uint32_t rva,
                             std::uint32_t rawSize, std::uint32_t raw, std::uint32_t flags) {
        const std::uint32_t at = sectionTable + index * 40;
        std::memcpy(&out[at], name, std::strlen(name));
        put32(out, at + 8, virtualSize);
        put32(out, at + 12, rva);
        put32(out, at + 16, rawSize);
        put32(out, at + 20, raw);
        put32(out, at + 36, flags);
    };
    // Code: breakpoints standing in for it, then any text it holds.
    std::vector<std::uint8_t> code(0x40, 0xCC);
    for (const std::string& text : recipe.codeStrings) code.insert(code.end(), text.c_str(), text.c_str() + text.size() + 1);
    section(0, ".text", std::uint32_t(code.size()), textRva, fileAlignment, textRaw, 0x60000020);
    section(1, ".rdata", dataVirtualSize, dataRva, dataRawSize, dataRaw, 0x40000040);
    built.dataSectionOffset = dataRaw;
    for (std::size_t i = 0; i < recipe.sections.size(); ++i) {
        const TestSection& extra = recipe.sections[i];
        const std::uint32_t size = std::uint32_t(extra.contents.size());
        section(std::uint32_t(2 + i), extra.name.c_str(), std::max<std::uint32_t>(size, 1), built.sectionRvas[i],
                std::uint32_t(align(size, fileAlignment)), size == 0 ? 0 : built.sectionOffsets[i], extra.characteristics);
    }

    std::size_t headerDataEnd = boundDirectory;
    if (recipe.bound) {
        // One entry per DLL (time stamp, offset of its name from the directory,
        // no forwarders), an empty entry, then the names.
        std::size_t names = (count + 1) * 8;
        for (std::size_t i = 0; i < count; ++i) {
            put32(out, boundDirectory + i * 8, 0x3A000000 + std::uint32_t(i));
            put16(out, boundDirectory + i * 8 + 4, std::uint16_t(names));
            std::memcpy(&out[boundDirectory + names], recipe.imports[i].dll.c_str(), recipe.imports[i].dll.size() + 1);
            names += recipe.imports[i].dll.size() + 1;
        }
        put32(out, directories + 11 * 8, boundDirectory);
        put32(out, directories + 11 * 8 + 4, std::uint32_t(names));
        headerDataEnd += names;
    }
    // fullHeaders leaves no zero byte between the last header data and the first section.
    if (recipe.fullHeaders) std::fill(out.begin() + std::ptrdiff_t(headerDataEnd), out.end(), std::uint8_t(0xEE));

    // Section data.
    out.resize(dataRaw, 0xCC);  // .text: breakpoints standing in for code
    std::copy(code.begin(), code.end(), out.begin() + textRaw);
    out.insert(out.end(), data.bytes.begin(), data.bytes.end());
    for (const TestSection& extra : recipe.sections) {
        std::vector<std::uint8_t> contents = extra.contents;
        contents.resize(align(contents.size(), fileAlignment), 0);
        out.insert(out.end(), contents.begin(), contents.end());
    }
    if (recipe.symbolTable) {
        // The symbol table follows the section data: two 18-byte symbols with short names, then a
        // string table holding only its 4-byte length, which putN appends.
        put32(out, ntOffset + 12, std::uint32_t(out.size()));
        put32(out, ntOffset + 16, 2);
        const std::size_t symbols = out.size();
        out.resize(symbols + 2 * 18, 0);
        std::memcpy(&out[symbols], "_main\0\0\0", 8);
        std::memcpy(&out[symbols + 18], ".text\0\0\0", 8);
        put32(out, out.size(), 4);  // an empty string table: its own size
    }
    out.insert(out.end(), recipe.overlay.begin(), recipe.overlay.end());
    if (!recipe.certificate.empty()) {
        // The certificate starts on an 8-byte boundary, and entry 4 holds its file offset, not an
        // RVA.
        out.resize(align(out.size(), 8), 0);
        put32(out, directories + 4 * 8, std::uint32_t(out.size()));
        put32(out, directories + 4 * 8 + 4, std::uint32_t(recipe.certificate.size()));
        out.insert(out.end(), recipe.certificate.begin(), recipe.certificate.end());
    }
    if (recipe.checksum) put32(out, built.checkSumOffset, referenceChecksum(out, built.checkSumOffset));
    return built;
}

}  // namespace pe_test
