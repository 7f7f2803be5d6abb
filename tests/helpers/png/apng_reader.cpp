/*
 * Decodes an animated PNG: readChunks splits the file, and a Decoder walks the chunks once, in
 * order. acTL announces the frame count. Each fcTL closes the open frame, composing it onto a
 * running canvas in finishFrame, and opens the next. fdAT data, and IDAT data when the still is
 * frame 0, gather in pixels_. After the loop, the still is decoded from all IDAT bytes and the
 * last frame is closed. fcTL and fdAT share one sequence counter that must run 0, 1, 2, … without
 * gaps.
 */
#include "apng_reader.h"

#include <algorithm>

#include "file_access.h"
#include "platform/byte_order.h"
#include "png_chunks.h"

namespace png {

namespace {

constexpr int disposeBackground = 1, disposePrevious = 2;  // 0 leaves the canvas as it is

std::uint32_t big32(const std::uint8_t* p) { return byte_order::bigEndian<std::uint32_t>(p); }
std::uint16_t big16(const std::uint8_t* p) { return byte_order::bigEndian<std::uint16_t>(p); }

class Decoder {
public:
    Decoder(Apng& animation, std::string& error) : animation_(animation), error_(error) {}

    bool run(const std::vector<Chunk>& chunks) {
        if (!readRgbHeader(chunks.front(), animation_.width, animation_.height, error_)) return false;
        bool announced = false, seenImageData = false;
        std::uint32_t frameCount = 0;
        std::vector<std::uint8_t> still;
        for (const Chunk& chunk : chunks) {
            if (chunk.type == "acTL") {
                // acTL must be 8 bytes, appear once and come before any IDAT.
                if (chunk.size != 8 || announced || seenImageData) return fail("misplaced or bad acTL chunk");
                announced = true;
                frameCount = big32(chunk.data);
                animation_.plays = big32(chunk.data + 4);
                if (frameCount == 0) return fail("an animation of no frames");
            } else if (chunk.type == "fcTL") {
                if (!announced) return fail("fcTL chunk without acTL");
                // The open frame is closed first, because startFrame clears pixels_.
                if (!finishFrame()) return false;
                if (!startFrame(chunk, seenImageData)) return false;
            } else if (chunk.type == "IDAT") {
                seenImageData = true;
                still.insert(still.end(), chunk.data, chunk.data + chunk.size);
                // IDAT bytes feed both the still and, when an fcTL came before them, frame 0.
                if (animation_.stillIsFirstFrame) pixels_.insert(pixels_.end(), chunk.data, chunk.data + chunk.size);
            } else if (chunk.type == "fdAT") {
                // fdAT needs an open frame, and frame 0 cannot take fdAT when the IDAT is its
                // data.
                if (open_ < 0 || (open_ == 0 && animation_.stillIsFirstFrame)) return fail("fdAT chunk outside a frame");
                // The writer's order is fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3, fdAT 4, and so on.
                if (chunk.size < 4 || big32(chunk.data) != nextSequence_++) return fail("fdAT sequence out of order");
                pixels_.insert(pixels_.end(), chunk.data + 4, chunk.data + chunk.size);
            }
        }
        if (!announced) return fail("not an animated PNG (no acTL chunk)");
        if (!decodeImageData(still, animation_.width, animation_.height, animation_.still.rgb, error_)) return false;
        animation_.still.width = animation_.width;
        animation_.still.height = animation_.height;
        // Closes the last frame, which no following fcTL closed.
        if (!finishFrame()) return false;
        if (animation_.frames.size() != frameCount) return fail("frame count differs from acTL");
        return true;
    }

private:
    bool fail(const char* what) {
        error_ = what;
        return false;
    }

    bool startFrame(const Chunk& chunk, bool seenImageData) {
        if (chunk.size != 26) return fail("bad fcTL chunk");
        const std::uint8_t* d = chunk.data;
        ApngFrame frame;
        frame.controlSequence = big32(d);
        if (frame.controlSequence != nextSequence_++) return fail("fcTL sequence out of order");
        const std::uint32_t width = big32(d + 4), height = big32(d + 8), x = big32(d + 12), y = big32(d + 16);
        // In unsigned arithmetic, width minus a larger frame width wraps to a large number, so the
        // separate size checks catch that case. In a 640-wide picture, x = 600 with width 50 fails
        // because 600 > 590.
        if (width == 0 || height == 0 || x > static_cast<std::uint32_t>(animation_.width) - width ||
            width > static_cast<std::uint32_t>(animation_.width) ||
            height > static_cast<std::uint32_t>(animation_.height) ||
            y > static_cast<std::uint32_t>(animation_.height) - height)
            return fail("a frame outside the picture");
        frame.area = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
        frame.delayNumerator = big16(d + 20);
        frame.delayDenominator = big16(d + 22);
        frame.dispose = d[24];
        frame.blend = d[25];
        if (frame.dispose > disposePrevious || frame.blend > 1) return fail("bad dispose or blend operation");
        // An fcTL before any IDAT makes the still frame 0.
        if (animation_.frames.empty() && !seenImageData) {
            // Before the image data: the still picture is this frame, and covers the whole.
            if (frame.area.x != 0 || frame.area.y != 0 || frame.area.width != animation_.width ||
                frame.area.height != animation_.height)
                return fail("the first frame does not cover the picture");
            animation_.stillIsFirstFrame = true;
        }
        animation_.frames.push_back(frame);
        open_ = static_cast<int>(animation_.frames.size()) - 1;
        pixels_.clear();
        return true;
    }

    // Composes the open frame onto the canvas as a viewer would.
    bool finishFrame() {
        if (open_ < 0) return true;
        ApngFrame& frame = animation_.frames[static_cast<std::size_t>(open_)];
        // Read before open_ is cleared.
        const bool first = open_ == 0;
        open_ = -1;
        // The canvas starts black, the first time any frame is closed.
        if (canvas_.empty()) canvas_.assign(static_cast<std::size_t>(animation_.width) * animation_.height * 3, 0);
        std::vector<std::uint8_t> own;
        if (!decodeImageData(pixels_, frame.area.width, frame.area.height, own, error_)) return false;
        // Kept so that disposePrevious can restore it.
        const std::vector<std::uint8_t> before = canvas_;
        // Without alpha, blending over gives the frame's own pixels, as replacing does.
        const std::size_t rowBytes = static_cast<std::size_t>(frame.area.width) * 3;
        for (int y = 0; y < frame.area.height; ++y)
            std::copy_n(own.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)), rowBytes,
                        canvas_.begin() + static_cast<std::ptrdiff_t>(offset(frame.area.x, frame.area.y + y)));
        // A snapshot after drawing and before disposal, which is what a viewer shows.
        frame.image = {animation_.width, animation_.height, canvas_};
        int dispose = frame.dispose;
        // A first frame has nothing before it, so "previous" is treated as "background".
        if (dispose == disposePrevious && first) dispose = disposeBackground;
        if (dispose == disposeBackground) {
            // Clears only the frame's own area to black.
            for (int y = 0; y < frame.area.height; ++y)
                std::fill_n(canvas_.begin() + static_cast<std::ptrdiff_t>(offset(frame.area.x, frame.area.y + y)),
                            rowBytes, 0);
        } else if (dispose == disposePrevious) {
            canvas_ = before;
        }
        return true;
    }

    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(animation_.width) + static_cast<std::size_t>(x)) *
               3;
    }

    Apng& animation_;
    std::string& error_;
    std::uint32_t nextSequence_ = 0;
    int open_ = -1;  // the frame whose fdAT chunks are being gathered
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> canvas_;
};

}  // namespace

bool decodeApng(const std::vector<std::uint8_t>& bytes, Apng& animation, std::string& error) {
    // Clears any earlier content, so a failed decode leaves a fresh Apng with only partial fields.
    animation = Apng{};
    std::vector<Chunk> chunks;
    if (!readChunks(bytes, chunks, error)) return false;
    return Decoder(animation, error).run(chunks);
}

bool readApng(const std::string& path, Apng& animation, std::string& error) {
    std::vector<std::uint8_t> bytes;
    // readWholeFile returns an error text, empty on success.
    error = files::readWholeFile(path, bytes);
    return error.empty() && decodeApng(bytes, animation, error);
}

}  // namespace png
