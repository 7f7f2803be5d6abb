/*
 * Defines the register files of each shader version and resolves register names against them.
 * findRegister walks kRegisterFiles in order, matching names case-insensitively through matchName,
 * and takes the first matching file whose version set includes the target version. A name matched
 * only by files of other versions gets its own message. Indexed registers are range-checked
 * against the file's count, and unindexed ones take the file's fixed number. findRegisterFile only
 * looks up a file by name for a version, with no number.
 */
#include "register_table.h"

#include <array>
#include <optional>

#include "text.h"

namespace d3d8asm {
namespace {

// Register types as the parameter token stores them.
enum : uint32_t {
    kTemp = 0,
    kInput = 1,
    kConst = 2,
    // One type value serves both the vertex shader's a0 and the pixel shaders' t#; the version
    // decides which is meant.
    kAddressOrTexture = 3,
    kRasterizerOut = 4,
    kAttributeOut = 5,
    kTexCoordOut = 6,
};

// ps.1.4 keeps its texture coordinates in t#, read only by texld and texcrd:
// no ordinary access. The constant file of vs.1.1 is sized for the largest
// devices; the address register a0 is read only through c[a0.x + n].
constexpr std::array kRegisterFiles{
    RegisterFile{"r", kTemp, true, 0, 12, kReadWrite, false, kVertex},
    RegisterFile{"v", kInput, true, 0, 16, kReadable, false, kVertex},
    RegisterFile{"c", kConst, true, 0, 256, kReadable, false, kVertex},
    RegisterFile{"a", kAddressOrTexture, true, 0, 1, kWritable, false, kVertex},
    RegisterFile{"oPos", kRasterizerOut, false, 0, 1, kWritable, false, kVertex},
    RegisterFile{"oFog", kRasterizerOut, false, 1, 1, kWritable, true, kVertex},
    RegisterFile{"oPts", kRasterizerOut, false, 2, 1, kWritable, true, kVertex},
    RegisterFile{"oD", kAttributeOut, true, 0, 2, kWritable, false, kVertex},
    RegisterFile{"oT", kTexCoordOut, true, 0, 8, kWritable, false, kVertex},
    RegisterFile{"r", kTemp, true, 0, 2, kReadWrite, false, kPixel11to13},
    RegisterFile{"c", kConst, true, 0, 8, kReadable, false, kPixel11to13},
    RegisterFile{"t", kAddressOrTexture, true, 0, 4, kReadWrite, false, kPixel11to13},
    RegisterFile{"v", kInput, true, 0, 2, kReadable, false, kPixel11to13},
    RegisterFile{"r", kTemp, true, 0, 6, kReadWrite, false, kPixel14},
    RegisterFile{"c", kConst, true, 0, 8, kReadable, false, kPixel14},
    RegisterFile{"t", kAddressOrTexture, true, 0, 6, kNoAccess, false, kPixel14},
    RegisterFile{"v", kInput, true, 0, 2, kReadable, false, kPixel14},
};

// Both numberTooLong and number are set together: when the digits exceed 32 bits, number holds
// UINT32_MAX and the flag is true.
struct NameMatch {
    std::string_view fileName;
    std::optional<uint32_t> number;  // empty for an unindexed file
    bool numberTooLong = false;
};

// Splits "oT3" into the file name it starts with and the number after it.
std::optional<NameMatch> matchName(const RegisterFile& file, std::string_view text) {
    // An unindexed name must match in full: "oPos" matches, but "oPos0" does not.
    if (!file.indexed) {
        if (!equalsIgnoringCase(text, file.name)) return std::nullopt;
        return NameMatch{file.name, std::nullopt};
    }
    // An indexed name needs at least one digit after the file name, so "r" alone matches no file.
    if (text.size() <= file.name.size() || !equalsIgnoringCase(text.substr(0, file.name.size()), file.name)) {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(file.name.size());
    uint64_t number = 0;
    for (char c : digits) {
        // Any non-digit rejects the match, including a sign; "r-1" matches no file.
        if (c < '0' || c > '9') return std::nullopt;
        // Growth stops once the value reaches 2^32, so even a very long digit string cannot
        // overflow the 64-bit total; "c99999999999" ends with numberTooLong set.
        if (number < (uint64_t(1) << 32)) number = number * 10 + uint64_t(c - '0');
    }
    const bool tooLong = number >= (uint64_t(1) << 32);
    return NameMatch{file.name, uint32_t(tooLong ? UINT32_MAX : number), tooLong};
}

std::string rangeText(const RegisterFile& file) {
    // One register gives "a0"; 256 give "c0 to c255".
    if (file.count == 1) return std::string(file.name) + "0";
    return std::string(file.name) + "0 to " + std::string(file.name) + std::to_string(file.count - 1);
}

}  // namespace

// A null file matches nothing. The comparison is exact, unlike the case-insensitive lookups, so it
// relies on the table's own spelling of the name.
bool Register::is(std::string_view fileName) const { return file != nullptr && file->name == fileName; }

// The first file with this name in this version wins; no number is checked.
const RegisterFile* findRegisterFile(std::string_view name, ShaderVersion version) {
    for (const RegisterFile& file : kRegisterFiles) {
        if (file.versions.contains(version) && equalsIgnoringCase(file.name, name)) return &file;
    }
    return nullptr;
}

Register findRegister(std::string_view text, ShaderVersion version, SourcePosition position) {
    bool knownElsewhere = false;
    // Files of other versions are skipped, not rejected. For example, "r5" in ps.1.1 first matches
    // the vertex shader's r file, which is marked knownElsewhere. It then matches the ps.1.1 r
    // file with count 2 and fails as out of range, r0 to r1.
    for (const RegisterFile& file : kRegisterFiles) {
        const std::optional<NameMatch> match = matchName(file, text);
        if (!match) continue;
        if (!file.versions.contains(version)) {
            knownElsewhere = true;
            continue;
        }
        // Unindexed files such as oPos carry their register number in the table, not in the name.
        if (!match->number) return Register{&file, file.fixedNumber};
        if (match->numberTooLong || *match->number >= file.count) {
            throw AssemblyError(position, "register " + quoted(text) + " is out of range for " +
                                              std::string(versionName(version)) + " (" + rangeText(file) + ")");
        }
        return Register{&file, *match->number};
    }
    // Reached only when no file of this version matched, so "a0" in a pixel shader is reported as
    // not available rather than unknown.
    if (knownElsewhere) {
        throw AssemblyError(position,
                            "register " + quoted(text) + " is not available in " + std::string(versionName(version)));
    }
    throw AssemblyError(position, "unknown register " + quoted(text));
}

}  // namespace d3d8asm
