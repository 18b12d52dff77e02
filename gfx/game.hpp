// The engine's 2D blitter: the screen quad (one dynamic vertex buffer holding one textured quad at a time), the
// scaling effect made from the archive's DID_BIC_FX text, and the list of shader effects.
#pragma once
#include <cstdint>

#include "platform/gpu/device.hpp"
#include "platform/gpu/effect.hpp"

class CTexture;

// The vertex of the 2D paths: position, rhw, colour and four texture-coordinate pairs (52 bytes).
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float uv[4][2];
};
static_assert(sizeof(ScreenVertex) == 52);
constexpr uint32_t kScreenVertexFvf = plat::gpu::FVF_XYZRHW | plat::gpu::FVF_DIFFUSE | plat::gpu::fvf_tex(4);

// The vertex of the bicubic stretch: position, rhw and eight tap coordinates (80 bytes).
struct BicubicVertex {
    float x, y, z, rhw;
    float uv[8][2];
};
static_assert(sizeof(BicubicVertex) == 80);

class Game {
public:
    static bool Initialize();
    static void ReleaseQuad();
    // Makes the screen-quad vertex buffer again after a device reset.
    static bool RestoreVertexBuffer();

    // texture: the texture slot's texture field (null: no slot; a slot holding null draws untextured).
    static void DrawRect(float x, float y, float w, float h, int32_t angle, float sx, float sy, float sw, float sh,
                         uint32_t color, CTexture** texture, uint8_t mirror, int32_t tilt_h, int32_t tilt_v);
    static void DrawQuadCorners(float sx, float sy, float sw, float sh, uint32_t color, CTexture** texture,
                                uint8_t mirror, const float corners[4][2]);
    static void DrawRectBicubic(float x, float y, float w, float h, int32_t angle, float sx, float sy, float sw,
                                float sh, uint32_t color, CTexture** texture, uint8_t mirror, int32_t src_width,
                                int32_t src_height);
    // Positions in logical pixels, the first texture-coordinate pair in picture pixels.
    static void DrawQuad(ScreenVertex v[4], CTexture** texture);

    static plat::gpu::VertexBuffer* quadBuffer;
    static plat::gpu::Effect* scalingEffect;
    static plat::gpu::EffectHandle technique;
    // Set by the sprite pool before each sprite: scale the quad from 1280 x 720 to the scaling target.
    static uint8_t windowScaling;
    static int32_t scaleTargetWidth, scaleTargetHeight;
};

class CShader;

// The model engine's effects: made into the effect list, released from it. Create generates the effect of the option
// bits and reports its parameter flags.
namespace VelaShaderFx {
CShader* Create(uint32_t options, uint32_t maxInfluences, uint32_t paletteSize, uint32_t* paramFlags);
void Release(CShader* effect);
} // namespace VelaShaderFx

// Releases every effect of the effect list (shutdown).
void VelaShaderFx_DeleteAll();
