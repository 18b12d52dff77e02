// The quads a null device recorded, read back with their place, size, colour and picture.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/game.hpp"
#include "platform/gpu/null_device.hpp"

struct Drawn {
    float x, y, w, h;
    uint32_t colour; // 0xAARRGGBB
    const plat::gpu::Texture* tex;
};

// The screen transform of the quads undone (the half-pixel shift of their corners).
inline std::vector<Drawn> drawn_quads(const std::vector<plat::gpu::DrawRecord>& draws) {
    std::vector<Drawn> out;
    for (const plat::gpu::DrawRecord& d : draws) {
        if (d.vertices.size() < 3 * sizeof(ScreenVertex)) continue;
        ScreenVertex v[3];
        std::memcpy(v, d.vertices.data(), sizeof(v));
        out.push_back({v[0].x + 0.5f, v[0].y + 0.5f, v[1].x - v[0].x, v[2].y - v[0].y, v[0].color, d.textures[0]});
    }
    return out;
}
