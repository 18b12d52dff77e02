// The mesh kit the model engine builds on: a mesh in memory with its vertex format, triangle list, per-face
// attribute (material) ids and attribute table, and what is done to it: adjacency, the in-place reorder by
// attribute and for the vertex cache, clones into other vertex formats, normals, bounds. A mesh of more than 65,535
// vertices keeps 32-bit indices; every other mesh's indices also fit 16 bits.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/gpu_types.hpp"

namespace plat::xfile {

// What a vertex holds, in this order in its record.
namespace Fvf {
constexpr uint32_t kPosition = 0x01; // 3 floats
constexpr uint32_t kBlend = 0x02;    // 3 weights, then 4 bone indices in bytes (the last of the four betas)
constexpr uint32_t kNormal = 0x04;   // 3 floats
constexpr uint32_t kDiffuse = 0x08;  // ARGB
constexpr uint32_t kTex1 = 0x10;     // u, v
constexpr uint32_t kAll = 0x1F;
} // namespace Fvf

// Byte offsets of a format's fields, -1 for those it lacks.
struct VertexLayout {
    uint32_t stride;
    int32_t weights, indices, normal, diffuse, uv;
};
VertexLayout vertex_layout(uint32_t fvf);

namespace Optimize {
constexpr uint32_t kAttributeSort = 0x1;
constexpr uint32_t kVertexCache = 0x2;
} // namespace Optimize

// Faces of one attribute id, and the vertices they use.
struct AttributeRange {
    uint32_t attribId, faceStart, faceCount, vertexStart, vertexCount;
};

constexpr uint32_t kNoFace = 0xFFFFFFFFu;
// Meshes larger than this are refused.
constexpr uint64_t kMaxMeshBytes = 256u << 20;

class Mesh {
public:
    // Null when the format lacks a position or the mesh would be too large; vertices, indices and attributes 0.
    static std::unique_ptr<Mesh> Create(uint32_t fvf, uint32_t vertices, uint32_t faces);

    uint32_t GetFVF() const { return fvf_; }
    uint32_t GetNumBytesPerVertex() const { return layout_.stride; }
    uint32_t GetNumVertices() const { return vertexCount_; }
    uint32_t GetNumFaces() const { return faceCount_; }
    const VertexLayout& Layout() const { return layout_; }
    bool Wide() const { return vertexCount_ > 0xFFFF; }
    uint8_t* Vertices() { return vertices_.data(); }
    const uint8_t* Vertices() const { return vertices_.data(); }
    uint32_t* Indices() { return indices_.data(); }
    const uint32_t* Indices() const { return indices_.data(); }
    uint32_t* Attributes() { return attributes_.data(); }
    const uint32_t* Attributes() const { return attributes_.data(); }
    // The triangle list in 16 bits; false for a mesh of 32-bit indices.
    bool Indices16(std::vector<uint16_t>* out) const;
    // Every index names a vertex of the mesh.
    bool IndicesValid() const;

    // Three entries a face, the face across each edge (kNoFace at an open edge); corners closer than epsilon on
    // each axis count as one point (0: equal positions).
    gpu::Result GenerateAdjacency(float epsilon, std::vector<uint32_t>* adjacency) const;
    // Faces sorted by attribute id (order kept within an id), then vertices in the order the faces first use them;
    // the attribute table is rebuilt. The adjacency given (may be null) comes back renumbered.
    gpu::Result OptimizeInplace(uint32_t flags, const uint32_t* adjacencyIn, std::vector<uint32_t>* adjacencyOut);
    // table null: only the count.
    gpu::Result GetAttributeTable(AttributeRange* table, uint32_t* count) const;
    void SetAttributeTable(std::vector<AttributeRange> table) { table_ = std::move(table); }
    // The same mesh in another format: fields both have are copied; a vertex colour the source lacks is white.
    gpu::Result CloneFVF(uint32_t fvf, std::unique_ptr<Mesh>* out) const;
    // Angle-weighted face normals summed at each corner and normalised (the old normals dropped).
    gpu::Result ComputeNormals();

private:
    Mesh() = default;
    uint32_t fvf_ = 0;
    VertexLayout layout_{};
    uint32_t vertexCount_ = 0, faceCount_ = 0;
    std::vector<uint8_t> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> attributes_;
    std::vector<AttributeRange> table_;
};

// Over the first three floats of count records `stride` bytes apart.
void compute_bounding_box(const void* positions, uint32_t count, uint32_t stride, float* minimum, float* maximum);
// The centre is the mean of the positions, the radius the distance to the farthest.
void compute_bounding_sphere(const void* positions, uint32_t count, uint32_t stride, float* centre, float* radius);

} // namespace plat::xfile
