/*
 * Produces a zlib stream from a byte buffer. Matcher turns the input into Symbols, literal bytes
 * or back-references, using hash chains and one step of lazy matching. zlibCompress cuts that
 * symbol list into blocks, and writeBlock gives each block its own Huffman codes from codeLengths
 * and canonicalCode. writeBlock also sends the code lengths in run-length form from runLengths, or
 * falls back to stored blocks when coding would be larger. BitWriter packs every field least
 * significant bit first into the output vector, after the two-byte header and before the
 * big-endian Adler-32.
 */
#include "deflate.h"

#include <algorithm>
#include <queue>

#include "checksums.h"
#include "deflate_tables.h"

namespace png {

namespace {

using namespace deflate;

// A literal byte (distance 0) or a match of `value` bytes `distance` back.
struct Symbol {
    // The byte itself when distance is 0, otherwise the match length.
    std::uint16_t value;
    std::uint16_t distance;
};

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    // The low `count` bits of `bits`, first bit first.
    void put(std::uint32_t bits, int count) {
        // New bits go above the filled_ bits already held. With fewer than 8 left over and at most
        // 32 new, they fit in 64.
        buffer_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        // Whole bytes leave lowest first. For example, put(5, 3) then put(1, 8) leaves 11 bits,
        // emits one byte and keeps 3.
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }

    void alignToByte() {
        // Pads with zero bits to the next byte boundary, which stored blocks and the trailing
        // Adler-32 need.
        if (filled_ > 0) put(0, 8 - filled_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// A Huffman code: bit lengths, and the codes bit-reversed, as the stream
// carries them (the first bit of a code is the lowest bit written).
struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> reversed;
};

// Code lengths of a Huffman code for `frequencies` that fit in `limit` bits.
// Every code has at least two symbols, so that it is complete.
std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> frequencies, int limit) {
    const std::size_t n = frequencies.size();
    std::size_t used = static_cast<std::size_t>(std::count_if(frequencies.begin(), frequencies.end(),
                                                              [](std::uint32_t f) { return f > 0; }));
    // Zero frequencies are raised to 1 until two symbols are used, since a one-leaf tree would
    // give its symbol length 0. All-zero input thus codes symbols 0 and 1.
    for (std::size_t s = 0; used < 2 && s < n; ++s)
        if (frequencies[s] == 0) frequencies[s] = 1, ++used;

    for (;;) {
        struct Node {
            std::uint64_t weight;
            int left, right;  // -1 for a leaf
        };
        std::vector<Node> nodes;
        std::vector<int> leafOf(n, -1);
        using Entry = std::pair<std::uint64_t, int>;  // weight, node; ties go to the older node
        // A min-heap on (weight, node index); among equal weights the lower, older index comes out
        // first.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (std::size_t s = 0; s < n; ++s) {
            if (frequencies[s] == 0) continue;
            leafOf[s] = static_cast<int>(nodes.size());
            nodes.push_back({frequencies[s], -1, -1});
            queue.push({frequencies[s], leafOf[s]});
        }
        // Merges the two lightest nodes; each parent is appended after its children, so its index
        // is always higher than theirs.
        while (queue.size() > 1) {
            auto [wa, a] = queue.top();
            queue.pop();
            auto [wb, b] = queue.top();
            queue.pop();
            nodes.push_back({wa + wb, a, b});
            queue.push({wa + wb, static_cast<int>(nodes.size()) - 1});
        }
        // Depths from the root down (children always precede their parent).
        std::vector<int> depth(nodes.size(), 0);
        int deepest = 0;
        // Walks from the root, the last node, downward. Because parents come after their children,
        // depth[i] is already set when node i hands it on.
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            if (nodes[i].left < 0) {
                deepest = std::max(deepest, depth[i]);
                continue;
            }
            depth[nodes[i].left] = depth[nodes[i].right] = depth[i] + 1;
        }
        // A leaf's depth is its code length, so the result is returned only when no leaf is deeper
        // than limit.
        if (deepest <= limit) {
            std::vector<std::uint8_t> lengths(n, 0);
            for (std::size_t s = 0; s < n; ++s)
                if (leafOf[s] >= 0) lengths[s] = static_cast<std::uint8_t>(depth[leafOf[s]]);
            return lengths;
        }
        // Too deep: flatten the distribution and build again.
        for (auto& f : frequencies)
            if (f > 0) f = (f + 1) / 2;
    }
}

// Builds the canonical code: codes of each length follow in symbol order after all shorter codes.
// For lengths {2,1,3,3}, next becomes [-,0,2,6], giving the codes 10, 0, 110 and 111.
Code canonicalCode(std::vector<std::uint8_t> lengths) {
    int count[maxCodeBits + 1] = {};
    for (auto length : lengths)
        if (length) ++count[length];
    int next[maxCodeBits + 1] = {};
    for (int bits = 1, code = 0; bits <= maxCodeBits; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    Code result{std::move(lengths), {}};
    result.reversed.assign(result.lengths.size(), 0);
    for (std::size_t s = 0; s < result.lengths.size(); ++s) {
        int length = result.lengths[s];
        if (!length) continue;
        int code = next[length]++, reversed = 0;
        // Reversed because BitWriter sends the lowest bit first while a Huffman code is sent from
        // its top bit; 110 becomes 011.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        result.reversed[s] = static_cast<std::uint16_t>(reversed);
    }
    return result;
}

// The highest slot whose base does not exceed length, found by walking down from slot 28;
// lengthBase must rise with the slot.
int lengthSlot(int length) {
    int slot = 28;
    while (lengthBase[slot] > length) --slot;
    return slot;
}

// Same search over distanceBase, starting from slot 29.
int distanceSlot(int distance) {
    int slot = 29;
    while (distanceBase[slot] > distance) --slot;
    return slot;
}

// LZ77 with hash chains and one step of lazy matching.
class Matcher {
public:
    // head_ keeps the latest position seen for each hash, or -1 if none. previous_, indexed by
    // position modulo windowSize, links each position to the earlier one with the same hash.
    Matcher(const std::uint8_t* data, std::size_t size)
        : data_(data), size_(size), head_(hashSize, -1), previous_(windowSize, -1) {}

    std::vector<Symbol> symbols() {
        std::vector<Symbol> out;
        std::size_t pos = 0;
        bool pending = false;  // a match found at pos - 1, waiting for the one at pos
        int pendingLength = 0, pendingDistance = 0;
        while (pos < size_) {
            int distance = 0;
            // Searched before pos is inserted, so pos is never matched against itself.
            int length = longestMatch(pos, distance);
            insert(pos);
            if (pending) {
                // The lazy step. If the match from pos - 1 is at least as long as the one at pos,
                // it is sent, and the positions it covers beyond pos are inserted. For example, a
                // length-5 match from 10 with pos 11 inserts 12 to 14 and resumes at 15. A pending
                // match always ends past pos, so the loop still runs to resolve it.
                if (pendingLength >= length) {
                    out.push_back({static_cast<std::uint16_t>(pendingLength), static_cast<std::uint16_t>(pendingDistance)});
                    std::size_t end = pos - 1 + static_cast<std::size_t>(pendingLength);
                    for (std::size_t p = pos + 1; p < end; ++p) insert(p);
                    pos = end;
                    pending = false;
                    continue;
                }
                // Otherwise the byte at pos - 1 goes out as a literal, and the match at pos is
                // weighed below; it may become pending itself.
                out.push_back({data_[pos - 1], 0});
                pending = false;
            }
            // A match this long is taken at once, with no look at the next position.
            if (length >= takeAtOnce) {
                out.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
                for (std::size_t p = pos + 1; p < pos + static_cast<std::size_t>(length); ++p) insert(p);
                pos += static_cast<std::size_t>(length);
            } else if (length >= minMatch) {
                pending = true;
                pendingLength = length;
                pendingDistance = distance;
                ++pos;
            } else {
                out.push_back({data_[pos], 0});
                ++pos;
            }
        }
        return out;
    }

private:
    static constexpr int hashBits = 15;
    static constexpr std::size_t hashSize = std::size_t(1) << hashBits;
    static constexpr int maxChain = 96;
    static constexpr int goodEnough = 128;  // stop searching at a match this long
    static constexpr int takeAtOnce = 32;   // no lazy look at the next position

    std::size_t hash(std::size_t pos) const {
        // Multiplies three bytes by a constant and keeps the top hashBits bits. It reads data_[pos
        // + 2], so both callers first check size_ - pos.
        std::uint32_t v = std::uint32_t(data_[pos]) << 16 | std::uint32_t(data_[pos + 1]) << 8 | data_[pos + 2];
        return (v * 2654435761u) >> (32 - hashBits);
    }

    void insert(std::size_t pos) {
        if (size_ - pos < static_cast<std::size_t>(minMatch)) return;
        std::size_t h = hash(pos);
        // The ring slot of a position more than windowSize back is reused, so the search stops
        // before following such old links.
        previous_[pos % windowSize] = head_[h];
        head_[h] = static_cast<std::ptrdiff_t>(pos);
    }

    int longestMatch(std::size_t pos, int& distance) const {
        if (size_ - pos < static_cast<std::size_t>(minMatch)) return 0;
        const int limit = static_cast<int>(std::min<std::size_t>(maxMatch, size_ - pos));
        int best = 0, chain = maxChain;
        // The chain ends at -1, after maxChain candidates, or at a candidate farther back than
        // windowSize.
        for (std::ptrdiff_t candidate = head_[hash(pos)];
             candidate >= 0 && pos - static_cast<std::size_t>(candidate) <= windowSize && chain-- > 0;
             candidate = previous_[static_cast<std::size_t>(candidate) % windowSize]) {
            const std::uint8_t* a = data_ + candidate;
            const std::uint8_t* b = data_ + pos;
            // A candidate that differs at index best cannot be longer than best, so it is skipped
            // without a full compare.
            if (a[best] != b[best]) continue;
            int length = 0;
            while (length < limit && a[length] == b[length]) ++length;
            if (length > best) {
                best = length;
                distance = static_cast<int>(pos - static_cast<std::size_t>(candidate));
                // Stops once a match reaches goodEnough or runs to the end of the data.
                if (best >= goodEnough || best == limit) break;
            }
        }
        // Anything shorter than minMatch is reported as no match, with length 0.
        return best >= minMatch ? best : 0;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::vector<std::ptrdiff_t> head_;
    std::vector<std::ptrdiff_t> previous_;
};

// A code-length sequence item: a symbol 0-18 and its extra bits.
struct LengthItem {
    // The extra value, and how many bits it is sent in.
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

// Each stored block holds at most 65535 bytes. The do-while still emits one empty block when size
// is 0, so a final flag is always written.
void writeStored(BitWriter& bits, const std::uint8_t* data, std::size_t size, bool last) {
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min<std::size_t>(65535, size - offset);
        const bool final = last && offset + length == size;
        // The three header bits are the final flag and block type 00, sent as one 3-bit field.
        bits.put(final ? 1 : 0, 3);  // stored block
        bits.alignToByte();
        bits.put(static_cast<std::uint32_t>(length), 16);
        // LEN and its ones' complement NLEN, 16 bits each.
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
    // Counted once, so the end-of-block symbol always gets a code.
    literalFrequency[endOfBlock] = 1;
    Code literals = canonicalCode(codeLengths(literalFrequency, maxCodeBits));
    Code distances = canonicalCode(codeLengths(distanceFrequency, maxCodeBits));

    // Trailing zero lengths are dropped. The header sends the counts relative to firstLengthSymbol
    // and 1, so those are the lowest counts allowed.
    int literalCount = literalLengthSymbols, distanceCount = distanceSymbols;
    while (literalCount > firstLengthSymbol && literals.lengths[literalCount - 1] == 0) --literalCount;
    while (distanceCount > 1 && distances.lengths[distanceCount - 1] == 0) --distanceCount;
    std::vector<std::uint8_t> both(literals.lengths.begin(), literals.lengths.begin() + literalCount);
    both.insert(both.end(), distances.lengths.begin(), distances.lengths.begin() + distanceCount);
    const std::vector<LengthItem> items = runLengths(both);
    std::vector<std::uint32_t> itemFrequency(codeLengthSymbols, 0);
    for (const LengthItem& item : items) ++itemFrequency[item.symbol];
    Code lengthCode = canonicalCode(codeLengths(itemFrequency, maxCodeLengthBits));
    int orderCount = codeLengthSymbols;
    while (orderCount > 4 && lengthCode.lengths[codeLengthOrder[orderCount - 1]] == 0) --orderCount;

    // Exact size of the dynamic block: the block-type bits, 5+5+4 count bits, 3 bits per
    // code-length entry, then the length items and the coded symbols with their extra bits.
    std::uint64_t codedBits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(orderCount);
    for (const LengthItem& item : items) codedBits += lengthCode.lengths[item.symbol] + item.extraBits;
    for (int s = 0; s < literalLengthSymbols; ++s) {
        std::uint64_t extra = s >= firstLengthSymbol ? lengthExtra[s - firstLengthSymbol] : 0;
        codedBits += literalFrequency[s] * (literals.lengths[s] + extra);
    }
    for (int s = 0; s < distanceSymbols; ++s) codedBits += distanceFrequency[s] * (distances.lengths[s] + distanceExtra[s]);
    // Allows 5 header bytes per stored block of up to 65535 bytes, plus a byte for alignment. For
    // 100000 bytes that is 2 blocks, (100000 + 10) * 8 + 8 = 800088 bits.
    const std::uint64_t storedBits = (size + 5 * (size / 65535 + 1)) * 8 + 8;
    // On a tie the stored form is chosen.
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
        // The extra bits carry the offset from the slot's base length.
        if (lengthExtra[lslot]) bits.put(s.value - lengthBase[lslot], lengthExtra[lslot]);
        bits.put(distances.reversed[dslot], distances.lengths[dslot]);
        if (distanceExtra[dslot]) bits.put(s.distance - distanceBase[dslot], distanceExtra[dslot]);
    }
    bits.put(literals.reversed[endOfBlock], literals.lengths[endOfBlock]);
}

// Writes the most significant byte first, the byte order zlib uses for the Adler-32.
void putBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> zlibCompress(const std::uint8_t* data, std::size_t size) {
    // The CMF and FLG bytes of the zlib header; no dictionary follows.
    std::vector<std::uint8_t> out = {0x78, 0x9C};  // deflate, 32 KiB window, default level
    const std::vector<Symbol> symbols = Matcher(data, size).symbols();
    BitWriter bits(out);
    // Each block gets fresh codes fitted to its own symbols. Its byte count is summed from those
    // symbols so that a stored fallback copies exactly the same input.
    constexpr std::size_t symbolsPerBlock = 16384;
    std::size_t first = 0, covered = 0;
    do {
        const std::size_t last = std::min(symbols.size(), first + symbolsPerBlock);
        std::size_t bytes = 0;
        for (std::size_t i = first; i < last; ++i) bytes += symbols[i].distance ? symbols[i].value : 1;
        // For empty input this runs once with no symbols and sends one final block holding only
        // its end of block.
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
