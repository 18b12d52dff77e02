// PNG files of captured pictures, for looking at what a test drew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RGBA rows from top to bottom; false when the file cannot be written.
bool write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

// Reads a PNG as RGBA rows from top to bottom; false when the file cannot be read.
bool read_png(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba);
