// Writing what the picture tools make: PNG bytes of a sheet, and files rewritten only when their bytes change.
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "canvas.hpp"

// Encodes a sheet as PNG bytes in memory, and stores bytes under a path only when the file there
// differs from them.
std::string sheet_png(const Sheet& s) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s.width);
    image.height = static_cast<png_uint_32>(s.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this call only reports the size needed. The second call fills the string
    // and sets size to the bytes written, hence the resize after it.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, s.rgba.data(), 0, nullptr)) return "";
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, s.rgba.data(), 0, nullptr)) return "";
    out.resize(size);
    return out;
}

bool write_if_changed(const std::string& path, const std::string& bytes) {
    {
        std::ifstream old(path, std::ios::binary);
        if (old && std::string((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>()) == bytes)
            return true;
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    // The block above has closed the stream by now, so the rename moves a complete file over the
    // old one.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}
