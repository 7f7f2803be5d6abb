/*
 * Maps a PE file into memory the way the loader does and reports what it would write into each IAT
 * slot. loadImage checks the DOS and PE signatures and the layout rules, then copies the headers
 * and each section's file data into a zero-filled buffer of SizeOfImage bytes. It then walks the
 * import descriptors in that mapped memory, not in the file, recording one "dll!function" entry
 * per slot. Any broken rule or out-of-range read throws std::runtime_error.
 */
#include "pe_loader_view.h"

#include <algorithm>
#include <cctype>

#include "platform/byte_order.h"

namespace pe_test {

namespace {

// Every read of file or memory goes through here, so a bad offset or RVA throws instead of reading
// past the vector.
std::uint64_t get(const std::vector<std::uint8_t>& bytes, std::uint64_t at, unsigned width) {
    if (at + width > bytes.size()) throw std::runtime_error("read past the end");
    return byte_order::readLittleEndian(bytes.data() + at, width);
}

// A string with no NUL before the end of memory ends in get's throw rather than an overrun.
std::string text(const std::vector<std::uint8_t>& memory, std::uint64_t at) {
    std::string s;
    while (true) {
        const char c = char(get(memory, at++, 1));
        if (c == 0) return s;
        s += c;
    }
}

// Rounds up to a multiple, e.g. up(0x400, 0x1000) is 0x1000; alignment must be nonzero, which the
// check below ensures before first use.
std::uint64_t up(std::uint64_t value, std::uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace

LoaderView loadImage(const std::vector<std::uint8_t>& file) {
    LoaderView view;
    const std::uint64_t nt = get(file, 0x3C, 4);
    if (get(file, 0, 2) != 0x5A4D || get(file, nt, 4) != 0x4550) throw std::runtime_error("no PE headers");
    // Only machine 0x8664 selects the 64-bit layout; any other machine is read as 32-bit.
    const bool wide = get(file, nt + 4, 2) == 0x8664;
    const std::uint64_t sections = get(file, nt + 6, 2);
    const std::uint64_t optional = nt + 24;
    const std::uint64_t table = optional + get(file, nt + 20, 2);
    const std::uint64_t sectionAlignment = get(file, optional + 32, 4);
    const std::uint64_t sizeOfImage = get(file, optional + 56, 4);
    view.sizeOfHeaders = std::uint32_t(get(file, optional + 60, 4));
    // The data directories sit 96 bytes into a PE32 optional header and 112 into PE32+, right
    // after the NumberOfRvaAndSizes field.
    const std::uint64_t directories = optional + (wide ? 112 : 96);
    if (table + sections * 40 > view.sizeOfHeaders) throw std::runtime_error("section table outside the headers");

    // The images the tests build are kilobytes. The fuzz target maps every input
    // twice (before and after the patch), so a claimed size of hundreds of
    // megabytes would cost it its memory limit and its speed, not find faults.
    if (sizeOfImage > (16u << 20)) throw std::runtime_error("an image larger than the tests map");
    if (view.sizeOfHeaders > file.size() || view.sizeOfHeaders > sizeOfImage) throw std::runtime_error("headers too long");
    if (sectionAlignment == 0 || (sectionAlignment & (sectionAlignment - 1))) throw std::runtime_error("bad alignment");
    view.memory.assign(sizeOfImage, 0);
    std::copy_n(file.begin(), view.sizeOfHeaders, view.memory.begin());
    // The first section must begin at SizeOfHeaders rounded up, e.g. 0x400 headers with 0x1000
    // alignment give RVA 0x1000; each later section starts at the previous end rounded up.
    std::uint64_t next = up(view.sizeOfHeaders, sectionAlignment);
    for (std::uint64_t i = 0; i < sections; ++i) {
        const std::uint64_t at = table + i * 40;
        const std::uint64_t rawSize = get(file, at + 16, 4), raw = get(file, at + 20, 4);
        // A VirtualSize of 0 stands for SizeOfRawData.
        const std::uint64_t virtualSize = get(file, at + 8, 4) != 0 ? get(file, at + 8, 4) : rawSize;
        const std::uint64_t rva = get(file, at + 12, 4);
        if (rva != next) throw std::runtime_error("sections are not contiguous");
        if (sectionAlignment < 0x1000 && raw != rva) throw std::runtime_error("low alignment: file offset differs");
        if (raw + rawSize > file.size()) throw std::runtime_error("section data past the end of the file");
        next = up(rva + virtualSize, sectionAlignment);
        if (next > sizeOfImage) throw std::runtime_error("section past SizeOfImage");
        // Only the smaller of the raw and virtual sizes is copied; the rest of the section stays
        // zero from the assign above.
        const std::uint64_t copied = std::min(rawSize, virtualSize);
        view.sections.push_back({std::uint32_t(rva), std::uint32_t(rva + virtualSize), std::uint32_t(raw), std::uint32_t(copied)});
        std::copy_n(file.begin() + std::ptrdiff_t(raw), copied, view.memory.begin() + std::ptrdiff_t(rva));
    }
    if (next != sizeOfImage) throw std::runtime_error("SizeOfImage is not the end of the last section");

    const unsigned thunk = wide ? 8 : 4;
    view.thunkSize = thunk;
    const std::uint64_t ordinalFlag = wide ? 0x8000000000000000ull : 0x80000000ull;
    // Entries past NumberOfRvaAndSizes are not directories.
    const std::uint64_t directoryCount = get(file, directories - 4, 4);
    const auto directory = [&](std::uint64_t index) { return index < directoryCount ? get(file, directories + index * 8, 4) : 0; };
    view.bound = directory(11) != 0;
    const std::vector<std::uint8_t>& m = view.memory;
    if (directory(1) == 0) return view;
    // Descriptors are 20 bytes apart, and the walk stops at the first one whose name or IAT RVA is
    // 0.
    for (std::uint64_t d = directory(1);; d += 20) {
        const std::uint64_t nameTable = get(m, d, 4), stamp = get(m, d + 4, 4), name = get(m, d + 12, 4);
        const std::uint64_t iat = get(m, d + 16, 4);
        if (name == 0 || iat == 0) break;
        // A nonzero time stamp on any descriptor also counts as bound.
        view.bound = view.bound || stamp != 0;
        std::string dll = text(m, name);
        std::transform(dll.begin(), dll.end(), dll.begin(), [](char c) { return char(std::tolower(c)); });
        if (dll.find('.') == std::string::npos) dll += ".dll";  // as the loader completes a bare name
        // With no name table, names are read from the IAT itself.
        const std::uint64_t list = nameTable != 0 ? nameTable : iat;
        LoadedDescriptor descriptor{std::uint32_t(d), dll, std::uint32_t(nameTable), std::uint32_t(iat), 0};
        for (std::uint64_t i = 0;; ++i, ++descriptor.entries) {
            const std::uint64_t value = get(m, list + i * thunk, thunk);
            if (value == 0) break;
            view.iatHoldsNames = view.iatHoldsNames && get(m, iat + i * thunk, thunk) == value;
            const std::string function =
                (value & ordinalFlag) ? "#" + std::to_string(value & 0xFFFF) : text(m, (value & 0x7FFFFFFF) + 2);
            const std::uint32_t slot = std::uint32_t(iat + i * thunk);
            // Two descriptors whose IATs overlap would both claim the same slot, so the image is
            // refused.
            if (view.slots.count(slot)) throw std::runtime_error("an IAT slot written twice");
            view.slots[slot] = dll + "!" + function;
        }
        view.descriptors.push_back(descriptor);
    }
    return view;
}

}  // namespace pe_test
