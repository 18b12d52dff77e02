// The device layouts of the mesh vertex kinds, as a table of fields taken from the common record.
#include "model3d/vertex_kinds.hpp"

#include <cstddef>
#include <cstring>

namespace gpu = plat::gpu;

namespace {

// Describes each vertex kind as a row of fields and derives its stride, its declaration and its
// packing from that one row. Because all three walk the row in the same order, the offsets
// declared to the device match the bytes written. A caller sizes its buffer as stride times count,
// packs into it and declares the same kind. A kind outside the table gives a stride of 0, a false
// declaration result and no packing.
struct Field {
    uint8_t from; // offset in the common record
    uint8_t bytes;
    uint8_t type;
    uint8_t usage;
    uint8_t usageIndex;
};

constexpr Field kPosition{offsetof(MeshVertex, position), 12, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_POSITION, 0};
constexpr Field kNormal{offsetof(MeshVertex, normal), 12, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_NORMAL, 0};
constexpr Field kPosition2{offsetof(MeshVertex, position2), 12, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_POSITION, 1};
constexpr Field kNormal2{offsetof(MeshVertex, normal2), 12, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_NORMAL, 1};
// The three weight fields start at the same offset and differ in length, so a kind takes the first
// one, two or three floats.
constexpr Field kWeight1{offsetof(MeshVertex, weights), 4, gpu::DECLTYPE_FLOAT1, gpu::DECLUSAGE_BLENDWEIGHT, 0};
constexpr Field kWeight2{offsetof(MeshVertex, weights), 8, gpu::DECLTYPE_FLOAT2, gpu::DECLUSAGE_BLENDWEIGHT, 0};
constexpr Field kWeight3{offsetof(MeshVertex, weights), 12, gpu::DECLTYPE_FLOAT3, gpu::DECLUSAGE_BLENDWEIGHT, 0};
constexpr Field kIndices{offsetof(MeshVertex, indices), 4, gpu::DECLTYPE_D3DCOLOR, gpu::DECLUSAGE_BLENDINDICES, 0};
constexpr Field kColour{offsetof(MeshVertex, colour), 4, gpu::DECLTYPE_D3DCOLOR, gpu::DECLUSAGE_COLOR, 0};
constexpr Field kUV{offsetof(MeshVertex, uv), 8, gpu::DECLTYPE_FLOAT2, gpu::DECLUSAGE_TEXCOORD, 0};
// Zero bytes mark the end of a shorter row; slots left out of a row are zeroed too and act the
// same.
constexpr Field kNone{0, 0, 0, 0, 0};

constexpr Field kLayouts[kVertexKinds][kVertexKindElements - 1] = {
    {kPosition, kNormal, kColour, kUV, kNone},
    {kPosition, kNormal, kPosition2, kNormal2, kColour, kUV, kNone},
    {kPosition, kNormal, kWeight1, kIndices, kColour, kUV, kNone},
    {kPosition, kNormal, kWeight2, kIndices, kColour, kUV, kNone},
    {kPosition, kNormal, kWeight3, kIndices, kColour, kUV, kNone},
    {kPosition, kNormal, kPosition2, kNormal2, kWeight1, kIndices, kColour, kUV},
    {kPosition, kNormal, kPosition2, kNormal2, kWeight2, kIndices, kColour, kUV},
    {kPosition, kNormal, kPosition2, kNormal2, kWeight3, kIndices, kColour, kUV},
};

constexpr uint32_t stride_of(const Field (&layout)[kVertexKindElements - 1]) {
    uint32_t n = 0;
    for (const Field& f : layout) n += f.bytes;
    return n;
}
static_assert(stride_of(kLayouts[0]) == 36 && stride_of(kLayouts[1]) == 60 && stride_of(kLayouts[2]) == 44 &&
              stride_of(kLayouts[3]) == 48 && stride_of(kLayouts[4]) == 52 && stride_of(kLayouts[5]) == 68 &&
              stride_of(kLayouts[6]) == 72 && stride_of(kLayouts[7]) == 76);

} // namespace

uint32_t vertex_kind_stride(uint32_t kind) {
    return kind < kVertexKinds ? stride_of(kLayouts[kind]) : 0;
}

bool vertex_kind_declaration(uint32_t kind, gpu::VertexElement out[kVertexKindElements]) {
    if (kind >= kVertexKinds) return false;
    uint32_t n = 0;
    uint16_t offset = 0;
    // For kind 0 the offsets come out as 0, 12, 24 and 28 and the end marker goes to index 4.
    // Kinds 5 to 7 fill all eight slots, so the marker takes the ninth.
    for (const Field& f : kLayouts[kind]) {
        if (f.bytes == 0) break;
        out[n++] = {0, offset, f.type, 0, f.usage, f.usageIndex};
        offset = static_cast<uint16_t>(offset + f.bytes);
    }
    out[n] = gpu::DECL_END;
    return true;
}

void vertex_kind_pack(uint32_t kind, const MeshVertex* vertices, uint32_t count, uint8_t* out) {
    if (kind >= kVertexKinds) return;
    for (uint32_t i = 0; i < count; i++) {
        const auto* record = reinterpret_cast<const uint8_t*>(&vertices[i]);
        for (const Field& f : kLayouts[kind]) {
            // An empty field copies nothing and leaves out where it is, so no early exit is
            // needed. For kind 2 the weight moves from record offset 48 to 24 and the indices from
            // 60 to 28.
            std::memcpy(out, record + f.from, f.bytes);
            out += f.bytes;
        }
    }
}
