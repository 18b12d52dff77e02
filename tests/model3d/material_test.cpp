// Materials on the recording device: what Apply binds (stage textures, the attached one before the owned one, or
// the effect's stage textures), the blend states and effect values each parameter flag calls for, the state block,
// and the indexed draw of the attribute range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../gfx/engine_fixture.hpp"
#include "gfx/texture.hpp"
#include "model3d/effect_flags.hpp"
#include "model3d/material.hpp"
#include "model3d/mesh_index.hpp"
#include "model3d/shader.hpp"
#include "model3d/vertex_buffer.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

namespace gpu = plat::gpu;

// An effect of the kind a mesh may load from a file: the parameters the material sets, nothing drawn by it.
constexpr char kFileEffect[] = "float4 UvPara;\nint DrawEditFlag;\nfloat4 MaterialDiffuse;\nfloat4 MaterialAmbient;\n"
                               "texture TextureStage0;\ntexture TextureStage1;\ntexture TextureStage2;\n"
                               "texture TextureStage3;\ntechnique T { pass P {} }\n";

struct Materials : EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        vb = new CVertexBuffer(12);
        ib = new CMeshIndex(18);
        for (uint16_t i = 0; i < 18; i++) ib->GetIndices()[i] = static_cast<uint16_t>(i < 9 ? i % 4 : 4 + i % 8);
        ASSERT_TRUE(vb->Create(2, 0, 0));
        ASSERT_TRUE(ib->Create(2, 0));
        vb->Bind();
        ib->Bind();
        for (CTexture*& t : tex) t = texture_mgr->Create(8, 8, 12);
        fx = new CShader();
        ASSERT_TRUE(fx->Compile(kFileEffect, sizeof(kFileEffect)));
        null()->clear_draws();
    }
    void TearDown() override {
        fx->Release();
        for (CTexture* t : tex) t->Release();
        vb->Release();
        ib->Release();
        EngineFixture::TearDown();
    }
    static gpu::NullDevice* null() { return gpu::as_null_device(Game3D::device); }
    static gpu::Texture* device_texture(CTexture* t) { return t ? t->texture : nullptr; }
    const gpu::Effect::Parameter& param(const char* name) const { return *fx->effect->parameter(name); }

    CVertexBuffer* vb = nullptr;
    CMeshIndex* ib = nullptr;
    CTexture* tex[3] = {};
    CShader* fx = nullptr;
    const AttributeRange second{1, 3, 3, 4, 8}; // faces 3-5 over vertices 4-11
};

TEST_F(Materials, ANewMaterialStartsFromTheDeviceDefaults) {
    auto* m = new CMaterial();
    EXPECT_EQ(m->refCount, 1u);
    EXPECT_EQ(std::memcmp(&m->stateBlock, &Game3D::defaultStates, sizeof(DeviceStateBlock)), 0);
    EXPECT_EQ(m->material.Diffuse.a, 1.0f);
    EXPECT_EQ(m->material.Ambient.r, 0.3f);
    EXPECT_EQ(m->material.Ambient.a, 0.0f);
    EXPECT_EQ(m->material.Emissive.r, 0.0f);
    EXPECT_EQ(m->uvPara[2], 1.0f);
    EXPECT_EQ(m->uvPara[0], 0.0f);
    char name[kTextureNameBytes] = "left over";
    m->GetTextureName(0, name);
    EXPECT_STREQ(name, "");
    m->SetTextureName(2, "wood.png");
    m->GetTextureName(2, name);
    EXPECT_STREQ(name, "wood.png");
    std::strcpy(name, "left over");
    m->GetTextureName(7, name);
    EXPECT_STREQ(name, "");
    // Diffuse (1, 0.5, 0, 1) and emissive (0.1, 0, 0, 0): ambient 0.3 of the diffuse plus the emissive.
    gpu::Material d{};
    d.Diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    d.Ambient = {9.0f, 9.0f, 9.0f, 0.75f};
    d.Emissive = {0.1f, 0.0f, 0.0f, 0.0f};
    d.Power = 5.0f;
    m->SetMaterial(d);
    EXPECT_FLOAT_EQ(m->material.Ambient.r, 0.4f);
    EXPECT_FLOAT_EQ(m->material.Ambient.g, 0.15f);
    EXPECT_FLOAT_EQ(m->material.Ambient.b, 0.0f);
    EXPECT_EQ(m->material.Ambient.a, 0.75f);
    EXPECT_EQ(m->material.Power, 5.0f);
    m->Release();
}

TEST_F(Materials, TheAttachedTextureDrawsWhileTheMaterialOwnsItsOwn) {
    auto* m = new CMaterial();
    const uint32_t held = tex[0]->refCount;
    m->SetTexture(4, tex[0]); // no stage 4: nothing changes
    m->AttachTexture(4, tex[0]);
    EXPECT_EQ(tex[0]->refCount, held);
    m->SetTexture(0, tex[0]);
    EXPECT_EQ(tex[0]->refCount, held + 1);
    m->AttachTexture(1, tex[1]); // not owned: no reference
    m->SetTexture(1, tex[2]);    // owned, but the attached one wins
    EXPECT_EQ(tex[1]->refCount, 1u);
    EXPECT_EQ(m->Apply(0, fx, second), 3u);
    ASSERT_EQ(null()->draws().size(), 1u);
    const gpu::DrawRecord& d = null()->draws()[0];
    EXPECT_EQ(d.textures[0], device_texture(tex[0]));
    EXPECT_EQ(d.textures[1], device_texture(tex[1]));
    EXPECT_EQ(d.textures[2], nullptr);
    EXPECT_EQ(d.textures[3], nullptr);
    EXPECT_EQ(Game3D::stageTextures[1], tex[1]);
    EXPECT_EQ(Game3D::stageTextures[2], nullptr);
    // The range's triangles from its first face, over its vertices.
    EXPECT_TRUE(d.indexed);
    EXPECT_EQ(d.type, gpu::PT_TRIANGLELIST);
    EXPECT_EQ(d.base_vertex, 0);
    EXPECT_EQ(d.min_index, 4u);
    EXPECT_EQ(d.vertex_count, 8u);
    EXPECT_EQ(d.start_index, 9u);
    EXPECT_EQ(d.indices.size(), 9u);
    EXPECT_EQ(d.stride, 36u);
    EXPECT_EQ(d.declaration.size(), 4u);
    // Attaching over an owned texture lets the owned one go; the destructor lets the others go.
    m->AttachTexture(0, tex[1]);
    EXPECT_EQ(tex[0]->refCount, held);
    EXPECT_EQ(m->textures[0], nullptr);
    EXPECT_EQ(tex[2]->refCount, 2u);
    m->Release();
    EXPECT_EQ(tex[2]->refCount, 1u);
}

TEST_F(Materials, EachFlagSetsItsStatesAndEffectValues) {
    auto* m = new CMaterial();
    const float diffuse[4] = {0.5f, 0.25f, 1.0f, 0.75f}, uv[4] = {0.1f, 0.2f, 3.0f, 4.0f};
    struct Case {
        uint32_t flags, bits;
        uint32_t dest;
        int drawEdit;
    } cases[] = {
        {EffectParam::kEdit, 0x13, gpu::BLEND_ONE, 3},
        {EffectParam::kEdit, 0x03, gpu::BLEND_INVSRCALPHA, 3},
        {EffectParam::kEdit | EffectParam::kMaterial, 0x10, gpu::BLEND_ONE, 0},
    };
    for (const Case& c : cases) {
        Game3D::SetBlendMode(3); // add, one, one: something else than the material's
        m->SetColor(diffuse, uv, c.bits);
        m->Apply(c.flags, fx, second);
        const gpu::DrawRecord& d = null()->draws().back();
        EXPECT_EQ(d.render_states[gpu::RS_BLENDOP], gpu::BLENDOP_ADD);
        EXPECT_EQ(d.render_states[gpu::RS_SRCBLEND], gpu::BLEND_SRCALPHA);
        EXPECT_EQ(d.render_states[gpu::RS_DESTBLEND], c.dest) << std::hex << c.bits;
        EXPECT_EQ(param("DrawEditFlag").value[0], c.drawEdit);
        EXPECT_EQ(param("UvPara").value, std::vector<float>(uv, uv + 4));
    }
    EXPECT_EQ(param("MaterialDiffuse").value, std::vector<float>(diffuse, diffuse + 4));
    EXPECT_EQ(param("MaterialAmbient").value, (std::vector<float>{0.3f, 0.3f, 0.3f, 1.0f}));
    // Without the edit flag the blend states are the device's own.
    Game3D::SetBlendMode(3);
    m->Apply(EffectParam::kMaterial, fx, second);
    EXPECT_EQ(null()->draws().back().render_states[gpu::RS_SRCBLEND], gpu::BLEND_ONE);
    m->Release();
}

TEST_F(Materials, WithTheStageFlagTheEffectTakesTheOwnedTexturesAndTheDeviceStagesStay) {
    auto* m = new CMaterial();
    m->SetTexture(0, tex[0]);
    m->SetTexture(2, tex[2]);
    m->AttachTexture(1, tex[1]); // attached textures are not the effect's
    m->Apply(0, fx, second);     // the device stages as the material set them
    m->SetTexture(0, tex[2]);
    m->Apply(EffectParam::kTextureStages, fx, second);
    ASSERT_EQ(null()->draws().size(), 2u);
    const gpu::DrawRecord& d = null()->draws()[1];
    EXPECT_EQ(d.textures[0], device_texture(tex[0])); // left alone
    EXPECT_EQ(d.textures[1], device_texture(tex[1]));
    EXPECT_EQ(param("TextureStage0").texture, device_texture(tex[2]));
    EXPECT_EQ(param("TextureStage1").texture, nullptr);
    EXPECT_EQ(param("TextureStage2").texture, device_texture(tex[2]));
    EXPECT_EQ(param("TextureStage3").texture, nullptr);
    m->Release();
}

TEST_F(Materials, TheStateBlockAppliesOnlyWhenFlaggedAndAnEmptyRangeDoesNothing) {
    auto* m = new CMaterial();
    m->SetBlendMode(3); // add, one, one
    m->SetZWrite(0);
    m->SetStageState(1, gpu::TSS_COLOROP, gpu::TOP_ADD);
    m->SetStageParameter(0, gpu::SAMP_ADDRESSU, gpu::TADDRESS_CLAMP);
    m->SetStageState(4, gpu::TSS_COLOROP, gpu::TOP_ADD); // no stage 4: not stored
    m->SetStageParameter(0, 14, gpu::TADDRESS_CLAMP);    // no sampler state 14
    m->SetStageState(0, 33, 1);                          // no stage state 33
    Game3D::SetBlendMode(1);
    m->Apply(0, fx, second);
    EXPECT_EQ(null()->draws().back().render_states[gpu::RS_DESTBLEND], gpu::BLEND_INVSRCALPHA);
    m->SetDrawEditFlag(1);
    // A range of no faces draws nothing and sets nothing, flag or not.
    const uint32_t calls = Game3D::device->state_calls();
    const size_t draws = null()->draws().size();
    EXPECT_EQ(m->Apply(EffectParam::kEdit, fx, AttributeRange{0, 0, 0, 0, 12}), 0u);
    EXPECT_EQ(Game3D::device->state_calls(), calls);
    EXPECT_EQ(null()->draws().size(), draws);
    m->Apply(0, fx, second);
    const gpu::DrawRecord& d = null()->draws().back();
    EXPECT_EQ(d.render_states[gpu::RS_SRCBLEND], gpu::BLEND_ONE);
    EXPECT_EQ(d.render_states[gpu::RS_DESTBLEND], gpu::BLEND_ONE);
    EXPECT_EQ(d.render_states[gpu::RS_ZWRITEENABLE], 0u);
    EXPECT_EQ(d.sampler0[gpu::SAMP_ADDRESSU], gpu::TADDRESS_CLAMP);
    EXPECT_EQ(Game3D::stageStates[1][gpu::TSS_COLOROP], gpu::TOP_ADD);
    m->Release();
}

TEST_F(Materials, WithoutAnEffectTheRangeStillDraws) {
    auto* m = new CMaterial();
    m->SetTexture(0, tex[0]);
    EXPECT_EQ(m->Apply(EffectParam::kMaterial | EffectParam::kEdit | EffectParam::kTextureStages, nullptr, second), 3u);
    ASSERT_EQ(null()->draws().size(), 1u);
    EXPECT_EQ(null()->draws()[0].technique, "");
    m->Release();
}

} // namespace
