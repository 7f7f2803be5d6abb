#include "water/colour_probe.h"

#include <cmath>

#include "platform/floating_point.h"
#include "water/bound_objects.h"

namespace d3d8water {

namespace {
// Width of level 0 of the last bound texture; 0 when the device no longer has
// it bound where it was recorded, it is not a 2D texture or its level cannot
// be had (then the probe does not run).
UINT levelZeroWidth(IDirect3DBaseTexture8* texture) {
    if (texture->GetType() != D3DRTYPE_TEXTURE) return 0;
    Held<IDirect3DSurface8> level;
    if (level.fetch([&](IDirect3DSurface8** out) {
            return static_cast<IDirect3DTexture8*>(texture)->GetSurfaceLevel(0, out);
        }) != D3D_OK ||
        !level)
        return 0;
    D3DSURFACE_DESC desc{};
    level->GetDesc(&desc);
    return desc.Width;
}

UINT boundTextureWidth(IDirect3DDevice8* device, const GameRecord& record) {
    Held<IDirect3DBaseTexture8> bound;
    takeRecordedTexture(device, record, bound);
    return bound ? levelZeroWidth(bound) : 0;
}

float rowLengthMinusOne(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z) - 1.0f; }
}  // namespace

void chooseWaterVariant(GameRecord& s, float red, float green, float blue) {
    s.brightVariant = s.sunsetVariant = s.tilingVariant = s.noFogVariant = false;
    s.waterColor = {red, green, blue};
    if (red > probeBrightThreshold) {
        s.brightVariant = true;
        s.waterColor.r = red - 0.5f;
    } else if (probeChannelIsZero(red) && probeChannelIsZero(green) && probeChannelIsZero(blue)) {
        s.sunsetVariant = true;
        s.waterColor = {0.125f, 0.118f, 0.098f};
    } else if (probeChannelIsZero(blue)) {
        s.tilingVariant = true;
    } else if (probeChannelIsZero(green)) {
        s.noFogVariant = true;
    }
}

void runColourProbe(IDirect3DDevice8* device, GameRecord& record) {
    if (boundTextureWidth(device, record) != static_cast<UINT>(probeTextureWidth)) return;
    FloatingPointScope floatingPoint;
    const D3DMATRIX& w = record.worldMatrix;
    chooseWaterVariant(record, rowLengthMinusOne(w._11, w._12, w._13), rowLengthMinusOne(w._21, w._22, w._23),
                       rowLengthMinusOne(w._31, w._32, w._33));
}

}  // namespace d3d8water
