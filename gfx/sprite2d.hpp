// The 2D sprite batch: a 2D primitive batch with a texture on each of four stages and thirteen ways of building
// textured screen-space triangles (quads plain, turned flat or in three dimensions or by a matrix; rings and
// cylinder bands of quads; turned triangles; ribbons). Render binds the four stages and draws the whole batch in one
// call. Angles count 65,536 to the turn; every quad shows its source rectangles whole.
#pragma once
#include <cstdint>

#include "gfx/matrix.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/sprite_coords.hpp"

// A vertex of the triangle operations: position, rhw (not read), colour, and a pixel position in stage 0's picture.
struct TriangleVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TriangleVertex) == 28);

class CSprite2D : public CPrimitive2D {
public:
    explicit CSprite2D(CBaseMgr* manager) : CPrimitive2D(manager) {}
    ~CSprite2D() override;

    void Render() override;
    // The stage keeps the texture with a reference (the one it held before is let go); stages 4 and up are ignored.
    virtual void SetTexture(uint32_t stage, CTexture* texture);

    // rect: destination; sources: one source rectangle per stage, read for the first `stages` stages.
    virtual void DrawRect(const SpriteRect& rect, float z, const SpriteRect* sources, uint32_t color, uint32_t stages);
    // Turned about the rectangle's centre moved by the offsets; a growing angle turns clockwise on the screen.
    virtual void DrawRectRotate(const SpriteRect& rect, float z, const SpriteRect* sources, uint32_t color,
                                int32_t angle, uint32_t stages, float center_dx, float center_dy);
    virtual void DrawRectRotate3D(const SpriteRect& rect, float z, const SpriteRect* sources, uint32_t color,
                                  int32_t angle_x, int32_t angle_y, int32_t angle_z, uint32_t stages);
    // A quad of stage 0's source size about the origin, mapped through the matrix (depth from its third column).
    virtual void DrawRectMatrix(const CMatrix& matrix, const SpriteRect* sources, uint32_t color, uint32_t stages);
    // Segment i runs from angle i x 65,536 / n to the next; angle 0 points up the screen. Each segment's quad goes
    // from radius 2 (colour 2, left U) to radius 1 (colour 1, right U).
    virtual void DrawRing(float cx, float cy, float z, const SpriteRect* sources, float radius1, float radius2,
                          uint32_t color1, uint32_t color2, int32_t segments, float v_factor, uint32_t stages);
    virtual void DrawRingAngle(float cx, float cy, float z, const SpriteRect* sources, float radius1, float radius2,
                               uint32_t color1, uint32_t color2, int32_t segments, int32_t start_angle, float v_factor,
                               uint32_t stages);
    virtual void DrawRingRotate3D(float cx, float cy, float z, const SpriteRect* sources, float radius1, float radius2,
                                  uint32_t color1, uint32_t color2, int32_t segments, int32_t angle_x, int32_t angle_y,
                                  int32_t angle_z, float v_factor, uint32_t stages);
    // A band round the centre whose edges lie half the height below and above z.
    virtual void DrawCylinder(float cx, float cy, float z, const SpriteRect* sources, float radius, float height,
                              uint32_t color, int32_t segments, float v_factor, uint32_t stages);
    virtual void DrawCylinderAngle(float cx, float cy, float z, const SpriteRect* sources, float radius, float height,
                                   uint32_t color, int32_t segments, int32_t start_angle, float v_factor,
                                   uint32_t stages);
    virtual void DrawCylinderRotate3D(float cx, float cy, float z, const SpriteRect* sources, float radius,
                                      float height, uint32_t color, int32_t segments, int32_t angle_x, int32_t angle_y,
                                      int32_t angle_z, float v_factor, uint32_t stages);
    // Turned about the centroid; only stage 0 gets coordinates (no texel offset).
    virtual void DrawTriangleRotate(const TriangleVertex vertices[3], int32_t angle, uint32_t stages);
    virtual void DrawTriangleRotate3D(const TriangleVertex vertices[3], int32_t angle_x, int32_t angle_y,
                                      int32_t angle_z, uint32_t stages);
    // A ribbon through the points, each widened by its half width across its angle; V runs down the source
    // rectangle from the first point to the last.
    virtual void DrawStrip(const float* x, const float* y, const float* z, const float* half_width,
                           const int32_t* angle, const uint32_t* color, int32_t points, const SpriteRect& source);

    CTexture* stageTextures[kSpriteStages] = {};

private:
    static ScreenVertex make_vertex(float x, float y, float z, uint32_t color, const StageCoords coords[4],
                                    SpriteCorner corner);
    void push_quad(const ScreenVertex corners[4]);
    void ring(float cx, float cy, float z, const SpriteRect* sources, float radius1, float radius2, uint32_t color1,
              uint32_t color2, int32_t segments, int32_t start_angle, const CMatrix* turn, float v_factor,
              uint32_t stages);
    void band(float cx, float cy, float z, const SpriteRect* sources, float radius, float height, uint32_t color,
              int32_t segments, int32_t start_angle, const CMatrix* turn, float v_factor, uint32_t stages);
    void triangle(const TriangleVertex vertices[3], const CMatrix& turn);
};

class CSprite2DMgr : public CPrimitive2DBaseMgr {
public:
    explicit CSprite2DMgr(EngineDevice* device) : CPrimitive2DBaseMgr(device) {}
    // A new batch with one reference, or null; type: 0-4 texture-coordinate pairs kept of each vertex.
    virtual CSprite2D* Create(uint32_t capacity, uint32_t type, bool sorted);
};
