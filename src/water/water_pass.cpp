/*
 * Draws the water entries held back on the effect in one pass, when the game turns alpha blending
 * on. drawDeferredWater first clears a reflection no draw has used yet. Then, inside one
 * DeviceChanges scope with fog and software vertex processing off, drawEntry binds each entry's
 * buffers, the reflection and the current normal map, picks a pixel shader from the probe flags,
 * and uploads vertex and pixel constants before drawing. The queue is emptied afterwards.
 */
#include "water/water_pass.h"

#include "d3dx/matrix.h"
#include "diagnostics/diagnostic_log.h"
#include "platform/floating_point.h"
#include "water/colour_probe.h"
#include "water/deferred_queue.h"
#include "water/device_changes.h"
#include "water/frame_start.h"

namespace d3d8water {

namespace {

struct Vector4 {
    float values[4];
};

constexpr Vector4 splat(float value) { return {{value, value, value, value}}; }

// The pixel shader for the probe's result, with the line that names it.
DWORD choosePixelShader(const Effect& effect, const GameRecord& record) {
    if (record.sunsetVariant) {
        diagnosticLog << "sunset\n";
        return effect.sunsetPixelShader;
    }
    if (probeChannelIsZero(record.waterColor.r)) {
        diagnosticLog << "x8\n";
        return effect.nightPixelShader;
    }
    if (record.brightVariant) {
        diagnosticLog << "x2\n";
        return effect.brightPixelShader;
    }
    diagnosticLog << "PS\n";
    return effect.waterPixelShader;
}

// The vertex constants of one draw: c0-c3 the transposed world-view-projection,
// c4-c7 the transposed world, c10 one half, c11 the tiling, c12 the camera.
void setVertexConstants(DeviceChanges& changes, const GameRecord& record, const DeferredWaterDraw& entry) {
    D3DMATRIX product;
    // View times projection comes first, then world times that, so the product is
    // world·view·projection, with the projection recorded with the entry and the view current.
    D3DXMatrixMultiply(&product, &record.viewMatrix, &entry.projection);
    D3DXMatrixMultiply(&product, &entry.world, &product);
    // Transposed so that each of the four registers holds one column of the row-major matrix.
    D3DXMatrixTranspose(&product, &product);
    changes.setVertexShaderConstant(0, &product, 4);

    D3DMATRIX world;
    D3DXMatrixTranspose(&world, &entry.world);
    changes.setVertexShaderConstant(4, &world, 4);

    const Vector4 half = splat(halfValue);
    changes.setVertexShaderConstant(10, half.values, 1);

    // In the tiling variant, drawEntry has already set c11 to its own value, and skipping here
    // keeps it.
    if (!record.tilingVariant) {
        const Vector4 tiling = splat(tilingValue);
        changes.setVertexShaderConstant(11, tiling.values, 1);
    }

    // The camera in world space; a view without an inverse (none set yet, for
    // one) puts it at the origin.
    D3DMATRIX inverseView;
    Vector4 camera{{0.0f, 0.0f, 0.0f, 1.0f}};
    if (D3DXMatrixInverse(&inverseView, nullptr, &record.viewMatrix))
        camera = {{inverseView._41, inverseView._42, inverseView._43, 1.0f}};
    changes.setVertexShaderConstant(12, camera.values, 1);
}

// c2 the water colour, c5 the game's fog colour scaled to 0..1.
void setPixelConstants(DeviceChanges& changes, const GameRecord& record) {
    const WaterColor& colour = record.waterColor;
    const Vector4 water{{colour.r, colour.g, colour.b, 1.0f}};
    changes.setPixelShaderConstant(2, water.values, 1);

    const D3DCOLOR fog = record.gameFogColor;
    // D3DCOLOR is ARGB, with red in bits 16–23, green in 8–15 and blue in 0–7; alpha is dropped in
    // favour of 1.0.
    const Vector4 fogColour{{static_cast<float>((fog >> 16) & 0xFF) * byteToUnit,
                             static_cast<float>((fog >> 8) & 0xFF) * byteToUnit,
                             static_cast<float>(fog & 0xFF) * byteToUnit, 1.0f}};
    changes.setPixelShaderConstant(5, fogColour.values, 1);
}

void drawEntry(Effect& effect, const GameRecord& record, DeviceChanges& changes, const DeferredWaterDraw& entry) {
    changes.setStreamSource(0, entry.vertexBuffer, entry.stride);
    changes.setIndices(entry.indexBuffer, entry.baseVertexIndex);
    changes.setTexture(0, effect.reflectionTexture);
    // normalMapFrame, picked by startFrame, is always below normalMapFrameCount, so the index
    // stays inside the array.
    changes.setTexture(1, effect.normalMaps[effect.normalMapFrame]);
    changes.setTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    changes.setTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    if (changes.setVertexShader(effect.waterVertexShader) != D3D_OK) diagnosticLog << "Error setting pixel shader\n";
    const DWORD pixelShader = choosePixelShader(effect, record);
    if (changes.setPixelShader(pixelShader) != D3D_OK) diagnosticLog << "Error setting pixel shader\n";
    if (record.tilingVariant) {
        const Vector4 tiling = splat(tilingVariantValue);
        changes.setVertexShaderConstant(11, tiling.values, 1);
        diagnosticLog << "tiling changed\n";
    }
    if (record.noFogVariant) diagnosticLog << "noFog\n";
    setVertexConstants(changes, record, entry);
    setPixelConstants(changes, record);
    const WaterColor& colour = record.waterColor;
    diagnosticLog << "waterColor: " << colour.r << ", " << colour.g << ", " << colour.b << endLine;
    // Always drawn as a triangle list, since an entry keeps no primitive type.
    effect.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, entry.minIndex, entry.numVertices, entry.startIndex,
                                        entry.primitiveCount);
}

}  // namespace

void drawDeferredWater(Effect& effect, const GameRecord& record) {
    // With nothing queued there is no clear and no state change.
    if (effect.deferredDrawCount == 0) return;
    FloatingPointScope floatingPoint;
    // Runs before the scope below opens, so the reflection the shaders sample has defined contents
    // and the game's target is back.
    clearUnusedReflection(effect);
    {
        DeviceChanges changes(effect.device);
        changes.setRenderState(D3DRS_FOGENABLE, 0);
        // Mixed vertex processing: the water is drawn on hardware vertex processing.
        changes.setRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, 0);
        for (int i = 0; i < effect.deferredDrawCount; ++i) drawEntry(effect, record, changes, effect.deferredDraws[i]);
    }
    // Runs after the scope closes, so the changes are undone while the entries still hold their
    // buffers.
    dropDeferredDraws(effect);
}

}  // namespace d3d8water
