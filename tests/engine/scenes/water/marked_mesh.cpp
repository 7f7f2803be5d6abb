/*
 * Meshes are gathered into CPU-side vertex and index lists by add(), then draw() copies them into
 * managed buffers, grown only when the lists outgrow them, and draws one indexed triangle list
 * under the marker's world matrix. clear() keeps the buffers, so the same geometry can be gathered
 * again each frame without new buffers.
 */
#include "marked_mesh.h"

#include <cstring>

namespace water {

using namespace irr;

MarkedMesh::~MarkedMesh() { release(); }

void MarkedMesh::release() {
    if (vertexBuffer_) vertexBuffer_->Release();
    if (indexBuffer_) indexBuffer_->Release();
    vertexBuffer_ = nullptr;
    indexBuffer_ = nullptr;
    vertexCapacity_ = indexCapacity_ = 0;
}

void MarkedMesh::clear() {
    vertices_.clear();
    indices_.clear();
}

void MarkedMesh::add(const scene::IMesh& mesh, const core::matrix4& transform, bool mirrored) {
    for (u32 b = 0; b < mesh.getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh.getMeshBuffer(b);
        // The index buffer is 16-bit, so meshes with 32-bit indices are skipped.
        if (buffer->getIndexType() != video::EIT_16BIT) continue;
        const u32 pitch = video::getVertexPitchFromType(buffer->getVertexType());
        const u8* bytes = static_cast<const u8*>(buffer->getVertices());
        const size_t base = vertices_.size();
        // Rebased indices must fit a u16: with 65,000 vertices gathered, a buffer of 600 more is
        // skipped.
        if (base + buffer->getVertexCount() > 0xFFFF) continue;
        for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
            // The pitch steps over larger vertex types, whose leading fields are those of
            // S3DVertex.
            const video::S3DVertex& vertex = *reinterpret_cast<const video::S3DVertex*>(bytes + i * pitch);
            core::vector3df p = vertex.Pos;
            transform.transformVect(p);
            // What lies under the water has no mirror image above it.
            if (mirrored) p.Y = p.Y < waterLevel ? waterLevel : 2.0f * waterLevel - p.Y;
            // With waterLevel -9.5, a point at y = 0 is mirrored to -19 and one at -12 is pinned
            // to -9.5.
            vertices_.push_back({p.X, p.Y, p.Z, vertex.Color.color, vertex.TCoords.X, vertex.TCoords.Y});
        }
        const u16* indices = buffer->getIndices();
        // Offset by base so each index points into this buffer's share of the combined list.
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            indices_.push_back(static_cast<u16>(base + indices[i]));
    }
}

void MarkedMesh::add(const MarkedVertex* vertices, unsigned vertexCount, const u16* indices, unsigned indexCount) {
    const size_t base = vertices_.size();
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (unsigned i = 0; i < indexCount; ++i) indices_.push_back(static_cast<u16>(base + indices[i]));
}

bool MarkedMesh::upload(IDirect3DDevice8* device, float marker) {
    // Buffers are remade only when the data outgrows them; on failure release() zeroes the
    // capacities so the next call tries again.
    if (vertices_.size() > vertexCapacity_ || indices_.size() > indexCapacity_) {
        release();
        const unsigned vertexCapacity = static_cast<unsigned>(vertices_.size());
        const unsigned indexCapacity = static_cast<unsigned>(indices_.size());
        if (device->CreateVertexBuffer(vertexCapacity * sizeof(MarkedVertex), D3DUSAGE_WRITEONLY, markedVertexFormat,
                                       D3DPOOL_MANAGED, &vertexBuffer_) != D3D_OK ||
            device->CreateIndexBuffer(indexCapacity * sizeof(u16), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_MANAGED, &indexBuffer_) != D3D_OK) {
            release();
            return false;
        }
        vertexCapacity_ = vertexCapacity;
        indexCapacity_ = indexCapacity;
    }
    BYTE* target = nullptr;
    if (vertexBuffer_->Lock(0, 0, &target, 0) != D3D_OK) return false;
    for (const MarkedVertex& vertex : vertices_) {
        MarkedVertex divided = vertex;
        // The world matrix scales x back: x = 40 under marker 1000 is stored as 0.04 and drawn at
        // 40.
        divided.x /= marker;
        std::memcpy(target, &divided, sizeof divided);
        target += sizeof divided;
    }
    vertexBuffer_->Unlock();
    if (indexBuffer_->Lock(0, 0, &target, 0) != D3D_OK) return false;
    std::memcpy(target, indices_.data(), indices_.size() * sizeof(u16));
    indexBuffer_->Unlock();
    return true;
}

bool MarkedMesh::draw(IDirect3DDevice8* device, float marker) {
    // Nothing gathered means nothing drawn and false.
    if (indices_.empty() || !upload(device, marker)) return false;
    D3DMATRIX world{};
    // No translation: the vertices are already in world space.
    world._11 = marker;
    world._22 = world._33 = world._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetVertexShader(markedVertexFormat);
    device->SetStreamSource(0, vertexBuffer_, sizeof(MarkedVertex));
    device->SetIndices(indexBuffer_, 0);
    return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices_.size()), 0,
                                        triangleCount()) == D3D_OK;
}

}  // namespace water
