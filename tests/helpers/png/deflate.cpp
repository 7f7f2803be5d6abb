/*
 * Compresses bytes into a zlib stream. findMatches turns the input into literal and match symbols,
 * and zlibCompress cuts these into blocks of up to 16384 symbols. For each block, writeBlock
 * builds Huffman codes from that block's own counts, prices the coded form against stored form,
 * and writes the cheaper one. All output goes through one BitWriter, which packs bits lowest first
 * into the output vector it refers to. After the last block the stream is padded to a byte and the
 * Adler-32 of the whole input is appended with putBig32.
 */
#include "deflate.h"

#include <algorithm>

#include "checksums.h"
#include "deflate_tables.h"
#include "huffman_code.h"
#include "lz77.h"
#include "png_chunks.h"

namespace png {

namespace {

using namespace deflate;

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // The low `count` bits of `bits`, first bit first.
    void put(std::uint32_t bits, int count) {
        // Pending bits sit in the low `filled_` bits, so new bits go just above them. At most 7
        // bits stay pending between calls, so a count up to 32 still fits the 64-bit buffer. Bits
        // of `bits` above `count` must be zero, or they would corrupt later output.
        buffer_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }

    void alignToByte() {
        if (filled_ > 0) put(0, 8 - filled_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// Scans down to the highest base not above `length` (which must be at least 3). For example, 20
// stops at slot 12 (base 19), leaving an extra value of 1 in 2 bits.
int lengthSlot(int length) {
    int slot = 28;
    while (lengthBase[slot] > length) --slot;
    return slot;
}

// Same scan for distances: 100 stops at slot 13 (base 97), sent with 5 extra bits holding 3.
int distanceSlot(int distance) {
    int slot = 29;
    while (distanceBase[slot] > distance) --slot;
    return slot;
}

// A code-length sequence item: a symbol 0-18 and its extra bits.
struct LengthItem {
    // `extra` is the repeat count minus its base, sent in `extraBits` bits; both are 0 for a plain
    // length.
    std::uint8_t symbol, extra, extraBits;
};

// The code lengths of both codes in the run-length form of a block header.
std::vector<LengthItem> runLengths(const std::vector<std::uint8_t>& lengths) {
    std::vector<LengthItem> items;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length) ++run;
        i += run;
        // A run of 11 to 138 zeros becomes symbol 18 and a run of 3 to 10 becomes symbol 17.
        // Leftovers under 3 are written plainly, so 140 zeros become 18 (138) and then two 0s.
        if (length == 0) {
            while (run >= 11) {
                std::size_t n = std::min<std::size_t>(run, 138);
                items.push_back({18, static_cast<std::uint8_t>(n - 11), 7});
                run -= n;
            }
            if (run >= 3) {
                items.push_back({17, static_cast<std::uint8_t>(run - 3), 3});
                run = 0;
            }
        } else {
            // A nonzero length is sent once, and then symbol 16 repeats it 3 to 6 times. Twelve 8s
            // become 8, 16 (6), 16 (5).
            items.push_back({length, 0, 0});
            --run;
            while (run >= 3) {
                std::size_t n = std::min<std::size_t>(run, 6);
                items.push_back({16, static_cast<std::uint8_t>(n - 3), 2});
                run -= n;
            }
        }
        for (; run > 0; --run) items.push_back({length, 0, 0});
    }
    return items;
}

void writeStored(BitWriter& bits, const std::uint8_t* data, std::size_t size, bool last) {
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, size - offset);
        // Only the piece that ends the data carries the final flag. The do-while still writes one
        // empty block when size is 0.
        const bool final = last && offset + length == size;
        bits.put(final ? 1 : 0, 3);  // stored block
        bits.alignToByte();
        bits.put(static_cast<std::uint32_t>(length), 16);
        bits.put(static_cast<std::uint32_t>(~length & 0xFFFF), 16);
        for (std::size_t i = 0; i < length; ++i) bits.put(data[offset + i], 8);
        offset += length;
    } while (offset < size);
}

// One block of `symbols` (covering `size` bytes of `data`) with its own codes,
// or stored where the coded block would be larger.
void writeBlock(BitWriter& bits, const std::vector<Symbol>& symbols, std::size_t first, std::size_t last,
                const std::uint8_t* data, std::size_t size, bool final) {
    std::vector<std::uint32_t> literalFrequency(literalLengthSymbols, 0), distanceFrequency(distanceSymbols, 0);
    for (std::size_t i = first; i < last; ++i) {
        const Symbol& s = symbols[i];
        if (s.distance == 0) {
            ++literalFrequency[s.value];
        } else {
            ++literalFrequency[firstLengthSymbol + lengthSlot(s.value)];
            ++distanceFrequency[distanceSlot(s.distance)];
        }
    }
    // Every block ends with the end-of-block symbol exactly once, so it must have a code.
    literalFrequency[endOfBlock] = 1;
    // codeLengths gives each code at least two symbols, so a block without matches still gets a
    // valid distance code.
    Code literals = canonicalCode(codeLengths(literalFrequency, maxCodeBits));
    Code distances = canonicalCode(codeLengths(distanceFrequency, maxCodeBits));

    // Trailing unused symbols are left out of the header, down to the format's minimums of 257
    // literal/length codes and 1 distance code.
    int literalCount = literalLengthSymbols, distanceCount = distanceSymbols;
    while (literalCount > firstLengthSymbol && literals.lengths[literalCount - 1] == 0) --literalCount;
    while (distanceCount > 1 && distances.lengths[distanceCount - 1] == 0) --distanceCount;
    std::vector<std::uint8_t> both(literals.lengths.begin(), literals.lengths.begin() + literalCount);
    both.insert(both.end(), distances.lengths.begin(), distances.lengths.begin() + distanceCount);
    // Both length lists form one sequence, so a run may carry over from the literal lengths into
    // the distance lengths.
    const std::vector<LengthItem> items = runLengths(both);
    std::vector<std::uint32_t> itemFrequency(codeLengthSymbols, 0);
    for (const LengthItem& item : items) ++itemFrequency[item.symbol];
    Code lengthCode = canonicalCode(codeLengths(itemFrequency, maxCodeLengthBits));
    // The code-length code lengths are listed in codeLengthOrder, so only trailing zeros in that
    // order can be dropped, down to 4.
    int orderCount = codeLengthSymbols;
    while (orderCount > 4 && lengthCode.lengths[codeLengthOrder[orderCount - 1]] == 0) --orderCount;

    // The coded size counts the 3 header bits, the three counts (5, 5 and 4 bits), 3 bits per
    // listed code-length length, every run-length item, and every symbol with its extra bits.
    std::uint64_t codedBits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(orderCount);
    for (const LengthItem& item : items) codedBits += lengthCode.lengths[item.symbol] + item.extraBits;
    for (int s = 0; s < literalLengthSymbols; ++s) {
        std::uint64_t extra = s >= firstLengthSymbol ? lengthExtra[s - firstLengthSymbol] : 0;
        codedBits += literalFrequency[s] * (literals.lengths[s] + extra);
    }
    for (int s = 0; s < distanceSymbols; ++s) codedBits += distanceFrequency[s] * (distances.lengths[s] + distanceExtra[s]);
    // Stored size allows 5 bytes of overhead per 65535-byte piece plus one spare byte. For
    // example, 1000 bytes price at (1000 + 5) * 8 + 8 = 8048 bits. Ties fall to stored form.
    const std::uint64_t storedBits = (size + 5 * (size / 65535 + 1)) * 8 + 8;
    if (codedBits >= storedBits) {
        writeStored(bits, data, size, final);
        return;
    }

    bits.put(final ? 1 : 0, 1);
    bits.put(2, 2);  // dynamic Huffman codes
    bits.put(static_cast<std::uint32_t>(literalCount - firstLengthSymbol), 5);
    bits.put(static_cast<std::uint32_t>(distanceCount - 1), 5);
    bits.put(static_cast<std::uint32_t>(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i) bits.put(lengthCode.lengths[codeLengthOrder[i]], 3);
    for (const LengthItem& item : items) {
        // Codes are put bit-reversed, so that BitWriter's lowest-bit-first order sends each code's
        // top bit first.
        bits.put(lengthCode.reversed[item.symbol], lengthCode.lengths[item.symbol]);
        if (item.extraBits) bits.put(item.extra, item.extraBits);
    }
    for (std::size_t i = first; i < last; ++i) {
        const Symbol& s = symbols[i];
        if (s.distance == 0) {
            bits.put(literals.reversed[s.value], literals.lengths[s.value]);
            continue;
        }
        const int lslot = lengthSlot(s.value), dslot = distanceSlot(s.distance);
        bits.put(literals.reversed[firstLengthSymbol + lslot], literals.lengths[firstLengthSymbol + lslot]);
        if (lengthExtra[lslot]) bits.put(s.value - lengthBase[lslot], lengthExtra[lslot]);
        bits.put(distances.reversed[dslot], distances.lengths[dslot]);
        if (distanceExtra[dslot]) bits.put(s.distance - distanceBase[dslot], distanceExtra[dslot]);
    }
    bits.put(literals.reversed[endOfBlock], literals.lengths[endOfBlock]);
}

}  // namespace

std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out = {0x78, 0x9C};  // deflate, 32 KiB window, default level
    const std::vector<Symbol> symbols = findMatches(data, size);
    BitWriter bits(out);
    constexpr std::size_t symbolsPerBlock = 16384;
    std::size_t first = 0, covered = 0;
    do {
        const std::size_t last = std::min(symbols.size(), first + symbolsPerBlock);
        std::size_t bytes = 0;
        // A match stands for `value` bytes and a literal for one. `bytes` is therefore the stretch
        // of input that writeBlock would copy if it falls back to stored form.
        for (std::size_t i = first; i < last; ++i) bytes += symbols[i].distance ? symbols[i].value : 1;
        // Only the block reaching the end of the symbol list is final. An empty list still gets
        // one final block because of the do-while.
        writeBlock(bits, symbols, first, last, data + covered, bytes, last == symbols.size());
        covered += bytes;
        first = last;
    } while (first < symbols.size());
    // The Adler-32 must start on a byte boundary.
    bits.alignToByte();
    putBig32(out, adler32(data, size));
    return out;
}

}  // namespace png
