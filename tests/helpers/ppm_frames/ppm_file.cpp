/*
 * Reads and writes P6 pictures. headerNumber scans each header number for decodePpm. decodePpm
 * accepts a width and height of at least 1 and a maximum of 255, then requires one white-space
 * byte and exactly width × height × 3 sample bytes. encodePpm writes a header that decodePpm
 * accepts, followed by the image's bytes as they are.
 */
#include "ppm_file.h"

#include "file_access.h"

namespace ppm_frames {

namespace {

bool isSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The next header number at `at`, past white space and "#" comments.
bool headerNumber(const std::vector<std::uint8_t>& bytes, size_t& at, long& value) {
    // Alternates skipping white space and comments until neither is next. A comment runs up to its
    // newline, which the next pass skips.
    for (;;) {
        while (at < bytes.size() && isSpace(bytes[at])) ++at;
        if (at < bytes.size() && bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
            continue;
        }
        break;
    }
    // A number must start with a digit, so a "-" or the end of the data fails here.
    if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9') return false;
    value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
        value = value * 10 + (bytes[at++] - '0');
        // Stopping past 1000000 keeps value far from overflowing long and refuses longer numbers.
        if (value > 1000000) return false;
    }
    return true;
}

}  // namespace

bool decodePpm(const std::vector<std::uint8_t>& bytes, png::RgbImage& image, std::string& error) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        error = "not a binary PPM (P6) file";
        return false;
    }
    size_t at = 2;
    long width = 0, height = 0, maximum = 0;
    // After the maximum, at must sit on a white-space byte, so a header that ends right after its
    // digits fails.
    if (!headerNumber(bytes, at, width) || !headerNumber(bytes, at, height) || !headerNumber(bytes, at, maximum) ||
        at >= bytes.size() || !isSpace(bytes[at])) {
        error = "damaged PPM header";
        return false;
    }
    ++at;  // the one white-space byte before the samples
    if (width < 1 || height < 1) {
        error = "a PPM picture of no pixels";
        return false;
    }
    if (maximum != 255) {
        error = "PPM samples of maximum " + std::to_string(maximum) + " (only 255 is read)";
        return false;
    }
    // For example, 2x1 needs 6 bytes. More or fewer bytes are refused, so trailing data is not
    // accepted.
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // at was on a byte before the increment, so at is at most bytes.size() and the subtraction
    // cannot wrap.
    if (bytes.size() - at != size) {
        error = "PPM samples of " + std::to_string(bytes.size() - at) + " bytes where " + std::to_string(width) + "x" +
                std::to_string(height) + " needs " + std::to_string(size);
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    return true;
}

bool readPpm(const std::string& path, png::RgbImage& image, std::string& error) {
    std::vector<std::uint8_t> bytes;
    error = files::readWholeFile(path, bytes);
    return error.empty() && decodePpm(bytes, image, error);
}

std::vector<std::uint8_t> encodePpm(const png::RgbImage& image) {
    // The single "\n" after 255 is the one white-space byte that decodePpm skips before the
    // samples.
    std::string header = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), image.rgb.begin(), image.rgb.end());
    return bytes;
}

}  // namespace ppm_frames
