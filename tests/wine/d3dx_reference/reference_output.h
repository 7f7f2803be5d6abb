// The output files of the assemblers compared by tests/wine/check_assembler.sh:
// OUTDIR/<input's name without its extension>.tokens (and .constants), one
// 32-bit word a line as eight lower-case hex digits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

inline std::string outputStem(const std::string& outputDir, const std::string& input) {
    const size_t slash = input.find_last_of("/\\");
    std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return outputDir + "/" + (dot == std::string::npos ? name : name.substr(0, dot));
}

inline bool writeWords(const std::string& path, const std::vector<std::uint32_t>& words) {
    std::ofstream output(path, std::ios::binary);
    for (std::uint32_t word : words) {
        char line[16];
        std::snprintf(line, sizeof line, "%08x\n", (unsigned)word);
        output << line;
    }
    if (!output.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}
