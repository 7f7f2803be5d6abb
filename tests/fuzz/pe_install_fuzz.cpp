// Arbitrary bytes through the install tool's PE reader and patcher. Every
// input is refused with a reason or patched; the patched file must read as
// pointing at the library, and where the original is an image the loader
// would map (tests/unit/pe_loader_view), the loader must see every IAT slot
// filled as before but Direct3DCreate8's, which comes from d3d8water.dll.
// The patcher works on its own copy; the sanitizers watch every access.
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

// The loader's view of an image, or false where it would not map it.
bool load(const std::vector<std::uint8_t>& bytes, pe_test::LoaderView& view) {
    try {
        view = pe_test::loadImage(bytes);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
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
    check(pe::inspect(image, pe::readImports(image)).state == pe::ImportState::pointsAtLibrary,
          "the patched file does not point at the library");

    pe_test::LoaderView before, after;
    if (!load(original, before)) return 0;
    check(load(patched, after), "the loader would not map the patched file");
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
