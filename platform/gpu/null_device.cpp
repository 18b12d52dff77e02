/*
 * Works on the bytes of surfaces in main memory for clears and stretches, and turns a draw into a
 * DrawRecord instead of painting it. The two draw hooks copy the geometry out of the buffers, then
 * hand the record to record_states, which adds the bound states and moves it to the end of draws_.
 * The geometry is therefore a snapshot that later buffer writes do not change, while textures and
 * target are plain pointers that the record does not keep alive.
 */
#include "platform/gpu/null_device.hpp"

#include <cstring>

#include "platform/bytes.hpp"
#include "platform/gpu/effect.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace plat::gpu {

// on_reset() must run before make_back_buffer(), because it fills in a back buffer size left at
// zero. Called from this constructor, it resolves to NullDevice's own override.
NullDevice::NullDevice(const CreationParameters& creation, const PresentParameters& params, const Caps& caps)
    : Device(creation, params, caps) {
    on_reset();
    make_back_buffer();
    reset_states();
}

// Without a window, an unsized back buffer takes the smallest classic mode.
bool NullDevice::on_reset() {
    // Construction counts too, so a new device already reports one reset.
    resets_++;
    if (params_.BackBufferWidth == 0) params_.BackBufferWidth = 640;
    if (params_.BackBufferHeight == 0) params_.BackBufferHeight = 480;
    return true;
}

// Shutting down here lets virtual calls still reach NullDevice's overrides; once the base
// destructor runs, they no longer would.
NullDevice::~NullDevice() {
    shutdown();
}

// The caller's parameters are overwritten with the device's own, so that sizes filled in by
// on_reset() are visible to it.
Device* make_null_device(const CreationParameters& creation, PresentParameters* params, const Caps& caps) {
    auto* dev = new NullDevice(creation, *params, caps);
    *params = dev->present_parameters();
    return dev;
}

// The colour is packed once; its first row is written pixel by pixel and copied to the others.
void NullDevice::on_clear(const Rect& r, Color color) {
    Surface* t = target_;
    const uint32_t bpp = format_bytes(t->desc.Format);
    // An empty rectangle or a format without a byte size leaves the target untouched. The
    // rectangle is not clipped here, so it must already lie inside the target.
    if (bpp == 0 || r.right <= r.left || r.bottom <= r.top) return;
    const size_t pitch = t->pitch(), row_bytes = static_cast<size_t>(r.right - r.left) * bpp;
    uint8_t pixel[4] = {};
    write_pixel(t->desc.Format, pixel, color);
    uint8_t* first = &t->mem[static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * bpp];
    for (size_t at = 0; at < row_bytes; at += bpp) std::memcpy(first + at, pixel, bpp);
    for (int32_t y = r.top + 1; y < r.bottom; y++)
        std::memcpy(&t->mem[static_cast<size_t>(y) * pitch + static_cast<size_t>(r.left) * bpp], first, row_bytes);
}

// Vertices come from data when it is given, otherwise from vb at offset, so vb may be null only
// when data is not.
void NullDevice::on_draw(PrimitiveType type, uint32_t vertices, const uint8_t* data, VertexBuffer* vb, uint32_t offset,
                         uint32_t stride) {
    DrawRecord rec{};
    rec.type = type;
    rec.vertex_count = vertices;
    rec.fvf = fvf_;
    rec.stride = stride;
    const uint8_t* from = data ? data : vb->mem.data() + offset;
    rec.vertices.assign(from, from + static_cast<size_t>(vertices) * stride);
    record_states(&rec);
}

void NullDevice::on_draw_indexed(PrimitiveType type, int32_t base_vertex, uint32_t min_index, uint32_t num_vertices,
                                 uint32_t start_index, uint32_t index_count) {
    DrawRecord rec{};
    rec.type = type;
    rec.indexed = true;
    rec.base_vertex = base_vertex;
    rec.min_index = min_index;
    rec.start_index = start_index;
    rec.vertex_count = num_vertices;
    rec.stride = stream_stride_;
    // Only the range the draw declares is copied. With base_vertex 100, min_index 4 and stride 32,
    // copying starts 104 * 32 = 3328 bytes past stream_offset_. The recorded indices keep their
    // original values, so index 6 refers to the vertex at 6 - 4 = 2 in the record.
    const uint8_t* from =
        stream_->mem.data() + stream_offset_ + (static_cast<int64_t>(base_vertex) + min_index) * stream_stride_;
    rec.vertices.assign(from, from + static_cast<size_t>(num_vertices) * stream_stride_);
    const uint8_t* at = indices_->mem.data() + static_cast<size_t>(start_index) * 2;
    // Indices are 16-bit, low byte first: bytes 34 12 become 0x1234.
    for (uint32_t i = 0; i < index_count; i++)
        rec.indices.push_back(static_cast<uint16_t>(at[2 * i] | (at[2 * i + 1] << 8)));
    rec.declaration = declaration_->elements;
    record_states(&rec);
}

void NullDevice::record_states(DrawRecord* r) {
    DrawRecord& rec = *r;
    for (uint32_t i = 0; i < MAX_STAGES; i++) rec.textures[i] = textures_[i];
    rec.target = target_;
    rec.viewport = viewport_;
    // The length is that of rs_, so the record's array must be at least as large. For stage and
    // sampler states only slot 0 is recorded, with the record's arrays setting the length.
    std::memcpy(rec.render_states, rs_, sizeof(rs_));
    std::memcpy(rec.stage0, tss_[0], sizeof(rec.stage0));
    std::memcpy(rec.sampler0, samp_[0], sizeof(rec.sampler0));
    if (effect_) rec.technique = effect_->technique_name();
    draws_.push_back(std::move(rec));
}

// Point sampling at pixel centres, converting between formats when they differ.
Result NullDevice::on_stretch(Surface* src, const Rect& sr, Surface* dst, const Rect& dr, TextureFilter) {
    uint32_t sb = format_bytes(src->desc.Format), db = format_bytes(dst->desc.Format);
    if (sb == 0 || db == 0) return ERR_INVALIDCALL;
    int64_t sw = sr.right - sr.left, sh = sr.bottom - sr.top, dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    PixelBytes kept; // a copy within one surface reads from a copy of it, apart from its writes
    if (src == dst) kept = src->mem;
    const uint8_t* from = src == dst ? kept.data() : src->mem.data();
    const size_t sp = src->pitch(), dp = dst->pitch();
    // Between the two formats that store a pixel as its colour word, at the same size: word by word, the source's
    // unused byte read as opaque.
    auto word = [](Format f) { return f == FMT_A8R8G8B8 || f == FMT_X8R8G8B8; };
    if (word(src->desc.Format) && word(dst->desc.Format) && sw == dw && sh == dh) {
        // Matches what read_pixel does for this format: a stored 0x00102030 is copied as
        // 0xFF102030.
        const uint32_t opaque = src->desc.Format == FMT_X8R8G8B8 ? 0xFF000000u : 0u;
        for (int64_t y = 0; y < dh; y++) {
            const uint8_t* in = &from[(sr.top + y) * sp + sr.left * sb];
            uint8_t* out = &dst->mem[(dr.top + y) * dp + dr.left * db];
            for (int64_t x = 0; x < dw; x++) wr_u32(out, x * 4, rd_u32(in, x * 4) | opaque);
        }
        return OK;
    }
    for (int64_t y = 0; y < dh; y++) {
        // Shrinking 4 rows to 2 picks source rows 1 and 3; growing 2 to 4 picks 0, 0, 1, 1. As 2 *
        // y + 1 stays below 2 * dh, the result never reaches sr.bottom. The 64-bit operands keep
        // the products from overflowing.
        int64_t syy = sr.top + (2 * y + 1) * sh / (2 * dh);
        for (int64_t x = 0; x < dw; x++) {
            int64_t sxx = sr.left + (2 * x + 1) * sw / (2 * dw);
            Color c = read_pixel(src->desc.Format, &from[syy * sp + sxx * sb]);
            write_pixel(dst->desc.Format, &dst->mem[(dr.top + y) * dp + (dr.left + x) * db], c);
        }
    }
    return OK;
}

} // namespace plat::gpu
