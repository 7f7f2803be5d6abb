// The PNG writer and reader of the demo tools, and the region means that the
// Wine picture checks compare.
#include <gtest/gtest.h>
#include <zlib.h>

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

// Pixels no filter predicts, so that rows go out unfiltered and blocks stored.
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
    std::vector<std::uint8_t> zlib(compressBound(raw.size()));
    uLongf size = zlib.size();
    ASSERT_EQ(compress(zlib.data(), &size, raw.data(), raw.size()), Z_OK);
    zlib.resize(size);
    std::vector<std::uint8_t> file(png::signature, png::signature + 8);
    png::putChunk(file, "IHDR", png::rgbHeader(2, 6));
    png::putChunk(file, "IDAT", zlib);
    png::putChunk(file, "IEND", {});
    png::RgbImage image;
    std::string error;
    ASSERT_TRUE(png::decodePng(file, image, error)) << error;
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
