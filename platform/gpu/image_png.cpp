// PNG through libpng's simplified interface, read into B, G, R, A bytes (our ARGB words).
#include <png.h>

#include <cstring>

#include "platform/gpu/image_decode.hpp"

namespace plat::gpu {

bool decode_png(const uint8_t* p, size_t n, DecodedImage* out, bool header_only) {
    if (n < 8 || png_sig_cmp(p, 0, 8) != 0) return false;
    png_image img;
    std::memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, p, n)) return false;
    // Deflate packs at most about 1,032 bytes into one: a picture whose rows could not fit in the file is refused
    // before its pixels are allocated.
    uint64_t raw =
        static_cast<uint64_t>(img.height) * (1 + static_cast<uint64_t>(img.width) * PNG_IMAGE_PIXEL_SIZE(img.format));
    if (!picture_size_ok(img.width, img.height) || raw / 1100 > n) {
        png_image_free(&img);
        return false;
    }
    out->width = img.width;
    out->height = img.height;
    out->format = (img.format & PNG_FORMAT_FLAG_ALPHA) ? FMT_A8R8G8B8 : FMT_X8R8G8B8;
    out->kind = IFF_PNG;
    if (header_only) {
        png_image_free(&img);
        return true;
    }
    img.format = PNG_FORMAT_BGRA;
    out->argb.resize(static_cast<size_t>(img.width) * img.height);
    if (!png_image_finish_read(&img, nullptr, out->argb.data(), 0, nullptr)) {
        png_image_free(&img);
        out->argb.clear();
        return false;
    }
    return true;
}

} // namespace plat::gpu
