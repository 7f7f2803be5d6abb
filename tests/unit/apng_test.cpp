// The APNG writer and reader: the file's chunks as a viewer walks them (order,
// sequence numbers, CRCs checked with zlib's own CRC-32, image data that zlib
// inflates), the frames read back as they were written, and damaged files refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "apng_reader.h"
#include "apng_writer.h"
#include "frame_hash.h"
#include "frame_listing.h"
#include "platform/byte_order.h"
#include "png_reader.h"
#include "png_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes at p as a big-endian unsigned value; PNG stores every chunk length, CRC and
// fcTL field in this order.
std::uint32_t big32(const std::uint8_t* p) { return byte_order::bigEndian<std::uint32_t>(p); }

// Fills the rows top to bottom with three bytes per pixel: red x * 3 + seed, green y * 5, blue x
// XOR y, each cut to a byte. Seeds 0 and 7 give a different red in every pixel, so frame 4 differs
// from frame 3 everywhere.
png::RgbImage picture(int width, int height, int seed) {
    png::RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgb.insert(image.rgb.end(), {std::uint8_t(x * 3 + seed), std::uint8_t(y * 5), std::uint8_t(x ^ y)});
    return image;
}

void paint(png::RgbImage& image, int x, int y, std::uint8_t value) {
    // The pixel's first byte is (y * width + x) * 3, worked out in size_t rather than int. For
    // (39, 29) in a 40-wide image: (29 * 40 + 39) * 3 = 3597, the start of the last pixel in the
    // 3600-byte buffer.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
    image.rgb[i] = image.rgb[i + 1] = image.rgb[i + 2] = value;
}

// Frame 0; frame 1 changed in a 5 x 3 block; frame 2 the same as frame 1;
// frame 3 changed in the last pixel alone; frame 4 changed all over.
std::vector<png::RgbImage> frames() {
    // Each later frame starts as a copy of the one before it, so a frame differs from its
    // predecessor only where it is painted.
    std::vector<png::RgbImage> f{picture(40, 30, 0)};
    f.push_back(f.back());
    for (int y = 10; y < 13; ++y)
        for (int x = 20; x < 25; ++x) paint(f.back(), x, y, 255);
    f.push_back(f.back());
    f.push_back(f.back());
    // The last pixel of frame 0 holds 117, 145, 58, so painting it 1 changes it.
    paint(f.back(), 39, 29, 1);
    f.push_back(picture(40, 30, 7));
    return f;
}

// Each entry is x, y, width, height. Frame 2 equals frame 1, and the writer is expected to give it
// a 1 x 1 area at the origin.
const png::Rect expectedAreas[] = {{0, 0, 40, 30}, {20, 10, 5, 3}, {0, 0, 1, 1}, {39, 29, 1, 1}, {0, 0, 40, 30}};

// A chunk as found in the file: its four-letter type, its offset and its data without the length,
// type or CRC.
struct RawChunk {
    std::string type;
    std::size_t at;  // of its length field in the file
    Bytes data;
};

// Walks the chunks without the project's reader, checking each CRC with zlib's.
std::vector<RawChunk> walk(const Bytes& file) {
    std::vector<RawChunk> chunks;
    // The walk starts past the 8-byte signature and reads a chunk only while its length, type and
    // CRC fields (12 bytes) still fit.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = big32(&file[at]);
        RawChunk chunk{std::string(reinterpret_cast<const char*>(&file[at + 4]), 4), at,
                       Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                             file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
        // The CRC covers the type and the data but not the length, so length + 4 bytes are hashed,
        // starting at the type.
        const uLong crc = crc32(0, &file[at + 4], length + 4);
        EXPECT_EQ(big32(&file[at + 8 + length]), crc) << chunk.type << " at " << at;
        at += 12 + length;
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

Bytes encoded(const std::vector<png::RgbImage>& f) {
    Bytes file;
    std::string error;
    // 33 is the delay that each fcTL below must carry as 33/1000 s.
    EXPECT_TRUE(png::encodeApng(f, 33, file, error)) << error;
    return file;
}

TEST(ApngWriter, ChunksInOrderWithOneSequenceAndSoundChecksums) {
    const auto f = frames();
    const Bytes file = encoded(f);
    const auto chunks = walk(file);
    std::string order;
    for (const auto& c : chunks) order += c.type + " ";
    // Frame 0 is also the still image, so its data is an IDAT after its fcTL; each later frame is
    // an fcTL and an fdAT. That makes 13 chunks.
    EXPECT_EQ(order, "IHDR acTL fcTL IDAT fcTL fdAT fcTL fdAT fcTL fdAT fcTL fdAT IEND ");
    ASSERT_EQ(chunks.size(), 13u);
    // acTL data: the frame count, then the play count.
    EXPECT_EQ(big32(chunks[1].data.data()), 5u);      // frames
    EXPECT_EQ(big32(chunks[1].data.data() + 4), 0u);  // plays: without end

    // fcTL and fdAT chunks share one sequence from 0, and IDAT has none. Five fcTL and four fdAT
    // end it at 9.
    std::uint32_t sequence = 0;
    std::size_t frame = 0;
    for (const auto& c : chunks) {
        if (c.type != "fcTL" && c.type != "fdAT") continue;
        EXPECT_EQ(big32(c.data.data()), sequence++) << c.type << " of frame " << frame;
        if (c.type != "fcTL") continue;
        const png::Rect& area = expectedAreas[frame++];
        // fcTL data: sequence at 0, width 4, height 8, x 12, y 16, delay numerator 20 and
        // denominator 22 (16 bits each), dispose 24, blend 25.
        const std::uint8_t* d = c.data.data();
        EXPECT_EQ(big32(d + 4), std::uint32_t(area.width));
        EXPECT_EQ(big32(d + 8), std::uint32_t(area.height));
        EXPECT_EQ(big32(d + 12), std::uint32_t(area.x));
        EXPECT_EQ(big32(d + 16), std::uint32_t(area.y));
        EXPECT_EQ(byte_order::bigEndian<std::uint16_t>(d + 20), 33);    // delay numerator
        EXPECT_EQ(byte_order::bigEndian<std::uint16_t>(d + 22), 1000);  // over 1000: 33 ms
        EXPECT_EQ(d[24], 0);                  // dispose: none
        EXPECT_EQ(d[25], 0);                  // blend: source
    }
    EXPECT_EQ(sequence, 9u);

    // Every frame's image data is a zlib stream of its rows, each behind a filter byte.
    frame = 0;
    for (const auto& c : chunks) {
        if (c.type != "IDAT" && c.type != "fdAT") continue;
        const png::Rect& area = expectedAreas[frame++];
        // An fdAT starts with its 4-byte sequence number before the zlib stream.
        const std::size_t skip = c.type == "fdAT" ? 4 : 0;
        // Each row is a filter byte plus three bytes per pixel, and the buffer holds one byte
        // more. Frame 1's 5 x 3 area needs 48 bytes and gets 49, so a stream one byte too long
        // inflates fully and fails the size check below.
        Bytes raw(static_cast<std::size_t>(area.width * 3 + 1) * static_cast<std::size_t>(area.height) + 1);
        uLongf size = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &size, c.data.data() + skip, c.data.size() - skip), Z_OK) << frame;
        EXPECT_EQ(size, raw.size() - 1) << frame;
    }
}

TEST(ApngWriter, StillPictureIsFrameZero) {
    const auto f = frames();
    const Bytes file = encoded(f);
    png::Apng animation;
    std::string error;
    ASSERT_TRUE(png::decodeApng(file, animation, error)) << error;
    // The writer marks the IDAT image as frame 0 rather than a separate still.
    EXPECT_TRUE(animation.stillIsFirstFrame);
    EXPECT_EQ(animation.still.rgb, f[0].rgb);
    // And a reader that knows no animation sees frame 0 alone.
    png::RgbImage still;
    // The plain PNG reader takes only the IDAT data, which is frame 0 in full.
    ASSERT_TRUE(png::decodePng(file, still, error)) << error;
    EXPECT_EQ(still.rgb, f[0].rgb);
}

TEST(ApngReader, ReadsEveryFrameBack) {
    const auto f = frames();
    png::Apng animation;
    std::string error;
    ASSERT_TRUE(png::decodeApng(encoded(f), animation, error)) << error;
    EXPECT_EQ(animation.width, 40);
    EXPECT_EQ(animation.height, 30);
    EXPECT_EQ(animation.plays, 0u);
    ASSERT_EQ(animation.frames.size(), f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
        const png::ApngFrame& frame = animation.frames[k];
        EXPECT_EQ(frame.image.rgb, f[k].rgb) << "frame " << k;
        EXPECT_EQ(frame.area.x, expectedAreas[k].x) << "frame " << k;
        EXPECT_EQ(frame.area.width, expectedAreas[k].width) << "frame " << k;
        EXPECT_EQ(frame.delayNumerator, 33u);
        EXPECT_EQ(frame.delayDenominator, 1000u);
        // Frame k's fcTL number: frame 0's is 0, and each later frame's fcTL follows the previous
        // fdAT. That gives 1, 3, 5, 7, i.e. 2k - 1.
        EXPECT_EQ(frame.controlSequence, k == 0 ? 0u : 2 * k - 1);
    }
    const std::string listing = apng_frames::listFrames(animation);
    EXPECT_EQ(listing.substr(0, listing.find('\n')), "frames 5, plays 0, 40x30, still: frame 0");
    EXPECT_NE(listing.find("frame 3: area 39 29 1 1, delay 33/1000 s, hash "), std::string::npos) << listing;
    // Frames 1 and 2 are identical, so their hashes match. Frame 3 differs from frame 2 in one
    // pixel, and its hash must differ.
    EXPECT_EQ(apng_frames::frameHash(animation.frames[1].image), apng_frames::frameHash(animation.frames[2].image));
    EXPECT_NE(apng_frames::frameHash(animation.frames[2].image), apng_frames::frameHash(animation.frames[3].image));
}

// The file with the data of chunk `index` changed by `change`, its CRC made good again.
Bytes rewritten(const Bytes& file, std::size_t index, void (*change)(Bytes&)) {
    // Chunks are located with the test's own walk, so the reader under test plays no part in
    // building the damaged file.
    const auto chunks = walk(file);
    const RawChunk& chunk = chunks[index];
    Bytes data = chunk.data;
    change(data);
    // Bytes before the chunk's length field are kept as they are.
    Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(chunk.at));
    byte_order::appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC is recomputed over the new type and data, so the reader meets the changed field and
    // not a CRC error.
    byte_order::appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
    // The rest resumes after the old chunk, whose size is 12 + its old data length, so a changed
    // data length shifts nothing else.
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(chunk.at + 12 + chunk.data.size()), file.end());
    return out;
}

TEST(ApngReader, RefusesBrokenAnimations) {
    const Bytes good = encoded(frames());
    png::Apng animation;
    std::string error;
    ASSERT_TRUE(png::decodeApng(good, animation, error)) << error;
    Bytes damaged = good;
    // Flipping one bit leaves that chunk's stored CRC wrong.
    damaged[good.size() / 2] ^= 1;
    // Chunk indices: 1 acTL, 2 frame 0's fcTL, 4 frame 1's fcTL, 5 frame 1's fdAT. d[3], d[7] and
    // d[15] are the low bytes of the count or sequence, the width and x. Frame 1's data holds
    // three rows of 5 pixels (48 bytes). Width 4 expects 39 bytes, and width 6 expects 57.
    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"a plain PNG", png::encodePng(frames()[0]), "not an animated PNG (no acTL chunk)"},
        {"more frames announced", rewritten(good, 1, [](Bytes& d) { d[3] = 6; }), "frame count differs from acTL"},
        {"no frames announced", rewritten(good, 1, [](Bytes& d) { d[3] = 0; }), "an animation of no frames"},
        {"sequence number skipped", rewritten(good, 4, [](Bytes& d) { d[3] = 2; }), "fcTL sequence out of order"},
        {"fdAT out of order", rewritten(good, 5, [](Bytes& d) { d[3] = 9; }), "fdAT sequence out of order"},
        {"frame past the right edge", rewritten(good, 4, [](Bytes& d) { d[15] = 36; }), "a frame outside the picture"},
        {"frame wider than the picture", rewritten(good, 4, [](Bytes& d) { d[7] = 41; d[15] = 0; }),
         "a frame outside the picture"},
        {"first frame smaller than the picture", rewritten(good, 2, [](Bytes& d) { d[7] = 39; }),
         "the first frame does not cover the picture"},
        {"unknown dispose operation", rewritten(good, 4, [](Bytes& d) { d[24] = 3; }), "bad dispose or blend operation"},
        {"frame narrower than its data", rewritten(good, 4, [](Bytes& d) { d[7] = 4; }),
         "more data than the picture holds"},
        {"frame wider than its data", rewritten(good, 4, [](Bytes& d) { d[7] = 6; }), "image data of the wrong size"},
        {"a damaged byte", damaged, "bad chunk CRC"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(png::decodeApng(c.file, animation, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(ApngWriter, RefusesFramesItCannotWrite) {
    Bytes file;
    std::string error;
    // Checked in order: no frames, then mismatched sizes, then a delay.
    EXPECT_FALSE(png::encodeApng({}, 33, file, error));
    EXPECT_EQ(error, "no frames");
    EXPECT_FALSE(png::encodeApng({picture(4, 4, 0), picture(4, 5, 0)}, 33, file, error));
    EXPECT_EQ(error, "frames of different or empty sizes");
    // The delay is written as milliseconds over 1000 in a 16-bit field, so 70000 cannot be stored.
    EXPECT_FALSE(png::encodeApng({picture(4, 4, 0)}, 70000, file, error));
    EXPECT_EQ(error, "a delay longer than 65535 ms");
}

}  // namespace
