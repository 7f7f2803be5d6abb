/*
 * Builds and parses PNG chunks. Each chunk is a 4-byte big-endian length, a 4-byte type, the data,
 * and a zlib CRC-32 over the type and data. putChunk appends one chunk to a buffer, and rgbHeader
 * makes the IHDR data it is given. readChunks splits a file into Chunk views that point into the
 * caller's bytes, which must outlive them. readRgbHeader checks an IHDR view.
 */
#include "png_chunks.h"

#include <zlib.h>

#include <cstring>

#include "platform/byte_order.h"

namespace png {

const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

namespace {

using byte_order::appendBigEndian;

std::uint32_t big32(const std::uint8_t* p) { return byte_order::bigEndian<std::uint32_t>(p); }

// The CRC-32 of a chunk covers its type and its data.
std::uint32_t chunkCrc(const std::uint8_t* type, std::size_t size) {
    // The type sits right before the data, so size + 4 bytes cover both. crc32(0, nullptr, 0)
    // supplies zlib's initial value.
    return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(size + 4)));
}

}  // namespace

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // out.data() is read only after both inserts, so any reallocation they cause cannot leave this
    // pointer stale.
    appendBigEndian(out, chunkCrc(out.data() + start, data.size()));
}

std::vector<std::uint8_t> rgbHeader(int width, int height) {
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace
    return header;
}

bool readChunks(const std::vector<std::uint8_t>& bytes, std::vector<Chunk>& chunks, std::string& error) {
    chunks.clear();
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    for (std::size_t at = 8;;) {
        // 12 bytes are every chunk's fixed part: length, type and CRC. at never exceeds
        // bytes.size() here, so the subtraction cannot wrap.
        if (bytes.size() - at < 12) {
            error = "truncated chunk";
            return false;
        }
        const std::uint32_t length = big32(&bytes[at]);
        // The length is compared with the bytes left rather than summed into at + 12 + length, so
        // a huge length cannot wrap the sum.
        if (length > bytes.size() - at - 12) {
            error = "truncated chunk";
            return false;
        }
        const std::uint8_t* type = &bytes[at + 4];
        if (big32(type + 4 + length) != chunkCrc(type, length)) {
            error = "bad chunk CRC";
            return false;
        }
        chunks.push_back({std::string(reinterpret_cast<const char*>(type), 4), type + 4, length});
        // Reading stops at IEND, and bytes after it are ignored. A file without IEND ends in
        // "truncated chunk".
        if (chunks.back().type == "IEND") return true;
        at += length + 12;
    }
}

bool readRgbHeader(const Chunk& header, int& width, int& height, std::string& error) {
    const std::uint8_t* data = header.data;
    if (header.type != "IHDR" || header.size != 13) {
        error = "no IHDR chunk";
        return false;
    }
    // IHDR bytes 8 to 12 are bit depth, colour type, compression, filter method and interlace. The
    // size check above comes first so these reads stay inside the data.
    if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        error = "not an 8-bit RGB, non-interlaced picture";
        return false;
    }
    const std::uint32_t w = big32(data), h = big32(data + 4);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = "unsupported picture size";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace png
