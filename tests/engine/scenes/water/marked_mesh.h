// Geometry drawn under one of the library's world-matrix markers. The library
// reads the marker from _11 of the world matrix, so the draw's world matrix is
// scale(marker, 1, 1) and the vertices, already in world space, carry x divided
// by the marker: the runtime's transform gives back the true position, with or
// without the library. The engine draws its own meshes from memory
// (DrawIndexedPrimitiveUP), which the library leaves alone; these are drawn
// from a vertex and an index buffer with DrawIndexedPrimitive, which it sees.
#pragma once

#include <d3d8.h>

#include <vector>

#include <irrlicht.h>

namespace water {

// Position, colour and one texture coordinate: the library's water shader reads
// the position (three floats at byte 0) and the colour (at byte 12).
struct MarkedVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD markedVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Markers: 100 < |m| <= 400 water, |m| > 400 reflection, m < -1400 mirror.
constexpr float waterMarker = 250.0f;
constexpr float reflectionMarker = 1000.0f;
constexpr float mirrorMarker = -2000.0f;

// The plane the library clips reflections at: y = -9.5 in world units.
constexpr float waterLevel = -9.5f;

class MarkedMesh {
public:
    MarkedMesh() = default;
    ~MarkedMesh();
    MarkedMesh(const MarkedMesh&) = delete;
    MarkedMesh& operator=(const MarkedMesh&) = delete;

    // Clears the geometry gathered so far (the buffers stay).
    void clear();
    // Adds a mesh of the engine, moved by `transform`, mirrored in the water if asked.
    void add(const irr::scene::IMesh& mesh, const irr::core::matrix4& transform, bool mirrored);
    void add(const MarkedVertex* vertices, unsigned vertexCount, const irr::u16* indices, unsigned indexCount);

    // Uploads what was gathered into managed buffers (made or grown as needed)
    // and draws it as a triangle list under `marker`. False if the device refused.
    bool draw(IDirect3DDevice8* device, float marker);

    unsigned triangleCount() const { return static_cast<unsigned>(indices_.size() / 3); }

private:
    bool upload(IDirect3DDevice8* device, float marker);
    void release();

    std::vector<MarkedVertex> vertices_;
    std::vector<irr::u16> indices_;
    IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer8* indexBuffer_ = nullptr;
    unsigned vertexCapacity_ = 0;
    unsigned indexCapacity_ = 0;
};

}  // namespace water
