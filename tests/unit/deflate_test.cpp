// The project's own deflate, checked against zlib in both directions: zlib
// inflates what it writes, and it inflates what zlib writes at every level.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "deflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A linear congruential generator whose bits from 16 upwards are reduced modulo range. With range
// 4 every byte is 0 to 3. The same seed always gives the same bytes, so a failure repeats exactly.
Bytes random(std::size_t size, std::uint32_t seed, int range = 256) {
    Bytes bytes(size);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>((seed >> 16) % static_cast<std::uint32_t>(range));
    }
    return bytes;
}

Bytes repeated(const Bytes& unit, std::size_t times) {
    Bytes bytes;
    for (std::size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), unit.begin(), unit.end());
    return bytes;
}

struct Input {
    const char* name;
    Bytes bytes;
};

// RefusesDamagedStreams takes inputs()[4] as the text, so reordering this list changes that test's
// input.
std::vector<Input> inputs() {
    const std::string text = "the water reflects the sky, the bank and the objects, rippled by the normal map; ";
    return {
        {"empty", {}},
        {"one byte", {42}},
        {"shorter than a match", {1, 2}},
        {"one byte 100000 times (matches one back, of the longest length)", Bytes(100000, 7)},
        {"text", repeated(Bytes(text.begin(), text.end()), 500)},
        {"few values (literal-heavy blocks with short codes)", random(200000, 3, 4)},
        {"random (stored blocks, several of 65535 bytes)", random(300000, 5)},
        {"random 32768 bytes twice (matches exactly a window back)", repeated(random(32768, 9), 2)},
        {"random 32769 bytes twice (out of the window)", repeated(random(32769, 11), 2)},
    };
}

TEST(Deflate, ZlibInflatesWhatItWrites) {
    for (const Input& input : inputs()) {
        const Bytes compressed = png::zlibCompress(input.bytes.data(), input.bytes.size());
        // The spare byte gives a real buffer even for empty input. It also means a stream that
        // decodes one byte too many still fits, and it then fails the comparison rather than
        // uncompress.
        Bytes back(input.bytes.size() + 1);
        uLongf size = back.size();
        ASSERT_EQ(uncompress(back.data(), &size, compressed.data(), compressed.size()), Z_OK) << input.name;
        back.resize(size);
        EXPECT_EQ(back, input.bytes) << input.name;

        Bytes ours;
        std::string error;
        // The limit is exactly the input size, so an exact fit must be accepted.
        ASSERT_TRUE(png::zlibDecompress(compressed.data(), compressed.size(), input.bytes.size(), ours, error))
            << input.name << ": " << error;
        EXPECT_EQ(ours, input.bytes) << input.name;
    }
}

TEST(Deflate, CompressesRepetitionAndDoesNotGrowNoise) {
    auto size = [](const Bytes& b) { return png::zlibCompress(b.data(), b.size()).size(); };
    // The 100000 equal bytes must shrink below 600 bytes.
    EXPECT_LT(size(Bytes(100000, 7)), 600u);
    const Bytes noise = random(300000, 5);
    // 300000 bytes need five stored blocks at 5 bytes each, which is 25 bytes, plus 6 bytes for
    // the zlib header and checksum. The allowance is 300.
    EXPECT_LE(size(noise), noise.size() + noise.size() / 1000);  // stored, at 5 bytes a block
    const Bytes fewValues = random(200000, 3, 4);  // two bits of news a byte
    // Two bits in eight is 25%, which leaves 5% for the code tables and block overhead.
    EXPECT_LT(size(fewValues), fewValues.size() * 3 / 10);
    const Bytes twice = repeated(random(32768, 9), 2);
    // The second copy must cost under 1000 bytes, which is possible only if it is matched from
    // exactly 32768 bytes back, the window's largest distance.
    EXPECT_LT(size(twice), 32768u + 1000);
}

// Each input is compressed twelve ways. Level 0 writes stored blocks, Z_FIXED uses only the fixed
// codes, and Z_HUFFMAN_ONLY searches for no matches. The window size of 15 bits allows distances
// up to 32768.
TEST(Deflate, InflatesWhatZlibWrites) {
    for (const Input& input : inputs()) {
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
            for (int level : {0, 1, 6, 9}) {
                z_stream stream{};
                ASSERT_EQ(deflateInit2(&stream, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
                // deflateBound gives room enough for one Z_FINISH call to finish the stream, which
                // the next assertion requires.
                Bytes compressed(deflateBound(&stream, input.bytes.size()));
                // zlib's next_in is a non-const pointer. deflate reads the input but does not
                // write to it.
                stream.next_in = const_cast<Bytef*>(input.bytes.data());
                stream.avail_in = static_cast<uInt>(input.bytes.size());
                stream.next_out = compressed.data();
                stream.avail_out = static_cast<uInt>(compressed.size());
                ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
                compressed.resize(stream.total_out);
                deflateEnd(&stream);

                Bytes ours;
                std::string error;
                ASSERT_TRUE(png::zlibDecompress(compressed.data(), compressed.size(), input.bytes.size(), ours, error))
                    << input.name << ", level " << level << ", strategy " << strategy << ": " << error;
                EXPECT_EQ(ours, input.bytes) << input.name << ", level " << level << ", strategy " << strategy;
            }
        }
    }
}

TEST(Deflate, RefusesDamagedStreams) {
    const Bytes text = inputs()[4].bytes;
    const Bytes good = png::zlibCompress(text.data(), text.size());
    // Returns a copy of the good stream with one byte replaced.
    auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bad = good;
        bad[at] = value;
        return bad;
    };
    Bytes cut = good;
    cut.resize(good.size() / 2);
    // A fixed-code block whose first symbol is a match: nothing behind it to copy.
    // Bits, first first: final 1, type 01, length symbol 257 (0000001), distance 0 (00000).
    const Bytes tooFarBack = {0x78, 0x9C, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    const Bytes reservedType = {0x78, 0x9C, 0x07, 0x00, 0x00, 0x00, 0x00, 0x01};
    struct Case {
        const char* name;
        Bytes bytes;
        // The largest output the decompressor may produce before it must refuse.
        std::size_t limit;
        const char* error;
    } cases[] = {
        {"not deflate", changed(0, 0x79), text.size(), "bad zlib header"},
        {"header check", changed(1, 0x9D), text.size(), "bad zlib header"},
        {"checksum", changed(good.size() - 1, static_cast<std::uint8_t>(good.back() ^ 1)), text.size(), "bad Adler-32"},
        {"cut in half", cut, text.size(), "truncated deflate stream"},
        {"more than the limit", good, text.size() - 1, "more data than the picture holds"},
        {"match before any data", tooFarBack, 100, "distance too far back"},
        {"reserved block type", reservedType, 100, "bad deflate block type"},
    };
    for (const Case& c : cases) {
        Bytes out;
        std::string error;
        EXPECT_FALSE(png::zlibDecompress(c.bytes.data(), c.bytes.size(), c.limit, out, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
