#include "screen_capture.hpp"

#include <algorithm>
#include <cstdlib>

#include "gfx/game3d.hpp"
#include "png_file.hpp"

namespace {

// The top-left w x h of the back buffer; with whole set, only a back buffer of exactly that size.
std::vector<uint8_t> read_back_buffer(uint32_t w, uint32_t h, bool whole) {
    std::vector<uint8_t> out;
    void* bits = nullptr;
    int32_t pitch = 0;
    plat::gpu::Format f{};
    uint32_t bw = 0, bh = 0;
    if (!Game3D::LockBackBuffer(&bits, &pitch, &f, &bw, &bh)) return out;
    if (bits && (whole ? bw == w && bh == h : bw >= w && bh >= h)) {
        out.resize(size_t{w} * h * 4);
        for (uint32_t y = 0; y < h; y++)
            for (uint32_t x = 0; x < w; x++) {
                const uint8_t* px = static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * pitch + x * 4;
                uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
                o[0] = px[2], o[1] = px[1], o[2] = px[0], o[3] = 255;
            }
    }
    Game3D::backBuffer->UnlockRect();
    Game3D::backBufferLocked = 0;
    return out;
}

} // namespace

std::vector<uint8_t> capture_back_buffer() {
    return read_back_buffer(kCaptureWidth, kCaptureHeight, true);
}

std::vector<uint8_t> capture_back_buffer_corner(int w, int h) {
    return read_back_buffer(static_cast<uint32_t>(w), static_cast<uint32_t>(h), false);
}

::testing::AssertionResult matches_golden(const std::vector<uint8_t>& capture, const std::string& golden_png) {
    return matches_golden(capture, kCaptureWidth, kCaptureHeight, golden_png);
}

::testing::AssertionResult matches_golden(const std::vector<uint8_t>& picture, int w, int h,
                                          const std::string& golden_png) {
    int gw = 0, gh = 0;
    std::vector<uint8_t> want;
    if (!read_png(golden_png, &gw, &gh, &want)) return ::testing::AssertionFailure() << "cannot read " << golden_png;
    if (gw != w || gh != h || want.size() != picture.size())
        return ::testing::AssertionFailure()
               << golden_png << " is " << gw << " x " << gh << ", the picture " << w << " x " << h;
    // Every pixel is compared: one changed digit or icon changes a few dozen by far more than a step of rounding, so
    // none may differ by more. A step or two is the software rasterizer's rounding of anti-aliased edges, which
    // follows the processor's instruction set (fused multiply-add or not), not the picture.
    constexpr int kRounding = 2;
    size_t off = 0;
    int worst = 0, left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            int most = 0;
            for (size_t c = 0; c < 4; c++) most = std::max(most, std::abs(int(want[i + c]) - int(picture[i + c])));
            if (most <= kRounding) continue;
            off++;
            worst = std::max(worst, most);
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    if (off == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " pixels differ from " << golden_png << ", inside (" << left << ", "
                                         << top << ") - (" << right << ", " << bottom << "), by up to " << worst
                                         << " in a channel";
}
