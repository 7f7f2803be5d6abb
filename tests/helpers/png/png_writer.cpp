/*
 * encodePng lays out the signature, IHDR, one IDAT for the region from 0, 0 spanning the picture's
 * width and height, and an empty IEND. writePng hands these bytes to files::replaceFile, whose
 * empty error text means success.
 */
#include "png_writer.h"

#include "file_access.h"
#include "image_data.h"
#include "png_chunks.h"

namespace png {

std::vector<std::uint8_t> encodePng(const RgbImage& image) {
    std::vector<std::uint8_t> out(signature, signature + 8);
    putChunk(out, "IHDR", rgbHeader(image.width, image.height));
    putChunk(out, "IDAT", encodeImageData(image, {0, 0, image.width, image.height}));
    putChunk(out, "IEND", {});
    return out;
}

bool writePng(const std::string& path, const RgbImage& image, std::string& error) {
    error = files::replaceFile(path, encodePng(image));
    return error.empty();
}

}  // namespace png
