// The common vertex record every mesh keeps in memory, and the eight device layouts packed from it: static (0),
// morphing (1), skinned by one, two or three stored weights (2-4) and morphing skinned (5-7).
#pragma once
#include <cstdint>

#include "platform/gpu/gpu_types.hpp"

struct MeshVertex {
    float position[3];
    float normal[3];
    float position2[3]; // the morph target
    float normal2[3];
    float weights[3];
    uint8_t indices[4]; // bone indices, read by the effect as a colour
    uint32_t colour;    // ARGB
    float uv[2];
};
static_assert(sizeof(MeshVertex) == 76);

constexpr uint32_t kVertexKinds = 8;
// Elements of the largest layout and the end marker.
constexpr uint32_t kVertexKindElements = 9;

// Bytes of one vertex of the kind; 0 for a kind outside 0-7.
uint32_t vertex_kind_stride(uint32_t kind);
// The kind's declaration, its end marker included; false for a kind outside 0-7.
bool vertex_kind_declaration(uint32_t kind, plat::gpu::VertexElement out[kVertexKindElements]);
// Packs the records into the kind's layout, the fields in order and tightly.
void vertex_kind_pack(uint32_t kind, const MeshVertex* vertices, uint32_t count, uint8_t* out);
