/*
 * Finds the ASCII names "Direct3DCreate8" and "Direct3DCreateF" in a PE file's bytes and decides
 * which ones count as the name a program passes to GetProcAddress. findRuntimeNames scans the
 * whole file for the shared prefix and passes each hit with an '8' or 'F' after it to a
 * Classifier. The Classifier applies the placement rules in a fixed order and returns the first
 * reason that fails. Its last check asks LoaderTables, a sorted and merged list of RVA ranges the
 * loader reads, whether the name or its NUL touches a table. Reasons are kept only for rejected
 * '8' names, and each reason only once.
 */
#include "runtime_name.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "export_table.h"
#include "pe_format.h"

namespace pe {

namespace {

constexpr char prefix[] = "Direct3DCreate";  // both names, up to the character that tells them apart
// sizeof counts the array's NUL, so prefixLength is 14; nameLength adds the version character for
// 15, the length of both names.
constexpr std::uint64_t prefixLength = sizeof prefix - 1;
constexpr std::uint64_t nameLength = prefixLength + 1;

// Rule 4's test: a printable byte just before the name makes it the tail of a longer string.
bool printable(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

// Rule 2: the initialized-data and read flags must both be set, and none of code, execute or
// discardable.
bool dataSection(const Section& section) {
    const std::uint32_t c = section.header.characteristics;
    return (c & sectionInitializedData) && (c & sectionRead) && !(c & (sectionCode | sectionExecute | sectionDiscardable));
}

// What the loader reads as tables: every data directory's range (the
// security directory holds a file offset, outside the sections), and what the
// import, delay-load and export tables point at. A byte changed there would
// change what the loader or GetProcAddress reads.
class LoaderTables {
public:
    // Ranges are half-open RVA ranges, widened to 64 bits so address plus length cannot wrap; a
    // directory with address 0 is absent, and the security directory is skipped because its
    // address is a file offset.
    LoaderTables(const PeImage& image, const ImportTable& imports) {
        for (std::uint32_t i = 0; i < image.directoryCount(); ++i) {
            const DataDirectory d = image.directory(i);
            if (i != directorySecurity && d.address != 0) ranges_.emplace_back(d.address, std::uint64_t(d.address) + d.length);
        }
        for (const std::vector<RvaRange>& more : {importRanges(image, imports), delayImportRanges(image), exportRanges(image)}) {
            ranges_.insert(ranges_.end(), more.begin(), more.end());
        }
        // Pairs sort by start, then end, so one pass can merge them; ranges that are empty or
        // inverted are dropped, and touching ones join: [10,20) and [20,30) become [10,30).
        std::sort(ranges_.begin(), ranges_.end());
        // Merged, so that one search finds any overlap.
        std::vector<RvaRange> merged;
        for (const RvaRange& r : ranges_) {
            if (r.second <= r.first) continue;
            if (!merged.empty() && r.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, r.second);
            } else {
                merged.push_back(r);
            }
        }
        ranges_ = std::move(merged);
    }

    // Because the merged ranges are disjoint and sorted, only two can meet [begin,end): the last
    // one starting at or before begin, and the first one after it. With ranges [10,20) and
    // [30,40), the query [18,25) overlaps because 20 > 18, while [20,30) overlaps neither.
    bool overlap(std::uint64_t begin, std::uint64_t end) const {
        auto after = std::upper_bound(ranges_.begin(), ranges_.end(), RvaRange{begin, ~std::uint64_t(0)});
        if (after != ranges_.begin() && (after - 1)->second > begin) return true;
        return after != ranges_.end() && after->first < end;
    }

private:
    std::vector<RvaRange> ranges_;
};

class Classifier {
public:
    // Keeps a reference to `image`, which must outlive the Classifier; the table ranges are built
    // once per scan.
    Classifier(const PeImage& image, const ImportTable& imports) : image_(image), tables_(image, imports) {}

    // Why the name at file offset `at` does not count, or empty where it does
    // (then `site` says where it lies).
    std::string judge(std::uint64_t at, NameSite& site) const {
        const Bytes bytes = image_.bytes();
        const std::uint64_t end = at + nameLength;
        // The headers as the loader maps them, and as far as the tool reads
        // and writes them (the checksum, the directories): a file may let
        // its section table run past SizeOfHeaders into a section's data.
        const std::uint64_t headers = std::max<std::uint64_t>(image_.sizeOfHeaders(), image_.sectionTableEnd());
        if (at < headers) return "in the file's headers";
        const Section* owner = nullptr;
        // Sections with no raw data, or whose data misses [at,end), are skipped; a section that
        // holds only part of the name rejects it, and so does a second section holding all of it.
        for (const Section& section : image_.sections()) {
            const std::uint64_t start = section.header.pointerToRawData;
            const std::uint64_t stop = start + section.fileExtent();
            if (section.header.sizeOfRawData == 0 || end <= start || at >= stop) continue;
            if (at < start || end > stop) return "across the end of a section's data";
            if (owner) return "in file data that two sections share";
            owner = &section;
        }
        if (!owner) {
            // At or past the end of all section data means an overlay; anything before that lies
            // in a gap between sections.
            return at >= image_.endOfSectionData() ? "after the last section (data the program does not load)"
                                                   : "outside every section's loaded contents";
        }
        if (owner->header.characteristics & (sectionCode | sectionExecute)) return "in code section " + owner->name();
        if (!dataSection(*owner)) return "in section " + owner->name() + ", which is not a data section the program keeps";
        // The NUL must be the next file byte when one is left in the section. Otherwise the name
        // ends exactly at the end of the file data, and only a larger virtual extent supplies the
        // zero. For example, with a file extent of 0x200 and into = 0x1F1, a virtual extent of
        // 0x200 rejects the name and 0x210 accepts it.
        const std::uint64_t into = at - owner->header.pointerToRawData;
        if (into + nameLength < owner->fileExtent()) {
            if (bytes[end] != 0) return "followed by more characters (as in Direct3DCreate8Ex)";
        } else if (into + nameLength >= owner->virtualExtent()) {
            return "at the very end of section " + owner->name() + ", with no NUL after it";
        }
        // The byte before a section's first byte is not looked at; a preceding byte that falls in
        // the headers is rejected as headers.
        if (into > 0 && at - 1 < headers) return "in the file's headers";
        if (into > 0 && printable(bytes[at - 1])) return "as the end of a longer string";
        const std::uint64_t rva = owner->header.virtualAddress + into;
        // The range is one byte longer so that the NUL is checked too (rule 5).
        if (tables_.overlap(rva, rva + nameLength + 1)) return "in one of the tables the loader reads";
        // `site` is written only on success, with the RVA narrowed to 32 bits.
        site = NameSite{std::uint32_t(rva), at, owner->name()};
        return {};
    }

private:
    const PeImage& image_;
    LoaderTables tables_;
};

// Builds the text as little-endian UTF-16 (each ASCII byte followed by a zero) and searches the
// whole file, ignoring the section rules.
bool spellsUtf16(Bytes bytes, const char* text) {
    std::vector<std::uint8_t> wide;
    for (const char* c = text; *c; ++c) {
        wide.push_back(std::uint8_t(*c));
        wide.push_back(0);
    }
    return std::search(bytes.begin(), bytes.end(), std::boyer_moore_horspool_searcher(wide.begin(), wide.end())) !=
           bytes.end();
}

// A linear search keeps each text once, in the order it was first found.
void addOnce(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

RuntimeNames findRuntimeNames(const PeImage& image, const ImportTable& imports) {
    RuntimeNames names;
    const Classifier classifier(image, imports);
    const Bytes bytes = image.bytes();
    const std::vector<std::uint8_t> pattern(prefix, prefix + prefixLength);
    const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
    for (auto found = std::search(bytes.begin(), bytes.end(), searcher); found != bytes.end();
         found = std::search(found + 1, bytes.end(), searcher)) {
        const std::uint64_t at = std::uint64_t(found - bytes.begin());
        // The version byte would lie past the end of the file; any later match lies even further,
        // so the scan stops.
        if (at + nameLength > bytes.size()) break;
        const std::uint8_t version = bytes[at + prefixLength];
        // Other characters, such as the '9' of Direct3DCreate9, are skipped silently.
        if (version != '8' && version != 'F') continue;
        NameSite site;
        const std::string why = classifier.judge(at, site);
        if (why.empty()) {
            (version == '8' ? names.create8 : names.createF).push_back(site);
        } else if (version == '8') {
            addOnce(names.uncounted, why);
        }
    }
    if (spellsUtf16(bytes, "Direct3DCreate8")) addOnce(names.uncounted, "in UTF-16, which GetProcAddress does not take");
    return names;
}

std::string describeSites(const std::vector<NameSite>& sites) {
    std::vector<std::string> sections;
    // Sections are listed once each, in first-seen order, and joined with ", " and a final " and
    // ": for .rdata, .data, .rdata, .bss the result is "in .rdata, .data and .bss".
    for (const NameSite& site : sites) addOnce(sections, site.section);
    std::string text;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        text += i == 0 ? "" : i + 1 == sections.size() ? " and " : ", ";
        text += sections[i];
    }
    return "in " + text;
}

}  // namespace pe
