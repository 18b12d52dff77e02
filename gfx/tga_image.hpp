// Expanded TGA images in memory (as the packed-image expansion makes them): their byte size, and the overlay
// merge of the event pictures.
#pragma once
#include <cstdint>

// A new cleared 32-bit image (mem_alloc with the tag; the caller frees it) with its header (type 2, the size, the
// descriptor) and footer written; null when it cannot be allocated or is larger than 65,535 in either direction.
uint8_t* tga_new(uint32_t width, uint32_t height, uint8_t descriptor, const char* tag);

// 46 bytes of header and footer plus the pixels by the depth byte (8, 24 or 32 bits; any other depth counts none).
uint32_t tga_size(const uint8_t* tga);

// Copies blue, green and red of every overlay pixel whose alpha is 255 onto the base pixel at the same row and
// column (the base's alpha stays). Only the area both images cover is visited, so an overlay larger than its base
// cannot write past it. Both images are 32-bit.
void tex_merge_overlay(uint8_t* base, const uint8_t* overlay);
