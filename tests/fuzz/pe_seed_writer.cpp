// Writes small PE images, patchable ones of several layouts and ones the
// tool refuses, as seeds for pe_install_fuzz: pe_seed_writer <directory>.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pe_builder.h"

namespace {

using pe_test::ImageRecipe;
using pe_test::TestImport;

// Creates or truncates DIRECTORY/NAME and writes the bytes unchanged; binary mode keeps 0x0A bytes
// from being translated.
void writeBytes(const std::string& directory, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(directory + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the image from the recipe and writes its bytes as one seed file.
void write(const std::string& directory, const std::string& name, const ImageRecipe& recipe) {
    writeBytes(directory, name, pe_test::buildPe(recipe).bytes);
}

// A recipe with only its imports set; every other field keeps ImageRecipe's defaults until a seed
// changes it.
ImageRecipe recipe(std::vector<TestImport> imports) {
    ImageRecipe r;
    r.imports = std::move(imports);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output directory; anything else prints the usage and exits with 2.
    if (argc != 2) {
        std::cerr << "usage: pe_seed_writer DIRECTORY\n";
        return 2;
    }
    const std::string directory = argv[1];
    const TestImport kernel32{"KERNEL32.dll", {"ExitProcess", "GetModuleHandleA"}};
    const TestImport create{"d3d8.dll", {"Direct3DCreate8"}};
    const TestImport several{"d3d8.dll", {"DebugSetMute", "Direct3DCreate8", "#5"}};

    // Import-table seeds: Direct3DCreate8 imported alone, among other d3d8.dll names, bound with a
    // checksum, and under the layout flags each recipe sets.
    write(directory, "only_create.exe", recipe({kernel32, create}));
    write(directory, "several.exe", recipe({several, kernel32}));
    ImageRecipe bound = recipe({kernel32, several});
    bound.bound = bound.checksum = true;
    write(directory, "bound_checksum.exe", bound);
    ImageRecipe full = recipe({kernel32, create});
    full.noSlack = full.symbolTable = true;
    write(directory, "no_slack_symbols.exe", full);
    ImageRecipe wide = recipe({several, {"KERNEL32.dll", {"ExitProcess"}, true}});
    wide.is64 = wide.noSlack = true;
    write(directory, "wide_no_slack.exe", wide);
    ImageRecipe low = recipe({kernel32, create});
    low.lowAlignment = low.noSlack = true;
    write(directory, "low_alignment.exe", low);
    ImageRecipe names = recipe({{"d3d8.dll", {"#3", "Direct3DCreate8"}, true}, kernel32});
    names.certificate.assign(16, 0x30);
    write(directory, "no_name_table_signed.exe", names);
    // Direct3D named only as a delay load, with no d3d8.dll entry among the ordinary imports.
    ImageRecipe delay = recipe({kernel32});
    delay.delayLoad = "d3d8.dll";
    write(directory, "delay_load.exe", delay);
    // Already imports Direct3DCreateF from d3d8water.dll, the form pe_install_fuzz requires of
    // every patched file.
    write(directory, "patched.exe", recipe({kernel32, {"d3d8water.dll", {"Direct3DCreateF"}}}));

    // Programs that load Direct3D at run time: LoadLibrary("d3d8.dll") and
    // GetProcAddress(module, "Direct3DCreate8"), with the name where it counts and where it does not.
    const TestImport loader{"KERNEL32.dll", {"LoadLibraryA", "GetProcAddress"}};
    // Every run-time seed below copies this recipe, which imports only LoadLibraryA and
    // GetProcAddress and holds the two names as strings, and changes one or two fields.
    ImageRecipe runtime = recipe({loader});
    runtime.strings = {"d3d8.dll", "Direct3DCreate8"};
    write(directory, "runtime_name.exe", runtime);
    ImageRecipe wideRuntime = runtime;
    wideRuntime.is64 = wideRuntime.checksum = true;
    write(directory, "runtime_name_64_checksum.exe", wideRuntime);
    // A second NUL-terminated Direct3DCreate8 in a .data section, so the name occurs twice.
    ImageRecipe two = runtime;
    two.sections = {{".data", 0xC0000040, {'D', 'i', 'r', 'e', 'c', 't', '3', 'D', 'C', 'r', 'e', 'a', 't', 'e', '8', 0}}};
    write(directory, "runtime_two_names.exe", two);
    // Decoys around the real name: the same import from other.dll, longer names containing it,
    // copies in code, in an overlay and in a .debug section.
    ImageRecipe elsewhere = recipe({loader, {"other.dll", {"Direct3DCreate8"}}});
    elsewhere.strings = {"d3d8.dll", "Direct3DCreate8Ex", "MyDirect3DCreate8", "Direct3DCreate8"};
    elsewhere.codeStrings = {"Direct3DCreate8"};
    elsewhere.overlay = {0, 'D', 'i', 'r', 'e', 'c', 't', '3', 'D', 'C', 'r', 'e', 'a', 't', 'e', '8', 0};
    elsewhere.sections = {{".debug", 0x42000040, {'D', 'i', 'r', 'e', 'c', 't', '3', 'D', 'C', 'r', 'e', 'a', 't', 'e', '8', 0}}};
    write(directory, "runtime_name_among_others.exe", elsewhere);
    ImageRecipe patchedRuntime = runtime;
    patchedRuntime.strings = {"d3d8.dll", "Direct3DCreateF"};
    write(directory, "runtime_patched.exe", patchedRuntime);
    // Certificate plus checksum: pe_install_fuzz lets the run-time form drop the signature and
    // change only the checksum and security entry.
    ImageRecipe signedRuntime = runtime;
    signedRuntime.certificate.assign(24, 0x30);
    signedRuntime.checksum = true;
    write(directory, "runtime_signed.exe", signedRuntime);
    ImageRecipe library = recipe({loader});
    library.isDll = true;
    library.exports = {"Direct3DCreateF"};
    library.strings = {"d3d8.dll", "Direct3DCreate8"};
    write(directory, "runtime_library.dll", library);
    // The name ends the section's file data; the loader's zeros past it end the string.
    ImageRecipe edge = runtime;
    edge.strings = {"d3d8.dll"};
    edge.noSlack = true;
    std::vector<std::uint8_t> bytes = pe_test::buildPe(edge).bytes;
    const char name[] = "Direct3DCreate8";
    // Overwrites the last 15 bytes with the name's characters alone, without its NUL, so nothing
    // in the file ends the string.
    std::copy(name, name + 15, bytes.end() - 15);
    // A fixed offset that reads no headers, so it lands on this section header only for the layout
    // buildPe gives this recipe.
    const std::size_t rdataHeader = 0x80 + 24 + 224 + 40;
    bytes[rdataHeader + 8] = 0x10;  // VirtualSize 0x210: past the file data
    bytes[rdataHeader + 9] = 0x02;
    writeBytes(directory, "runtime_name_ends_file_data.exe", bytes);
    return 0;
}
