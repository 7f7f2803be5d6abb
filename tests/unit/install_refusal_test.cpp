// What d3d8water-install's patch refuses, and the words it gives: files that
// are no Windows program, damaged or truncated ones (every offset a file
// claims is checked), and programs it can read but will not change.
#include <gtest/gtest.h>

#include <functional>

#include "patch.h"
#include "pe_builder.h"
#include "pe_error.h"

namespace {

using pe_test::ImageRecipe;
using pe_test::TestImport;
using Bytes = std::vector<std::uint8_t>;

const TestImport kernel32{"KERNEL32.dll", {"ExitProcess"}};
const TestImport createOnly{"d3d8.dll", {"Direct3DCreate8"}};

// One result type for both exceptions: PeError kinds and Refusal reasons map onto these, so each
// case names its expected result whichever exception carries it.
enum class Outcome { notWindowsProgram, damaged, noImport, alreadyPatched, signedFile, cannotUnbind };

struct RefusalCase {
    const char* name;
    // Builds the input anew each time the case runs.
    std::function<Bytes()> make;
    Outcome outcome;
    // The test only checks that the message contains this text.
    const char* says;  // a part of the message
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

Bytes image(std::vector<TestImport> imports, std::function<void(ImageRecipe&)> adjust = {}) {
    ImageRecipe recipe;
    recipe.imports = std::move(imports);
    if (adjust) adjust(recipe);
    return pe_test::buildPe(recipe).bytes;
}

// A patchable 32-bit image, changed by `edit`.
std::function<Bytes()> edited(std::function<void(Bytes&)> edit) {
    // `edit` is captured by value, so the returned maker still works after `edited` returns.
    return [edit] {
        Bytes bytes = image({kernel32, createOnly});
        edit(bytes);
        return bytes;
    };
}

// The offsets the edits write at assume the builder's 32-bit image with e_lfanew at 0x80.
constexpr std::size_t nt = 0x80;
constexpr std::size_t optional = nt + 24;
// The section table follows the 224-byte PE32 optional header.
constexpr std::size_t sectionTable = optional + 224;
// Data directories begin 96 bytes into the optional header; the import entry is the second, 8
// bytes on.
constexpr std::size_t importDirectory = optional + 96 + 8;

const RefusalCase refusalCases[] = {
    {"empty file", [] { return Bytes{}; }, Outcome::notWindowsProgram, "no MZ header"},
    {"text", [] { return Bytes(200, 'x'); }, Outcome::notWindowsProgram, "no MZ header"},
    {"MS-DOS program", [] { Bytes b(0x200, 0); b[0] = 'M'; b[1] = 'Z'; pe_test::put32(b, 0x3C, 0x40); return b; },
     Outcome::notWindowsProgram, "without a PE header"},
    {"PE offset past the end", edited([](Bytes& b) { pe_test::put32(b, 0x3C, 0xFFFFFFF0u); }),
     Outcome::notWindowsProgram, "without a PE header"},
    {"ARM program", edited([](Bytes& b) { pe_test::put16(b, nt + 4, 0x01C4); }), Outcome::notWindowsProgram,
     "machine type 0x1C4"},
    {"cut inside the file header", [] { Bytes b = image({kernel32, createOnly}); b.resize(nt + 10); return b; },
     Outcome::damaged, "COFF file header lies outside the file"},
    {"cut inside the section table", [] { Bytes b = image({kernel32, createOnly}); b.resize(sectionTable + 50); return b; },
     Outcome::damaged, "headers are longer than the file"},
    {"cut inside the last section", [] { Bytes b = image({kernel32, createOnly}); b.resize(b.size() - 100); return b; },
     Outcome::damaged, "runs past the end of the file (truncated?)"},
    {"optional header kind against the machine", edited([](Bytes& b) { pe_test::put16(b, optional, 0x20B); }),
     Outcome::damaged, "does not match the machine type"},
    {"optional header too short", edited([](Bytes& b) { pe_test::put16(b, nt + 20, 64); }), Outcome::damaged,
     "optional header is too short"},
    {"more data directories than fit", edited([](Bytes& b) { pe_test::put32(b, optional + 92, 0x10000000); }),
     Outcome::damaged, "data directories run past the optional header"},
    {"section alignment not a power of two", edited([](Bytes& b) { pe_test::put32(b, optional + 32, 0x1800); }),
     Outcome::damaged, "inconsistent section and file alignments"},
    {"sections out of order", edited([](Bytes& b) { pe_test::put32(b, sectionTable + 40 + 12, 0x1000); }),
     Outcome::damaged, "overlaps the headers or the section before it"},
    {"section data at an enormous offset", edited([](Bytes& b) { pe_test::put32(b, sectionTable + 40 + 20, 0xFFFFFE00u); }),
     Outcome::damaged, "runs past the end of the file"},
    {"import directory outside the sections", edited([](Bytes& b) { pe_test::put32(b, importDirectory, 0x7FFF0000); }),
     Outcome::damaged, "import directory lies outside the program's sections"},
    {"import entry straddling the end of the image",
     [] {
         Bytes b = image({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = true; });
         // The first section's contents span RVA 0x2000 to 0x2200, so a 20-byte descriptor at
         // 0x21FE ends 18 bytes past the section.
         pe_test::put32(b, importDirectory, 0x2000 + 0x1FE);
         return b;
     },
     Outcome::damaged, "lies outside the program's sections"},
    {"DLL name without an end",
     [] {
         Bytes b = image({kernel32, createOnly}, [](ImageRecipe& s) { s.noSlack = true; });
         // The second DLL name is the last text of the section; run it to the section's end.
         const std::size_t section = 0x600, end = section + 0x200;
         // Steps back from the section's last byte over trailing 0xAB filler to the last byte of
         // text.
         std::size_t at = end - 1;
         while (b[at] == 0xAB) --at;
         // Overwrites from 8 bytes before that point to the section's end with 'a', so the final
         // DLL name has no zero terminator before the section ends.
         for (std::size_t i = at - 8; i < end; ++i) b[i] = 'a';
         return b;
     },
     Outcome::damaged, "is not terminated"},
    {"name table running off the image",
     edited([](Bytes& b) {
         const std::size_t descriptor = 0x600;
         // File offset 0x600 is the first descriptor; its OriginalFirstThunk becomes 0x21F0, 16
         // bytes before the section's end.
         pe_test::put32(b, descriptor, 0x2000 + 0x1F0);  // OriginalFirstThunk near the section's end
         // Those 16 bytes become nonzero, so the name table has no zero entry before it runs off
         // the end of the section.
         for (std::size_t i = 0x7F0; i < 0x800; ++i) b[i] = 0x41;
     }),
     Outcome::damaged, "outside the program's sections"},
    {"import names a function past 2 GiB",
     edited([](Bytes& b) {
         // 0x600 + 20 is the second descriptor's OriginalFirstThunk, belonging to d3d8.dll;
         // subtracting 0x2000 and adding 0x600 converts that RVA to a file offset.
         const std::size_t nameTable = pe_test::get32(b, 0x600 + 20) - 0x2000 + 0x600;  // d3d8.dll's
         // The high bit is clear, so the entry is read as a name RVA rather than an ordinal, and
         // 0x7FFFFF00 lies far beyond the image.
         pe_test::put32(b, nameTable, 0x7FFFFF00);
     }),
     Outcome::damaged, "outside the program's sections"},
    {"an IAT laid over another DLL's name table",
     edited([](Bytes& b) { pe_test::put32(b, 0x600 + 16, pe_test::get32(b, 0x600 + 20)); }), Outcome::damaged,
     "the import tables overlap one another"},
    {"two DLLs sharing an IAT", edited([](Bytes& b) { pe_test::put32(b, 0x600 + 20 + 16, pe_test::get32(b, 0x600 + 16)); }),
     Outcome::damaged, "the import tables overlap one another"},
    {"an import name in the headers", edited([](Bytes& b) { pe_test::put32(b, pe_test::get32(b, 0x600 + 20) - 0x2000 + 0x600, 0x82); }),
     Outcome::damaged, "the import tables lie in the file's headers"},
    {"an IAT past its section's contents", edited([](Bytes& b) { pe_test::put32(b, 0x600 + 16, 0x2000 + 0x1F0); }),
     Outcome::damaged, "an import address table lies outside the program's sections"},
    {"no d3d8.dll at all", [] { return image({kernel32}); }, Outcome::noImport, "nor name d3d8.dll or Direct3DCreate8 anywhere"},
    {"no import section at all", [] { return image({}); }, Outcome::noImport, "nor name d3d8.dll or Direct3DCreate8 anywhere"},
    {"d3d8.dll named for LoadLibrary", [] { return image({kernel32}, [](ImageRecipe& s) { s.strings = {"D3D8.DLL"}; }); },
     Outcome::noImport, "loads Direct3D at run time"},
    {"d3d8.dll delay-loaded", [] { return image({kernel32}, [](ImageRecipe& s) { s.delayLoad = "d3d8.dll"; }); },
     Outcome::noImport, "delay-load"},
    {"d3d8.dll without Direct3DCreate8", [] { return image({kernel32, {"d3d8.dll", {"ValidatePixelShader", "#9"}}}); },
     Outcome::noImport, "only ValidatePixelShader, #9"},
    {"already patched", [] { return image({kernel32, {"d3d8water.dll", {"Direct3DCreateF"}}}); }, Outcome::alreadyPatched,
     "already imports Direct3DCreateF from d3d8water.dll"},
    {"signed", [] { return image({kernel32, createOnly}, [](ImageRecipe& s) { s.certificate.assign(16, 1); }); },
     Outcome::signedFile, "signature would no longer hold"},
    {"bound without a name table",
     [] { return image({{"KERNEL32.dll", {"ExitProcess"}, true}, createOnly}, [](ImageRecipe& s) { s.bound = true; }); },
     Outcome::cannotUnbind, "bound without a name table"},
};

// Every reason not listed, including noRoom, counts as damaged here.
Outcome outcomeOf(pe::Refusal::Reason reason) {
    switch (reason) {
        case pe::Refusal::Reason::noImport: return Outcome::noImport;
        case pe::Refusal::Reason::alreadyPatched: return Outcome::alreadyPatched;
        case pe::Refusal::Reason::signedFile: return Outcome::signedFile;
        case pe::Refusal::Reason::cannotUnbind: return Outcome::cannotUnbind;
        default: return Outcome::damaged;
    }
}

class PatchRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(PatchRefusal, SaysWhyAndWritesNothing) {
    const RefusalCase& c = GetParam();
    // The case's input is kept in a copy so the test can show the patch left it untouched after a
    // refusal.
    const Bytes input = c.make();
    const Bytes copy = input;
    pe::PatchReport report;
    std::string message;
    Outcome outcome;
    try {
        pe::patchImage(input, {}, report);
        // FAIL returns at once, so `outcome` is only read after one of the catches has set it.
        FAIL() << "patched";
    } catch (const pe::PeError& error) {
        // A PeError other than notWindowsProgram counts as damaged.
        outcome = error.kind() == pe::PeError::Kind::notWindowsProgram ? Outcome::notWindowsProgram : Outcome::damaged;
        message = error.what();
    } catch (const pe::Refusal& refusal) {
        outcome = outcomeOf(refusal.reason());
        message = refusal.what();
    }
    // Compared as ints so a mismatch prints plain numbers.
    EXPECT_EQ(int(outcome), int(c.outcome)) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // Each message must fit on a single line.
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(input, copy);
}

// Case names become gtest names in the same way as in the layout tests: any non-alphanumeric
// character becomes '_'.
INSTANTIATE_TEST_SUITE_P(Install, PatchRefusal, testing::ValuesIn(refusalCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
