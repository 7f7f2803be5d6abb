/*
 * decodePng checks the chunks, takes the size from the first chunk, which must be IHDR, and joins
 * the data of every IDAT chunk in file order into one zlib stream for decodeImageData. readPng
 * does the same for a file; an error text from the file layer means failure.
 */
#include "png_reader.h"

#include "file_access.h"
#include "image_data.h"
#include "png_chunks.h"

namespace png {

bool decodePng(const std::vector<std::uint8_t>& bytes, RgbImage& image, std::string& error) {
    std::vector<Chunk> chunks;
    if (!readChunks(bytes, chunks, error)) return false;
    // chunks.front() exists because readChunks only succeeds once it has read IEND.
    if (!readRgbHeader(chunks.front(), image.width, image.height, error)) return false;
    std::vector<std::uint8_t> zlib;
    for (const Chunk& chunk : chunks)
        if (chunk.type == "IDAT") zlib.insert(zlib.end(), chunk.data, chunk.data + chunk.size);
    return decodeImageData(zlib, image.width, image.height, image.rgb, error);
}

bool readPng(const std::string& path, RgbImage& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    error = files::readWholeFile(path, bytes);
    return error.empty() && decodePng(bytes, image, error);
}

}  // namespace png
