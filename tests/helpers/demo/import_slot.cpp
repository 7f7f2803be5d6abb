#include "import_slot.h"

#include <cstdint>
#include <cstring>

namespace demo {

namespace {

// The parts of a loaded PE image read here, at their documented offsets.
constexpr std::uint32_t newHeaderOffsetAt = 0x3C;  // in the MS-DOS header
constexpr std::uint32_t optionalHeaderAt = 24;     // after "PE\0\0" and the file header
constexpr std::uint16_t pe32Magic = 0x10B, pe32PlusMagic = 0x20B;
constexpr std::uint32_t importDirectory = 1;

// One entry of the import directory; a zeroed entry ends it.
struct ImportDescriptor {
    std::uint32_t lookupTable;  // names of the imports, one pointer-sized entry each
    std::uint32_t timeDateStamp;
    std::uint32_t forwarderChain;
    std::uint32_t name;          // of the DLL
    std::uint32_t addressTable;  // the slots the loader fills, in the same order
};

// An import by ordinal has the top bit of its lookup entry set; one by name
// holds the address of a two-byte hint followed by the name.
constexpr std::uintptr_t byOrdinal = std::uintptr_t(1) << (sizeof(std::uintptr_t) * 8 - 1);
constexpr std::uint32_t hintBytes = 2;

template <typename T>
T read(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

void** findImportSlot(HMODULE module, const char* dll, const char* function) {
    if (!module) return nullptr;
    const auto* base = reinterpret_cast<const std::uint8_t*>(module);
    const std::uint8_t* headers = base + read<std::uint32_t>(base + newHeaderOffsetAt);
    if (std::memcmp(headers, "PE\0\0", 4) != 0) return nullptr;
    const std::uint8_t* optional = headers + optionalHeaderAt;
    const std::uint16_t magic = read<std::uint16_t>(optional);
    // This process's own pointer size is the only one whose slots it can use.
    if (magic != (sizeof(void*) == 8 ? pe32PlusMagic : pe32Magic)) return nullptr;
    const std::uint32_t directoryCountAt = magic == pe32PlusMagic ? 108 : 92;
    if (read<std::uint32_t>(optional + directoryCountAt) <= importDirectory) return nullptr;
    const std::uint8_t* directory = optional + directoryCountAt + 4 + 8 * importDirectory;
    const std::uint32_t importsAt = read<std::uint32_t>(directory);
    if (importsAt == 0) return nullptr;

    for (const std::uint8_t* entry = base + importsAt;; entry += sizeof(ImportDescriptor)) {
        const auto descriptor = read<ImportDescriptor>(entry);
        if (descriptor.name == 0 && descriptor.addressTable == 0) return nullptr;
        if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor.name), dll) != 0) continue;
        // Without a lookup table the names are gone once the loader has filled the slots.
        if (descriptor.lookupTable == 0) continue;
        const auto* names = reinterpret_cast<const std::uintptr_t*>(base + descriptor.lookupTable);
        for (std::size_t i = 0; names[i] != 0; ++i) {
            if (names[i] & byOrdinal) continue;
            const char* name = reinterpret_cast<const char*>(base + names[i] + hintBytes);
            if (std::strcmp(name, function) == 0)
                return reinterpret_cast<void**>(const_cast<std::uint8_t*>(base + descriptor.addressTable)) + i;
        }
    }
}

}  // namespace demo
