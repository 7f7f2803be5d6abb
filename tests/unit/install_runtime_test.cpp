// d3d8water-install on programs that load Direct3D at run time, on PE images
// made in the test: which bytes count as the name Direct3DCreate8 that such a
// program asks d3d8.dll for (tools/shipped/install/runtime_name.h), the patch that
// changes exactly that one byte, and the refusals, in one line each, of
// programs with no such name or several.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "import_table.h"
#include "inspection.h"
#include "patch.h"
#include "pe_builder.h"
#include "pe_loader_view.h"
#include "sha256.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using pe::RuntimeLoad;
using pe_test::ImageRecipe;
using pe_test::TestImport;
using pe_test::TestSection;

const TestImport kernel32{"KERNEL32.dll", {"LoadLibraryA", "GetProcAddress"}};
// The two names differ only in their 15th character, index 14, the one byte a run-time patch
// changes.
const std::string create8 = "Direct3DCreate8";
const std::string createF = "Direct3DCreateF";

// Characteristics for sections a recipe adds; the cases expect the name to count only in kept data
// sections that are not executable.
constexpr std::uint32_t dataFlags = 0xC0000040;         // initialized data, read, write
constexpr std::uint32_t discardableFlags = 0x42000040;  // as a linker marks debug sections
constexpr std::uint32_t executableDataFlags = 0xE0000040;

// Every image here also names d3d8.dll, so a case only has to add, repeat or remove
// Direct3DCreate8.
Bytes image(std::function<void(ImageRecipe&)> adjust) {
    ImageRecipe recipe;
    recipe.imports = {kernel32};
    recipe.strings = {"d3d8.dll"};
    adjust(recipe);
    return pe_test::buildPe(recipe).bytes;
}

// A loader's recipe: LoadLibrary("d3d8.dll") and GetProcAddress(module, "Direct3DCreate8").
std::function<Bytes()> loader(std::function<void(ImageRecipe&)> adjust = [](ImageRecipe&) {}) {
    // Returns a factory rather than bytes, so each case builds its image when its test runs;
    // adjust runs after the name is added, so it can add a second name or change the layout.
    return [adjust] {
        return image([adjust](ImageRecipe& r) {
            r.strings.push_back(create8);
            adjust(r);
        });
    };
}

// Wraps a factory with an edit to the built bytes, for layouts a recipe cannot express, such as a
// name in the headers or in a section's padding.
std::function<Bytes()> edited(std::function<Bytes()> make, std::function<void(Bytes&)> edit) {
    return [make, edit] {
        Bytes bytes = make();
        edit(bytes);
        return bytes;
    };
}

// Section contents as a NUL-terminated string, the form a run-time name must take to count.
std::vector<std::uint8_t> text(const std::string& s) {
    std::vector<std::uint8_t> bytes(s.begin(), s.end());
    bytes.push_back(0);
    return bytes;
}

// Each section header is 40 bytes, so .rdata's header is the second entry; the cases that edit
// these offsets build only 32-bit images.
constexpr std::size_t sectionTable = 0x80 + 24 + 224;  // of a 32-bit image made by pe_builder
constexpr std::size_t rdataHeader = sectionTable + 40;
// Where .rdata's file data starts; the cases edit within it, and in the noSlack layouts its file
// data ends 0x200 bytes further.
constexpr std::size_t rdataOffset = 0x600;

// One row: make builds the image, load is the classification the inspection must give, and says is
// matched against the site description or the refusal's message.
struct NameCase {
    const char* name;
    std::function<Bytes()> make;
    RuntimeLoad load;
    const char* says;  // a part of the refusal, or of the section the name was found in
};

// Lets gtest print a failing parameter by its case name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }

// Rows cover where the name may lie (data, code, discardable sections, headers, overlay, padding,
// loader tables), how it is written (longer strings, UTF-16, other case, no NUL), and how often;
// only patchable rows get patched.
const NameCase nameCases[] = {
    {"one name in .rdata", loader(), RuntimeLoad::patchable, "in .rdata"},
    {"one name in a writable data section",
     [] { return image([](ImageRecipe& r) { r.sections = {{".data", dataFlags, text(create8)}}; }); },
     RuntimeLoad::patchable, "in .data"},
    {"64-bit", loader([](ImageRecipe& r) { r.is64 = true; }), RuntimeLoad::patchable, "in .rdata"},
    {"a DLL", loader([](ImageRecipe& r) { r.isDll = true; }), RuntimeLoad::patchable, "in .rdata"},
    {"with a checksum and a symbol table", loader([](ImageRecipe& r) { r.checksum = r.symbolTable = true; }),
     RuntimeLoad::patchable, "in .rdata"},
    {"no name, but d3d8.dll", [] { return image([](ImageRecipe&) {}); }, RuntimeLoad::none,
     "never the name Direct3DCreate8"},
    {"neither name", [] { return image([](ImageRecipe& r) { r.strings.clear(); }); }, RuntimeLoad::none,
     "nor name d3d8.dll or Direct3DCreate8 anywhere"},
    {"two names in .rdata", loader([](ImageRecipe& r) { r.strings.push_back(create8); }), RuntimeLoad::none,
     "names Direct3DCreate8 2 times (in .rdata)"},
    {"one in .rdata and one in .data", loader([](ImageRecipe& r) { r.sections = {{".data", dataFlags, text(create8)}}; }),
     RuntimeLoad::none, "2 times (in .rdata and .data)"},
    {"only in code", [] { return image([](ImageRecipe& r) { r.codeStrings = {create8}; }); }, RuntimeLoad::none,
     "only where no name it asks for at run time lies (in code section .text)"},
    {"in code and in data", loader([](ImageRecipe& r) { r.codeStrings = {create8}; }), RuntimeLoad::patchable, "in .rdata"},
    {"in executable data", [] { return image([](ImageRecipe& r) { r.sections = {{".xdata", executableDataFlags, text(create8)}}; }); },
     RuntimeLoad::none, "in code section .xdata"},
    {"in a discardable section",
     [] { return image([](ImageRecipe& r) { r.sections = {{".debug", discardableFlags, text(create8)}}; }); },
     RuntimeLoad::none, "in section .debug, which is not a data section the program keeps"},
    {"in the headers",
     edited([] { return image([](ImageRecipe&) {}); },
            [](Bytes& b) { std::copy(create8.begin(), create8.end(), b.begin() + 0x380); }),
     RuntimeLoad::none, "in the file's headers"},
    {"after the last section",
     [] { return image([](ImageRecipe& r) { r.overlay = text("\x01" + create8); r.overlay[0] = 0; }); },
     RuntimeLoad::none, "after the last section"},
    {"in a section's padding past its contents",
     edited([] { return image([](ImageRecipe&) {}); },
            [](Bytes& b) { std::copy(create8.begin(), create8.end(), b.begin() + rdataOffset + 0x1E0); }),
     RuntimeLoad::none, "outside every section's loaded contents"},
    {"followed by more characters", [] { return image([](ImageRecipe& r) { r.strings.push_back(create8 + "Ex"); }); },
     RuntimeLoad::none, "followed by more characters"},
    {"the end of a longer string", [] { return image([](ImageRecipe& r) { r.strings.push_back("My" + create8); }); },
     RuntimeLoad::none, "as the end of a longer string"},
    {"in UTF-16",
     [] {
         return image([](ImageRecipe& r) {
             std::string wide;
             // Each character followed by a zero byte gives the little-endian UTF-16 form, which
             // must not count as the name.
             for (char c : create8) wide += std::string(1, c) + '\0';
             r.strings.push_back(wide);
         });
     },
     RuntimeLoad::none, "in UTF-16"},
    {"in another case", [] { return image([](ImageRecipe& r) { r.strings.push_back("direct3dcreate8"); }); },
     RuntimeLoad::none, "never the name Direct3DCreate8"},
    {"ending its section with no NUL after it",
     edited([] { return image([](ImageRecipe& r) { r.noSlack = true; }); },
            [](Bytes& b) { std::copy(create8.begin(), create8.end(), b.end() - 15); }),
     RuntimeLoad::none, "at the very end of section .rdata, with no NUL after it"},
    {"ending its file data, the loader's zeros after it",
     edited([] { return image([](ImageRecipe& r) { r.noSlack = true; }); },
            [](Bytes& b) {
                // With noSlack the file ends with .rdata's data, so the last 15 bytes put the name
                // at its very end with nothing after it.
                std::copy(create8.begin(), create8.end(), b.end() - 15);
                // A VirtualSize of 0x210 over 0x200 bytes of file data makes the loader zero-fill
                // 0x10 bytes after the name, so in memory it ends in a NUL.
                pe_test::put32(b, rdataHeader + 8, 0x210);  // VirtualSize past the file data
            }),
     RuntimeLoad::patchable, "in .rdata"},
    {"across the end of a section's data",
     edited([] { return image([](ImageRecipe& r) { r.noSlack = true; r.sections = {{".data", dataFlags, text("DCreate8")}}; }); },
            [](Bytes& b) { std::copy(create8.begin(), create8.begin() + 7, b.begin() + rdataOffset + 0x200 - 7); }),
     RuntimeLoad::none, "across the end of a section's data"},
    {"in file data two sections share",
     edited(loader([](ImageRecipe& r) { r.sections = {{".alias", dataFlags, Bytes(0x10, 0)}}; }),
            [](Bytes& b) {
                // The third header is taken as .alias's: virtual size (+8) and raw size (+16)
                // become 0x200 and its raw data pointer (+20) .rdata's, so both sections map the
                // bytes holding the name.
                const std::size_t alias = sectionTable + 2 * 40;
                pe_test::put32(b, alias + 8, 0x200);
                pe_test::put32(b, alias + 16, 0x200);
                pe_test::put32(b, alias + 20, rdataOffset);
            }),
     RuntimeLoad::none, "in file data that two sections share"},
    {"an import's name", [] { return image([](ImageRecipe& r) { r.imports.push_back({"other.dll", {create8}}); }); },
     RuntimeLoad::none, "in one of the tables the loader reads"},
    {"an import's name and a run-time name", loader([](ImageRecipe& r) { r.imports.push_back({"other.dll", {create8}}); }),
     RuntimeLoad::patchable, "in .rdata"},
    {"an export's name", [] { return image([](ImageRecipe& r) { r.isDll = true; r.exports = {create8}; }); },
     RuntimeLoad::none, "in one of the tables the loader reads"},
    {"the library itself", loader([](ImageRecipe& r) { r.isDll = true; r.exports = {createF}; }), RuntimeLoad::none,
     "it is d3d8water.dll itself"},
    {"imports d3d8.dll for another function", loader([](ImageRecipe& r) { r.imports.push_back({"d3d8.dll", {"DebugSetMute"}}); }),
     RuntimeLoad::none, "imports d3d8.dll but not Direct3DCreate8 by name (only DebugSetMute)"},
    {"delay-loads d3d8.dll", loader([](ImageRecipe& r) { r.delayLoad = "d3d8.dll"; }), RuntimeLoad::none, "delay-load"},
    {"both names", loader([](ImageRecipe& r) { r.strings.push_back(createF); }), RuntimeLoad::none,
     "names both Direct3DCreate8 and Direct3DCreateF"},
    {"patched", [] { return image([](ImageRecipe& r) { r.strings.push_back(createF); }); }, RuntimeLoad::patched,
     "already asks for Direct3DCreateF at run time (in .rdata)"},
    {"two patched names", [] { return image([](ImageRecipe& r) { r.strings.push_back(createF); r.strings.push_back(createF); }); },
     RuntimeLoad::none, "names Direct3DCreateF 2 times"},
};

// Parses the bytes and classifies them with the import table read from the same image; every check
// of a case goes through it.
pe::Inspection inspectBytes(const Bytes& bytes) {
    const pe::PeImage image(bytes);
    return pe::inspect(image, pe::readImports(image));
}

// The one byte that tells the names apart, for a file with one counted name.
std::size_t versionByte(const Bytes& bytes) {
    const pe::Inspection found = inspectBytes(bytes);
    EXPECT_EQ(found.runtimeNames.create8.size(), 1u);
    return found.runtimeNames.create8.empty() ? 0 : std::size_t(found.runtimeNames.create8.front().fileOffset) + 14;
}

// The patched file: the name's version byte reads F, the checksum may have
// changed, and nothing else; the loader sees the same imports and the same
// memory but that byte.
void expectOneByteChanged(const Bytes& original, const Bytes& patched, std::size_t checkSumOffset = 0) {
    // File bytes are compared one by one, skipping the version byte and, when an offset is given,
    // the four checksum bytes; the loaded images must then resolve the same import slots and
    // differ in one mapped byte.
    const std::size_t at = versionByte(original);
    ASSERT_EQ(patched.size(), original.size());
    EXPECT_EQ(original[at], '8');
    EXPECT_EQ(patched[at], 'F');
    for (std::size_t i = 0; i < original.size(); ++i) {
        // An offset of 0 means no checksum to skip; the checksum never lies at offset 0, which is
        // the DOS header.
        if (i == at || (checkSumOffset != 0 && i >= checkSumOffset && i < checkSumOffset + 4)) continue;
        ASSERT_EQ(original[i], patched[i]) << "file byte " << i;
    }
    const pe_test::LoaderView before = pe_test::loadImage(original);
    const pe_test::LoaderView after = pe_test::loadImage(patched);
    EXPECT_EQ(before.slots, after.slots);
    std::size_t changed = 0;
    for (const pe_test::MappedSection& section : before.sections) {
        for (std::size_t i = section.start; i < section.end; ++i) changed += before.memory[i] != after.memory[i];
    }
    EXPECT_EQ(changed, 1u) << "bytes of the loaded sections changed";
}

class RuntimeName : public testing::TestWithParam<NameCase> {};

// Each case must show no import of Direct3DCreate8, be classified as expected, and then be patched
// or refused; either way the input bytes must stay unchanged.
TEST_P(RuntimeName, CountsTheNamesByTheRule) {
    const NameCase& c = GetParam();
    const Bytes input = c.make();
    const Bytes copy = input;
    const pe::Inspection found = inspectBytes(input);
    ASSERT_EQ(found.state, pe::ImportState::noImport);
    EXPECT_EQ(int(found.runtimeLoad), int(c.load));
    pe::PatchReport report;
    if (c.load == RuntimeLoad::patchable) {
        EXPECT_NE(pe::describeSites(found.runtimeNames.create8).find(c.says), std::string::npos)
            << pe::describeSites(found.runtimeNames.create8);
        // Default options, without force; the signed-file test passes {true} to force.
        const Bytes patched = pe::patchImage(input, {}, report);
        EXPECT_TRUE(report.runtimeName);
        EXPECT_EQ(report.name.fileOffset + 14, versionByte(input));
        // 0x3C holds the PE header's offset; 24 bytes past it start the optional header, and 64
        // bytes into that lies the CheckSum field, skipped only when the report says it was
        // updated.
        expectOneByteChanged(input, patched, report.checksumUpdated ? pe_test::get32(input, 0x3C) + 24 + 64 : 0);
        const pe::Inspection after = inspectBytes(patched);
        EXPECT_EQ(int(after.runtimeLoad), int(RuntimeLoad::patched));
        // The patched file must be classified as patched and accepted as pointing at the library.
        EXPECT_TRUE(pe::pointsAtLibrary(after));
        // Patching the same input again must give identical bytes.
        EXPECT_EQ(pe::patchImage(input, {}, report), patched) << "the same input gives the same output";
    } else {
        std::string message;
        // Set only if patchImage throws; FAIL() returns from the test otherwise, so the reason is
        // never read unset.
        pe::Refusal::Reason reason{};
        try {
            pe::patchImage(input, {}, report);
            FAIL() << "patched";
        } catch (const pe::Refusal& refusal) {
            message = refusal.what();
            reason = refusal.reason();
        }
        // An already patched file is refused with alreadyPatched, every other refused row with
        // noImport.
        EXPECT_EQ(reason, c.load == RuntimeLoad::patched ? pe::Refusal::Reason::alreadyPatched : pe::Refusal::Reason::noImport);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // No newline in the message keeps it to the one-line error the commands print.
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
    EXPECT_EQ(input, copy);
}

// Test names may hold only letters, digits and underscores, so every other character becomes an
// underscore: "a DLL" becomes a_DLL.
INSTANTIATE_TEST_SUITE_P(Install, RuntimeName, testing::ValuesIn(nameCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(InstallRuntime, TheImportComesFirst) {
    // A program that imports Direct3DCreate8 and names it too is patched through its import.
    ImageRecipe recipe;
    // Direct3DCreate8 is both imported from d3d8.dll and named as a string, so patch goes through
    // the import: runtimeName stays false and the state becomes pointsAtLibrary.
    recipe.imports = {kernel32, {"d3d8.dll", {create8}}};
    recipe.strings = {create8};
    const pe_test::BuiltPe built = pe_test::buildPe(recipe);
    pe::PatchReport report;
    const Bytes patched = pe::patchImage(built.bytes, {}, report);
    EXPECT_FALSE(report.runtimeName);
    EXPECT_EQ(inspectBytes(patched).state, pe::ImportState::pointsAtLibrary);
    // The file holds as many NUL-terminated copies of Direct3DCreate8 after the patch as before.
    EXPECT_EQ(pe_test::offsetsOf(patched, create8 + '\0').size(), pe_test::offsetsOf(built.bytes, create8 + '\0').size());
}

TEST(InstallRuntime, TheImportNameBesideARunTimeNameStaysAsItIs) {
    // The import of Direct3DCreate8 from other.dll must still resolve to other.dll after the
    // run-time name is patched.
    const Bytes original = loader([](ImageRecipe& r) { r.imports.push_back({"other.dll", {create8}}); })();
    pe::PatchReport report;
    const Bytes patched = pe::patchImage(original, {}, report);
    EXPECT_EQ(pe_test::loadImage(patched).slots, pe_test::loadImage(original).slots);
    const auto slots = pe_test::loadImage(patched).slots;
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s.second == "other.dll!Direct3DCreate8"; }), 1);
}

TEST(InstallRuntime, ChecksumIsBroughtUpToDate) {
    ImageRecipe recipe;
    recipe.imports = {kernel32};
    recipe.strings = {"d3d8.dll", create8};
    recipe.checksum = true;
    const pe_test::BuiltPe built = pe_test::buildPe(recipe);
    pe::PatchReport report;
    const Bytes patched = pe::patchImage(built.bytes, {}, report);
    EXPECT_TRUE(report.checksumUpdated);
    // The stored checksum after patching must equal one computed over the patched bytes, and only
    // the name byte and checksum may differ.
    EXPECT_EQ(pe_test::get32(patched, built.checkSumOffset), pe_test::referenceChecksum(patched, built.checkSumOffset));
    expectOneByteChanged(built.bytes, patched, built.checkSumOffset);
}

TEST(InstallRuntime, SignedProgramIsPatchedOnlyWhenForcedAndLosesItsSignature) {
    ImageRecipe recipe;
    recipe.imports = {kernel32};
    recipe.strings = {"d3d8.dll", create8};
    // A 32-byte certificate makes the file signed: default options refuse with signedFile, while
    // force drops exactly those 32 bytes, empties the security directory and still patches the
    // name.
    recipe.certificate.assign(32, 0x5A);
    const pe_test::BuiltPe built = pe_test::buildPe(recipe);
    pe::PatchReport report;
    try {
        pe::patchImage(built.bytes, {}, report);
        FAIL() << "patched";
    } catch (const pe::Refusal& refusal) {
        EXPECT_EQ(refusal.reason(), pe::Refusal::Reason::signedFile);
    }
    const Bytes patched = pe::patchImage(built.bytes, {true}, report);
    EXPECT_TRUE(report.signatureRemoved);
    EXPECT_EQ(patched.size(), built.bytes.size() - 32);
    EXPECT_TRUE(pe::PeImage(patched).directory(pe::directorySecurity).empty());
    EXPECT_EQ(int(inspectBytes(patched).runtimeLoad), int(RuntimeLoad::patched));
}

TEST(InstallSha256, KnownDigests) {
    // Digests of the empty string, "abc", a 56-byte message and a million a's, compared as
    // lower-case hex.
    const auto digest = [](const std::string& s) { return install::sha256Hex(Bytes(s.begin(), s.end())); };
    EXPECT_EQ(digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(digest(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // 55, 56 and 64 bytes: the padding's one- and two-block cases.
    EXPECT_EQ(digest(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(digest(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(digest(std::string(64, 'a')), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

}  // namespace
