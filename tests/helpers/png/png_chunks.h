// The chunk layer shared by the PNG and APNG readers and writers: the file
// signature, and chunks with their CRC-32. Numbers in chunks are big-endian
// (platform/byte_order.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

extern const std::uint8_t signature[8];

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data);

// The IHDR data of an 8-bit RGB, non-interlaced picture.
std::vector<std::uint8_t> rgbHeader(int width, int height);

struct Chunk {
    std::string type;
    const std::uint8_t* data;  // inside the file's bytes
    std::uint32_t size;
};

// The chunks of a PNG file up to IEND, each CRC checked. False and `error` set
// if it is no PNG file or a chunk is cut short or damaged.
bool readChunks(const std::vector<std::uint8_t>& bytes, std::vector<Chunk>& chunks, std::string& error);

// The size of an RGB, non-interlaced IHDR; false and `error` set otherwise.
bool readRgbHeader(const Chunk& header, int& width, int& height, std::string& error);

}  // namespace png
