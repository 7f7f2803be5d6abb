// The generated normal-map frames: seamless across tile edges, looping in time,
// unit normals, a full box-filtered mip chain in the DDS file, and the same
// bytes on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "dds_writer.h"
#include "mip_chain.h"
#include "normal_field.h"
#include "platform/byte_order.h"
#include "wave_spectrum.h"

namespace {

using normal_maps::Image;

// The loop in time spans frames 0 to 28, each a square image of size pixels.
constexpr int frameCount = 29;
constexpr int size = 128;

// Sums absolute differences of the three low bytes, ignoring the top one; 0x00102030 against
// 0x00112233 gives 1 + 2 + 3 = 6.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int total = 0;
    for (int shift = 0; shift < 24; shift += 8) total += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
    return total;
}

// Reads b at a's indices, so both images must hold the same number of pixels.
double meanDistance(const Image& a, const Image& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) total += channelDistance(a.pixels[i], b.pixels[i]);
    return total / static_cast<double>(a.pixels.size());
}

// Little-endian read; .at() on the last byte throws std::out_of_range if any of the four bytes
// lies past the end.
std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return byte_order::littleEndian<std::uint32_t>(&bytes.at(offset + 3) - 3);
}

class NormalMapFrames : public ::testing::Test {
protected:
    // The frames are made once for the suite and shared by every test through frames_, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        auto waves = normal_maps::waterWaves();
        frames_ = new std::vector<Image>();
        for (int frame = 0; frame < frameCount; ++frame)
            frames_->push_back(normal_maps::normalMapFrame(waves, size, frame, frameCount));
    }
    static void TearDownTestSuite() { delete frames_; }
    static const Image& frame(int index) { return (*frames_)[static_cast<std::size_t>(index)]; }

private:
    static std::vector<Image>* frames_;
};
std::vector<Image>* NormalMapFrames::frames_ = nullptr;

TEST_F(NormalMapFrames, TileWithoutSeamsInBothDirections) {
    // The first, a middle and the last frame.
    for (int index : {0, 13, 28}) {
        const Image& image = frame(index);
        double inside = 0, acrossX = 0, acrossY = 0;
        for (int i = 0; i < size; ++i) {
            acrossX += channelDistance(image.at(size - 1, i), image.at(0, i));
            acrossY += channelDistance(image.at(i, size - 1), image.at(i, 0));
            for (int j = 0; j + 1 < size; ++j) inside += channelDistance(image.at(j, i), image.at(j + 1, i));
        }
        // Each row gives size - 1 neighbour pairs, 128 * 127 = 16256 in all, so inside becomes the
        // mean step between horizontal neighbours.
        inside /= size * (size - 1.0);
        // The step over an edge is a step like any other between neighbours.
        EXPECT_LE(acrossX / size, 1.5 * inside) << "frame " << index;
        EXPECT_LE(acrossY / size, 1.5 * inside) << "frame " << index;
        // A flat map would pass the seam checks trivially, so some relief is required.
        EXPECT_GT(inside, 1.0) << "the map has no relief";
    }
}

TEST_F(NormalMapFrames, LastFrameFlowsIntoTheFirst) {
    double neighbours = 0;
    for (int index = 0; index + 1 < frameCount; ++index) neighbours += meanDistance(frame(index), frame(index + 1));
    neighbours /= frameCount - 1;
    // The step from the last frame back to frame 0 must look like an ordinary step between
    // consecutive frames, within half to one and a half times their mean.
    double wrap = meanDistance(frame(frameCount - 1), frame(0));
    EXPECT_GT(neighbours, 1.0) << "the frames do not animate";
    EXPECT_GT(wrap, 0.5 * neighbours);
    EXPECT_LT(wrap, 1.5 * neighbours);
    // Frames half a loop apart differ far more than neighbours do.
    EXPECT_GT(meanDistance(frame(0), frame(14)), 2.0 * neighbours);
}

TEST_F(NormalMapFrames, HoldUnitNormalsPointingUp) {
    // Checks frames 0, 7, 14, 21 and 28.
    for (int index = 0; index < frameCount; index += 7) {
        for (std::uint32_t pixel : frame(index).pixels) {
            // Red, green and blue map 0..255 onto -1..1 as x, y and z, so 255 gives 1.0; z above
            // 0.5 keeps each normal within 60 degrees of straight up.
            double x = ((pixel >> 16 & 0xFF) - 127.5) / 127.5;
            double y = ((pixel >> 8 & 0xFF) - 127.5) / 127.5;
            double z = ((pixel & 0xFF) - 127.5) / 127.5;
            ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0, 0.02);
            ASSERT_GT(z, 0.5);
        }
    }
}

TEST_F(NormalMapFrames, DdsFileHoldsTheFullBoxFilteredMipChain) {
    auto bytes = normal_maps::ddsFile(normal_maps::mipChain(frame(5)));
    // The 4-byte magic plus the 124-byte header make 128 bytes before any pixels.
    ASSERT_GE(bytes.size(), 128u);
    EXPECT_EQ(read32(bytes, 0), 0x20534444u);  // "DDS "
    EXPECT_EQ(read32(bytes, 4), 124u);
    EXPECT_EQ(read32(bytes, 12), std::uint32_t(size));  // height
    EXPECT_EQ(read32(bytes, 16), std::uint32_t(size));  // width
    EXPECT_EQ(read32(bytes, 28), 8u);                    // 128 down to 1
    EXPECT_EQ(read32(bytes, 76), 32u);                   // pixel format size
    EXPECT_EQ(read32(bytes, 80) & 0x40u, 0x40u);         // RGB
    EXPECT_EQ(read32(bytes, 88), 32u);
    EXPECT_EQ(read32(bytes, 92), 0x00FF0000u);
    EXPECT_EQ(read32(bytes, 96), 0x0000FF00u);
    EXPECT_EQ(read32(bytes, 100), 0x000000FFu);
    EXPECT_EQ(read32(bytes, 104), 0xFF000000u);
    EXPECT_EQ(read32(bytes, 108) & 0x400000u, 0x400000u);  // mip map

    std::size_t expected = 128;
    // Levels 128 down to 1 at 4 bytes a pixel give 4 * 21845 = 87380 bytes, plus the 128-byte
    // header, 87508.
    for (int level = size; level >= 1; level /= 2) expected += std::size_t(level) * level * 4;
    ASSERT_EQ(bytes.size(), expected);

    // The top level is the frame itself; each smaller level is the 2x2 mean of the one above.
    std::size_t offset = 128;
    for (int i = 0; i < size * size; ++i) ASSERT_EQ(read32(bytes, offset + 4u * i), frame(5).pixels[i]);
    for (int level = size; level > 1; level /= 2) {
        std::size_t child = offset + std::size_t(level) * level * 4;
        int half = level / 2;
        for (int y = 0; y < half; ++y) {
            for (int x = 0; x < half; ++x) {
                std::uint32_t small = read32(bytes, child + 4u * (y * half + x));
                for (int shift = 0; shift < 32; shift += 8) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += read32(bytes, offset + 4u * ((2 * y + dy) * level + 2 * x + dx)) >> shift & 0xFF;
                    // All four bytes, alpha included, must agree within 2 after scaling by four,
                    // which allows rounding to nearest: parents summing to 42 give 10.5, so 10 or
                    // 11 is off by 2, while a sum of 43 truncated to 10 would be off by 3.
                    ASSERT_LE(std::abs(4 * int(small >> shift & 0xFF) - sum), 2) << "level " << level;
                }
            }
        }
        // The child level becomes the parent for the next, smaller pass.
        offset = child;
    }
}

TEST(NormalMapGenerator, GivesTheSameBytesOnEveryRun) {
    auto first = normal_maps::ddsFile(normal_maps::mipChain(
        normal_maps::normalMapFrame(normal_maps::waterWaves(), size, 17, frameCount)));
    auto second = normal_maps::ddsFile(normal_maps::mipChain(
        normal_maps::normalMapFrame(normal_maps::waterWaves(), size, 17, frameCount)));
    EXPECT_EQ(first, second);
    // Different frames are different images, so the comparison above means something.
    auto other = normal_maps::ddsFile(normal_maps::mipChain(
        normal_maps::normalMapFrame(normal_maps::waterWaves(), size, 18, frameCount)));
    // Frame 18 must differ from frame 17.
    EXPECT_NE(first, other);
}

}  // namespace
