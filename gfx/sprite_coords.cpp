// Texture coordinates of the sprite batches' stages and points mapped through matrices.
#include "gfx/sprite_coords.hpp"

#include <algorithm>

#include "gfx/texture.hpp"

void sprite_stage_coords(CTexture* const textures[kSpriteStages], const SpriteRect* sources, uint32_t stages, float t,
                         float v_factor, StageCoords out[kSpriteStages]) {
    stages = std::min(stages, kSpriteStages);
    for (uint32_t s = 0; s < kSpriteStages; ++s) {
        // Zeroed before the test, so a skipped stage still holds defined coordinates. sources[s]
        // is read only past the test, so the array needs no more entries than the stage count.
        out[s] = {};
        CTexture* tex = textures[s];
        if (s >= stages || !tex) continue;
        const SpriteRect& r = sources[s];
        // With t 0.5, x 10 and w 32 the U pair comes from pixels 10.5 and 41.5, half a texel
        // inside each edge.
        out[s].left = tex->PixelToU(r.x + t);
        out[s].top = tex->PixelToV((r.y + t) * v_factor);
        out[s].right = tex->PixelToU(r.x + r.w - t);
        out[s].bottom = tex->PixelToV((r.y + r.h - t) * v_factor);
    }
}

void sprite_corner_uv(const StageCoords coords[kSpriteStages], SpriteCorner corner, float uv[kSpriteStages][2]) {
    for (uint32_t s = 0; s < kSpriteStages; ++s) {
        const bool left = corner == kLeftTop || corner == kLeftBottom;
        const bool top = corner == kLeftTop || corner == kRightTop;
        uv[s][0] = left ? coords[s].left : coords[s].right;
        uv[s][1] = top ? coords[s].top : coords[s].bottom;
    }
}

// Offsets and directions pass translate as false, so the fourth row, the matrix's position, does
// not move them.
void map_point(const CMatrix& m, float x, float y, float z, bool translate, float out[3]) {
    for (int c = 0; c < 3; ++c)
        out[c] = x * m.at(0, c) + y * m.at(1, c) + z * m.at(2, c) + (translate ? m.at(3, c) : 0.0f);
}
