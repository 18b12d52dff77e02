// What the 2D and 3D sprite batches share: rectangles, the texture coordinates of each stage's source rectangle,
// the corners that receive them, and points mapped through a matrix as row vectors.
#pragma once
#include <cstdint>

#include "gfx/matrix.hpp"

class CTexture;

// A position and a size (destination or source, in pixels).
struct SpriteRect {
    float x, y, w, h;
};

// The texture coordinates of one stage: left and right U, top and bottom V.
struct StageCoords {
    float left, top, right, bottom;
};

enum SpriteCorner { kLeftTop, kRightTop, kRightBottom, kLeftBottom };

constexpr uint32_t kSpriteStages = 4;

// For each stage below the count (at most four) that keeps a texture: its source rectangle's coordinates, the
// texel offset added to the left and top pixel and taken from the right and bottom one, the two V pixel values
// multiplied by v_factor. Every other stage gets zeros.
void sprite_stage_coords(CTexture* const textures[kSpriteStages], const SpriteRect* sources, uint32_t stages,
                         float texel_offset, float v_factor, StageCoords out[kSpriteStages]);

// The corner's pair of every stage into a vertex's four coordinate pairs.
void sprite_corner_uv(const StageCoords coords[kSpriteStages], SpriteCorner corner, float uv[kSpriteStages][2]);

// (x, y, z) as a row vector times the matrix, with or without its fourth row.
void map_point(const CMatrix& m, float x, float y, float z, bool translate, float out[3]);

// The segment angles of rings and bands: i x 65,536 / n, truncated.
inline int32_t segment_angle(int32_t i, int32_t n) {
    return static_cast<int32_t>(static_cast<int64_t>(i) * 65536 / n);
}
