#include "image_data.h"

#include <zlib.h>

#include <cstdlib>
#include <limits>
#include <new>

namespace png {

namespace {

constexpr int pixelBytes = 3;

int paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// What filter `type` predicts for byte i of `row`, given the row above (`up`,
// all zeros for the first row); bytes left of the row count as zero.
int predict(int type, const std::uint8_t* row, const std::uint8_t* up, std::size_t i) {
    const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
    const int upLeft = i >= pixelBytes ? up[i - pixelBytes] : 0;
    switch (type) {
        case 1: return left;
        case 2: return up[i];
        case 3: return (left + up[i]) / 2;
        case 4: return paeth(left, up[i], upLeft);
        default: return 0;
    }
}

// The rows as one zlib stream.
std::vector<std::uint8_t> compressed(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    // With compressBound's room the one failure left is memory.
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    out.resize(size);
    return out;
}

// The bytes of the zlib stream `data`, at most `limit` of them. False and
// `error` set if the stream is damaged (its checksum included), cut short, or
// holds more than `limit` bytes.
bool inflated(const std::vector<std::uint8_t>& data, std::size_t limit, std::vector<std::uint8_t>& out,
              std::string& error) {
    if (data.size() > std::numeric_limits<uInt>::max() || limit >= std::numeric_limits<uInt>::max()) {
        error = "image data too large";
        return false;
    }
    out.assign(limit + 1, 0);  // one byte more than the picture holds shows a stream that holds more
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::bad_alloc();
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_FINISH);
    const std::string message = stream.msg ? stream.msg : "";
    const bool full = stream.avail_out == 0;
    out.resize(stream.total_out);
    inflateEnd(&stream);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (full) {
        error = "more data than the picture holds";
        return false;
    }
    if (status == Z_STREAM_END) return true;
    if (status == Z_BUF_ERROR) error = "image data cut short";
    else error = "damaged image data" + (message.empty() ? std::string() : " (" + message + ")");
    return false;
}

}  // namespace

std::vector<std::uint8_t> encodeImageData(const RgbImage& image, const Rect& area) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width) * pixelBytes;
    const std::size_t stride = static_cast<std::size_t>(image.width) * pixelBytes;
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(area.height));
    std::vector<std::uint8_t> candidate(rowBytes), best(rowBytes);
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* row = image.rgb.data() + stride * static_cast<std::size_t>(area.y + y) +
                                  static_cast<std::size_t>(area.x) * pixelBytes;
        const std::uint8_t* up = y > 0 ? row - stride : zeros.data();
        // The filter whose output bytes, read as signed, add up to the least.
        long bestCost = -1;
        int bestType = 0;
        for (int type = 0; type <= 4; ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                candidate[i] = static_cast<std::uint8_t>(row[i] - predict(type, row, up, i));
                cost += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
            }
            if (bestCost < 0 || cost < bestCost) bestCost = cost, bestType = type, best.swap(candidate);
        }
        raw.push_back(static_cast<std::uint8_t>(bestType));
        raw.insert(raw.end(), best.begin(), best.end());
    }
    return compressed(raw);
}

bool decodeImageData(const std::vector<std::uint8_t>& zlib, int width, int height, std::vector<std::uint8_t>& rgb,
                     std::string& error) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    const std::size_t expected = (rowBytes + 1) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> raw;
    if (!inflated(zlib, expected, raw, error)) return false;
    if (raw.size() != expected) {
        error = "image data of the wrong size";
        return false;
    }
    rgb.assign(rowBytes * static_cast<std::size_t>(height), 0);
    const std::vector<std::uint8_t> zeros(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = raw.data() + (rowBytes + 1) * static_cast<std::size_t>(y);
        const int type = *in++;
        if (type > 4) {
            error = "bad row filter type";
            return false;
        }
        std::uint8_t* row = rgb.data() + rowBytes * static_cast<std::size_t>(y);
        const std::uint8_t* up = y > 0 ? row - rowBytes : zeros.data();
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(in[i] + predict(type, row, up, i));
    }
    return true;
}

}  // namespace png
