// JPEG through libjpeg; its fatal errors jump back here instead of ending the program.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/gpu/image_decode.hpp"

namespace plat::gpu {

namespace {

// Decodes in two passes over the same data: the first reads only the header, so that the caller
// can size an RGB buffer, and the second fills that buffer, which is then packed into opaque ARGB.
// Each pass sets up its own libjpeg state and destroys it on every way out. A fatal libjpeg error
// jumps to the setjmp point of the running pass, which reports failure.
struct ErrorTrap {
    // Must stay the first member: on_fatal casts libjpeg's pointer to it back to the whole trap.
    jpeg_error_mgr mgr;
    jmp_buf back;
};

// libjpeg expects its error_exit not to return, hence the jump.
[[noreturn]] void on_fatal(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->back, 1);
}
// Replaces the default handler, which prints to stderr.
void on_message(j_common_ptr) {}

// Plain C state only between setjmp and longjmp: the caller owns the pixel vector.
bool run(const uint8_t* p, size_t n, DecodedImage* out, bool header_only, std::vector<uint8_t>* rgb) {
    jpeg_decompress_struct cinfo;
    ErrorTrap trap;
    cinfo.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = on_fatal;
    trap.mgr.output_message = on_message;
    if (setjmp(trap.back)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, p, static_cast<unsigned long>(n));
    // The size is checked before decompression starts, as libjpeg allocates its working memory by
    // it.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !picture_size_ok(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->width = cinfo.image_width;
    out->height = cinfo.image_height;
    out->format = FMT_X8R8G8B8;
    out->kind = IFF_JPG;
    if (header_only) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // Set after the header is read, which resets it to a default, and before the start, which acts
    // on it.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The buffer holds width * height * 3 bytes, so any other output shape would not fit it.
    if (cinfo.output_components != 3 || cinfo.output_width != out->width || cinfo.output_height != out->height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    uint8_t* base = rgb->data();
    // Each read advances output_scanline, which both places the next row and ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = base + static_cast<size_t>(cinfo.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace

bool decode_jpeg(const uint8_t* p, size_t n, DecodedImage* out, bool header_only) {
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
    // A local result keeps the caller's untouched when the header pass fails.
    DecodedImage head;
    std::vector<uint8_t> none;
    if (!run(p, n, &head, true, &none)) return false;
    *out = head;
    if (header_only) return true;
    std::vector<uint8_t> rgb(static_cast<size_t>(head.width) * head.height * 3);
    if (!run(p, n, out, false, &rgb)) return false;
    out->argb.resize(static_cast<size_t>(head.width) * head.height);
    for (size_t i = 0; i < out->argb.size(); i++)
        out->argb[i] = 0xFF000000u | (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    return true;
}

} // namespace plat::gpu
