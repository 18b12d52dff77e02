// Image files for textures: information and loading from memory (32-bit and 24-bit TGA, uncompressed DDS, PNG,
// JPEG, BMP) into any surface with a filter, a destination rectangle and a colour key; saving a surface as PNG.
#pragma once
#include <cstdint>

#include "platform/gpu/device.hpp"

namespace plat::gpu {

enum ImageFileFormat : uint32_t { IFF_BMP = 0, IFF_JPG = 1, IFF_TGA = 2, IFF_PNG = 3, IFF_DDS = 4 };

struct ImageInfo {
    uint32_t Width, Height, Depth, MipLevels;
    gpu::Format Format;
    gpu::ResourceType ResourceType;
    gpu::ImageFileFormat ImageFileFormat;
};

// Filters: the kind in the low byte, flags above (dithering is accepted and not done).
constexpr uint32_t FILTER_NONE = 1;
constexpr uint32_t FILTER_POINT = 2;
constexpr uint32_t FILTER_LINEAR = 3;
constexpr uint32_t FILTER_TRIANGLE = 4;
constexpr uint32_t FILTER_BOX = 5;
constexpr uint32_t FILTER_DITHER = 0x80000;
constexpr uint32_t FILTER_DEFAULT = 0xFFFFFFFFu;

// XERR_INVALIDDATA for anything that is not a whole image of a kind listed above.
Result GetImageInfoFromFileInMemory(const void* data, uint32_t size, ImageInfo* info);

// The source rectangle of the image (whole image without one) is filtered into the destination rectangle of the
// surface (whole surface without one), converted to the surface's format. Pixels equal to the colour key (ARGB;
// 0 for none) become transparent black first. The palette is not used.
Result LoadSurfaceFromFileInMemory(Surface* dst, const void* palette, const Rect* dst_rect, const void* data,
                                   uint32_t size, const Rect* src_rect, uint32_t filter, Color color_key,
                                   ImageInfo* info);

// Saves the surface (or a rectangle of it) as a PNG file; formats without alpha are written without alpha. The file
// is written beside the target and put in its place whole. Other file kinds answer ERR_NOTAVAILABLE.
Result SaveSurfaceToFile(const char* path, ImageFileFormat format, Surface* src, const void* palette,
                         const Rect* src_rect);
Result SaveTextureToFile(const char* path, ImageFileFormat format, Texture* src, const void* palette);

} // namespace plat::gpu
