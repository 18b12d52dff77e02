// The quads a null device recorded, read back with their place, size, colour, picture and the part of the picture
// they show; and the battle digits among them read back as a number.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/game.hpp"
#include "platform/gpu/null_device.hpp"

struct Drawn {
    float x, y, w, h;
    uint32_t colour; // 0xAARRGGBB
    const plat::gpu::Texture* tex;
    float u0, v0, u1, v1; // texture coordinates of the top left and the bottom right corner
};

// The screen transform of the quads undone (the half-pixel shift of their corners).
inline std::vector<Drawn> drawn_quads(const std::vector<plat::gpu::DrawRecord>& draws) {
    std::vector<Drawn> out;
    for (const plat::gpu::DrawRecord& d : draws) {
        if (d.vertices.size() < 3 * sizeof(ScreenVertex)) continue;
        ScreenVertex v[3];
        std::memcpy(v, d.vertices.data(), sizeof(v));
        out.push_back({v[0].x + 0.5f, v[0].y + 0.5f, v[1].x - v[0].x, v[2].y - v[0].y, v[0].color, d.textures[0],
                       v[0].uv[0][0], v[0].uv[0][1], v[1].uv[0][0], v[2].uv[0][1]});
    }
    return out;
}

// The part of a picture of that canvas size a quad shows, in whole pixels: x, y, w, h.
struct SourceRect {
    int32_t x, y, w, h;
    bool operator==(const SourceRect&) const = default;
};
inline SourceRect source_rect(const Drawn& d, float canvas_w, float canvas_h) {
    const auto px = [](float t, float size) { return static_cast<int32_t>(std::lround(t * size)); };
    return {px(d.u0, canvas_w), px(d.v0, canvas_h), px(d.u1, canvas_w) - px(d.u0, canvas_w),
            px(d.v1, canvas_h) - px(d.v0, canvas_h)};
}

// The number the battle digits (a column of 8 x 14 cells, digit d 16 d down) spell on the row at y, from the quads
// of that sheet: their digits in order of x; -1 when none was drawn there.
inline int64_t drawn_digits(const std::vector<Drawn>& quads, const plat::gpu::Texture* sheet, float canvas_h, float y,
                            float left, float right) {
    std::vector<std::pair<float, int32_t>> cells;
    for (const Drawn& d : quads)
        if (d.tex == sheet && d.y == y && d.x >= left && d.x + d.w <= right)
            cells.push_back({d.x, static_cast<int32_t>(std::lround(d.v0 * canvas_h)) / 16});
    if (cells.empty()) return -1;
    std::sort(cells.begin(), cells.end());
    int64_t n = 0;
    for (const auto& c : cells) n = n * 10 + c.second;
    return n;
}
