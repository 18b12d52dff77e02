// Packed image data: the program's own image format in the archives ("CLS_TEXFILE"), expanded into a 32-bit TGA
// image in memory. Every offset and size read from the data is checked against its byte count.
#pragma once
#include <cstdint>

#include "gfx/tex_data.hpp"

// 1 when the data begins with the magic and its terminator, else 0.
int texfile_check(const uint8_t* data, uint32_t size);

// The new TGA image (mem_alloc, tag "tga"; the caller frees it), or null. Fills the slot's origin and packed size
// when a slot is given.
uint8_t* texfile_tenkai(const uint8_t* data, uint32_t size, TEX_DATA* slot);

// The smallest power of two at or above size, from 1 to 8,192; 0 gives 0; every size above 4,096 gives 8,192.
uint32_t pow2_ceil(uint32_t size);

// The canvas the data expands to; false when the data cannot be expanded (damaged, too large, wrong version).
bool texfile_canvas(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height);

// Fills the cleared pixel area (4 bytes a pixel, canvas width x height) from the image header; head_size counts the
// bytes from the header to the end of the data. Answers the pixel area, or null when a work buffer is missing.
uint8_t* texfile_tenkai_pixels(const uint8_t* head, uint32_t head_size, uint8_t* pixels, uint32_t canvas_width,
                               uint32_t canvas_height, uint32_t origin_x, uint32_t origin_y);

// Decodes one plane into one byte of each pixel (stride bytes apart, starting at byte channel) of a cleared
// canvas; rows and runs are clipped at the canvas. 1 on success, -1 for a failed plane, 0 for an empty image.
int texfile_unpack_rle(uint8_t* dst, uint32_t stride, uint32_t channel, const uint8_t* plane, uint32_t plane_size,
                       uint32_t canvas_width, uint32_t canvas_height, uint32_t width, uint32_t height,
                       uint32_t origin_x, uint32_t origin_y);

// One packed row (header n up to 128: n + 1 literal bytes; above: the next byte 257 - n times) into every
// stride-th byte of out, at most limit columns; false when a run reaches past the count bytes of the row.
bool texfile_unpack_row(const uint8_t* src, uint32_t count, uint8_t* out, uint32_t stride, uint32_t limit);
