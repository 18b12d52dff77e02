#include "platform/gpu/null_device.hpp"

#include <cstring>

#include "platform/gpu/effect.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace plat::gpu {

NullDevice::NullDevice(const CreationParameters& creation, const PresentParameters& params, const Caps& caps)
    : Device(creation, params, caps) {
    on_reset();
    make_back_buffer();
    reset_states();
}

// Without a window, an unsized back buffer takes the smallest classic mode.
bool NullDevice::on_reset() {
    resets_++;
    if (params_.BackBufferWidth == 0) params_.BackBufferWidth = 640;
    if (params_.BackBufferHeight == 0) params_.BackBufferHeight = 480;
    return true;
}

NullDevice::~NullDevice() {
    shutdown();
}

Device* make_null_device(const CreationParameters& creation, PresentParameters* params, const Caps& caps) {
    auto* dev = new NullDevice(creation, *params, caps);
    *params = dev->present_parameters();
    return dev;
}

void NullDevice::on_clear(const Rect& r, Color color) {
    Surface* t = target_;
    uint32_t bpp = format_bytes(t->desc.Format);
    if (bpp == 0) return;
    for (int32_t y = r.top; y < r.bottom; y++)
        for (int32_t x = r.left; x < r.right; x++)
            write_pixel(t->desc.Format, &t->mem[y * t->pitch() + x * bpp], color);
}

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
    const uint8_t* from =
        stream_->mem.data() + stream_offset_ + (static_cast<int64_t>(base_vertex) + min_index) * stream_stride_;
    rec.vertices.assign(from, from + static_cast<size_t>(num_vertices) * stream_stride_);
    const uint8_t* at = indices_->mem.data() + static_cast<size_t>(start_index) * 2;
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
    PixelBytes from = src->mem; // the source may overlap nothing, but keep reads apart from writes
    for (int64_t y = 0; y < dh; y++) {
        int64_t syy = sr.top + (2 * y + 1) * sh / (2 * dh);
        for (int64_t x = 0; x < dw; x++) {
            int64_t sxx = sr.left + (2 * x + 1) * sw / (2 * dw);
            Color c = read_pixel(src->desc.Format, &from[syy * src->pitch() + sxx * sb]);
            write_pixel(dst->desc.Format, &dst->mem[(dr.top + y) * dst->pitch() + (dr.left + x) * db], c);
        }
    }
    return OK;
}

} // namespace plat::gpu
