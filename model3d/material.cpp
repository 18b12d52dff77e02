// Materials: colours, textures and states of a mesh subset, and the draw of its range.
#include "model3d/material.hpp"

#include <cstring>

#include "gfx/critical_section.hpp"
#include "gfx/texture.hpp"
#include "model3d/effect_flags.hpp"
#include "model3d/shader.hpp"

namespace gpu = plat::gpu;

namespace {

// Stores the look of a mesh subset and draws it. The setters only change fields; nothing reaches
// the device until Apply, which sets states, textures and effect values in turn, commits the
// effect and issues the draw. Owned textures hold a reference that is released under texture_lock,
// while attached ones are plain pointers whose owner must keep them alive as long as the material
// may draw.
void drop_locked(CTexture*& t) {
    if (!t) return;
    CSectionLock guard(texture_lock);
    t->Release();
    t = nullptr;
}

} // namespace

CMaterial::CMaterial() : stateBlock(Game3D::defaultStates), material{} {
    // White diffuse with 0.3 ambient is what SetMaterial would derive for white without emissive,
    // so a material never set still follows the same rule.
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {0.3f, 0.3f, 0.3f, 0.0f};
}

CMaterial::~CMaterial() {
    for (CTexture*& t : textures) drop_locked(t);
    // Attached textures are forgotten without a release, as no reference was taken for them.
    for (CTexture*& t : attachedTextures) t = nullptr;
}

void CMaterial::SetMaterial(const gpu::Material& m) {
    material = m;
    // A diffuse of 0.5 with an emissive of 0.1 gives 0.25. The sum is not clamped, and the ambient
    // alpha stays as passed in.
    material.Ambient.r = m.Diffuse.r * 0.3f + m.Emissive.r;
    material.Ambient.g = m.Diffuse.g * 0.3f + m.Emissive.g;
    material.Ambient.b = m.Diffuse.b * 0.3f + m.Emissive.b;
}

void CMaterial::SetTexture(uint32_t stage, CTexture* texture) {
    if (stage >= kMaterialStages) return;
    if (texture) texture->AddRef(); // before the drop: the same texture may be set again
    drop_locked(textures[stage]);
    textures[stage] = texture;
}

void CMaterial::AttachTexture(uint32_t stage, CTexture* texture) {
    if (stage >= kMaterialStages) return;
    drop_locked(textures[stage]);
    // No reference is taken. Where Apply binds the device stages itself, this texture outranks the
    // owned one until null is attached.
    attachedTextures[stage] = texture;
}

void CMaterial::SetAlpha(float alpha) {
    material.Diffuse.a = alpha;
}

void CMaterial::SetDiffuseRGBA(float r, float g, float b, float a) {
    // Ambient is not derived again here, unlike in SetMaterial, so it keeps its earlier value.
    material.Diffuse = {r, g, b, a};
}

void CMaterial::SetColor(const float* diffuse, const float* uv, uint32_t editBits) {
    material.Diffuse = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    // Copies four floats, so uv must point to at least that many, as must diffuse.
    std::memcpy(uvPara, uv, sizeof(uvPara));
    drawEditBits = editBits;
}

void CMaterial::SetTextureName(uint32_t stage, const char* name) {
    if (stage >= kMaterialStages) return;
    std::strncpy(textureNames[stage], name ? name : "", kTextureNameBytes - 1);
    // strncpy writes no terminator when the name fills the 259 bytes it may use, so the last byte
    // is set by hand.
    textureNames[stage][kTextureNameBytes - 1] = '\0';
}

void CMaterial::GetTextureName(uint32_t stage, char* out) {
    if (stage >= kMaterialStages) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, textureNames[stage], kTextureNameBytes);
}

uint32_t CMaterial::Apply(uint32_t flags, CShader* effect, const AttributeRange& range) {
    gpu::Device* dev = Game3D::device;
    // Leaves before touching any state, so an empty range has no side effects.
    if (range.faceCount == 0 || !dev) return 0;
    if (drawEditFlag) Game3D::ApplyStateBlock(stateBlock);
    // With the flag clear the textures are bound to the device stages directly; with it set they
    // are passed to the effect by name.
    if (!(flags & EffectParam::kTextureStages)) {
        for (uint32_t s = 0; s < kMaterialStages; s++) {
            CTexture* chosen = attachedTextures[s] ? attachedTextures[s] : textures[s];
            if (!chosen) {
                dev->SetTexture(s, nullptr);
            } else if (Game3D::stageTextures[s] != chosen) {
                // The reference GetTexture hands out is given back once the device has the
                // texture.
                gpu::Texture* t = chosen->GetTexture();
                dev->SetTexture(s, t);
                if (t) t->Release();
            }
            // Remembers what the stage holds, so the next material using the same texture skips
            // the bind.
            Game3D::stageTextures[s] = chosen;
        }
    } else if (effect) {
        const char* kStageNames[kMaterialStages] = {"TextureStage0", "TextureStage1", "TextureStage2", "TextureStage3"};
        for (uint32_t s = 0; s < kMaterialStages; s++) effect->SetTexture(kStageNames[s], textures[s]);
    }
    if (flags & EffectParam::kEdit) {
        Game3D::SetRenderState(gpu::RS_BLENDOP, gpu::BLENDOP_ADD);
        Game3D::SetRenderState(gpu::RS_SRCBLEND, gpu::BLEND_SRCALPHA);
        // With source 0.8, alpha 0.5 and destination 0.4, additive gives 0.4 + 0.4 = 0.8 and the
        // usual blend 0.4 + 0.2 = 0.6.
        Game3D::SetRenderState(gpu::RS_DESTBLEND,
                               (drawEditBits & kDrawEditAdditive) ? gpu::BLEND_ONE : gpu::BLEND_INVSRCALPHA);
        if (effect) {
            effect->SetVector("UvPara", uvPara);
            // The additive bit was spent on the blend state above and is masked out: bits 0x13
            // reach the effect as 0x03.
            effect->SetInt("DrawEditFlag", static_cast<int32_t>(drawEditBits & ~kDrawEditAdditive));
        }
    }
    if ((flags & EffectParam::kMaterial) && effect) {
        const float diffuse[4] = {material.Diffuse.r, material.Diffuse.g, material.Diffuse.b, material.Diffuse.a};
        const float ambient[4] = {material.Ambient.r, material.Ambient.g, material.Ambient.b, 1.0f};
        effect->SetVector("MaterialDiffuse", diffuse);
        effect->SetVector("MaterialAmbient", ambient);
    }
    // Must follow the last effect value and precede the draw, so that the draw sees them all.
    if (effect) effect->CommitChanges();
    // The start is counted in indices, three per face: face 10 begins at index 30.
    dev->DrawIndexedPrimitive(gpu::PT_TRIANGLELIST, 0, range.vertexStart, range.vertexCount, range.faceStart * 3,
                              range.faceCount);
    return range.faceCount;
}

void CMaterial::SetDrawEditFlag(uint8_t on) {
    drawEditFlag = on;
}

void CMaterial::SetStageState(uint32_t stage, uint32_t state, uint32_t value) {
    // The bounds keep the write inside the state block; anything beyond them is ignored silently.
    if (stage < kMaterialStages && state < 33) stateBlock.stages[stage][state] = value;
}

void CMaterial::SetStageParameter(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage < kMaterialStages && state < 14) stateBlock.samplers[stage][state] = value;
}

void CMaterial::SetBlendMode(uint32_t mode) {
    // Like the other state setters, this shows only once Apply runs with drawEditFlag set.
    stateBlock.blend = static_cast<int32_t>(mode);
}

void CMaterial::SetFilter(uint8_t on) {
    stateBlock.filter = on;
}

void CMaterial::SetAlphaTest(uint8_t on) {
    stateBlock.alphaTest = on;
}

void CMaterial::SetZEnable(uint8_t on) {
    stateBlock.zEnable = on;
}

void CMaterial::SetZWrite(uint8_t on) {
    stateBlock.zWrite = on;
}
