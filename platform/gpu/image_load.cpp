// Loading image files into surfaces: the decoders by signature, the colour key, the resampling filters and the
// conversion into the surface's own format.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/gpu/image_decode.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace plat::gpu {

namespace {

using Pixels = PixelWords;

bool valid_rect(const Rect& r, uint32_t w, uint32_t h) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= static_cast<int64_t>(w) &&
           r.bottom <= static_cast<int64_t>(h);
}

// Area-weighted resampling along one axis: each output cell averages the source cells it covers, by coverage.
// Used for both directions of the triangle and box filters.
Pixels resample_axis(const Pixels& in, uint32_t w, uint32_t h, uint32_t out_len, bool horizontal) {
    uint32_t in_len = horizontal ? w : h, lines = horizontal ? h : w;
    Pixels out(static_cast<size_t>(out_len) * lines);
    double scale = static_cast<double>(in_len) / out_len;
    for (uint32_t o = 0; o < out_len; o++) {
        double a = o * scale, b = (o + 1) * scale;
        uint32_t first = static_cast<uint32_t>(a),
                 last = std::min<uint32_t>(in_len - 1, static_cast<uint32_t>(std::ceil(b)) - 1);
        for (uint32_t line = 0; line < lines; line++) {
            double acc[4] = {0, 0, 0, 0}, total = 0;
            for (uint32_t i = first; i <= last; i++) {
                double wgt = std::min<double>(b, i + 1.0) - std::max<double>(a, i);
                if (wgt <= 0) continue;
                Color c = horizontal ? in[static_cast<size_t>(line) * w + i] : in[static_cast<size_t>(i) * w + line];
                for (int k = 0; k < 4; k++) acc[k] += wgt * ((c >> (8 * k)) & 255);
                total += wgt;
            }
            Color r = 0;
            for (int k = 0; k < 4; k++)
                r |= static_cast<Color>(std::lround(std::clamp(acc[k] / total, 0.0, 255.0))) << (8 * k);
            if (horizontal)
                out[static_cast<size_t>(line) * out_len + o] = r;
            else
                out[static_cast<size_t>(o) * w + line] = r;
        }
    }
    return out;
}

Color lerp(Color a, Color b, double t) {
    Color r = 0;
    for (int k = 0; k < 4; k++) {
        double v = ((a >> (8 * k)) & 255) * (1 - t) + ((b >> (8 * k)) & 255) * t;
        r |= static_cast<Color>(std::lround(v)) << (8 * k);
    }
    return r;
}

// The source picture (sw x sh) resized to dw x dh by the filter kind; one of the same size is handed back as it is.
Pixels resample(Pixels src, uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh, uint32_t kind) {
    if (sw == dw && sh == dh) return src;
    Pixels out(static_cast<size_t>(dw) * dh);
    switch (kind) {
    case FILTER_NONE: // no scaling: the top-left part that fits, the rest left transparent black
        for (uint32_t y = 0; y < std::min(sh, dh); y++)
            for (uint32_t x = 0; x < std::min(sw, dw); x++) out[y * dw + x] = src[y * sw + x];
        return out;
    case FILTER_POINT:
        for (uint32_t y = 0; y < dh; y++)
            for (uint32_t x = 0; x < dw; x++)
                out[y * dw + x] = src[((2ull * y + 1) * sh / (2ull * dh)) * sw + (2ull * x + 1) * sw / (2ull * dw)];
        return out;
    case FILTER_LINEAR:
        for (uint32_t y = 0; y < dh; y++) {
            double fy = std::clamp((y + 0.5) * sh / dh - 0.5, 0.0, sh - 1.0);
            uint32_t y0 = static_cast<uint32_t>(fy), y1 = std::min(y0 + 1, sh - 1);
            for (uint32_t x = 0; x < dw; x++) {
                double fx = std::clamp((x + 0.5) * sw / dw - 0.5, 0.0, sw - 1.0);
                uint32_t x0 = static_cast<uint32_t>(fx), x1 = std::min(x0 + 1, sw - 1);
                Color top = lerp(src[y0 * sw + x0], src[y0 * sw + x1], fx - x0);
                Color bottom = lerp(src[y1 * sw + x0], src[y1 * sw + x1], fx - x0);
                out[y * dw + x] = lerp(top, bottom, fy - y0);
            }
        }
        return out;
    default: {
        Pixels across = resample_axis(src, sw, sh, dw, true);
        return resample_axis(across, dw, sh, dh, false);
    }
    }
}

} // namespace

bool decode_image(const uint8_t* p, size_t n, DecodedImage* out, bool header_only) {
    if (!p || n == 0) return false;
    if (n >= 4 && std::memcmp(p, "DDS ", 4) == 0) return decode_dds(p, n, out, header_only);
    if (n >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return decode_png(p, n, out, header_only);
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xD8) return decode_jpeg(p, n, out, header_only);
    if (n >= 2 && p[0] == 'B' && p[1] == 'M') return decode_bmp(p, n, out, header_only);
    return decode_tga(p, n, out, header_only);
}

Result GetImageInfoFromFileInMemory(const void* data, uint32_t size, ImageInfo* info) {
    if (!data || size == 0 || !info) return ERR_INVALIDCALL;
    DecodedImage img;
    if (!decode_image(static_cast<const uint8_t*>(data), size, &img, true)) return XERR_INVALIDDATA;
    *info = {img.width, img.height, 1, 1, img.format, RTYPE_TEXTURE, img.kind};
    return OK;
}

Result LoadSurfaceFromFileInMemory(Surface* dst, const void*, const Rect* dst_rect, const void* data, uint32_t size,
                                   const Rect* src_rect, uint32_t filter, Color color_key, ImageInfo* info) {
    if (!dst || !data || size == 0 || dst->locked || !dst->device || format_bytes(dst->desc.Format) == 0)
        return ERR_INVALIDCALL;
    DecodedImage img;
    if (!decode_image(static_cast<const uint8_t*>(data), size, &img, false)) return XERR_INVALIDDATA;
    if (info) *info = {img.width, img.height, 1, 1, img.format, RTYPE_TEXTURE, img.kind};
    Rect sr = src_rect ? *src_rect : Rect{0, 0, static_cast<int32_t>(img.width), static_cast<int32_t>(img.height)};
    Rect dr = dst_rect ? *dst_rect
                       : Rect{0, 0, static_cast<int32_t>(dst->desc.Width), static_cast<int32_t>(dst->desc.Height)};
    if (!valid_rect(sr, img.width, img.height) || !valid_rect(dr, dst->desc.Width, dst->desc.Height))
        return ERR_INVALIDCALL;

    uint32_t dw = static_cast<uint32_t>(dr.right - dr.left), dh = static_cast<uint32_t>(dr.bottom - dr.top);
    uint32_t kind = filter == FILTER_DEFAULT ? FILTER_TRIANGLE : (filter & 0xFF);
    if (kind < FILTER_NONE || kind > FILTER_BOX) return ERR_INVALIDCALL;
    // A big picture is held once at a time where it can be: the decoded pixels become the part taken, which
    // becomes the resampled picture, and that is let go before the GPU takes its own copy.
    uint32_t sw = static_cast<uint32_t>(sr.right - sr.left), sh = static_cast<uint32_t>(sr.bottom - sr.top);
    Pixels part;
    if (sw == img.width && sh == img.height) {
        part = std::move(img.argb);
    } else {
        part.resize(static_cast<size_t>(sw) * sh);
        for (uint32_t y = 0; y < sh; y++)
            std::copy_n(&img.argb[static_cast<size_t>(sr.top + y) * img.width + sr.left], sw, &part[y * sw]);
        Pixels().swap(img.argb);
    }
    if (color_key != 0) std::replace(part.begin(), part.end(), color_key, Color{0});
    Pixels pixels = resample(std::move(part), sw, sh, dw, dh, kind);

    // Written through the surface's memory; a GPU surface keeps what lies outside the rectangle.
    Device* dev = dst->device;
    bool whole = dw == dst->desc.Width && dh == dst->desc.Height;
    const bool held = dst->holds_pixels();
    if (whole && dst->home != Home::Memory && (dst->desc.Format == FMT_A8R8G8B8 || dst->desc.Format == FMT_X8R8G8B8)) {
        // These formats store a pixel as its ARGB word: the picture goes to the GPU as it is.
        dev->gpu_upload(dst, dr, reinterpret_cast<const uint8_t*>(pixels.data()), dw * 4);
        dst->let_go_of_pixels();
        return OK;
    }
    dst->ensure_mem();
    if (!held && !whole) dev->gpu_download(dst, dst->mem.data(), dst->pitch());
    const uint32_t bpp = format_bytes(dst->desc.Format), pitch = dst->pitch();
    const bool word = std::endian::native == std::endian::little &&
                      (dst->desc.Format == FMT_A8R8G8B8 || dst->desc.Format == FMT_X8R8G8B8);
    for (uint32_t y = 0; y < dh; y++) {
        uint8_t* row = &dst->mem[static_cast<size_t>(dr.top + y) * pitch + static_cast<size_t>(dr.left) * bpp];
        if (word) { // stored as its ARGB word, like the picture's: a row is copied whole
            std::memcpy(row, &pixels[static_cast<size_t>(y) * dw], static_cast<size_t>(dw) * 4);
            continue;
        }
        for (uint32_t x = 0; x < dw; x++) write_pixel(dst->desc.Format, row + x * bpp, pixels[y * dw + x]);
    }
    Pixels().swap(pixels);
    if (dst->home != Home::Memory) {
        const uint8_t* first = dst->mem.data() + static_cast<size_t>(dr.top) * dst->pitch() + dr.left * bpp;
        dev->gpu_upload(dst, dr, first, dst->pitch());
        dst->let_go_of_pixels(); // the GPU's copy is the picture now
    }
    return OK;
}

} // namespace plat::gpu
