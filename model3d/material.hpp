// How one subset of a mesh draws: its colours, up to four textures (owned, or attached without being owned), the
// names of the textures to load, a block of device states, a UV vector and the draw-edit bits of its effect.
// Apply binds what the material needs and draws its attribute range.
#pragma once
#include <cstdint>

#include "gfx/game3d.hpp"
#include "gfx/object_model.hpp"
#include "platform/gpu/gpu_types.hpp"

class CTexture;
class CShader;

// A mesh subset: its material's index, then its faces and the vertices they use.
struct AttributeRange {
    uint32_t attribId;
    uint32_t faceStart;
    uint32_t faceCount;
    uint32_t vertexStart;
    uint32_t vertexCount;
};

constexpr uint32_t kMaterialStages = 4;
constexpr uint32_t kTextureNameBytes = 260;
// drawEditBits: additive blending in place of the usual blend.
constexpr uint32_t kDrawEditAdditive = 0x10;

class CMaterial : public CBaseObject {
public:
    CMaterial();
    ~CMaterial() override;

    // Also makes the ambient colour 0.3 of the diffuse plus the emissive.
    virtual void SetMaterial(const plat::gpu::Material& m);
    // Stage 0-3: the stage's owned texture becomes this one, with a reference of its own.
    virtual void SetTexture(uint32_t stage, CTexture* texture);
    // Stage 0-3: drops the owned texture and draws with this one, which it does not own.
    virtual void AttachTexture(uint32_t stage, CTexture* texture);
    virtual void SetAlpha(float alpha);
    virtual void SetDiffuseRGBA(float r, float g, float b, float a);
    virtual void SetColor(const float* diffuse, const float* uv, uint32_t editBits);
    virtual void SetTextureName(uint32_t stage, const char* name);
    // out holds 260 bytes; empty for a stage above 3.
    virtual void GetTextureName(uint32_t stage, char* out);
    // Binds the textures, states and effect values the parameter flags call for and draws the range's triangles
    // from the bound buffers; the number of triangles drawn.
    virtual uint32_t Apply(uint32_t paramFlags, CShader* effect, const AttributeRange& range);
    virtual void SetDrawEditFlag(uint8_t on);
    // Stage 0-3, state below 33 (stage states) or 14 (sampler states); others are not stored.
    virtual void SetStageState(uint32_t stage, uint32_t state, uint32_t value);
    virtual void SetStageParameter(uint32_t stage, uint32_t state, uint32_t value);
    virtual void SetBlendMode(uint32_t mode);
    virtual void SetFilter(uint8_t on);
    virtual void SetAlphaTest(uint8_t on);
    virtual void SetZEnable(uint8_t on);
    virtual void SetZWrite(uint8_t on);

    uint8_t drawEditFlag = 0; // apply stateBlock when set
    DeviceStateBlock stateBlock;
    plat::gpu::Material material;
    CTexture* textures[kMaterialStages] = {};
    CTexture* attachedTextures[kMaterialStages] = {};
    char textureNames[kMaterialStages][kTextureNameBytes] = {};
    uint32_t drawEditBits = 0;
    float uvPara[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
