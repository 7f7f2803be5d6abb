// The engine tier's frame files and their comparison (tests/helpers/ppm_frames): what
// the runner prints when a frame through the library is not the plain one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_difference.h"
#include "ppm_file.h"

namespace {

png::RgbImage flat(int width, int height, std::uint8_t value) {
    return png::RgbImage{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 3, value)};
}

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PpmFile, ReadsBackWhatItWroteAndTheHeadersOthersWrite) {
    png::RgbImage image = flat(3, 2, 0);
    for (size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = static_cast<std::uint8_t>(i * 13);
    png::RgbImage back;
    std::string error;
    ASSERT_TRUE(ppm_frames::decodePpm(ppm_frames::encodePpm(image), back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgb, image.rgb);

    // Comments and other white space in the header, as other writers put them.
    std::vector<std::uint8_t> other = bytes("P6 # a comment\n1\t1\r\n255\n");
    other.insert(other.end(), {1, 2, 3});
    ASSERT_TRUE(ppm_frames::decodePpm(other, back, error)) << error;
    EXPECT_EQ(back.rgb, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(PpmFile, RefusesWhatItCannotReadWhole) {
    struct Case {
        std::string file;
        const char* error;
    } cases[] = {
        {"P3\n1 1\n255\n1 2 3\n", "not a binary PPM (P6) file"},
        {"P6\n1\n", "damaged PPM header"},
        {"P6\n0 4\n255\n", "a PPM picture of no pixels"},
        {"P6\n1 1\n65535\n123456", "PPM samples of maximum 65535 (only 255 is read)"},
        {"P6\n2 2\n255\nabc", "PPM samples of 3 bytes where 2x2 needs 12"},
        {"P6\n1 1\n255\nabcd", "PPM samples of 4 bytes where 1x1 needs 3"},
    };
    for (const Case& c : cases) {
        png::RgbImage image;
        std::string error;
        EXPECT_FALSE(ppm_frames::decodePpm(bytes(c.file), image, error)) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
    }
}

TEST(FrameDifference, CountsBoundsAndMeasuresTheDifferingPixels) {
    png::RgbImage a = flat(8, 6, 100);
    EXPECT_EQ(ppm_frames::compareFrames(a, a).pixels, 0u);

    png::RgbImage b = a;
    auto set = [&](int x, int y, int channel, std::uint8_t value) { b.rgb[(y * 8 + x) * 3 + channel] = value; };
    set(5, 1, 0, 101);  // one step of red
    set(2, 4, 2, 40);   // blue 60 lower
    set(6, 3, 1, 110);
    ppm_frames::FrameDifference difference = ppm_frames::compareFrames(a, b);
    EXPECT_EQ(difference.pixels, 3u);
    EXPECT_EQ(difference.left, 2);
    EXPECT_EQ(difference.top, 1);
    EXPECT_EQ(difference.right, 6);
    EXPECT_EQ(difference.bottom, 4);
    EXPECT_EQ(difference.largestChannel, 60);

    // The picture: differing pixels red (one step still visible), the rest dimmed grey.
    png::RgbImage picture = ppm_frames::differencePicture(a, b);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &picture.rgb[(y * 8 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(5, 1), (std::vector<int>{128, 0, 0}));
    EXPECT_EQ(pixel(2, 4), (std::vector<int>{158, 0, 0}));
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{33, 33, 33}));
}

// A water drawn flat without the library and by its shaders through it: the
// frame apart from the flat colour is compared, the flat pixels are counted.
TEST(FrameDifference, SplitsTheFramesAtAColourOfTheFirst) {
    png::RgbImage a = flat(6, 4, 100);
    auto paint = [](png::RgbImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &image.rgb[(y * image.width + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    for (int x = 0; x < 6; ++x) paint(a, x, 3, 46, 92, 110);  // the bottom row: water
    paint(a, 0, 2, 46, 92, 111);                               // one step off: not water
    const ppm_frames::Rgb water{46, 92, 110};

    png::RgbImage b = a;
    for (int x = 0; x < 4; ++x) paint(b, x, 3, 90, 40, 40);  // four of the six water pixels redrawn
    ppm_frames::SplitDifference split = ppm_frames::compareOutsideColour(a, b, water);
    EXPECT_EQ(split.outside.pixels, 0u);
    EXPECT_EQ(split.colourPixels, 6u);
    EXPECT_EQ(split.colourPixelsDiffering, 4u);

    paint(b, 0, 2, 46, 92, 110);  // at the water's edge: counted apart
    paint(b, 4, 1, 0, 0, 0);      // away from it: counted, with its place
    paint(b, 1, 0, 0, 0, 1);
    split = ppm_frames::compareOutsideColour(a, b, water);
    EXPECT_EQ(split.edgePixelsDiffering, 1u);
    EXPECT_EQ(split.outside.pixels, 2u);
    EXPECT_EQ(split.outside.left, 1);
    EXPECT_EQ(split.outside.top, 0);
    EXPECT_EQ(split.outside.right, 4);
    EXPECT_EQ(split.outside.bottom, 1);
    EXPECT_EQ(split.outside.largestChannel, 100);
    EXPECT_EQ(split.colourPixelsDiffering, 4u);
}

}  // namespace
