// The render, texture-stage and sampler state caches: the device is called only when a value changes. The named
// setters of the 2D drawing, the state block of the materials, and the start and restoration of the caches.
#include <cstring>

#include "gfx/device_caps_layout.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/line2d.hpp"
#include "gfx/point2d.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/sprite2d.hpp"
#include "gfx/texture.hpp"
#include "model3d/model_tables.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/state_defaults.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"

namespace gpu = plat::gpu;

// Keeps a copy of the device's states and passes on only real changes. InitDeviceStates must run
// first: it reads the caches from the device, applies the starting values through the cached
// setters and saves stages and samplers as defaultStates. The named setters and ApplyStateBlock go
// through the same three setters. RestoreDeviceStates works the other way and writes the caches to
// a reset device without comparing. A state changed on the device behind the caches would make
// later comparisons wrong.
uint32_t Game3D::renderStates[210] = {};
uint32_t Game3D::stageStates[4][33] = {};
uint32_t Game3D::samplerStates[4][14] = {};
CTexture* Game3D::stageTextures[4] = {};
DeviceStateBlock Game3D::defaultStates = {};

namespace {

// The result is source times src, combined by op with destination times dest. REVSUBTRACT takes
// the source from the destination: in mode 4, source 0.4 with alpha 0.5 over 0.9 gives 0.9 - 0.2 =
// 0.7.
struct BlendRow {
    uint32_t op, src, dest;
};
// Mode 7 is selected by no caller; it keeps the shape it always had: add with both factors zero.
constexpr BlendRow kBlendModes[9] = {
    {gpu::BLENDOP_ADD, gpu::BLEND_ONE, gpu::BLEND_ZERO},
    {gpu::BLENDOP_ADD, gpu::BLEND_SRCALPHA, gpu::BLEND_INVSRCALPHA},
    {gpu::BLENDOP_ADD, gpu::BLEND_SRCALPHA, gpu::BLEND_ONE},
    {gpu::BLENDOP_ADD, gpu::BLEND_ONE, gpu::BLEND_ONE},
    {gpu::BLENDOP_REVSUBTRACT, gpu::BLEND_SRCALPHA, gpu::BLEND_ONE},
    {gpu::BLENDOP_REVSUBTRACT, gpu::BLEND_ONE, gpu::BLEND_ONE},
    {gpu::BLENDOP_ADD, gpu::BLEND_ZERO, gpu::BLEND_SRCCOLOR},
    {gpu::BLENDOP_ADD, gpu::BLEND_ZERO, gpu::BLEND_ZERO},
    {gpu::BLENDOP_ADD, gpu::BLEND_DESTCOLOR, gpu::BLEND_ZERO},
};

// Sampler states are numbered from 1, so column 0 of each cache row is neither read from the
// device nor restored.
constexpr uint32_t kSamplerStates[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Float render states travel as raw bits in a 32-bit integer: 1.0f becomes 0x3F800000, not 1. The
// memcpy avoids breaking the aliasing rules.
uint32_t fbits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The fog parameters the 3D shading reads.
uint32_t fog_colour = 0;
float fog_start = 0.0f, fog_end = 1.0f;

} // namespace

// An index outside the cache is ignored. Before InitDeviceStates the cache holds zeros, so a first
// request for 0 would be taken as already set and not sent. The device must exist whenever a value
// changes.
void Game3D::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= 210 || renderStates[state] == value) return;
    renderStates[state] = value;
    device->SetRenderState(static_cast<gpu::RenderState>(state), value);
}

void Game3D::SetStageState(uint32_t stage, uint32_t state, uint32_t value) {
    if (stage >= 4 || state >= 33 || stageStates[stage][state] == value) return;
    stageStates[stage][state] = value;
    device->SetTextureStageState(stage, static_cast<gpu::StageState>(state), value);
}

void Game3D::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
    if (sampler >= 4 || state >= 14 || samplerStates[sampler][state] == value) return;
    samplerStates[sampler][state] = value;
    device->SetSamplerState(sampler, static_cast<gpu::SamplerState>(state), value);
}

// A mode outside 0 to 8 leaves the blending as it was. The factors matter only while
// RS_ALPHABLENDENABLE is on, which InitDeviceStates and SetAlphaTest both see to.
void Game3D::SetBlendMode(int32_t mode) {
    if (mode < 0 || mode > 8) return;
    if (mode == 7) SetRenderState(gpu::RS_SRCBLEND, gpu::BLEND_SRCALPHA); // on its way to zero, as it always went
    const BlendRow& r = kBlendModes[mode];
    SetRenderState(gpu::RS_BLENDOP, r.op);
    SetRenderState(gpu::RS_SRCBLEND, r.src);
    SetRenderState(gpu::RS_DESTBLEND, r.dest);
}

void Game3D::SetFilter(bool on) {
    // The texel offset changes together with the filter, so texture coordinates suit the sampling
    // in use. The mip filter is left alone.
    CTextureMgr::texelOffset = on ? 0.5f : 0.0f;
    uint32_t f = on ? gpu::TEXF_LINEAR : gpu::TEXF_POINT;
    for (uint32_t s = 0; s < 4; ++s) {
        SetSamplerState(s, gpu::SAMP_MAGFILTER, f);
        SetSamplerState(s, gpu::SAMP_MINFILTER, f);
    }
}

// Blending stays on in both cases; only the test is switched. GREATER with reference 0 drops
// pixels of alpha 0 and keeps those from alpha 1 up. When off, the function and reference keep
// their old values, which then have no effect.
void Game3D::SetAlphaTest(bool on) {
    SetRenderState(gpu::RS_ALPHABLENDENABLE, 1);
    if (on) {
        SetRenderState(gpu::RS_ALPHATESTENABLE, 1);
        SetRenderState(gpu::RS_ALPHAFUNC, gpu::CMP_GREATER);
        SetRenderState(gpu::RS_ALPHAREF, 0);
    } else {
        SetRenderState(gpu::RS_ALPHATESTENABLE, 0);
    }
}

// The device gets the colour without its top byte, so 0x80FF8040 goes out as 0x00FF8040, while
// fog_colour keeps all 32 bits. The range is reset to 0 to 1 each time. RS_FOGENABLE is not
// touched here.
void Game3D::SetFogColor(uint32_t colour) {
    SetRenderState(gpu::RS_FOGVERTEXMODE, gpu::FOG_LINEAR);
    SetRenderState(gpu::RS_FOGCOLOR, colour & 0xFFFFFF);
    SetRenderState(gpu::RS_FOGSTART, fbits(0.0f));
    SetRenderState(gpu::RS_FOGEND, fbits(1.0f));
    fog_colour = colour;
    fog_start = 0.0f;
    fog_end = 1.0f;
}

void Game3D::SelectVertexProcessing(uint32_t major, uint32_t minor) {
    bool hw_tnl = caps[OFF_CAPS_DEVCAPS_FLAGS + 1] != 0;
    uint32_t vs = plat::rd_u32(caps, OFF_CAPS_VS_VERSION);
    bool hardware = !softwareOnly && hw_tnl && gpu::shader_version(major, minor) <= vs;
    device->SetSoftwareVertexProcessing(hardware ? 0 : 1);
}

// The order matters: the sampler values come after SetFilter, so the block's own MAG and MIN
// filters win, while the texel offset still follows b.filter. Keep the two in agreement when
// filling a block.
void Game3D::ApplyStateBlock(const DeviceStateBlock& b) {
    SetBlendMode(b.blend);
    SetFilter(b.filter != 0);
    SetAlphaTest(b.alphaTest != 0);
    SetRenderState(gpu::RS_ZENABLE, b.zEnable ? 1 : 0);
    SetRenderState(gpu::RS_ZWRITEENABLE, b.zWrite ? 1 : 0);
    for (uint32_t s = 0; s < 4; ++s) {
        for (uint32_t st : gpu::STAGE_STATES) SetStageState(s, st, b.stages[s][st]);
        for (uint32_t st : kSamplerStates) SetSamplerState(s, st, b.samplers[s][st]);
    }
}

namespace {
// The 2D batch managers, in the order the batch-wide settings reach them.
template <typename Each> void each_2d_manager(Each each) {
    // The casts give the list one element type. A null manager stays null through them, so the
    // test below still catches it.
    for (CPrimitive2DBaseMgr* m :
         {static_cast<CPrimitive2DBaseMgr*>(primitive2D_mgr), static_cast<CPrimitive2DBaseMgr*>(sprite2D_mgr),
          static_cast<CPrimitive2DBaseMgr*>(line2D_mgr), static_cast<CPrimitive2DBaseMgr*>(point2D_mgr)})
        if (m) each(m);
}
} // namespace

void Game3D::Reset2DPerspective(float cx, float cy) {
    each_2d_manager([&](CPrimitive2DBaseMgr* m) { m->SetPerspective(false, cx, cy, 100.0f); });
}

void Game3D::Reset2DZoom(float cx, float cy) {
    each_2d_manager([&](CPrimitive2DBaseMgr* m) { m->SetZoom(false, cx, cy, 1.0f); });
}

void Game3D::InitDeviceStates() {
    log_txt_printf("IDS 1\n");
    log_txt_printf("IDS 2\n");
    // Only stored here; the device receives it when RestoreDeviceStates runs, unless SetViewport
    // replaces it first.
    viewport = {0,
                0,
                static_cast<uint32_t>(engine_config.screen_width),
                static_cast<uint32_t>(engine_config.screen_height),
                1.0e-25f,
                1.0f};
    currentTarget = nullptr;
    // A negative index means no camera, and RestoreDeviceStates then applies none.
    CameraTable::current = -1;

    // Entries that are not read back keep 0xFFFFFFFF, so the first request for any other value
    // differs and reaches the device. The reads must come before the setters below, which compare
    // against them.
    std::memset(renderStates, 0xFF, sizeof(renderStates));
    for (const gpu::StateDefault& d : gpu::RENDER_STATE_DEFAULTS)
        device->GetRenderState(static_cast<gpu::RenderState>(d.state), &renderStates[d.state]);
    log_txt_printf("IDS 3\n");
    std::memset(stageStates, 0xFF, sizeof(stageStates));
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t st : gpu::STAGE_STATES)
            device->GetTextureStageState(s, static_cast<gpu::StageState>(st), &stageStates[s][st]);
    log_txt_printf("IDS 4\n");
    std::memset(samplerStates, 0xFF, sizeof(samplerStates));
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t st : kSamplerStates)
            device->GetSamplerState(s, static_cast<gpu::SamplerState>(st), &samplerStates[s][st]);
    log_txt_printf("IDS 5\n");

    SetRenderState(gpu::RS_LIGHTING, 0);
    SetRenderState(gpu::RS_ZENABLE, 0);
    SetRenderState(gpu::RS_ZWRITEENABLE, 0);
    SetRenderState(gpu::RS_ALPHABLENDENABLE, 1);
    SetRenderState(gpu::RS_ALPHATESTENABLE, 0);
    SetRenderState(gpu::RS_CULLMODE, gpu::CULL_NONE);
    log_txt_printf("IDS 6\n");

    uint32_t aniso = plat::rd_u32(caps, OFF_CAPS_MAX_ANISOTROPY);
    for (uint32_t s = 0; s < 4; ++s) {
        SetSamplerState(s, gpu::SAMP_ADDRESSU, gpu::TADDRESS_WRAP);
        SetSamplerState(s, gpu::SAMP_ADDRESSV, gpu::TADDRESS_WRAP);
        SetSamplerState(s, gpu::SAMP_MAGFILTER, gpu::TEXF_LINEAR);
        SetSamplerState(s, gpu::SAMP_MINFILTER, gpu::TEXF_LINEAR);
        SetSamplerState(s, gpu::SAMP_MIPFILTER, gpu::TEXF_LINEAR);
        SetSamplerState(s, gpu::SAMP_MAXANISOTROPY, aniso);
        // Stage 0 multiplies the texture by the current colour, which at the first stage is the
        // diffuse colour. DISABLE at stage 1 ends the chain there.
        uint32_t op = s == 0 ? gpu::TOP_MODULATE : gpu::TOP_DISABLE;
        SetStageState(s, gpu::TSS_COLOROP, op);
        SetStageState(s, gpu::TSS_ALPHAOP, op);
        SetStageState(s, gpu::TSS_COLORARG1, gpu::TA_TEXTURE);
        SetStageState(s, gpu::TSS_ALPHAARG1, gpu::TA_TEXTURE);
        SetStageState(s, gpu::TSS_COLORARG2, gpu::TA_CURRENT);
        SetStageState(s, gpu::TSS_ALPHAARG2, gpu::TA_CURRENT);
    }
    log_txt_printf("IDS 7\n");

    // Copied after the starting values are set, so the default block holds wrapping, linear
    // filters and the stage setup from above.
    std::memcpy(defaultStates.samplers, samplerStates, sizeof(samplerStates));
    std::memcpy(defaultStates.stages, stageStates, sizeof(stageStates));
    log_txt_printf("IDS 8\n");
    defaultStates.blend = 0;
    // The block asks for depth test and depth writes although both were just switched off on the
    // device; applying it turns them on.
    defaultStates.alphaTest = defaultStates.filter = defaultStates.zEnable = defaultStates.zWrite = 1;
    log_txt_printf("IDS 9\n");
}

// Calls the device directly because a reset returns it to its own defaults while the caches still
// hold the old values. The cached setters would find nothing changed and send nothing.
void Game3D::RestoreDeviceStates() {
    log_txt_printf("RDS 1\n");
    device->SetViewport(&viewport);
    log_txt_printf("RDS 2 %x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(currentTarget)));
    if (currentTarget) currentTarget->SetRenderTarget();
    log_txt_printf("RDS 3 %x\n", 0u);
    log_txt_printf("RDS 4 %d\n", 0);
    log_txt_printf("RDS 5\n");
    if (CameraTable::current >= 0) CameraTable::ApplyCurrent();
    log_txt_printf("RDS 6\n");
    // Limited to the states in the table, since other cache entries may still hold the 0xFFFFFFFF
    // filler. A state that must survive a reset needs a row there.
    for (const gpu::StateDefault& d : gpu::RENDER_STATE_DEFAULTS)
        device->SetRenderState(static_cast<gpu::RenderState>(d.state), renderStates[d.state]);
    log_txt_printf("RDS 7\n");
    for (uint32_t s = 0; s < 4; ++s) {
        for (uint32_t st : gpu::STAGE_STATES)
            device->SetTextureStageState(s, static_cast<gpu::StageState>(st), stageStates[s][st]);
        // A reset leaves no texture bound, so the record of bound textures is emptied to match.
        stageTextures[s] = nullptr;
    }
    log_txt_printf("RDS 8\n");
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t st : kSamplerStates)
            device->SetSamplerState(s, static_cast<gpu::SamplerState>(st), samplerStates[s][st]);
    log_txt_printf("RDS 9\n");
    device->Clear(0, nullptr, gpu::CLEAR_TARGET, 0, 1.0f, 0);
    log_txt_printf("RDS 10\n");
}
