/*
 * Copies the device's back buffer 0 into an image surface of the same size and format, locks that
 * copy read-only and converts each pixel to three RGB bytes, and writes such a picture as a binary
 * PPM. Held releases each surface on every return path, so the early error returns hold no
 * reference. Each failing Direct3D call becomes an error text naming the call and its HRESULT.
 * Only the 32-, 24- and 16-bit RGB formats handled by toRgb are understood; any other format stops
 * the conversion and fails.
 */
#include "back_buffer.h"

#include <cstdio>

#include <d3d8.h>

namespace engine_scenes {

namespace {

// Releases the interface it holds when it goes out of scope.
template <typename T>
struct Held {
    // Filled through &object by the creating call; if that call fails it stays null and the
    // destructor does nothing.
    T* object = nullptr;
    ~Held() {
        if (object) object->Release();
    }
};

std::string hresultText(const char* call, HRESULT result) {
    char text[96];
    // 96 bytes holds the longest call name used here plus the fixed text and eight hex digits.
    std::sprintf(text, "%s failed (0x%08lx)", call, static_cast<unsigned long>(result));
    return text;
}

// A channel of `bits` bits at `shift` in a packed pixel, widened to 0-255.
std::uint8_t channel(unsigned pixel, unsigned shift, unsigned bits) {
    // Scales a channel's full range to 255 with integer division: for 5 bits largest is 31, so 31
    // gives 255 and 16 gives 16*255/31 = 131; a 6-bit 63 also gives 255.
    const unsigned largest = (1u << bits) - 1;
    return static_cast<std::uint8_t>(((pixel >> shift) & largest) * 255 / largest);
}

// One pixel of a locked row in `format`, as red, green and blue; false for a
// format this reader does not know.
bool toRgb(D3DFORMAT format, const std::uint8_t* row, unsigned x, std::uint8_t* rgb) {
    // Read little-endian before the format is known; for the 24- and 32-bit formats it is unused,
    // and its two bytes lie within the pixel either way.
    const unsigned packed = row[x * 2] | (row[x * 2 + 1] << 8);  // for the 16-bit formats
    switch (format) {
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8:
        case D3DFMT_R8G8B8: {
            // These formats lie in memory as blue, green, red (then X or alpha), so the bytes are
            // swapped into R, G, B; R8G8B8 is three bytes a pixel, the others four.
            const std::uint8_t* bgr = row + x * (format == D3DFMT_R8G8B8 ? 3 : 4);
            rgb[0] = bgr[2];
            rgb[1] = bgr[1];
            rgb[2] = bgr[0];
            return true;
        }
        case D3DFMT_R5G6B5:
            rgb[0] = channel(packed, 11, 5);
            rgb[1] = channel(packed, 5, 6);
            rgb[2] = channel(packed, 0, 5);
            return true;
        // The top bit (X or alpha) is ignored, and red starts at bit 10 rather than bit 11 as in
        // R5G6B5.
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            rgb[0] = channel(packed, 10, 5);
            rgb[1] = channel(packed, 5, 5);
            rgb[2] = channel(packed, 0, 5);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool readBackBuffer(irr::video::IVideoDriver& driver, Picture& picture, std::string& error) {
    IDirect3DDevice8* device = driver.getExposedVideoData().D3D8.D3DDev8;
    if (!device) {
        error = "the driver exposes no Direct3D 8 device";
        return false;
    }
    Held<IDirect3DSurface8> back;
    // GetBackBuffer adds a reference to the surface, which back releases.
    HRESULT result = device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back.object);
    if (FAILED(result)) {
        error = hresultText("GetBackBuffer", result);
        return false;
    }
    D3DSURFACE_DESC description;
    if (FAILED(result = back.object->GetDesc(&description))) {
        error = hresultText("GetDesc", result);
        return false;
    }
    Held<IDirect3DSurface8> copy;
    // Same width, height and format as the back buffer, as CopyRects needs for a copy without
    // format conversion.
    result = device->CreateImageSurface(description.Width, description.Height, description.Format, &copy.object);
    if (FAILED(result)) {
        error = hresultText("CreateImageSurface", result);
        return false;
    }
    // With no rectangle lists and a count of 0, the whole surface is copied to the same place.
    if (FAILED(result = device->CopyRects(back.object, nullptr, 0, copy.object, nullptr))) {
        error = hresultText("CopyRects", result);
        return false;
    }
    D3DLOCKED_RECT locked;
    // Rows are addressed by locked.Pitch below, which may be wider than width times the pixel
    // size.
    if (FAILED(result = copy.object->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        error = hresultText("LockRect", result);
        return false;
    }
    picture.width = description.Width;
    picture.height = description.Height;
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    bool known = true;
    // Both loops stop at the first pixel toRgb does not know; the copy is still unlocked before
    // the error is reported.
    for (unsigned y = 0; y < picture.height && known; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (unsigned x = 0; x < picture.width && known; ++x)
            known = toRgb(description.Format, row, x, &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3]);
    }
    copy.object->UnlockRect();
    if (!known) {
        error = "the back buffer has format " + std::to_string(description.Format) + ", which the reader does not know";
        return false;
    }
    return true;
}

bool writePpm(const std::string& path, const Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // Header: magic, width and height, maximum value 255; the rows follow unpadded, as Picture
    // stores them.
    std::fprintf(file, "P6\n%u %u\n255\n", picture.width, picture.height);
    bool written = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file) == picture.rgb.size();
    // Closed even when the write fell short; a failed close also counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace engine_scenes
