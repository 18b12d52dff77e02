// Saving a surface as a PNG file, written whole or not at all.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/fs.hpp"
#include "platform/gpu/image_file.hpp"
#include "platform/gpu/pixel_format.hpp"

namespace plat::gpu {

// Copies the surface's bytes into a buffer, converts the chosen rectangle to ARGB words with
// read_pixel, encodes them as a PNG in memory and then writes the file. A null src_rect means the
// whole surface.
Result SaveSurfaceToFile(const char* path, ImageFileFormat format, Surface* src, const void*, const Rect* src_rect) {
    if (!path || !src || !src->device || src->locked || format_bytes(src->desc.Format) == 0) return ERR_INVALIDCALL;
    if (format != IFF_PNG) return ERR_NOTAVAILABLE;
    Rect r = src_rect ? *src_rect
                      : Rect{0, 0, static_cast<int32_t>(src->desc.Width), static_cast<int32_t>(src->desc.Height)};
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        r.right > static_cast<int32_t>(src->desc.Width) || r.bottom > static_cast<int32_t>(src->desc.Height))
        return ERR_INVALIDCALL;
    std::vector<uint8_t> pixels;
    // Both branches leave the whole surface in the buffer, with rows pitch() bytes apart, so the
    // loop below can index either in the same way.
    if (!src->holds_pixels()) {
        pixels.resize(static_cast<size_t>(src->pitch()) * src->desc.Height);
        src->device->gpu_download(src, pixels.data(), src->pitch());
    } else {
        pixels.assign(src->mem.begin(), src->mem.end());
    }
    uint32_t w = static_cast<uint32_t>(r.right - r.left), h = static_cast<uint32_t>(r.bottom - r.top);
    uint32_t bpp = format_bytes(src->desc.Format);
    std::vector<Color> argb(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++)
            argb[y * w + x] = read_pixel(src->desc.Format,
                                         &pixels[static_cast<size_t>(r.top + y) * src->pitch() + (r.left + x) * bpp]);

    png_image img;
    std::memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> rows;
    const void* buffer = argb.data();
    // The first three bytes of a colour word are blue, green and red on a little-endian machine:
    // 0xFF102030 gives 30 20 10. The fourth is dropped, so the PNG has no alpha channel.
    if (format_has_no_alpha(src->desc.Format)) {
        img.format = PNG_FORMAT_BGR;
        rows.resize(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < argb.size(); i++) std::memcpy(&rows[i * 3], &argb[i], 3);
        buffer = rows.data();
    }
    // With a null buffer libpng only works out the size needed. The second call encodes into a
    // buffer of that size.
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&img, nullptr, &bytes, 0, buffer, 0, nullptr)) return E_FAIL;
    std::vector<uint8_t> file(bytes);
    if (!png_image_write_to_memory(&img, file.data(), &bytes, 0, buffer, 0, nullptr)) return E_FAIL;
    // The path is touched only once encoding has succeeded, and commit() comes last, after the
    // complete write.
    plat::File out;
    if (!out.create_replace(path) || !out.write(file.data(), bytes) || !out.commit()) return E_FAIL;
    return OK;
}

// Only level0 is saved, at its full size.
Result SaveTextureToFile(const char* path, ImageFileFormat format, Texture* src, const void* palette) {
    if (!src) return ERR_INVALIDCALL;
    return SaveSurfaceToFile(path, format, src->level0, palette, nullptr);
}

} // namespace plat::gpu
