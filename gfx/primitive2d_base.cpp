// The shared part of the 2D batches: buffer and store, their restoration, the counts and the batch-wide settings.
#include "gfx/primitive2d_base.hpp"

#include <cmath>
#include <cstring>

#include "gfx/game3d.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

uint32_t primitive2d_vertex_size(uint32_t type) {
    // Position and rhw take 16 bytes and the colour 4, then 8 for each texture-coordinate pair:
    // type 2 gives 36, and type 4 gives 52, the whole 13-float vertex.
    return 20 + 8 * type;
}

uint32_t primitive2d_fvf(uint32_t type) {
    return gpu::FVF_XYZRHW | gpu::FVF_DIFFUSE | gpu::fvf_tex(type);
}

// The bounds are inclusive, so a vertex lying on an edge is kept and causes no cut of its own.
bool clip_inside(const ScreenVertex& v, ClipEdge e, float bound) {
    switch (e) {
    case kClipLeft:
        return v.x >= bound;
    case kClipRight:
        return v.x <= bound;
    case kClipTop:
        return v.y >= bound;
    default:
        return v.y <= bound;
    }
}

ScreenVertex clip_cut(const ScreenVertex& a, const ScreenVertex& b, ClipEdge e, float bound) {
    const bool across = e == kClipLeft || e == kClipRight;
    // The ends must lie on different sides of the edge, as clip_edge ensures; otherwise the
    // divisor could be 0. From x 10 to x 30 with the bound at 15, t is 0.25.
    const float t = across ? (bound - a.x) / (b.x - a.x) : (bound - a.y) / (b.y - a.y);
    ScreenVertex r;
    const float* fa = &a.x;
    const float* fb = &b.x;
    float* fr = &r.x;
    // Reads x, y, z and rhw as one run of floats, so these four must stay adjacent and in this
    // order in ScreenVertex.
    for (int i = 0; i < 4; ++i) fr[i] = fa[i] + (fb[i] - fa[i]) * t;
    for (int i = 0; i < 8; ++i) r.uv[i / 2][i % 2] = a.uv[i / 2][i % 2] + (b.uv[i / 2][i % 2] - a.uv[i / 2][i % 2]) * t;
    r.color = 0;
    for (int s = 0; s < 32; s += 8) {
        const int ca = static_cast<int>((a.color >> s) & 0xFF), cb = static_cast<int>((b.color >> s) & 0xFF);
        // Signed arithmetic, since a channel may fall: from 200 to 100 at t 0.25 it becomes 175.
        const int c = ca + static_cast<int>(static_cast<float>(cb - ca) * t);
        r.color |= static_cast<uint32_t>(c & 0xFF) << s;
    }
    // The cut coordinate is set to the bound itself, so rounding in the interpolation cannot leave
    // the vertex beside the edge.
    r.x = across ? bound : r.x;
    r.y = across ? r.y : bound;
    return r;
}

CPrimitive2DBase::~CPrimitive2DBase() {
    if (buffer) buffer->Release();
    buffer = nullptr;
    EngineFree(store_);
    store_ = nullptr;
}

void CPrimitive2DBase::OnLostDevice() {
    // A default-pool buffer has to be released before the device can be reset. The store and the
    // counts stay, and OnResetDevice rebuilds from them.
    if (buffer) buffer->Release();
    buffer = nullptr;
}

void CPrimitive2DBase::OnResetDevice() {
    // Without a store the batch was not created or its creation failed, so there is nothing to
    // restore.
    if (!has_store_) return;
    const gpu::Result r = MakeBuffer();
    if (gpu::failed(r)) {
        BufferFailed("頂点バッファのリストアに失敗 [ %s ]", r);
        return;
    }
    // Virtual, so a sorting batch refills the new buffer from its buckets and not from the flat
    // store.
    Flush();
}

gpu::Result CPrimitive2DBase::MakeBuffer() {
    // Reads byteSize and fvf, which must be set beforehand, and overwrites buffer, so an old one
    // must be released first. Dynamic usage is what permits the discarding locks of the flushes.
    return Game3D::device->CreateVertexBuffer(byteSize, gpu::USAGE_DYNAMIC | gpu::USAGE_WRITEONLY, fvf,
                                              gpu::POOL_DEFAULT, &buffer);
}

bool CPrimitive2DBase::BufferFailed(const char* text, gpu::Result r) {
    LogRed(text, GetErrorText(r));
    LogBreak();
    return false;
}

bool CPrimitive2DBase::CreatePlain(const char* class_name, uint32_t n) {
    LogBlue("%s", class_name);
    LogPrintf("描画用頂点バッファ生成 : ");
    vertexType = 0;
    vertexSize = primitive2d_vertex_size(0);
    fvf = primitive2d_fvf(0);
    byteSize = n * vertexSize;
    // A capacity of 0 becomes an error result here, so it takes the same logged failure path as a
    // refused buffer.
    const gpu::Result r = n ? MakeBuffer() : gpu::ERR_INVALIDCALL;
    if (gpu::failed(r)) return BufferFailed("頂点バッファの生成に失敗 [ %s ]", r);
    LogPrintf("頂点保存用バッファ生成 { ");
    LogBreak();
    LogPrintf("　　");
    // MakeStore computes its size from capacity, so this has to be set before the call.
    capacity = n;
    if (!MakeStore()) {
        LogPrintf(" } ");
        LogRed("頂点用メモリの確保に失敗");
        LogBreak();
        return false;
    }
    LogPrintf(" } ");
    used = written = 0;
    LogPrintf(" VERTEX COUNT [ %4d ] : VERTEX SIZE [ %3dBYTE ] : ", static_cast<int>(n), static_cast<int>(vertexSize));
    LogGreen("Success!");
    LogBreak();
    return true;
}

bool CPrimitive2DBase::MakeStore() {
    // Virtual: in a triangle batch this also gives back the sort blocks, so no older store is left
    // behind when a new one is made.
    FreeStore();
    store_ = static_cast<uint8_t*>(EngineAlloc(capacity * vertexSize));
    has_store_ = store_ != nullptr;
    return has_store_;
}

void CPrimitive2DBase::FreeStore() {
    EngineFree(store_);
    store_ = nullptr;
    has_store_ = false;
}

// Makes no room check; the caller must have compared used with capacity. Since both counts advance
// together, written stays used times vertexSize.
void CPrimitive2DBase::StoreVertices(const ScreenVertex* v, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        std::memcpy(store_ + written, &v[i], vertexSize);
        written += vertexSize;
    }
    used += n;
}

void CPrimitive2DBase::ClearStore() {
    used = written = 0;
}

void CPrimitive2DBase::FlushStore() {
    if (used == 0 || !buffer || !store_) return;
    void* out = nullptr;
    // Discarding gives up the buffer's old contents, so every flush writes all the kept vertices
    // again from the start.
    if (gpu::failed(buffer->Lock(0, 0, &out, gpu::LOCK_DISCARD))) return;
    std::memcpy(out, store_, written);
    buffer->Unlock();
}

bool CPrimitive2DBase::DrawStore(gpu::PrimitiveType type, uint32_t primitives) {
    if (used == 0 || !buffer) return false;
    Game3D::SelectVertexProcessing(0, 0);
    Game3D::device->SetFVF(fvf);
    Game3D::device->SetStreamSource(0, buffer, 0, vertexSize);
    Game3D::device->DrawPrimitive(type, 0, primitives);
    Game3D::primitiveCount += primitives;
    return true;
}

ScreenVertex CPrimitive2DBase::SnapTransform(const ScreenVertex& in) const {
    ScreenVertex v = in;
    // Adding 0.5 and cutting the fraction takes 10.4 to 10 and 10.5 to 11. Only the input is
    // rounded; perspective and zoom may bring fractions back.
    v.x = std::trunc(v.x + 0.5f);
    v.y = std::trunc(v.y + 0.5f);
    if (perspectiveOn) {
        // With depth 0 the divisor p is 1 and nothing moves. With depth 1 and z 65535 it is about
        // 1.5, so x 470 about centre 320 is drawn in to about 420.
        const float p = ((v.z - 32767.0f) * perspectiveDepth + 65535.0f) / 65535.0f;
        v.x = (v.x - perspectiveX) / p + perspectiveX;
        v.y = (v.y - perspectiveY) / p + perspectiveY;
        v.z = v.z / 65535.0f * p;
        v.rhw = 1.0f / v.z;
    } else {
        v.z = v.z / 65535.0f;
    }
    if (zoomOn) {
        v.x = (v.x - zoomX) * zoomFactor + zoomX;
        v.y = (v.y - zoomY) * zoomFactor + zoomY;
    }
    v.x = v.x * engine_config.scale_x + engine_config.draw_offset_x - 0.5f;
    v.y = v.y * engine_config.scale_y + engine_config.draw_offset_y - 0.5f;
    return v;
}

void CPrimitive2DBase::SetClipRect(const int32_t* ltrb) {
    // Null only clears the flag; the old bounds remain but are not looked at while clipping is
    // off.
    clipOn = ltrb != nullptr;
    if (!ltrb) return;
    clipLeft = static_cast<float>(ltrb[0]);
    clipTop = static_cast<float>(ltrb[1]);
    clipRight = static_cast<float>(ltrb[2]);
    clipBottom = static_cast<float>(ltrb[3]);
}

// The point and triangle batches apply these values while pushing, so a change affects later
// pushes and leaves stored vertices as they are.
void CPrimitive2DBase::SetPerspective(bool on, float center_x, float center_y, float depth) {
    perspectiveOn = on;
    perspectiveX = center_x;
    perspectiveY = center_y;
    perspectiveDepth = depth;
}

void CPrimitive2DBase::SetZoom(bool on, float center_x, float center_y, float factor) {
    zoomOn = on;
    zoomX = center_x;
    zoomY = center_y;
    zoomFactor = factor;
}

void CPrimitive2DBaseMgr::SetClipRect(const int32_t* ltrb) {
    // The cast relies on the list holding nothing but 2D batches. The manager keeps no copy of the
    // setting, so a batch created later starts with its own defaults.
    for (CBaseObject* o = head; o; o = o->listNext) static_cast<CPrimitive2DBase*>(o)->SetClipRect(ltrb);
}

void CPrimitive2DBaseMgr::SetZoom(bool on, float center_x, float center_y, float factor) {
    for (CBaseObject* o = head; o; o = o->listNext)
        static_cast<CPrimitive2DBase*>(o)->SetZoom(on, center_x, center_y, factor);
}

void CPrimitive2DBaseMgr::SetPerspective(bool on, float center_x, float center_y, float depth) {
    for (CBaseObject* o = head; o; o = o->listNext)
        static_cast<CPrimitive2DBase*>(o)->SetPerspective(on, center_x, center_y, depth);
}
