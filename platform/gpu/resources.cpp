// Surfaces, textures and vertex buffers: descriptions, locks and the counted lifetime shared by both devices.
#include <cstring>

#include "platform/gpu/device.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace plat::gpu {

// The count left is kept in a local because refs_ goes with the object once delete has run.
// Whoever gets 0 back must not touch the object again.
uint32_t Unknown::Release() {
    uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

// --- surfaces ---

Surface::Surface(Device* dev, Texture* owner, const SurfaceDesc& d, bool can_lock)
    : device(dev), container(owner), desc(d), lockable(can_lock) {
    // The device decides from the description where the pixels live. A surface at home on the GPU
    // starts without a memory buffer and gets one when it is first locked.
    home = dev->home_of(desc);
    if (home != Home::Gpu) ensure_mem();
}

// With no device left there is nobody to tell. Otherwise the GPU side goes first, and
// resource_gone is sent from here just for free-standing surfaces: ~Texture reports its own level,
// so reporting it here too would count it twice.
Surface::~Surface() {
    if (!device) return;
    device->gpu_destroy(this);
    if (!container && !back_buffer) device->resource_gone(this);
}

// A texture's level has no lifetime of its own: counting goes to the texture, so holding the level
// keeps the whole texture alive, and the last Release on either deletes the texture, which deletes
// the level.
uint32_t Surface::AddRef() {
    return container ? container->AddRef() : Unknown::AddRef();
}
uint32_t Surface::Release() {
    return container ? container->Release() : Unknown::Release();
}

// Rows are packed without padding, so 100 pixels of 4 bytes give a pitch of 400. A format the
// layer cannot hold gives 0.
uint32_t Surface::pitch() const {
    return desc.Width * format_bytes(desc.Format);
}

// A buffer of the right size is left as it is, so calling this before a lock keeps the pixels. One
// of another size is emptied first, so that no old bytes end up in the new layout.
uint8_t* Surface::ensure_mem() {
    size_t need = static_cast<size_t>(pitch()) * desc.Height;
    if (mem.size() != need) {
        mem.clear();
        mem.shrink_to_fit();
        mem.resize(need); // zeros, untouched until written
    }
    return mem.data();
}

// Swapping with an empty temporary gives the storage back, which clear() alone would not do. A
// surface at home in memory keeps its buffer, since UnlockRect sends its pixels nowhere else, and
// a locked one keeps it because the caller still holds a pointer into it.
void Surface::let_go_of_pixels() {
    if (home != Home::Memory && !locked) PixelBytes().swap(mem);
}

Result Surface::GetDesc(SurfaceDesc* out) const {
    if (!out) return ERR_INVALIDCALL;
    *out = desc;
    return OK;
}

Result Surface::LockRect(LockedRect* out, const Rect* rect, uint32_t flags) {
    if (!out || locked || !lockable || format_bytes(desc.Format) == 0) return ERR_INVALIDCALL;
    Rect r = rect ? *rect : Rect{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
    // Right and bottom are exclusive, so the full rectangle ends at Width and Height. Empty
    // rectangles pass; reversed ones and those reaching outside are refused before any state
    // changes.
    if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || r.right > static_cast<int32_t>(desc.Width) ||
        r.bottom > static_cast<int32_t>(desc.Height))
        return ERR_INVALIDCALL;
    // This must be asked before ensure_mem(), because afterwards a buffer exists either way and
    // the need for a download could no longer be told.
    const bool held = holds_pixels();
    ensure_mem();
    // The download fills the whole surface even when a small rectangle is locked, so the buffer is
    // complete for later locks. A discarding lock skips it, as the caller gives up the old
    // contents.
    if (!held && device && !(flags & LOCK_DISCARD)) device->gpu_download(this, mem.data(), pitch());
    locked = true;
    lock_rect = r;
    lock_flags = flags;
    out->Pitch = static_cast<int32_t>(pitch());
    // With a pitch of 400 and 4 bytes per pixel, a rectangle starting at left 3, top 2 begins at
    // byte 2 * 400 + 3 * 4 = 812.
    out->pBits =
        mem.data() + static_cast<size_t>(r.top) * pitch() + static_cast<size_t>(r.left) * format_bytes(desc.Format);
    return OK;
}

Result Surface::UnlockRect() {
    if (!locked) return ERR_INVALIDCALL;
    locked = false;
    // Just the locked rectangle is uploaded, but with the pitch of the full surface, as its rows
    // lie that far apart in the buffer. Read-only locks and surfaces at home in memory have
    // nothing to send.
    if (home != Home::Memory && device && !(lock_flags & LOCK_READONLY)) {
        const uint8_t* first = mem.data() + static_cast<size_t>(lock_rect.top) * pitch() +
                               static_cast<size_t>(lock_rect.left) * format_bytes(desc.Format);
        device->gpu_upload(this, lock_rect, first, pitch());
    }
    return OK;
}

namespace {
// On success the caller owns a reference to the device and must release it. Without a device the
// output is still set, to null, and the call fails.
Result give_device(Device* dev, Device** out) {
    if (!out) return ERR_INVALIDCALL;
    *out = dev;
    if (!dev) return ERR_INVALIDCALL;
    dev->AddRef();
    return OK;
}
} // namespace

Result Surface::GetDevice(Device** out) {
    return give_device(device, out);
}

Result Surface::GetDC(void** dc) {
    if (dc) *dc = nullptr;
    return ERR_NOTAVAILABLE;
}

Result Surface::ReleaseDC(void*) {
    return ERR_INVALIDCALL;
}

// --- textures ---

Texture::Texture(Device* dev, const SurfaceDesc& d) {
    // Render targets cannot be locked, and default-pool textures just when they are dynamic; a
    // texture in another pool can.
    bool can_lock = !(d.Usage & USAGE_RENDERTARGET) && (d.Pool != POOL_DEFAULT || (d.Usage & USAGE_DYNAMIC));
    // The surface gets this texture as its container, which sends its counting here. It must exist
    // before the device registers it and makes its GPU side.
    level0 = new Surface(dev, this, d, can_lock);
    dev->resource_born(level0);
    dev->gpu_create(level0);
}

Texture::~Texture() {
    // The device is told while the level still exists; deleting the level then destroys its GPU
    // side.
    if (level0->device) level0->device->resource_gone(level0);
    delete level0;
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc* out) const {
    if (level != 0) return ERR_INVALIDCALL;
    return level0->GetDesc(out);
}

Result Texture::GetSurfaceLevel(uint32_t level, Surface** out) {
    if (!out || level != 0) return ERR_INVALIDCALL;
    // The reference is taken on the texture, matching the caller's later Release on the surface,
    // which is passed on to the texture.
    AddRef();
    *out = level0;
    return OK;
}

Result Texture::LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags) {
    if (level != 0) return ERR_INVALIDCALL;
    return level0->LockRect(out, rect, flags);
}

Result Texture::UnlockRect(uint32_t level) {
    if (level != 0) return ERR_INVALIDCALL;
    return level0->UnlockRect();
}

Result Texture::AddDirtyRect(const Rect*) {
    return OK;
} // updates always copy the whole level

// --- vertex buffers ---

VertexBuffer::VertexBuffer(Device* dev, const VertexBufferDesc& d) : device(dev), desc(d), mem(d.Size, 0) {
    dev->resource_born(this);
    dev->gpu_vb_create(this);
}

VertexBuffer::~VertexBuffer() {
    if (device) {
        device->gpu_vb_destroy(this);
        device->resource_gone(this);
    }
}

Result VertexBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
    if (!out || locked || offset > desc.Size) return ERR_INVALIDCALL;
    // Size 0 means the rest of the buffer: in 100 bytes, offset 40 gives 60, while an explicit 61
    // is refused below. The subtraction cannot wrap because the offset was checked first.
    if (size == 0) size = desc.Size - offset;
    if (size > desc.Size - offset) return ERR_INVALIDCALL;
    locked = true;
    lock_offset = offset;
    lock_size = size;
    lock_flags = flags;
    *out = mem.data() + offset;
    return OK;
}

Result VertexBuffer::Unlock() {
    if (!locked) return ERR_INVALIDCALL;
    locked = false;
    // The upload covers the range remembered by Lock, and the discard flag is passed on with it.
    if (device && !(lock_flags & LOCK_READONLY))
        device->gpu_vb_upload(this, lock_offset, lock_size, (lock_flags & LOCK_DISCARD) != 0);
    return OK;
}

// Unlike a vertex buffer, this one makes no GPU object: the indices stay in memory, and the device
// is just told of its birth and end. That is why Unlock uploads nothing and Lock ignores its
// flags.
IndexBuffer::IndexBuffer(Device* dev, uint32_t length, uint32_t u, Format f, Pool p)
    : device(dev), usage(u), format(f), pool(p), mem(length, 0) {
    dev->resource_born(this);
}

IndexBuffer::~IndexBuffer() {
    if (device) device->resource_gone(this);
}

Result IndexBuffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t) {
    if (!out || locked || offset > mem.size()) return ERR_INVALIDCALL;
    if (size == 0) size = static_cast<uint32_t>(mem.size()) - offset;
    if (size > mem.size() - offset) return ERR_INVALIDCALL;
    locked = true;
    *out = mem.data() + offset;
    return OK;
}

Result IndexBuffer::Unlock() {
    if (!locked) return ERR_INVALIDCALL;
    locked = false;
    return OK;
}

Result VertexBuffer::GetDevice(Device** out) {
    return give_device(device, out);
}

Result VertexBuffer::GetDesc(VertexBufferDesc* out) const {
    if (!out) return ERR_INVALIDCALL;
    *out = desc;
    return OK;
}

// --- vertex layouts ---

VertexLayout vertex_layout(uint32_t fvf) {
    // The early returns leave valid unset, so a caller must check it before using the offsets or
    // the stride.
    VertexLayout l;
    uint32_t pos = fvf & FVF_POSITION_MASK;
    if (pos == FVF_XYZRHW) {
        l.rhw = true;
        l.stride = 16;
    } else if (pos == FVF_XYZ) {
        l.stride = 12;
    } else {
        return l;
    }
    // The order of these steps is the order of the fields in the vertex, and the stride so far is
    // the offset of the next field. Transformed position, diffuse and one 2D coordinate set give
    // diffuse at 16, the set at 20 and a stride of 28.
    if (fvf & FVF_NORMAL) l.stride += 12;
    if (fvf & FVF_PSIZE) l.stride += 4;
    if (fvf & FVF_DIFFUSE) l.diffuse = static_cast<int32_t>(l.stride), l.stride += 4;
    if (fvf & FVF_SPECULAR) l.specular = static_cast<int32_t>(l.stride), l.stride += 4;
    l.tex_count = (fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
    // This stops the loop below from writing past the eight coordinate sets.
    if (l.tex_count > 8) return l;
    for (uint32_t i = 0; i < l.tex_count; i++) {
        // Each set has a two-bit code from bit 16 upwards. The codes do not count up with the
        // size: 0 means two floats, 1 three, 2 four and 3 one.
        static constexpr uint32_t dims[4] = {2, 3, 4, 1};
        l.tex_dims[i] = dims[(fvf >> (16 + 2 * i)) & 3];
        l.tex[i] = static_cast<int32_t>(l.stride);
        l.stride += 4 * l.tex_dims[i];
    }
    l.valid = true;
    return l;
}

// Lists share no vertices and strips or fans reuse them: two triangles take 6 vertices as a list
// and 4 as a strip. An unknown type gives 0.
uint32_t vertex_count(PrimitiveType type, uint32_t n) {
    switch (type) {
    case PT_POINTLIST:
        return n;
    case PT_LINELIST:
        return 2 * n;
    case PT_LINESTRIP:
        return n + 1;
    case PT_TRIANGLELIST:
        return 3 * n;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
        return n + 2;
    default:
        return 0;
    }
}

} // namespace plat::gpu
