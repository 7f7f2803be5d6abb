/*
 * Encodes equal-sized RGB frames as an animated PNG. The file holds IHDR, then acTL with the frame
 * count and endless plays, then fcTL and IDAT for the whole first frame, which is also the still.
 * Each later frame gets an fcTL and an fdAT covering only the rectangle that changed since the
 * frame before. Every frame uses dispose none and blend source, so it draws over what was already
 * shown, which is why the changed rectangle is enough. One counter numbers the fcTL and fdAT
 * chunks alternately.
 */
#include "apng_writer.h"

#include <algorithm>

#include "file_access.h"
#include "image_data.h"
#include "png_chunks.h"
#include "platform/byte_order.h"

namespace png {

namespace {

using byte_order::appendBigEndian;

// The smallest rectangle outside which `next` equals `previous` (one pixel if
// they are equal, since a frame cannot be empty).
Rect changedArea(const RgbImage& previous, const RgbImage& next) {
    // Starts out of range, so the first differing pixel sets all four bounds.
    int left = next.width, top = next.height, right = -1, bottom = -1;
    for (int y = 0; y < next.height; ++y) {
        for (int x = 0; x < next.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(next.width) +
                                   static_cast<std::size_t>(x)) * 3;
            if (std::equal(&next.rgb[i], &next.rgb[i] + 3, &previous.rgb[i])) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Identical frames still give a 1 × 1 frame.
    if (right < 0) return {0, 0, 1, 1};
    // Differences at (5,3) and (9,7) give {5, 3, 5, 5}.
    return {left, top, right - left + 1, bottom - top + 1};
}

// fcTL: the frame's place and time; it replaces what lies under it and stays
// when the next frame comes.
std::vector<std::uint8_t> frameControl(std::uint32_t sequence, const Rect& area, unsigned delayMilliseconds) {
    std::vector<std::uint8_t> data;
    appendBigEndian(data, sequence);
    appendBigEndian(data, static_cast<std::uint32_t>(area.width));
    appendBigEndian(data, static_cast<std::uint32_t>(area.height));
    appendBigEndian(data, static_cast<std::uint32_t>(area.x));
    appendBigEndian(data, static_cast<std::uint32_t>(area.y));
    // The delay is written as milliseconds over 1000, cast to 16 bits, which is why encodeApng
    // refuses values above 65535.
    appendBigEndian(data, static_cast<std::uint16_t>(delayMilliseconds));
    appendBigEndian<std::uint16_t>(data, 1000);
    data.push_back(0);  // dispose: none
    data.push_back(0);  // blend: source
    return data;
}

}  // namespace

bool encodeApng(const std::vector<RgbImage>& frames, unsigned delayMilliseconds, std::vector<std::uint8_t>& out,
                std::string& error) {
    if (frames.empty()) {
        error = "no frames";
        return false;
    }
    const RgbImage& first = frames.front();
    for (const RgbImage& frame : frames) {
        // Every frame must match the first in size, be non-empty, and hold exactly width × height
        // × 3 bytes.
        if (frame.width != first.width || frame.height != first.height || frame.width <= 0 || frame.height <= 0 ||
            frame.rgb.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3) {
            error = "frames of different or empty sizes";
            return false;
        }
    }
    if (delayMilliseconds > 65535) {
        error = "a delay longer than 65535 ms";
        return false;
    }
    out.assign(signature, signature + 8);
    putChunk(out, "IHDR", rgbHeader(first.width, first.height));
    std::vector<std::uint8_t> animation;
    appendBigEndian(animation, static_cast<std::uint32_t>(frames.size()));
    appendBigEndian<std::uint32_t>(animation, 0);  // plays: without end
    putChunk(out, "acTL", animation);

    // Numbers come out as fcTL 0, then fcTL 1 and fdAT 2, fcTL 3 and fdAT 4, and so on.
    std::uint32_t sequence = 0;
    const Rect whole{0, 0, first.width, first.height};
    putChunk(out, "fcTL", frameControl(sequence++, whole, delayMilliseconds));
    putChunk(out, "IDAT", encodeImageData(first, whole));  // frame 0 is the still picture too
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const Rect area = changedArea(frames[i - 1], frames[i]);
        putChunk(out, "fcTL", frameControl(sequence++, area, delayMilliseconds));
        std::vector<std::uint8_t> data;
        // Each fdAT starts with its own sequence number, ahead of the pixel data.
        appendBigEndian(data, sequence++);
        const std::vector<std::uint8_t> pixels = encodeImageData(frames[i], area);
        data.insert(data.end(), pixels.begin(), pixels.end());
        putChunk(out, "fdAT", data);
    }
    putChunk(out, "IEND", {});
    return true;
}

bool writeApng(const std::string& path, const std::vector<RgbImage>& frames, unsigned delayMilliseconds,
               std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!encodeApng(frames, delayMilliseconds, bytes, error)) return false;
    // replaceFile returns an error text, empty on success.
    error = files::replaceFile(path, bytes);
    return error.empty();
}

}  // namespace png
