// Arbitrary bytes through the install tool's PE reader and patcher. Every
// input is refused with a reason or patched; the patched file must read as
// pointing at the library, and where the original is an image the loader
// would map (tests/unit/pe_loader_view), the loader must see every IAT slot
// filled as before but Direct3DCreate8's, which comes from d3d8water.dll.
// A program patched in the run-time form (one Direct3DCreate8 name changed)
// must differ from the original in that one byte, the checksum and a removed
// signature alone, and the loader must see the same slots, the name changed
// in memory, and no other memory changed but what those file bytes fill.
// The patcher works on its own copy; the sanitizers watch every access.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "import_table.h"
#include "inspection.h"
#include "patch.h"
#include "pe_loader_view.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "pe_install_fuzz: %s\n", what);
    std::abort();
}

// True if the report's name reads Direct3DCreate8, NUL-terminated or at the
// end of the file data (the loader's zeros then end it).
bool found(const std::vector<std::uint8_t>& original, const pe::PatchReport& report) {
    static const char name[] = "Direct3DCreate8";
    const std::uint64_t at = report.name.fileOffset;
    if (at + 15 > original.size()) return false;
    return std::equal(name, name + 15, original.begin() + std::ptrdiff_t(at));
}

// The loader's view of an image, or false where it would not map it.
bool load(const std::vector<std::uint8_t>& bytes, pe_test::LoaderView& view) {
    try {
        view = pe_test::loadImage(bytes);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The file bytes a run-time patch may change: the name's version byte, the
// header checksum, the security directory entry; and the file may lose its
// trailing certificate table.
void checkRuntimeName(const std::vector<std::uint8_t>& original, const std::vector<std::uint8_t>& patched,
                      const pe::PatchReport& report) {
    const pe::PeImage image(original);
    check(found(original, report), "the name the report gives is not Direct3DCreate8 in the original");
    check(patched.size() == original.size() || report.signatureRemoved, "the run-time form changed the file's size");
    check(patched.size() <= original.size(), "the run-time form grew the file");
    const std::uint64_t version = report.name.fileOffset + pe::nameVersionOffset;
    const std::uint64_t security = image.directoryCount() > pe::directorySecurity ? image.directoryOffset(pe::directorySecurity) : 0;
    for (std::size_t i = 0; i < patched.size(); ++i) {
        if (patched[i] == original[i]) continue;
        const bool allowed = i == version || (i >= image.checkSumOffset() && i < image.checkSumOffset() + 4u) ||
                             (security != 0 && i >= security && i < security + 8);
        check(allowed, "the run-time form changed a byte it has no business with");
    }
    check(patched[version] == 'F', "the name does not read Direct3DCreateF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> original(data, data + size);
    std::vector<std::uint8_t> patched;
    pe::PatchReport report;
    try {
        patched = pe::patchImage(original, pe::PatchOptions{true}, report);
    } catch (const pe::PeError&) {
        return 0;
    } catch (const pe::Refusal&) {
        return 0;
    }
    check(std::vector<std::uint8_t>(data, data + size) == original, "the input changed");
    const pe::PeImage image(patched);
    const pe::Inspection found = pe::inspect(image, pe::readImports(image));
    check(pe::pointsAtLibrary(found), "the patched file does not point at the library");
    if (report.runtimeName) checkRuntimeName(original, patched, report);

    pe_test::LoaderView before, after;
    if (!load(original, before)) return 0;
    check(load(patched, after), "the loader would not map the patched file");
    if (report.runtimeName) {
        check(after.slots == before.slots, "the run-time form changed what the loader fills in");
        // A section may overlap the headers, where the checksum and the
        // security entry change with the name: memory may differ only where
        // it is loaded from a byte of the file that the patch changed.
        for (const pe_test::MappedSection& section : before.sections) {
            for (std::uint32_t i = section.start; i < section.end && i < before.memory.size(); ++i) {
                if (before.memory[i] == after.memory[i]) continue;
                const std::uint32_t at = i - section.start;
                check(at < section.copied, "the run-time form changed memory the file does not fill");
                const std::size_t offset = std::size_t(section.fileOffset) + at;
                check(offset < patched.size() && patched[offset] != original[offset],
                      "the run-time form changed other memory");
            }
        }
        const std::uint64_t version = report.name.rva + pe::nameVersionOffset;
        check(version < after.memory.size() && after.memory[version] == 'F',
              "the run-time form did not change the name in memory");
        return 0;
    }
    // Nothing bound: the loader resolves every slot from its name, whatever the IAT held.
    check(!after.bound, "the patched file is still bound");
    check(after.slots.size() == before.slots.size(), "the loader fills a different number of IAT slots");
    for (const auto& [slot, import] : before.slots) {
        const auto found = after.slots.find(slot);
        check(found != after.slots.end(), "an IAT slot is no longer filled");
        check(found->second == (import == "d3d8.dll!Direct3DCreate8" ? "d3d8water.dll!Direct3DCreateF" : import),
              "an IAT slot is filled from elsewhere");
    }
    return 0;
}
