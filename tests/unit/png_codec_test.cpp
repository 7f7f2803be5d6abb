// The PNG writer and reader of the demo game and the image tools (chunks, row
// filters, the image data's zlib stream as the reader takes it, files through
// the file layer), and the region means that the Wine picture checks compare.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "png_chunks.h"
#include "png_reader.h"
#include "png_writer.h"
#include "region_mean.h"

namespace {

// A picture large enough to need several deflate blocks.
png::RgbImage gradient(int width, int height) {
    png::RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgb.insert(image.rgb.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
    return image;
}

// Pixels no filter predicts, so that rows go out unfiltered.
png::RgbImage noise(int width, int height) {
    png::RgbImage image{width, height, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height * 3; ++i) {
        state = state * 1103515245u + 12345u;
        image.rgb.push_back(std::uint8_t(state >> 24));
    }
    return image;
}

TEST(PngCodec, ReadsBackWhatItWrote) {
    for (auto [width, height, noisy] : {std::tuple{1, 1, false}, std::tuple{300, 250, false}, std::tuple{7, 3, false},
                                        std::tuple{300, 250, true}, std::tuple{1, 40, true}}) {
        auto image = noisy ? noise(width, height) : gradient(width, height);
        png::RgbImage back;
        std::string error;
        ASSERT_TRUE(png::decodePng(png::encodePng(image), back, error)) << error;
        EXPECT_EQ(back.width, width);
        EXPECT_EQ(back.height, height);
        EXPECT_EQ(back.rgb, image.rgb);
    }
}

TEST(PngCodec, RefusesDamagedFiles) {
    const auto good = png::encodePng(gradient(300, 250));
    struct Case {
        const char* name;
        std::size_t offset;  // byte to flip
        const char* error;
    } cases[] = {
        {"signature", 1, "not a PNG file"},
        {"header data", 20, "bad chunk CRC"},
        {"pixel data", good.size() - 20, "bad chunk CRC"},
    };
    for (const Case& c : cases) {
        auto bad = good;
        bad[c.offset] ^= 0x40;
        png::RgbImage image;
        std::string error;
        EXPECT_FALSE(png::decodePng(bad, image, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    auto truncated = good;
    truncated.resize(good.size() / 2);
    png::RgbImage image;
    std::string error;
    EXPECT_FALSE(png::decodePng(truncated, image, error));
    EXPECT_EQ(error, "truncated chunk");
}

using Bytes = std::vector<std::uint8_t>;

Bytes zlibOf(const Bytes& raw) {
    Bytes out(compressBound(raw.size()));
    uLongf size = out.size();
    EXPECT_EQ(compress(out.data(), &size, raw.data(), raw.size()), Z_OK);
    out.resize(size);
    return out;
}

// A PNG file of `header` (IHDR data) and one IDAT chunk holding `imageData`.
Bytes pngOf(const Bytes& header, const Bytes& imageData) {
    Bytes file(png::signature, png::signature + 8);
    png::putChunk(file, "IHDR", header);
    png::putChunk(file, "IDAT", imageData);
    png::putChunk(file, "IEND", {});
    return file;
}

// Files whose chunks are whole and sound but whose picture cannot be read:
// each is refused with its own reason.
TEST(PngCodec, RefusesPicturesItCannotReadWhole) {
    // Two rows of two pixels, each row behind filter type 0.
    const Bytes rows = {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12};
    const Bytes stream = zlibOf(rows);
    Bytes badCheck = stream;
    badCheck.back() ^= 1;  // the Adler-32 of the rows
    Bytes badFilter = rows;
    badFilter[7] = 5;
    Bytes extra = rows;
    extra.push_back(0);
    Bytes header16 = png::rgbHeader(2, 2);
    header16[8] = 16;  // bit depth
    Bytes palette = png::rgbHeader(2, 2);
    palette[9] = 3;  // colour type
    struct Case {
        const char* name;
        Bytes file;
        const char* error;
    } cases[] = {
        {"image data not deflated", pngOf(png::rgbHeader(2, 2), rows), "damaged image data (incorrect header check)"},
        {"image data with a wrong checksum", pngOf(png::rgbHeader(2, 2), badCheck),
         "damaged image data (incorrect data check)"},
        {"image data cut short", pngOf(png::rgbHeader(2, 2), Bytes(stream.begin(), stream.end() - 6)),
         "image data cut short"},
        {"no image data", pngOf(png::rgbHeader(2, 2), {}), "image data cut short"},
        {"a row missing", pngOf(png::rgbHeader(2, 3), stream), "image data of the wrong size"},
        {"a byte more than the picture", pngOf(png::rgbHeader(2, 2), zlibOf(extra)), "more data than the picture holds"},
        {"a row more than the picture", pngOf(png::rgbHeader(2, 1), stream), "more data than the picture holds"},
        {"an unknown row filter", pngOf(png::rgbHeader(2, 2), zlibOf(badFilter)), "bad row filter type"},
        {"16-bit samples", pngOf(header16, stream), "not an 8-bit RGB, non-interlaced picture"},
        {"a palette picture", pngOf(palette, stream), "not an 8-bit RGB, non-interlaced picture"},
        {"no pixels", pngOf(png::rgbHeader(0, 2), stream), "unsupported picture size"},
        {"an empty IHDR chunk", pngOf({}, stream), "no IHDR chunk"},
    };
    for (const Case& c : cases) {
        png::RgbImage image;
        std::string error;
        EXPECT_FALSE(png::decodePng(c.file, image, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    png::RgbImage image;
    std::string error;
    ASSERT_TRUE(png::decodePng(pngOf(png::rgbHeader(2, 2), stream), image, error)) << error;
    EXPECT_EQ(image.rgb, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// Files go through the file layer: written whole, read back, and a failure
// says which file and why.
TEST(PngCodec, WritesAndReadsFilesSayingWhatFailed) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("png_codec_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "picture.png").string();
    const png::RgbImage image = gradient(20, 10);
    std::string error;
    ASSERT_TRUE(png::writePng(path, image, error)) << error;
    png::RgbImage back;
    ASSERT_TRUE(png::readPng(path, back, error)) << error;
    EXPECT_EQ(back.rgb, image.rgb);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file left behind";

    const std::string missing = (folder / "absent" / "picture.png").string();
    EXPECT_FALSE(png::writePng(missing, image, error));
    EXPECT_EQ(error, "cannot create a file beside " + missing + ": No such file or directory");
    EXPECT_FALSE(png::readPng(missing, back, error));
    EXPECT_EQ(error, "cannot open " + missing + ": No such file or directory");
    std::filesystem::remove_all(folder);
}

TEST(PngCodec, CompressesWhatRepeats) {
    // 300 x 250 x 3 bytes of smooth gradient: the rows' filters and the matches
    // of deflate bring it well below its raw size.
    EXPECT_LT(png::encodePng(gradient(300, 250)).size(), 300u * 250 * 3 / 10);
}

// Rows filtered by hand, one filter type each, compressed by zlib: the reader
// undoes each filter as the format defines it (values worked out on paper).
TEST(PngCodec, UndoesEveryRowFilter) {
    const std::vector<std::uint8_t> raw = {
        0, 10, 20, 30, 40, 50, 60,     // none
        1, 1, 2, 3, 4, 5, 6,           // sub: each byte plus the one a pixel left
        2, 1, 1, 1, 1, 1, 1,           // up: plus the byte above
        3, 0, 0, 0, 0, 0, 0,           // average of left and above, rounded down
        4, 5, 5, 5, 5, 5, 5,           // Paeth
        1, 200, 200, 200, 100, 100, 100,  // sub, wrapping past 255
    };
    const std::vector<std::uint8_t> expected = {
        10, 20, 30, 40, 50, 60,
        1, 2, 3, 5, 7, 9,
        2, 3, 4, 6, 8, 10,
        1, 1, 2, 3, 4, 6,
        6, 6, 7, 11, 11, 12,
        200, 200, 200, 44, 44, 44,
    };
    png::RgbImage image;
    std::string error;
    ASSERT_TRUE(png::decodePng(pngOf(png::rgbHeader(2, 6), zlibOf(raw)), image, error)) << error;
    EXPECT_EQ(image.rgb, expected);
}

TEST(RegionMean, AveragesEachChannelInsideTheRectangle) {
    auto image = gradient(64, 32);
    image_stats::MeanColour mean;
    ASSERT_TRUE(image_stats::regionMean(image, {10, 4, 4, 2}, mean));
    EXPECT_DOUBLE_EQ(mean.red, 11.5);   // x from 10 to 13
    EXPECT_DOUBLE_EQ(mean.green, 4.5);  // y 4 and 5
    ASSERT_TRUE(image_stats::regionMean(image, {0, 0, 64, 32}, mean));
    EXPECT_DOUBLE_EQ(mean.red, 31.5);
    EXPECT_DOUBLE_EQ(mean.green, 15.5);
}

TEST(RegionMean, RefusesRectanglesOutsideThePicture) {
    auto image = gradient(64, 32);
    image_stats::MeanColour mean;
    for (image_stats::Rect rect : {image_stats::Rect{60, 0, 5, 1}, image_stats::Rect{0, 31, 1, 2},
                                   image_stats::Rect{-1, 0, 2, 2}, image_stats::Rect{0, 0, 0, 4}})
        EXPECT_FALSE(image_stats::regionMean(image, rect, mean)) << rect.x << " " << rect.y;
}

}  // namespace
