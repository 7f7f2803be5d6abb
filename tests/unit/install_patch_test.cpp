// d3d8water-install's patch, on PE images made in the test: the loader must
// see Direct3DCreate8's IAT slot filled from d3d8water.dll's Direct3DCreateF,
// every other slot filled as before, and no byte changed beyond the import
// structures, the added entries and the header fields that describe them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "import_table.h"
#include "inspection.h"
#include "patch.h"
#include "pe_builder.h"
#include "pe_loader_view.h"

namespace {

using pe_test::BuiltPe;
using pe_test::LoaderView;
using pe_test::ImageRecipe;
using pe_test::TestImport;

const TestImport kernel32{"KERNEL32.dll", {"ExitProcess", "GetModuleHandleA"}};
const TestImport user32{"USER32.dll", {"MessageBoxA"}};

// Hands the built bytes to the real patch with only the force flag set; `report` is filled in by
// patchImage and read by the caller afterwards.
std::vector<std::uint8_t> patch(const BuiltPe& built, pe::PatchReport& report, bool force = false) {
    return pe::patchImage(built.bytes, pe::PatchOptions{force}, report);
}

// Header fields the patch may change: the checksum, the import, security and
// bound import directory entries, the section count, SizeOfImage,
// SizeOfHeaders, SizeOfInitializedData, each section's VirtualSize, the new
// section header and the old bound import directory.
std::set<std::size_t> changeableHeaderBytes(const BuiltPe& built, const LoaderView& before) {
    std::set<std::size_t> allowed;
    const auto range = [&](std::size_t at, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) allowed.insert(at + i);
    };
    // The NT headers' offset is read from e_lfanew at 0x3C of the unpatched file.
    const std::size_t nt = pe_test::get32(built.bytes, 0x3C);
    // The optional header starts after the 4-byte PE signature and the 20-byte COFF file header.
    const std::size_t optional = nt + 24;
    // CheckSum sits 64 bytes into the optional header, so subtracting 64 gives the optional
    // header's start again; the data directories follow at 96 bytes for PE32 and 112 for PE32+,
    // and an 8-byte thunk marks the 64-bit case.
    const std::size_t directories = built.checkSumOffset - 64 + (before.thunkSize == 8 ? 112 : 96);
    range(built.checkSumOffset, 4);
    // Each directory entry is 8 bytes (RVA and size): index 1 is imports, 4 is the certificate
    // table and 11 is bound imports.
    for (std::size_t d : {1, 4, 11}) range(directories + d * 8, 8);
    // NumberOfSections, two bytes into... six bytes after the signature start, may grow by one
    // when a section is added.
    range(nt + 6, 2);
    range(optional + 8, 4);
    // SizeOfImage at 56 and SizeOfHeaders at 60, read as one 8-byte range.
    range(optional + 56, 8);
    const std::size_t sections = before.sections.size();
    // Section headers are 40 bytes each; VirtualSize is at offset 8 in each.
    for (std::size_t s = 0; s < sections; ++s) range(built.sectionTableOffset + s * 40 + 8, 4);
    // The 40 bytes just past the last old header, where a new section header would go.
    range(built.sectionTableOffset + sections * 40, 40);
    // The old bound import data, located by its own directory entry in the unpatched file; for an
    // unbound image the size is zero and nothing is added.
    range(pe_test::get32(built.bytes, directories + 11 * 8), pe_test::get32(built.bytes, directories + 11 * 8 + 4));
    return allowed;
}

// Memory the patch may change inside the sections' old contents: d3d8.dll's
// descriptors' names and name tables, Direct3DCreate8's IAT slots, and, for a
// bound image, every IAT and every descriptor's time stamp and forwarder chain.
std::set<std::size_t> changeableImportBytes(const LoaderView& before) {
    std::set<std::size_t> allowed;
    const auto range = [&](std::size_t at, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) allowed.insert(at + i);
    };
    for (const auto& d : before.descriptors) {
        // Name table and IAT have one thunk per entry, so both span entries × thunkSize bytes.
        const std::size_t tables = std::size_t(d.entries) * before.thunkSize;
        if (d.dll == "d3d8.dll") {
            // Offset 12 of an import descriptor is its Name RVA, which the patch may point
            // elsewhere.
            range(d.rva + 12, 4);
            // The name table is only listed when one exists; a zero OriginalFirstThunk means the
            // descriptor has none.
            if (d.nameTable != 0) range(d.nameTable, tables);
        }
        if (before.bound) {
            // Unbinding rewrites every IAT from bound addresses back to name references, and
            // clears each descriptor's TimeDateStamp and ForwarderChain at offsets 4 and 8.
            range(d.iat, tables);
            range(d.rva + 4, 8);
        }
    }
    for (const auto& [slot, import] : before.slots) {
        // Each IAT slot that imported Direct3DCreate8 is rewritten.
        if (import == "d3d8.dll!Direct3DCreate8") range(slot, before.thunkSize);
    }
    return allowed;
}

void expectOnlyImportsChanged(const BuiltPe& built, const std::vector<std::uint8_t>& patched) {
    const LoaderView before = pe_test::loadImage(built.bytes);
    const LoaderView after = pe_test::loadImage(patched);
    const std::set<std::size_t> header = changeableHeaderBytes(built, before);
    // Header bytes are compared by file offset, up to the old SizeOfHeaders only, so a grown
    // header area is not checked here.
    for (std::size_t i = 0; i < before.sizeOfHeaders; ++i) {
        // ASSERT stops at the first differing byte instead of reporting every one.
        if (!header.count(i)) ASSERT_EQ(built.bytes[i], patched[i]) << "header byte " << i;
    }
    const std::set<std::size_t> imports = changeableImportBytes(before);
    // Sections are compared in loaded memory by RVA, over their old extents only; anything the
    // patch appends past them is not compared.
    for (const pe_test::MappedSection& section : before.sections) {
        for (std::size_t i = section.start; i < section.end; ++i) {
            if (!imports.count(i)) ASSERT_EQ(before.memory[i], after.memory[i]) << "memory at RVA " << i;
        }
    }
}

void expectRedirected(const BuiltPe& built, const std::vector<std::uint8_t>& patched) {
    const LoaderView before = pe_test::loadImage(built.bytes);
    // Declared first so the load can be wrapped in ASSERT_NO_THROW; a load failure ends the check
    // before the slots are read.
    LoaderView after;
    ASSERT_NO_THROW(after = pe_test::loadImage(patched));
    // Same slot count: the patch neither adds nor drops IAT slots the loader fills.
    EXPECT_EQ(after.slots.size(), before.slots.size());
    for (const auto& [slot, import] : before.slots) {
        const std::string expected = import == "d3d8.dll!Direct3DCreate8" ? "d3d8water.dll!Direct3DCreateF" : import;
        EXPECT_EQ(after.slots[slot], expected) << "IAT slot at RVA " << slot;
    }
    // After patching the image must read as unbound, with its IATs holding name references the
    // loader resolves.
    EXPECT_FALSE(after.bound);
    EXPECT_TRUE(after.iatHoldsNames);
}

// Expects the patch of `built` refused for `reason` with `says` in its message.
void expectRefused(const BuiltPe& built, pe::Refusal::Reason reason, const std::string& says = "") {
    pe::PatchReport report;
    // Only a Refusal is caught; a PeError or any other exception escapes and fails the test.
    try {
        patch(built, report);
        ADD_FAILURE() << "patched";
    } catch (const pe::Refusal& refusal) {
        EXPECT_EQ(refusal.reason(), reason) << refusal.what();
        // With the default empty `says`, find returns 0, so only the reason is checked.
        EXPECT_NE(std::string(refusal.what()).find(says), std::string::npos) << refusal.what();
    }
}

// Reads the image's imports and asks inspect which state they are in, the same view the install
// commands report.
pe::ImportState stateOf(const std::vector<std::uint8_t>& bytes) {
    const pe::PeImage image(bytes);
    return pe::inspect(image, pe::readImports(image)).state;
}

struct LayoutCase {
    const char* name;
    ImageRecipe recipe;
    // True when Direct3DCreate8 is moved out of a d3d8.dll descriptor that also imports other
    // functions.
    bool split;       // d3d8.dll keeps other imports
    bool newSection;  // no padding to take the added entries
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

// `adjust` sets the recipe's flags after the imports, for example `bound` or `noSlack`.
ImageRecipe recipe(std::vector<TestImport> imports, void (*adjust)(ImageRecipe&) = nullptr) {
    ImageRecipe s;
    s.imports = std::move(imports);
    if (adjust) adjust(s);
    return s;
}

const TestImport createOnly{"d3d8.dll", {"Direct3DCreate8"}};

// Each case states the expected report: `split` for d3d8.dll keeping other imports, `newSection`
// when only a new section can hold the added entries; unbinding and bitness are taken from the
// recipe.
const LayoutCase layoutCases[] = {
    {"only Direct3DCreate8", recipe({kernel32, createOnly}), false, false},
    {"upper-case DLL name", recipe({{"D3D8.DLL", {"Direct3DCreate8"}}, user32}), false, false},
    {"with a function by ordinal", recipe({kernel32, {"d3d8.dll", {"Direct3DCreate8", "#5"}}, user32}), true, false},
    {"in the middle of three", recipe({{"d3d8.dll", {"ValidatePixelShader", "Direct3DCreate8", "DebugSetMute"}}}), true, false},
    {"first of two", recipe({{"d3d8.dll", {"Direct3DCreate8", "ValidateVertexShader"}}, kernel32}), true, false},
    {"no name table", recipe({kernel32, {"d3d8.dll", {"Direct3DCreate8"}, true}}), false, false},
    {"no name table, with others", recipe({{"d3d8.dll", {"#3", "Direct3DCreate8", "DebugSetMute"}, true}, kernel32}), true, false},
    {"two entries for d3d8.dll", recipe({{"d3d8.dll", {"DebugSetMute"}}, kernel32, createOnly}), false, false},
    {"bound", recipe({kernel32, createOnly, user32}, [](ImageRecipe& s) { s.bound = true; }), false, false},
    {"bound, with others", recipe({kernel32, {"d3d8.dll", {"DebugSetMute", "Direct3DCreate8"}}}, [](ImageRecipe& s) { s.bound = true; }), true, false},
    {"no slack", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = true; }), false, true},
    {"no slack, with others", recipe({kernel32, {"d3d8.dll", {"Direct3DCreate8", "#5"}}}, [](ImageRecipe& s) { s.noSlack = true; }), true, true},
    {"no slack, bound", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = s.bound = true; }), false, true},
    {"no slack, header space beyond the bound imports in use",
     recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = s.bound = s.fullHeaders = true; }), false, true},
    {"no slack, checksum", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = s.checksum = true; }), false, true},
    {"no slack, symbol table after the sections", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = s.symbolTable = true; }), false, true},
    {"no slack, low alignment", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = s.lowAlignment = true; }), false, true},
    {"checksum", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.checksum = true; }), false, false},
    {"a DLL", recipe({createOnly, kernel32}, [](ImageRecipe& s) { s.isDll = true; }), false, false},
    {"64-bit", recipe({kernel32, createOnly}, [](ImageRecipe& s) { s.is64 = true; }), false, false},
    {"64-bit, with others", recipe({{"d3d8.dll", {"DebugSetMute", "Direct3DCreate8", "#7"}}, kernel32}, [](ImageRecipe& s) { s.is64 = true; }), true, false},
    {"64-bit, bound, no slack", recipe({kernel32, {"d3d8.dll", {"Direct3DCreate8", "#7"}}}, [](ImageRecipe& s) { s.is64 = s.bound = s.noSlack = true; }), true, true},
};

class PatchLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(PatchLayout, RedirectsDirect3DCreate8AndNothingElse) {
    const LayoutCase& c = GetParam();
    const BuiltPe built = pe_test::buildPe(c.recipe);
    // The input must first be seen as importing d3d8.dll's Direct3DCreate8, so a builder mistake
    // fails here rather than as a patch fault.
    ASSERT_EQ(stateOf(built.bytes), pe::ImportState::importsRuntime);
    pe::PatchReport report;
    const std::vector<std::uint8_t> patched = patch(built, report);

    expectRedirected(built, patched);
    expectOnlyImportsChanged(built, patched);
    EXPECT_EQ(report.split, c.split);
    EXPECT_EQ(report.room.newSection, c.newSection);
    EXPECT_EQ(report.unbound, c.recipe.bound);
    EXPECT_EQ(report.is64, c.recipe.is64);
    if (c.newSection) {
        EXPECT_EQ(report.room.sectionName, ".d3d8w");
    } else {
        EXPECT_EQ(report.room.sectionName, ".rdata");
        // When the padding in .rdata is used, the file keeps its length.
        EXPECT_EQ(patched.size(), built.bytes.size());
    }
    // The file's old bytes lie where they lay: whatever the patch adds comes after them.
    if (c.recipe.symbolTable) {
        // ntOffset + 12 is PointerToSymbolTable in the COFF header; every byte from there to the
        // end must stay at its old offset.
        EXPECT_TRUE(std::equal(built.bytes.begin() + std::ptrdiff_t(pe_test::get32(built.bytes, c.recipe.ntOffset + 12)),
                               built.bytes.end(), patched.begin() + std::ptrdiff_t(pe_test::get32(built.bytes, c.recipe.ntOffset + 12))));
    }
    const std::uint32_t stored = pe_test::get32(patched, built.checkSumOffset);
    // An image without a checksum keeps zero; one with a checksum must carry the recomputed value.
    EXPECT_EQ(stored, c.recipe.checksum ? pe_test::referenceChecksum(patched, built.checkSumOffset) : 0u);
    EXPECT_EQ(report.checksumUpdated, c.recipe.checksum);

    EXPECT_EQ(stateOf(patched), pe::ImportState::pointsAtLibrary);
    pe::PatchReport again;
    // Default options mean force is off; two runs on the same input must give byte-identical
    // output.
    EXPECT_EQ(pe::patchImage(built.bytes, {}, again), patched) << "the same input gives the same output";
}

// gtest needs identifier-like names, so every non-alphanumeric character becomes '_', e.g.
// "64-bit, bound, no slack" gives "64_bit__bound__no_slack".
INSTANTIATE_TEST_SUITE_P(Install, PatchLayout, testing::ValuesIn(layoutCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(InstallPatch, ReachesIntoTheZeroRunBetweenTheHeadersAndTheFirstSection) {
    // SizeOfHeaders 0x200, the section table ending 24 bytes before it, and
    // the first section's data at 0x400: the new header needs SizeOfHeaders to
    // grow over the zeros in between.
    ImageRecipe s = recipe({kernel32, createOnly}, [](ImageRecipe& p) { p.noSlack = true; });
    // Moving the NT headers to 0xA0 pushes the section table down, so it ends close to 0x200.
    s.ntOffset = 0xA0;
    BuiltPe built = pe_test::buildPe(s);
    // SizeOfHeaders is the field just before CheckSum.
    const std::size_t sizeOfHeaders = built.checkSumOffset - 4;
    pe_test::put32(built.bytes, sizeOfHeaders, 0x200);
    pe::PatchReport report;
    const std::vector<std::uint8_t> patched = patch(built, report);
    EXPECT_TRUE(report.room.newSection);
    // SizeOfHeaders grows to 0x400, the first section's file offset, which is as far as it can
    // reach.
    EXPECT_EQ(pe_test::get32(patched, sizeOfHeaders), 0x400u);
    expectRedirected(built, patched);
}

TEST(InstallPatch, SignedFileIsPatchedOnlyWhenForcedAndLosesItsSignature) {
    ImageRecipe s = recipe({kernel32, createOnly}, [](ImageRecipe& p) { p.checksum = true; });
    // A 40-byte certificate of filler; only the certificate table's presence matters here.
    s.certificate.assign(40, 0x5A);
    const BuiltPe built = pe_test::buildPe(s);
    // Without force the refusal must point the user at --force.
    expectRefused(built, pe::Refusal::Reason::signedFile, "--force");
    pe::PatchReport report;
    const std::vector<std::uint8_t> patched = patch(built, report, true);
    EXPECT_TRUE(report.signatureRemoved);
    // The certificate table was the last thing in the file, so removing it shortens the file by
    // exactly its size.
    EXPECT_EQ(patched.size(), built.bytes.size() - s.certificate.size()) << "the certificate table ended the file";
    const pe::PeImage image(patched);
    EXPECT_TRUE(image.directory(pe::directorySecurity).empty());
    // Dropping the signature changes the file, so the checksum must be recomputed over the new
    // bytes.
    EXPECT_EQ(pe_test::get32(patched, built.checkSumOffset), pe_test::referenceChecksum(patched, built.checkSumOffset));
    expectRedirected(built, patched);
}

TEST(InstallPatch, DataAfterTheSectionsStaysWhereItIs) {
    ImageRecipe s = recipe({kernel32, createOnly});
    // Eight bytes of overlay appended after the last section.
    s.overlay = {'P', 'A', 'K', 1, 2, 3, 4, 5};
    const BuiltPe built = pe_test::buildPe(s);
    pe::PatchReport report;
    const std::vector<std::uint8_t> patched = patch(built, report);
    ASSERT_EQ(patched.size(), built.bytes.size());
    // The overlay keeps its offset: the last 8 bytes match and the length is unchanged.
    EXPECT_TRUE(std::equal(built.bytes.end() - 8, built.bytes.end(), patched.end() - 8));

    // Without padding the added entries would have to follow that data: refused.
    s.noSlack = true;
    expectRefused(pe_test::buildPe(s), pe::Refusal::Reason::noRoom, "data after its last section");
}

TEST(InstallPatch, BoundImportDirectoryClaimingTheHeadersDoesNotFreeThem) {
    // Its entry claims the first 0x300 bytes: MZ, PE and the section table.
    // The space those bytes would have freed is not free, so no header fits.
    BuiltPe built = pe_test::buildPe(recipe({kernel32, createOnly}, [](ImageRecipe& r) { r.noSlack = r.bound = true; }));
    // The 32-bit layout: data directories at optional + 96 (CheckSum − 64 + 96), entry 11 being
    // bound imports.
    const std::size_t boundEntry = built.checkSumOffset - 64 + 96 + 11 * 8;
    pe_test::put32(built.bytes, boundEntry, 0);
    // RVA 0 with size 0x300 covers the MZ header, the PE headers and the section table.
    pe_test::put32(built.bytes, boundEntry + 4, 0x300);
    expectRefused(built, pe::Refusal::Reason::noRoom);
}

TEST(InstallPatch, NoRoomForAnotherSectionHeaderIsRefused) {
    // `fullHeaders` uses up the header space after the section table, and `noSlack` leaves no
    // padding, so a new section header is the only option and it cannot fit.
    const BuiltPe built = pe_test::buildPe(recipe({kernel32, createOnly}, [](ImageRecipe& p) { p.noSlack = p.fullHeaders = true; }));
    expectRefused(built, pe::Refusal::Reason::noRoom, "the space after the section headers is in use");
}

}  // namespace
