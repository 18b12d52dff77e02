// Grid meshes: n x n cells, each with its own vertex and index data kept in memory and device buffers made from it
// (again after every device reset).
#pragma once
#include <cstdint>

#include "platform/gpu/device.hpp"

class CTexture;
class CShader;

// The memory form of a vertex; the device form drops tangent and binormal unless the mesh keeps them.
struct GridVertex {
    float position[3];
    float normal[3];
    float tangent[3];
    float binormal[3];
    uint32_t colour;
    float uv[2];
};
static_assert(sizeof(GridVertex) == 60);
constexpr uint32_t kGridVertexLong = 60;
constexpr uint32_t kGridVertexShort = 36;

struct GridCell {
    plat::gpu::VertexDeclaration* declaration;
    plat::gpu::VertexBuffer* vertexBuffer;
    plat::gpu::IndexBuffer* indexBuffer;
    GridVertex* vertices; // EngineAlloc'd, kept across device loss
    uint16_t* indices;    // EngineAlloc'd
    uint32_t vertexCount; // 0: an empty cell
    uint32_t indexCount;
    void* extra[2]; // EngineAlloc'd, freed with the cell
};

struct GridMaterial {
    CTexture* textures[4]; // stages 0-3, one reference each
};

// A quadtree node: its four children first (null for none), EngineAlloc'd.
struct GridQuadNode {
    GridQuadNode* children[4];
};

struct GridMeshSlot {
    uint8_t used;
    uint32_t refCount;
    uint32_t gridSize; // n
    GridCell* cells;   // n x n, row by row
    void* scratch;
    uint8_t tangentFrame;
    GridQuadNode** quadTrees; // four roots
    GridMaterial* materials;
    uint32_t materialCount;
    uint16_t shaderMajor, shaderMinor;
    CShader* effect;
};

namespace GridMeshTable {
// Slots the table takes at start; 0 means 64. A host may preset it.
extern uint32_t gridCapacity;
extern GridMeshSlot* table;

bool Initialize();
// Every slot goes, whatever its holders.
void Release();
// Drops one holder; frees the slot at the last. False for -1, a free slot, or holders left.
bool ReleaseGridMesh(int32_t index);
// Device loss and reset, under the device lock (the texture manager's).
void OnLostDevice();
void OnResetDevice();
} // namespace GridMeshTable
