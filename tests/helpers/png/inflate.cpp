// The decompressor half of deflate.h.
#include <cstring>

#include "checksums.h"
#include "deflate.h"
#include "deflate_tables.h"
#include "png_chunks.h"

namespace png {

namespace {

using namespace deflate;

// Reads bits lowest first within each byte. position_ never passes size_, because bits stops at
// the end and alignToByte only advances past a byte that was partly read.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next `count` bits, first bit lowest; false past the end.
    bool bits(int count, std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (position_ >= size_) return false;
            value |= static_cast<std::uint32_t>((data_[position_] >> bit_) & 1) << i;
            if (++bit_ == 8) bit_ = 0, ++position_;
        }
        return true;
    }

    void alignToByte() {
        if (bit_ != 0) bit_ = 0, ++position_;
    }

    bool exhausted() const { return position_ >= size_; }
    // No bounds check: callers compare against left() first.
    void skip(std::size_t bytes) { position_ += bytes; }
    const std::uint8_t* at() const { return data_ + position_; }
    std::size_t left() const { return size_ - position_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    int bit_ = 0;
};

// A canonical Huffman code as the count of codes of each length and the
// symbols in code order; decoded one bit at a time.
struct Decoder {
    // count[n] is how many codes are n bits long. symbols has room for the fixed code's 288
    // literal/length symbols.
    std::uint16_t count[maxCodeBits + 1] = {};
    std::uint16_t symbols[literalLengthSymbols + 2] = {};

    // False if the lengths ask for more codes than there are.
    bool build(const std::uint8_t* lengths, int n) {
        std::memset(count, 0, sizeof count);
        // Unused symbols (length 0) are counted and then cleared, so that only real codes count.
        for (int s = 0; s < n; ++s) ++count[lengths[s]];
        count[0] = 0;
        int left = 1;
        for (int bits = 1; bits <= maxCodeBits; ++bits) {
            // `left` is how many codes of this length are still free; each longer length doubles
            // what remains. A negative value means too many codes. An incomplete code is accepted,
            // and decode returns -1 for its unused codes.
            left = left * 2 - count[bits];
            if (left < 0) return false;
        }
        std::uint16_t offset[maxCodeBits + 2] = {};
        // offset[bits] is where the symbols of that length start, so symbols ends up sorted by
        // length and then by symbol.
        for (int bits = 1; bits <= maxCodeBits; ++bits) offset[bits + 1] = offset[bits] + count[bits];
        for (int s = 0; s < n; ++s)
            if (lengths[s]) symbols[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
        return true;
    }

    // The next symbol, or -1 at the end of the data or on a code the lengths leave unused.
    int decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int bits = 1; bits <= maxCodeBits; ++bits) {
            std::uint32_t bit;
            if (!in.bits(1, bit)) return -1;
            code |= static_cast<int>(bit);
            // code - first is the place of the bits read so far among the codes of this length.
            // For lengths {2,1,3,3}, reading 0 matches at once; reading 1 then 0 gives code 2 with
            // first 2, which is symbol 0.
            if (code - first < count[bits]) return symbols[index + code - first];
            index += count[bits];
            first = (first + count[bits]) << 1;
            code <<= 1;
        }
        return -1;
    }
};

// Decodes deflate blocks from a shared BitReader into out_, never past limit_. Each failure stores
// its message in error_ through fail and returns false.
class Inflater {
public:
    Inflater(BitReader& in, std::size_t limit, std::vector<std::uint8_t>& out, std::string& error)
        : in_(in), limit_(limit), out_(out), error_(error) {}

    bool run() {
        // Blocks are read until one has bit 0 of its 3-bit header set; bits 1 and 2 give the type,
        // and type 3 is rejected.
        for (bool last = false; !last;) {
            std::uint32_t header;
            if (!in_.bits(3, header)) return fail("truncated deflate stream");
            last = header & 1;
            switch (header >> 1) {
                case 0:
                    if (!stored()) return false;
                    break;
                case 1:
                    if (!fixed()) return false;
                    break;
                case 2:
                    if (!dynamic()) return false;
                    break;
                default:
                    return fail("bad deflate block type");
            }
        }
        return true;
    }

private:
    bool fail(const char* what) {
        error_ = what;
        return false;
    }

    // The next symbol of `code`, or -1 with the error set.
    int next(const Decoder& code, const char* badCode) {
        const int symbol = code.decode(in_);
        // A failed decode at the end of input is reported as truncation, and anywhere else as the
        // caller's message.
        if (symbol < 0) fail(in_.exhausted() ? "truncated deflate stream" : badCode);
        return symbol;
    }

    // fail returns false, so the || gives false with the error set. It is checked before every
    // append, so out_ never exceeds limit_.
    bool room(std::size_t bytes) { return out_.size() + bytes <= limit_ || fail("more data than the picture holds"); }

    bool stored() {
        in_.alignToByte();
        // A stored block starts on a byte boundary with LEN and NLEN, each little-endian, and NLEN
        // must be LEN's ones' complement.
        if (in_.left() < 4) return fail("truncated deflate stream");
        const std::uint8_t* p = in_.at();
        const std::size_t length = p[0] | p[1] << 8, check = p[2] | p[3] << 8;
        if ((length ^ 0xFFFF) != check) return fail("bad stored block length");
        in_.skip(4);
        if (in_.left() < length) return fail("truncated deflate stream");
        if (!room(length)) return false;
        out_.insert(out_.end(), in_.at(), in_.at() + length);
        in_.skip(length);
        return true;
    }

    bool fixed() {
        std::uint8_t lengths[288 + distanceSymbols];
        // The fixed code uses 8 bits for literals 0-143, 9 for 144-255, 7 for 256-279 and 8 for
        // 280-287, and 5 bits for every distance. These lengths are complete, so the results of
        // build are not checked.
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        for (int s = 0; s < distanceSymbols; ++s) lengths[288 + s] = 5;
        Decoder literals, distances;
        literals.build(lengths, 288);
        distances.build(lengths + 288, distanceSymbols);
        return codes(literals, distances);
    }

    bool dynamic() {
        std::uint32_t literalCount, distanceCount, orderCount;
        if (!in_.bits(5, literalCount) || !in_.bits(5, distanceCount) || !in_.bits(4, orderCount))
            return fail("truncated deflate stream");
        // The counts are sent minus their minimums. Up to 288 literal and 32 distance codes can be
        // encoded, more than the format has, hence the check.
        literalCount += firstLengthSymbol;
        distanceCount += 1;
        orderCount += 4;
        if (literalCount > literalLengthSymbols || distanceCount > distanceSymbols)
            return fail("bad code counts in a deflate block");
        // Lengths that are not sent stay zero.
        std::uint8_t lengthLengths[codeLengthSymbols] = {};
        for (std::uint32_t i = 0; i < orderCount; ++i) {
            std::uint32_t length;
            if (!in_.bits(3, length)) return fail("truncated deflate stream");
            lengthLengths[codeLengthOrder[i]] = static_cast<std::uint8_t>(length);
        }
        Decoder lengthCode;
        if (!lengthCode.build(lengthLengths, codeLengthSymbols)) return fail("bad code-length code");

        // One array holds both codes, because a repeat may carry over from the literal lengths
        // into the distance lengths.
        std::uint8_t lengths[literalLengthSymbols + distanceSymbols] = {};
        const std::uint32_t total = literalCount + distanceCount;
        for (std::uint32_t i = 0; i < total;) {
            const int symbol = next(lengthCode, "bad code length in a deflate block");
            if (symbol < 0) return false;
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint32_t repeat;
            std::uint8_t value = 0;
            bool ok;
            if (symbol == 16) {
                // Symbol 16 repeats the previous length 3 to 6 times; symbols 17 and 18 write
                // zeros, 3 to 10 and 11 to 138 times.
                if (i == 0) return fail("repeat of no code length");
                value = lengths[i - 1];
                ok = in_.bits(2, repeat), repeat += 3;
            } else if (symbol == 17) {
                ok = in_.bits(3, repeat), repeat += 3;
            } else {
                ok = in_.bits(7, repeat), repeat += 11;
            }
            if (!ok) return fail("truncated deflate stream");
            if (i + repeat > total) return fail("code lengths run past their end");
            while (repeat--) lengths[i++] = value;
        }
        // Without an end-of-block code the block could never end.
        if (lengths[endOfBlock] == 0) return fail("no end-of-block code");
        Decoder literals, distances;
        if (!literals.build(lengths, static_cast<int>(literalCount)) ||
            !distances.build(lengths + literalCount, static_cast<int>(distanceCount)))
            return fail("bad Huffman code lengths");
        return codes(literals, distances);
    }

    bool codes(const Decoder& literals, const Decoder& distances) {
        for (;;) {
            const int symbol = next(literals, "bad literal/length code");
            if (symbol < 0) return false;
            if (symbol < 256) {
                if (!room(1)) return false;
                out_.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == endOfBlock) return true;
            const int slot = symbol - firstLengthSymbol;
            // Symbols 286 and 287 have fixed-code codes but no length.
            if (slot >= 29) return fail("bad length symbol");
            std::uint32_t extra;
            if (!in_.bits(lengthExtra[slot], extra)) return fail("truncated deflate stream");
            const std::size_t length = lengthBase[slot] + extra;
            const int distanceSymbol = next(distances, "bad distance code");
            if (distanceSymbol < 0) return false;
            if (distanceSymbol >= distanceSymbols) return fail("bad distance code");
            if (!in_.bits(distanceExtra[distanceSymbol], extra)) return fail("truncated deflate stream");
            const std::size_t distance = distanceBase[distanceSymbol] + extra;
            // out_ holds everything decoded so far, so a match may reach back into earlier blocks,
            // but not before the start.
            if (distance > out_.size()) return fail("distance too far back");
            if (!room(length)) return false;
            const std::size_t from = out_.size() - distance;
            // Copying byte by byte lets a match overlap itself: distance 1 with length 5 repeats
            // the last byte five times.
            for (std::size_t i = 0; i < length; ++i) out_.push_back(out_[from + i]);
        }
    }

    BitReader& in_;
    std::size_t limit_;
    std::vector<std::uint8_t>& out_;
    std::string& error_;
};

}  // namespace

bool zlibDecompress(const std::uint8_t* data, std::size_t size, std::size_t limit, std::vector<std::uint8_t>& out,
                    std::string& error) {
    out.clear();
    // The header must use method 8 with a window field of at most 7, and must read as a multiple
    // of 31 (0x789C is 31 * 996). A preset dictionary (bit 0x20) is rejected. Six bytes is the
    // header plus the Adler-32.
    if (size < 6 || (data[0] & 0x0F) != 8 || (data[0] >> 4) > 7 || (data[0] << 8 | data[1]) % 31 != 0 ||
        (data[1] & 0x20)) {
        error = "bad zlib header";
        return false;
    }
    BitReader in(data + 2, size - 2);
    if (!Inflater(in, limit, out, error).run()) return false;
    // The Adler-32 starts at the byte after the last block's final bit.
    in.alignToByte();
    const std::uint8_t* p = in.at();
    if (in.left() < 4 || big32(p) != adler32(out.data(), out.size())) {
        error = "bad Adler-32";
        return false;
    }
    return true;
}

}  // namespace png
