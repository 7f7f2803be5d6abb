#include "png_writer.h"

#include <fstream>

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

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

bool writePng(const std::string& path, const RgbImage& image) { return writeFile(path, encodePng(image)); }

}  // namespace png
