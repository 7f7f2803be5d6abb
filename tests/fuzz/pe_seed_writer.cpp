// Writes small PE images, patchable ones of several layouts and ones the
// tool refuses, as seeds for pe_install_fuzz: pe_seed_writer <directory>.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pe_builder.h"

namespace {

using pe_test::ImageRecipe;
using pe_test::TestImport;

void write(const std::string& directory, const std::string& name, const ImageRecipe& recipe) {
    const std::vector<std::uint8_t> bytes = pe_test::buildPe(recipe).bytes;
    std::ofstream out(directory + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ImageRecipe recipe(std::vector<TestImport> imports) {
    ImageRecipe r;
    r.imports = std::move(imports);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pe_seed_writer DIRECTORY\n";
        return 2;
    }
    const std::string directory = argv[1];
    const TestImport kernel32{"KERNEL32.dll", {"ExitProcess", "GetModuleHandleA"}};
    const TestImport create{"d3d8.dll", {"Direct3DCreate8"}};
    const TestImport several{"d3d8.dll", {"DebugSetMute", "Direct3DCreate8", "#5"}};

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
    ImageRecipe delay = recipe({kernel32});
    delay.delayLoad = "d3d8.dll";
    write(directory, "delay_load.exe", delay);
    write(directory, "patched.exe", recipe({kernel32, {"d3d8water.dll", {"Direct3DCreateF"}}}));
    return 0;
}
