// The running program's picture as the tests see it: the back buffer read before it is shown, and its comparison
// with a golden picture.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int kCaptureWidth = 1280, kCaptureHeight = 720;

// The back buffer as RGBA rows, kCaptureWidth x kCaptureHeight; empty when it cannot be read at that size.
std::vector<uint8_t> capture_back_buffer();
// The top-left w x h of the back buffer (what a smaller viewport drew) as RGBA rows; empty when it cannot be read.
std::vector<uint8_t> capture_back_buffer_corner(int w, int h);
// The program draws the same pixels on every machine (the null device and Mesa's llvmpipe both round alike): a
// picture matches its golden one pixel for pixel. The failure says how many pixels differ, where and by how much.
::testing::AssertionResult matches_golden(const std::vector<uint8_t>& capture, const std::string& golden_png);
// The same for an RGBA picture of any size.
::testing::AssertionResult matches_golden(const std::vector<uint8_t>& picture, int w, int h,
                                          const std::string& golden_png);
