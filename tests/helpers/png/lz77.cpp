/*
 * Turns a byte buffer into deflate symbols: literal bytes and (length, distance) matches. Matcher
 * keeps hash chains over earlier positions, keyed by the next three bytes. symbols walks the input
 * once. At each position it asks longestMatch for the best earlier match, then calls insert to add
 * that position to its chain. A match is held back one position, and if the next position has a
 * longer match, the held one gives way to a literal. findMatches builds a new Matcher for each
 * call, so calls share no state.
 */
#include "lz77.h"

#include <algorithm>

#include "deflate_tables.h"

namespace png::deflate {

namespace {

class Matcher {
public:
    // head_ holds, for each hash, the newest position with it (-1 for none). previous_ links each
    // position, stored at pos modulo windowSize, to the previous one with the same hash. Together
    // they form the chains that longestMatch walks.
    Matcher(const std::uint8_t* data, std::size_t size)
        : data_(data), size_(size), head_(hashSize, -1), previous_(windowSize, -1) {}

    std::vector<Symbol> symbols() {
        std::vector<Symbol> out;
        std::size_t pos = 0;
        bool pending = false;  // a match found at pos - 1, waiting for the one at pos
        int pendingLength = 0, pendingDistance = 0;
        while (pos < size_) {
            int distance = 0;
            // The search runs before insert(pos), so the chain holds only earlier positions and
            // every distance is at least 1.
            int length = longestMatch(pos, distance);
            insert(pos);
            if (pending) {
                // On a tie the held match is kept, since it starts one byte earlier.
                if (pendingLength >= length) {
                    out.push_back({static_cast<std::uint16_t>(pendingLength), static_cast<std::uint16_t>(pendingDistance)});
                    // The held match began at pos - 1. For example, a held length of 4 at 10
                    // covers bytes 10 to 13, so end is 14. Position 11 was inserted above, and 12
                    // and 13 are inserted here so later matches can refer back to them.
                    std::size_t end = pos - 1 + static_cast<std::size_t>(pendingLength);
                    for (std::size_t p = pos + 1; p < end; ++p) insert(p);
                    pos = end;
                    pending = false;
                    continue;
                }
                // The held match lost, so byte pos - 1 goes out as a literal, and the match at pos
                // is judged below as if nothing were held.
                out.push_back({data_[pos - 1], 0});
                pending = false;
            }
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

    // Packs the three bytes at pos into 24 bits, multiplies them and keeps the top hashBits bits,
    // so the result lies in 0 to hashSize - 1. Callers make sure pos + 2 is inside the data.
    std::size_t hash(std::size_t pos) const {
        std::uint32_t v = std::uint32_t(data_[pos]) << 16 | std::uint32_t(data_[pos + 1]) << 8 | data_[pos + 2];
        return (v * 2654435761u) >> (32 - hashBits);
    }

    void insert(std::size_t pos) {
        // The last bytes, fewer than minMatch, cannot start a match, so they get no chain entry.
        // This check also keeps hash from reading past the end.
        if (size_ - pos < static_cast<std::size_t>(minMatch)) return;
        std::size_t h = hash(pos);
        previous_[pos % windowSize] = head_[h];
        head_[h] = static_cast<std::ptrdiff_t>(pos);
    }

    int longestMatch(std::size_t pos, int& distance) const {
        if (size_ - pos < static_cast<std::size_t>(minMatch)) return 0;
        const int limit = static_cast<int>(std::min<std::size_t>(maxMatch, size_ - pos));
        int best = 0, chain = maxChain;
        // Walks newest first and stops at an empty link, at a candidate more than windowSize back,
        // or after maxChain candidates.
        for (std::ptrdiff_t candidate = head_[hash(pos)];
             candidate >= 0 && pos - static_cast<std::size_t>(candidate) <= windowSize && chain-- > 0;
             candidate = previous_[static_cast<std::size_t>(candidate) % windowSize]) {
            const std::uint8_t* a = data_ + candidate;
            const std::uint8_t* b = data_ + pos;
            // A candidate that differs at index best cannot beat the best so far, so it is skipped
            // without comparing from the start.
            if (a[best] != b[best]) continue;
            int length = 0;
            while (length < limit && a[length] == b[length]) ++length;
            // Only a strictly longer match replaces best, so among equal lengths the nearer
            // candidate, found first, keeps the smaller distance.
            if (length > best) {
                best = length;
                distance = static_cast<int>(pos - static_cast<std::size_t>(candidate));
                if (best >= goodEnough || best == limit) break;
            }
        }
        // A match shorter than minMatch is reported as 0, and callers then ignore distance.
        return best >= minMatch ? best : 0;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::vector<std::ptrdiff_t> head_;
    std::vector<std::ptrdiff_t> previous_;
};

}  // namespace

std::vector<Symbol> findMatches(const std::uint8_t* data, std::size_t size) { return Matcher(data, size).symbols(); }

}  // namespace png::deflate
