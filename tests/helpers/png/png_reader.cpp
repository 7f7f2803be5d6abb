#include "png_reader.h"

#include <fstream>
#include <iterator>

#include "image_data.h"
#include "png_chunks.h"

namespace png {

bool decodePng(const std::vector<std::uint8_t>& bytes, RgbImage& image, std::string& error) {
    std::vector<Chunk> chunks;
    if (!readChunks(bytes, chunks, error)) return false;
    if (!readRgbHeader(chunks.front(), image.width, image.height, error)) return false;
    std::vector<std::uint8_t> zlib;
    for (const Chunk& chunk : chunks)
        if (chunk.type == "IDAT") zlib.insert(zlib.end(), chunk.data, chunk.data + chunk.size);
    return decodeImageData(zlib, image.width, image.height, image.rgb, error);
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool readPng(const std::string& path, RgbImage& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    return readFile(path, bytes, error) && decodePng(bytes, image, error);
}

}  // namespace png
