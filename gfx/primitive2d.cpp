#include "gfx/primitive2d.hpp"

#include <cstring>

#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

constexpr int kWork = 16; // vertices a clipped triangle can become, with room to spare

enum Edge { LEFT, RIGHT, TOP, BOTTOM };

bool inside(const ScreenVertex& v, Edge e, float bound) {
    switch (e) {
    case LEFT:
        return v.x >= bound;
    case RIGHT:
        return v.x <= bound;
    case TOP:
        return v.y >= bound;
    default:
        return v.y <= bound;
    }
}

// The point of a->b on the edge; every float attribute moves linearly, each colour byte on its own.
ScreenVertex cut(const ScreenVertex& a, const ScreenVertex& b, Edge e, float bound) {
    const float t = (e == LEFT || e == RIGHT) ? (bound - a.x) / (b.x - a.x) : (bound - a.y) / (b.y - a.y);
    ScreenVertex r;
    const float* fa = &a.x;
    const float* fb = &b.x;
    float* fr = &r.x;
    for (int i = 0; i < 4; ++i) fr[i] = fa[i] + (fb[i] - fa[i]) * t;
    for (int i = 0; i < 8; ++i) r.uv[i / 2][i % 2] = a.uv[i / 2][i % 2] + (b.uv[i / 2][i % 2] - a.uv[i / 2][i % 2]) * t;
    r.color = 0;
    for (int s = 0; s < 32; s += 8) {
        const int ca = static_cast<int>((a.color >> s) & 0xFF), cb = static_cast<int>((b.color >> s) & 0xFF);
        const int c = ca + static_cast<int>(static_cast<float>(cb - ca) * t);
        r.color |= static_cast<uint32_t>(c & 0xFF) << s;
    }
    r.x = (e == LEFT || e == RIGHT) ? bound : r.x;
    r.y = (e == TOP || e == BOTTOM) ? bound : r.y;
    return r;
}

int clip_edge(const ScreenVertex* in, int n, ScreenVertex* out, Edge e, float bound) {
    int m = 0;
    for (int i = 0; i < n && m < kWork - 1; ++i) {
        const ScreenVertex& a = in[i];
        const ScreenVertex& b = in[(i + 1) % n];
        const bool ia = inside(a, e, bound), ib = inside(b, e, bound);
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = cut(a, b, e, bound);
    }
    return m;
}

} // namespace

uint32_t primitive2d_vertex_size(uint32_t type) {
    return 20 + 8 * type;
}

uint32_t primitive2d_fvf(uint32_t type) {
    return gpu::FVF_XYZRHW | gpu::FVF_DIFFUSE | gpu::fvf_tex(type);
}

CPrimitive2D::~CPrimitive2D() {
    LogRed("CPrimitive2D Destruct");
    LogBreak();
    if (buffer) buffer->Release();
    buffer = nullptr;
    free_store();
}

gpu::Result CPrimitive2D::make_buffer() {
    return Game3D::device->CreateVertexBuffer(byteSize, gpu::USAGE_DYNAMIC | gpu::USAGE_WRITEONLY, fvf,
                                              gpu::POOL_DEFAULT, &buffer);
}

void CPrimitive2D::free_store() {
    EngineFree(store_);
    EngineFree(nodes_);
    EngineFree(buckets_);
    store_ = nullptr;
    nodes_ = nullptr;
    buckets_ = nullptr;
    has_store_ = false;
}

// The stores are engine blocks, cleared; a block that cannot be had is logged and fails the batch.
bool CPrimitive2D::make_store() {
    free_store();
    if (sorting) {
        LogPrintf("頂点ソート用バッファ生成 : ");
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
    } else {
        LogPrintf("頂点保存用バッファ生成 : ");
        store_ = static_cast<uint8_t*>(EngineAlloc(capacity * vertexSize));
        if (!store_) {
            LogRed("頂点用メモリの確保に失敗");
            LogBreak();
            return false;
        }
    }
    has_store_ = true;
    return true;
}

bool CPrimitive2D::Create(uint32_t n, uint32_t type, bool sort) {
    if (type > 4 || n == 0) return false;
    vertexType = type;
    vertexSize = primitive2d_vertex_size(type);
    fvf = primitive2d_fvf(type);
    byteSize = n * vertexSize;
    capacity = n;
    sorting = sort;
    LogPrintf(" : 描画用頂点バッファ生成 : ");
    gpu::Result r = make_buffer();
    if (gpu::failed(r)) {
        LogRed("頂点バッファの生成に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    if (!make_store()) return false;
    used = written = pushed = 0;
    LogPrintf("VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(n), static_cast<int>(vertexSize));
    return true;
}

bool CPrimitive2D::Resize(uint32_t n) {
    if (n == 0) return false;
    if (buffer) buffer->Release();
    buffer = nullptr;
    free_store();
    capacity = n;
    byteSize = n * vertexSize;
    gpu::Result r = make_buffer();
    if (gpu::failed(r)) {
        LogBlue("CPrimitive2D::Resize");
        LogPrintf(" : ");
        LogRed("頂点バッファの生成に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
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
            v.z = z * ((v.z - 32767.0f) * perspectiveDepth + 65535.0f) / 65535.0f;
            v.rhw = 1.0f / v.z;
        } else {
            v.z = z;
        }
        if (zoomOn) {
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
    if (all([&](const ScreenVertex& v) { return v.x < clipLeft; }) ||
        all([&](const ScreenVertex& v) { return v.x > clipRight; }) ||
        all([&](const ScreenVertex& v) { return v.y < clipTop; }) ||
        all([&](const ScreenVertex& v) { return v.y > clipBottom; }))
        return 0;
    ScreenVertex a[kWork], b[kWork];
    std::memcpy(a, in, 3 * sizeof(ScreenVertex));
    int n = 3;
    n = clip_edge(a, n, b, LEFT, clipLeft);
    n = clip_edge(b, n, a, RIGHT, clipRight);
    n = clip_edge(a, n, b, TOP, clipTop);
    n = clip_edge(b, n, a, BOTTOM, clipBottom);
    uint32_t m = 0;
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
        if (used + count > capacity) return false;
        if (!sorting) {
            for (uint32_t i = 0; i < count; ++i) {
                std::memcpy(store_ + written, &clipped[i], vertexSize);
                written += vertexSize;
            }
            used += count;
            continue;
        }
        for (uint32_t i = 0; i + 2 < count; i += 3) {
            const float avg = (clipped[i].z + clipped[i + 1].z + clipped[i + 2].z) * (1.0f / 3.0f);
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
    if (buckets_) std::memset(static_cast<void*>(buckets_), 0, sizeof(SortNode*) * kSortBuckets);
}

void CPrimitive2D::Flush() {
    if (used == 0 || !buffer || !has_store_) return;
    void* out = nullptr;
    if (gpu::failed(buffer->Lock(0, 0, &out, gpu::LOCK_DISCARD))) return;
    uint8_t* dst = static_cast<uint8_t*>(out);
    if (!sorting) {
        std::memcpy(dst, store_, written);
    } else {
        // Farthest first: the highest bucket, and in a bucket the triangle pushed last.
        for (int b = kSortBuckets - 1; b >= 0; --b)
            for (SortNode* n = buckets_[b]; n; n = n->next)
                for (const ScreenVertex& v : n->v) {
                    std::memcpy(dst, &v, vertexSize);
                    dst += vertexSize;
                }
    }
    buffer->Unlock();
}

void CPrimitive2D::Render() {
    if (used == 0 || !buffer) return;
    Game3D::SelectVertexProcessing(0, 0);
    Game3D::device->SetFVF(fvf);
    Game3D::device->SetStreamSource(0, buffer, 0, vertexSize);
    Game3D::device->DrawPrimitive(gpu::PT_TRIANGLELIST, 0, used / 3);
    Game3D::primitiveCount += used / 3;
}

void CPrimitive2D::OnLostDevice() {
    if (buffer) buffer->Release();
    buffer = nullptr;
}

void CPrimitive2D::OnResetDevice() {
    if (!has_store_) return;
    gpu::Result r = Game3D::device->CreateVertexBuffer(byteSize, gpu::USAGE_DYNAMIC | gpu::USAGE_WRITEONLY, fvf,
                                                       gpu::POOL_DEFAULT, &buffer);
    if (gpu::failed(r)) {
        LogRed("頂点バッファのリストアに失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return;
    }
    Flush();
}

CPrimitive2D* CPrimitive2DMgr::Create(uint32_t n, uint32_t type, bool sort) {
    auto* p = new CPrimitive2D(this);
    LogBlue("CPrimitive2D::Create");
    bool ok = p->Create(n, type, sort);
    if (ok) {
        LogGreen("Success!");
    } else {
        LogRed("Failed!");
        p->Release();
        p = nullptr;
    }
    LogBreak();
    return p;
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
