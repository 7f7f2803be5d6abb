// The deferred water pass's tests: a game's water draw made from its parts,
// the calls the pass is expected to make for it (water_pass_calls.h), and
// readers of the constant registers it leaves on the device.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "water/water_pass.h"
#include "water_pass_calls.h"

namespace d3d8water::testing {

// One water draw as the game makes it: bindings, matrices and draw arguments.
struct WaterDraw {
    IDirect3DVertexBuffer8* vertices = nullptr;
    UINT stride = 0;
    IDirect3DIndexBuffer8* indices = nullptr;
    UINT baseVertexIndex = 0;
    UINT minIndex = 0, numVertices = 0, startIndex = 0, primitiveCount = 0;
    D3DMATRIX world{};
    D3DMATRIX projection{};
};

using Bits = std::vector<std::uint32_t>;

inline Bits bitsOf(const std::array<float, 4>& values) {
    Bits bits;
    for (float value : values) bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

inline D3DMATRIX matrix(std::initializer_list<float> rows) {
    D3DMATRIX m{};
    std::copy(rows.begin(), rows.end(), &m._11);
    return m;
}

class WaterPassTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        record().waterColor = {0.25f, 0.5f, 0.75f};
    }

    // A water draw of its own buffers; `n` makes its numbers differ from other draws'.
    WaterDraw waterDraw(UINT n) {
        WaterDraw d;
        EXPECT_EQ(device->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &d.vertices), D3D_OK);
        EXPECT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &d.indices), D3D_OK);
        d.stride = 16 + 4 * n;
        d.baseVertexIndex = n;
        d.minIndex = n;
        d.numVertices = 8 + n;
        d.startIndex = 3 * n;
        d.primitiveCount = 2 + n;
        d.world = matrix({250.0f + n, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        d.projection = matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1.0f - n, 0});
        return d;
    }

    // The game's calls that queue `d` (as a strip: the pass draws every entry as a list).
    void queue(const WaterDraw& d) {
        device->SetStreamSource(0, d.vertices, d.stride);
        device->SetIndices(d.indices, d.baseVertexIndex);
        device->SetTransform(D3DTS_PROJECTION, &d.projection);
        device->SetTransform(D3DTS_WORLD, &d.world);
        EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, d.minIndex, d.numVertices, d.startIndex,
                                               d.primitiveCount),
                  D3D_OK);
    }

    // The pass as the game's SetRenderState starts it, with only the pass's calls logged.
    void runPass() {
        runtime.log.clear();
        uploadsBefore = runtime.device()->constantUploads().size();
        drawDeferredWater(effect(), record());
    }

    std::string name(const void* object) const { return runtime.nameOf(object); }

    // The calls drawing `d` with the effect's textures and vertex shader as
    // they stand; `first` in its pass.
    std::vector<std::string> entryCalls(const WaterDraw& d, DWORD pixelShader, bool first, bool tilingVariant = false) {
        const Effect& s = effect();
        return passEntryCalls({name(d.vertices), d.stride, name(d.indices), d.baseVertexIndex,
                               name(s.reflectionTexture), name(s.normalMaps[s.normalMapFrame]), s.waterVertexShader,
                               pixelShader, tilingVariant, d.minIndex, d.numVertices, d.startIndex, d.primitiveCount},
                              first);
    }

    // The device before a pass as the game's queueing of `last` left it.
    DeviceBefore boundBefore(const WaterDraw& last) const {
        DeviceBefore before;
        before.stream = name(last.vertices);
        before.stride = last.stride;
        before.indices = name(last.indices);
        before.baseVertexIndex = last.baseVertexIndex;
        return before;
    }

    // The calls of the pass without the reference counting of what it takes.
    std::vector<std::string> passCalls() const { return masked(runtime.log.without({"AddRef", "Release"})); }

    // The uploads of the last pass that its draws used: those before its last
    // draw (after it the pass only puts the game's registers back).
    std::vector<fake::ConstantUpload> drawnUploads() const {
        const fake::FakeDevice& real = *runtime.device();
        std::vector<fake::ConstantUpload> drawn;
        const auto& uploads = real.constantUploads();
        for (auto upload = uploads.begin() + uploadsBefore; upload != uploads.end(); ++upload)
            if (upload->drawsBefore < real.indexedDraws()) drawn.push_back(*upload);
        return drawn;
    }

    // The values of every upload of the last pass's draws to one register, in order.
    std::vector<Bits> uploadsTo(bool pixel, DWORD reg) const {
        std::vector<Bits> values;
        for (const fake::ConstantUpload& upload : drawnUploads())
            if (upload.pixel == pixel && upload.reg == reg)
                values.push_back(bitsOf({upload.values[0], upload.values[1], upload.values[2], upload.values[3]}));
        return values;
    }

    // A vertex register as the last draw of the pass had it.
    std::vector<float> vertexRegister(DWORD reg) const {
        std::vector<float> values(4, 0.0f);
        for (const fake::ConstantUpload& upload : drawnUploads())
            if (!upload.pixel && reg >= upload.reg && reg < upload.reg + upload.values.size() / 4)
                values.assign(upload.values.begin() + 4 * (reg - upload.reg),
                              upload.values.begin() + 4 * (reg - upload.reg + 1));
        return values;
    }

    std::size_t uploadsBefore = 0;
};

}  // namespace d3d8water::testing
