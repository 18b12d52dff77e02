// PNG files of captured pictures, for looking at what a test drew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RGBA rows from top to bottom; false when the file cannot be written.
bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

// How varied a capture is: its number of distinct colours and of dark (text) pixels.
struct PictureVariety {
    size_t colours = 0;
    int dark = 0;
};
PictureVariety picture_variety(const std::vector<uint8_t>& rgba);
// Reads a PNG as RGBA rows from top to bottom; false when the file cannot be read.
bool read_png(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba);
