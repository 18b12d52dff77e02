// The 3D sprite batch: a 3D primitive batch with a texture on each of four stages. Quads, rings and cylinder bands
// are oriented by a style given to them (billboards take the camera's); ribbons are widened in one of the three
// coordinate planes. Render binds the stages, sets the world transform from the batch's own style and draws
// everything in one call.
#pragma once
#include <cstdint>

#include "gfx/primitive3d.hpp"
#include "gfx/sprite_coords.hpp"

class CSprite3D : public CPrimitive3D {
public:
    explicit CSprite3D(CBaseMgr* manager) : CPrimitive3D(manager) {}
    ~CSprite3D() override;

    bool Create(uint32_t capacity, uint32_t type) override;
    void Render() override;
    // The stage keeps the texture with a reference (the one it held before is let go); stages 4 and up are ignored.
    virtual void SetTexture(uint32_t stage, CTexture* texture);

    // A quad about (x, y, z), its corners' offsets mapped through the orienting style's whole world matrix.
    virtual void DrawRect(const CStyle& orient, float x, float y, float z, float width, float height,
                          const SpriteRect* sources, uint32_t color, uint32_t stages);
    // Ring and band offsets are turned by the orienting style's world matrix without its translation.
    virtual void DrawRing(const CStyle& orient, float x, float y, float z, const SpriteRect* sources, float radius1,
                          float radius2, uint32_t color1, uint32_t color2, int32_t segments, float v_factor,
                          uint32_t stages);
    virtual void DrawCylinder(const CStyle& orient, float x, float y, float z, const SpriteRect* sources, float radius,
                              float height, uint32_t color, int32_t segments, float v_factor, uint32_t stages);
    // Ribbons through the points, each widened by its half width across its angle in one plane.
    virtual void DrawStripXY(const float* x, const float* y, const float* z, const float* half_width,
                             const int32_t* angle, const uint32_t* color, int32_t points, const SpriteRect& source);
    virtual void DrawStripYZ(const float* x, const float* y, const float* z, const float* half_width,
                             const int32_t* angle, const uint32_t* color, int32_t points, const SpriteRect& source);
    virtual void DrawStripXZ(const float* x, const float* y, const float* z, const float* half_width,
                             const int32_t* angle, const uint32_t* color, int32_t points, const SpriteRect& source);

    CTexture* stageTextures[kSpriteStages] = {};

private:
    enum class Plane { XY, YZ, XZ };
    void push_quad(const Vertex3D corners[4]);
    void strip(Plane plane, const float* x, const float* y, const float* z, const float* half_width,
               const int32_t* angle, const uint32_t* color, int32_t points, const SpriteRect& source);
};

class CSprite3DMgr : public CPrimitive3DBaseMgr {
public:
    explicit CSprite3DMgr(EngineDevice* device) : CPrimitive3DBaseMgr(device) {}
    // A new batch with one reference, or null; type: 0-4 texture-coordinate pairs kept of each vertex.
    virtual CSprite3D* Create(uint32_t capacity, uint32_t type);
};
