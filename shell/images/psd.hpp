// Reader of layered paint files (8-bit RGB, layers with red, green, blue and transparency channels, raw or packed
// channel data) into 32-bit pixels and in-memory TGA images. Only the map editor's test loader uses it. Every
// offset, length and id read from a file is checked against the data before use.
#pragma once
#include <cstdint>

constexpr int kPsdMaxChannels = 16;
// A layer's pixels hold at most this many bytes, one for each channel.
constexpr int kPsdMaxStride = 8;

struct PSD_LAYER_INFO {
    int32_t left, top;
    int32_t width, height;
    int32_t file_width, file_height;
    int32_t channels;
    uint32_t data_offset; // the layer's channel data area, from the start of the file
    uint16_t channel_id[kPsdMaxChannels];
    uint32_t channel_size[kPsdMaxChannels];
    uint32_t channel_offset[kPsdMaxChannels]; // from data_offset
    int32_t blend;                            // 0 normal, 1 multiply, 2 screen
    int32_t opacity;                          // 0-255
    int32_t visible;
    char name[256];
};

// The merged image (index negative) or one layer as pixels of one byte per channel (mem_alloc; the caller frees
// them), with its record; null when the file or the layer cannot be read.
uint8_t* psd_read(const uint8_t* data, uint32_t size, int index, PSD_LAYER_INFO* info);
// The number of layers; 0 without a layer section.
int psd_layer_count(const uint8_t* data, uint32_t size);
// Fills the record of a layer; false for a file that is not 8-bit RGB, a missing layer or a damaged record.
bool psd_layer_read(const uint8_t* data, uint32_t size, int index, PSD_LAYER_INFO* info);
// Expands the merged image data (size bytes) into dst (width x height pixels of 4 bytes, cleared), channel c into
// byte c of each pixel, channels bytes apart. dst, or null for an unknown compression or damaged data.
uint8_t* psd_plane_unpack(const uint8_t* merged, uint32_t size, uint8_t* dst, int channels, uint32_t width,
                          uint32_t height);
// Expands the layer's channels into dst (width x height pixels of channels bytes, cleared). dst, or null when a
// channel lies outside the data or a packed row overruns its count.
uint8_t* psd_layer_compose(const uint8_t* data, uint32_t size, uint8_t* dst, const PSD_LAYER_INFO* info);
// A new 32-bit TGA image of the target size (its width rounded up to a multiple of 4) with the source pixels
// (3 or 4 bytes each; 3 gives alpha 255) placed at the offset; null for another pixel size or a size too large.
uint8_t* psd_tga_build(const char* tag, uint32_t src_width, uint32_t src_height, const uint8_t* src, int bpp,
                       int32_t offset_x, int32_t offset_y, uint32_t width, uint32_t height);
// The first layer of the file as a TGA image on the file's canvas, or null.
uint8_t* psd_layer_tga(const uint8_t* data, uint32_t size);
// Reads map\mikata_test.psd of the game folder and makes the TGA image of its first layer; null without the file.
uint8_t* psd_test_load();
