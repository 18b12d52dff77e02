// Grid-mesh slots: their release, and the device buffers of every cell dropped at a loss and rebuilt after a reset.
#include "model3d/grid_mesh_table.hpp"

#include <cstring>

#include "gfx/critical_section.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/texture.hpp"
#include "model3d/buffer_pool.hpp"
#include "model3d/slot_table.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

// Holds grid meshes in a table of counted slots and keeps their device buffers in step with the
// device. The vertices and indices in memory are the source: OnLostDevice drops the buffers made
// from them, and OnResetDevice has rebuild_cell create and fill them again for the used slots.
// ReleaseGridMesh frees a slot's contents when its last holder leaves and zeroes it. Initialize
// must run before the table holds anything, and gridCapacity matters only if set before that.
uint32_t GridMeshTable::gridCapacity = 0;
GridMeshSlot* GridMeshTable::table = nullptr;

namespace {

constexpr uint32_t kDefaultCapacity = 64;
// The bound for indices into table; it is passed by pointer to the slot helpers along with the
// table.
uint32_t slots = 0;

// Offsets match GridVertex field by field, ending at 52 + 8 = 60 bytes, which is why a vertex can
// be copied whole.
constexpr gpu::VertexElement kLongForm[] = {
    {0, 0, gpu::DECLTYPE_FLOAT3, 0, gpu::DECLUSAGE_POSITION, 0},
    {0, 12, gpu::DECLTYPE_FLOAT3, 0, gpu::DECLUSAGE_NORMAL, 0},
    {0, 24, gpu::DECLTYPE_FLOAT3, 0, gpu::DECLUSAGE_TANGENT, 0},
    {0, 36, gpu::DECLTYPE_FLOAT3, 0, gpu::DECLUSAGE_BINORMAL, 0},
    {0, 48, gpu::DECLTYPE_D3DCOLOR, 0, gpu::DECLUSAGE_COLOR, 0},
    {0, 52, gpu::DECLTYPE_FLOAT2, 0, gpu::DECLUSAGE_TEXCOORD, 0},
    gpu::DECL_END,
};
// Without tangent and binormal, 24 bytes fall out: colour moves from 48 to 24 and the texture
// coordinates from 52 to 28, ending at 36.
constexpr gpu::VertexElement kShortForm[] = {
    {0, 0, gpu::DECLTYPE_FLOAT3, 0, gpu::DECLUSAGE_POSITION, 0},
    {0, 12, gpu::DECLTYPE_FLOAT3, 0, gpu::DECLUSAGE_NORMAL, 0},
    {0, 24, gpu::DECLTYPE_D3DCOLOR, 0, gpu::DECLUSAGE_COLOR, 0},
    {0, 28, gpu::DECLTYPE_FLOAT2, 0, gpu::DECLUSAGE_TEXCOORD, 0},
    gpu::DECL_END,
};

// Nulling the pointer makes a repeated drop harmless, which the failure and rebuild paths rely on.
template <class T> void drop(T*& object) {
    if (object) object->Release();
    object = nullptr;
}

void drop_device_objects(GridCell& c) {
    drop(c.indexBuffer);
    drop(c.vertexBuffer);
    drop(c.declaration);
}

// Common exit for a failed rebuild: whatever was already made is dropped, so a cell never stays
// half built. The flag must agree with the text: when set, the format takes row, column and error
// text, otherwise the error text alone.
bool cell_failed(GridCell& c, const char* text, uint32_t y, uint32_t x, gpu::Result r, bool at) {
    drop_device_objects(c);
    if (at)
        LogRed(text, static_cast<int>(y), static_cast<int>(x), Game3D::GetErrorText(r));
    else
        LogRed(text, Game3D::GetErrorText(r));
    LogBreak();
    return false;
}

bool rebuild_cell(const GridMeshSlot& s, GridCell& c, uint32_t y, uint32_t x) {
    drop_device_objects(c);
    // An empty cell counts as a success and is left with no device objects.
    if (c.vertexCount == 0) return true;
    gpu::Device* dev = Game3D::device;
    const BufferPlace place = buffer_place(s.shaderMajor, s.shaderMinor);
    const uint32_t usage = place.usage;
    const gpu::Pool pool = place.pool;
    const bool longForm = s.tangentFrame != 0;

    gpu::Result r = dev->CreateVertexDeclaration(longForm ? kLongForm : kShortForm, &c.declaration);
    if (gpu::failed(r)) return cell_failed(c, "頂点シェーダ宣言の生成に失敗 [ %s ]", y, x, r, false);
    // The stride must agree with the declaration chosen above, since it sizes the buffer and steps
    // the copy: in the short form, vertex 2 starts at byte 72.
    const uint32_t stride = longForm ? kGridVertexLong : kGridVertexShort;
    r = dev->CreateVertexBuffer(c.vertexCount * stride, usage, 0, pool, &c.vertexBuffer);
    if (gpu::failed(r)) return cell_failed(c, "頂点バッファの生成に失敗 (%d,%d) [ %s ]", y, x, r, true);
    void* bytes = nullptr;
    r = c.vertexBuffer->Lock(0, 0, &bytes, 0);
    if (gpu::failed(r)) return cell_failed(c, "頂点バッファのロックに失敗 (%d,%d) [ %s ]", y, x, r, true);
    auto* out = static_cast<uint8_t*>(bytes);
    for (uint32_t i = 0; i < c.vertexCount; i++, out += stride) {
        const GridVertex& v = c.vertices[i];
        if (longForm) {
            std::memcpy(out, &v, kGridVertexLong);
        } else {
            // Fields are copied one by one because the short form has a gap where the memory form
            // keeps tangent and binormal.
            std::memcpy(out, v.position, 12);
            std::memcpy(out + 12, v.normal, 12);
            std::memcpy(out + 24, &v.colour, 4);
            std::memcpy(out + 28, v.uv, 8);
        }
    }
    c.vertexBuffer->Unlock();

    // Two bytes per index: a cell of two triangles has 6 indices and takes 12 bytes.
    r = dev->CreateIndexBuffer(c.indexCount * 2, usage & ~gpu::USAGE_SOFTWAREPROCESSING, gpu::FMT_INDEX16, pool,
                               &c.indexBuffer);
    if (gpu::failed(r)) return cell_failed(c, "インデックスバッファの生成に失敗 (%d,%d) [ %s ]", y, x, r, true);
    r = c.indexBuffer->Lock(0, 0, &bytes, 0);
    if (gpu::failed(r)) return cell_failed(c, "インデックスバッファのロックに失敗 (%d,%d) [ %s ]", y, x, r, true);
    std::memcpy(bytes, c.indices, c.indexCount * 2);
    c.indexBuffer->Unlock();
    return true;
}

void free_quad_node(GridQuadNode* node) {
    if (!node) return;
    // Children go first, as their pointers are lost with the node.
    for (GridQuadNode* child : node->children) free_quad_node(child);
    EngineFree(node);
}

} // namespace

bool GridMeshTable::Initialize() {
    Release(); // what a start that stopped before the shutdown left behind
    table = slot_table_alloc<GridMeshSlot>(gridCapacity, kDefaultCapacity, &slots);
    return table != nullptr;
}

void GridMeshTable::Release() {
    slot_table_free_all(table, &slots, ReleaseGridMesh);
}

bool GridMeshTable::ReleaseGridMesh(int32_t index) {
    if (!table || index < 0 || static_cast<uint32_t>(index) >= slots) return false;
    GridMeshSlot& s = table[index];
    if (!s.used) return false;
    // With two holders the count drops to 1 and the slot stays; with one it reaches 0 and the slot
    // is freed. A count already at 0 is not decremented, which would wrap, and frees the slot too.
    if (s.refCount > 0 && --s.refCount > 0) return false;
    for (uint32_t m = 0; m < s.materialCount && s.materials; m++) {
        for (CTexture*& t : s.materials[m].textures) {
            if (!t) continue;
            CSectionLock guard(texture_lock);
            t->Release();
            t = nullptr;
        }
    }
    if (s.effect) VelaShaderFx::Release(s.effect);
    if (s.quadTrees) {
        for (int q = 0; q < 4; q++) free_quad_node(s.quadTrees[q]);
        EngineFree(s.quadTrees);
    }
    // Squared in 64 bits: a grid size of 65536 would wrap to 0 in 32 bits.
    const uint64_t cellCount = static_cast<uint64_t>(s.gridSize) * s.gridSize;
    for (uint64_t i = 0; s.cells && i < cellCount; i++) {
        GridCell& c = s.cells[i];
        // The cell's contents are freed while the cell array still exists; the array itself goes
        // after the loop.
        drop_device_objects(c);
        EngineFree(c.vertices);
        EngineFree(c.indices);
        EngineFree(c.extra[0]);
        EngineFree(c.extra[1]);
    }
    EngineFree(s.materials);
    EngineFree(s.scratch);
    EngineFree(s.cells);
    // Zeroing clears the used mark and the pointers, so a second release returns false and the
    // device walks find no cells here.
    std::memset(&s, 0, sizeof(s));
    return true;
}

void GridMeshTable::OnLostDevice() {
    CSectionLock guard(texture_lock); // the device lock
    for (uint32_t i = 0; table && i < slots; i++) {
        GridMeshSlot& s = table[i];
        const uint64_t cellCount = static_cast<uint64_t>(s.gridSize) * s.gridSize;
        for (uint64_t k = 0; s.cells && k < cellCount; k++) {
            // The declaration is left in place; rebuild_cell drops it before creating a new one.
            drop(s.cells[k].vertexBuffer);
            drop(s.cells[k].indexBuffer);
        }
    }
}

void GridMeshTable::OnResetDevice() {
    CSectionLock guard(texture_lock); // the device lock
    if (!Game3D::device) return;
    for (uint32_t i = 0; table && i < slots; i++) {
        GridMeshSlot& s = table[i];
        if (!s.used || !s.cells) continue;
        for (uint32_t y = 0; y < s.gridSize; y++)
            for (uint32_t x = 0; x < s.gridSize; x++) rebuild_cell(s, s.cells[y * s.gridSize + x], y, x);
    }
}
