/*
 * Writes and reads RGBA pictures through libpng's simplified png_image interface and measures how
 * varied a picture's pixels are.
 */
#include "png_file.hpp"

#include <cstdio>
#include <png.h>
#include <set>

bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    // The buffer must hold w * h * 4 bytes, because libpng is given only a pointer and takes the
    // rows as packed (stride 0).
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

PictureVariety picture_variety(const std::vector<uint8_t>& rgba) {
    std::set<uint32_t> colours;
    PictureVariety v;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Alpha is left out, so pixels that differ only in transparency count as one colour.
        colours.insert(rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16);
        if (rgba[i] < 80 && rgba[i + 1] < 80 && rgba[i + 2] < 80) v.dark++;
    }
    v.colours = colours.size();
    return v;
}

bool read_png(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // Set before PNG_IMAGE_SIZE, which depends on it; libpng then converts whatever the file holds
    // to four bytes a pixel.
    img.format = PNG_FORMAT_RGBA;
    rgba->assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, rgba->data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    *w = static_cast<int>(img.width);
    *h = static_cast<int>(img.height);
    return true;
}
