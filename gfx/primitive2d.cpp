/*
 * Turns screen-space triangles into clipped vertex lists, keeps them in memory and draws them from
 * a dynamic vertex buffer. Push transforms and clips each triangle, then appends it to the base
 * class's flat store or, in a sorting batch, links it into a depth bucket. Flush copies the kept
 * vertices into the buffer and Render draws what the last flush put there, so the order is Create,
 * Push, Flush, Render, with Clear before a new set. Because the memory copy outlives a flush, the
 * base class can call Flush again after a device reset.
 */
#include "gfx/primitive2d.hpp"

#include <cstring>

#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/manager_create.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

// Each of the four edges adds at most one vertex to a convex polygon, so a triangle ends with 7 at
// most.
constexpr int kWork = 16; // vertices a clipped triangle can become, with room to spare

// Walks the polygon's sides, keeps the inside vertices and adds a cut wherever a side changes from
// in to out or back. A triangle with one vertex outside comes out with 4 vertices. The two arrays
// must differ, since in is still read while out is written.
int clip_edge(const ScreenVertex* in, int n, ScreenVertex* out, ClipEdge e, float bound) {
    int m = 0;
    // One round can write two vertices, so it starts only with two slots free. With n = 0 the loop
    // never runs and the remainder by n is not reached.
    for (int i = 0; i < n && m < kWork - 1; ++i) {
        const ScreenVertex& a = in[i];
        const ScreenVertex& b = in[(i + 1) % n];
        const bool ia = clip_inside(a, e, bound), ib = clip_inside(b, e, bound);
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = clip_cut(a, b, e, bound);
    }
    return m;
}

} // namespace

CPrimitive2D::~CPrimitive2D() {
    LogRed("CPrimitive2D Destruct");
    LogBreak();
    // The base destructor frees only store_, so the sort blocks have to go here.
    CPrimitive2D::FreeStore();
}

void CPrimitive2D::FreeStore() {
    CPrimitive2DBase::FreeStore();
    EngineFree(nodes_);
    EngineFree(buckets_);
    nodes_ = nullptr;
    buckets_ = nullptr;
}

// The stores are engine blocks, cleared; a block that cannot be had is logged and fails the batch.
bool CPrimitive2D::make_store() {
    FreeStore();
    if (!sorting) {
        LogPrintf("頂点保存用バッファ生成 : ");
        if (MakeStore()) return true;
        LogRed("頂点用メモリの確保に失敗");
        LogBreak();
        return false;
    }
    LogPrintf("頂点ソート用バッファ生成 : ");
    // One node a triangle: capacity 100 gives 34 nodes, while Push accepts at most 33 triangles
    // (99 vertices), so used / 3 stays in range.
    nodes_ = static_cast<SortNode*>(EngineAlloc(static_cast<uint32_t>(sizeof(SortNode) * (capacity / 3 + 1))));
    if (!nodes_) {
        LogRed("頂点ソート用メモリの確保に失敗");
        LogBreak();
        return false;
    }
    LogPrintf("頂点ソート用リストバッファ生成 : ");
    buckets_ = static_cast<SortNode**>(EngineAlloc(sizeof(SortNode*) * kSortBuckets));
    if (!buckets_) {
        LogRed("頂点ソート用リストメモリの確保に失敗");
        LogBreak();
        return false;
    }
    // Set only once both blocks exist, as Push writes through both on the strength of this flag
    // alone.
    has_store_ = true;
    return true;
}

bool CPrimitive2D::Create(uint32_t n, uint32_t type, bool sort) {
    // ScreenVertex carries four texture-coordinate pairs, so a type above 4 would make vertexSize
    // larger than the vertex being copied.
    if (type > 4 || n == 0) return false;
    vertexType = type;
    vertexSize = primitive2d_vertex_size(type);
    fvf = primitive2d_fvf(type);
    byteSize = n * vertexSize;
    capacity = n;
    sorting = sort;
    LogPrintf(" : 描画用頂点バッファ生成 : ");
    const gpu::Result r = MakeBuffer();
    if (gpu::failed(r)) return BufferFailed("頂点バッファの生成に失敗 [ %s ]", r);
    if (!make_store()) return false;
    used = written = pushed = 0;
    LogPrintf("VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(n), static_cast<int>(vertexSize));
    return true;
}

// Keeps type, format and sorting but drops the stored triangles. The old buffer is released first
// because MakeBuffer overwrites the pointer.
bool CPrimitive2D::Resize(uint32_t n) {
    if (n == 0) return false;
    if (buffer) buffer->Release();
    buffer = nullptr;
    FreeStore();
    capacity = n;
    byteSize = n * vertexSize;
    const gpu::Result r = MakeBuffer();
    if (gpu::failed(r)) {
        LogBlue("CPrimitive2D::Resize");
        LogPrintf(" : ");
        return BufferFailed("頂点バッファの生成に失敗 [ %s ]", r);
    }
    // A store that cannot be had leaves the batch empty, refusing every push, and the resize fails.
    if (!make_store()) {
        Clear();
        return false;
    }
    Clear();
    Flush();
    return true;
}

void CPrimitive2D::Transform(const ScreenVertex in[3], ScreenVertex out[3]) {
    for (int i = 0; i < 3; ++i) {
        ScreenVertex v = in[i];
        const float z = v.z / 65535.0f;
        if (perspectiveOn) {
            // Perspective changes only depth and rhw here, not x and y as in SnapTransform. A z of
            // 32767 is the neutral depth: the factor is 1 whatever perspectiveDepth is.
            v.z = z * ((v.z - 32767.0f) * perspectiveDepth + 65535.0f) / 65535.0f;
            v.rhw = 1.0f / v.z;
        } else {
            v.z = z;
        }
        if (zoomOn) {
            // Zoom comes before the screen scale, so its centre is in unscaled coordinates: x 330
            // about centre 320 with factor 2 becomes 340.
            v.x = (v.x - zoomX) * zoomFactor + zoomX;
            v.y = (v.y - zoomY) * zoomFactor + zoomY;
        }
        v.x = v.x * engine_config.scale_x + engine_config.draw_offset_x - 0.5f;
        v.y = v.y * engine_config.scale_y + engine_config.draw_offset_y - 0.5f;
        out[i] = v;
    }
}

uint32_t CPrimitive2D::Clip(const ScreenVertex in[3], ScreenVertex* out) {
    if (!clipOn) {
        std::memcpy(out, in, 3 * sizeof(ScreenVertex));
        return 3;
    }
    auto all = [&](auto test) { return test(in[0]) && test(in[1]) && test(in[2]); };
    // Cheap rejection of a triangle wholly beyond one edge. One that merely passes outside a
    // corner gets through and is cut away by the edge passes below.
    if (all([&](const ScreenVertex& v) { return v.x < clipLeft; }) ||
        all([&](const ScreenVertex& v) { return v.x > clipRight; }) ||
        all([&](const ScreenVertex& v) { return v.y < clipTop; }) ||
        all([&](const ScreenVertex& v) { return v.y > clipBottom; }))
        return 0;
    ScreenVertex a[kWork], b[kWork];
    std::memcpy(a, in, 3 * sizeof(ScreenVertex));
    int n = 3;
    // The passes swap a and b as source and target; after four of them the result is back in a.
    n = clip_edge(a, n, b, kClipLeft, clipLeft);
    n = clip_edge(b, n, a, kClipRight, clipRight);
    n = clip_edge(a, n, b, kClipTop, clipTop);
    n = clip_edge(b, n, a, kClipBottom, clipBottom);
    uint32_t m = 0;
    // A polygon of 5 vertices gives 3 triangles, 9 vertices; fewer than 3 vertices give none.
    for (int i = 1; i + 1 < n; ++i) { // the polygon as a fan from its first vertex
        out[m++] = a[0];
        out[m++] = a[i];
        out[m++] = a[i + 1];
    }
    return m;
}

bool CPrimitive2D::Push(const ScreenVertex* vertices, uint32_t triangles) {
    if (!has_store_) return false;
    ScreenVertex work[3], clipped[3 * kWork];
    for (uint32_t t = 0; t < triangles; ++t) {
        Transform(vertices + 3 * t, work);
        const uint32_t count = Clip(work, clipped);
        pushed += count;
        // A clipped triangle is stored whole or not at all: with capacity 10, used 6 and count 6,
        // nothing of it is kept and the push ends.
        if (used + count > capacity) return false;
        if (!sorting) {
            StoreVertices(clipped, count);
            continue;
        }
        for (uint32_t i = 0; i + 2 < count; i += 3) {
            const float avg = (clipped[i].z + clipped[i + 1].z + clipped[i + 2].z) * (1.0f / 3.0f);
            // A mean depth of 0.5 falls in bucket 4095. A mean of 1.0 gives 8191, one past the
            // last bucket, and that triangle is skipped without failing the push.
            const int bucket = static_cast<int>(avg * kSortBuckets);
            if (bucket < 0 || bucket >= kSortBuckets) continue;
            SortNode& node = nodes_[used / 3];
            std::memcpy(node.v, &clipped[i], sizeof(node.v));
            node.next = buckets_[bucket];
            buckets_[bucket] = &node;
            used += 3;
        }
    }
    return true;
}

void CPrimitive2D::Clear() {
    used = written = pushed = 0;
    // Nodes are reused from the first one after a clear, so a head left standing would lead into
    // overwritten nodes.
    if (buckets_) std::memset(static_cast<void*>(buckets_), 0, sizeof(SortNode*) * kSortBuckets);
}

void CPrimitive2D::Flush() {
    if (!sorting) {
        FlushStore();
        return;
    }
    if (used == 0 || !buffer || !has_store_) return;
    void* out = nullptr;
    if (gpu::failed(buffer->Lock(0, 0, &out, gpu::LOCK_DISCARD))) return;
    uint8_t* dst = static_cast<uint8_t*>(out);
    // Farthest first: the highest bucket, and in a bucket the triangle pushed last.
    for (int b = kSortBuckets - 1; b >= 0; --b)
        for (SortNode* n = buckets_[b]; n; n = n->next)
            for (const ScreenVertex& v : n->v) {
                // The node holds full vertices; only the leading part that the vertex type uses
                // goes out, 28 bytes for type 1.
                std::memcpy(dst, &v, vertexSize);
                dst += vertexSize;
            }
    buffer->Unlock();
}

void CPrimitive2D::Render() {
    DrawStore(gpu::PT_TRIANGLELIST, used / 3);
}

CPrimitive2D* CPrimitive2DMgr::Create(uint32_t n, uint32_t type, bool sort) {
    return create_logged<CPrimitive2D>(this, "CPrimitive2D::Create",
                                       [&](CPrimitive2D* p) { return p->Create(n, type, sort); });
}

CPrimitive2DMgr* primitive2D_mgr = nullptr;

bool CreatePrimitive2DMgr() {
    primitive2D_mgr = new CPrimitive2DMgr(engine_device());
    return true;
}

void DeletePrimitive2DMgr() {
    delete primitive2D_mgr;
    primitive2D_mgr = nullptr;
}
