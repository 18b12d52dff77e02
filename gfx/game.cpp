// The screen quad and its blitters: a rectangle turned, tilted and mirrored, a quad of four free corners, and the
// bicubic stretch of a captured screen through the scaling effect.
#include "gfx/game.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "gfx/critical_section.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sine_table.hpp"
#include "gfx/texture.hpp"
#include "model3d/shader.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

// Draws textured quads straight in screen coordinates, and keeps the list of live shader objects.
// DrawRect and DrawQuadCorners work out four corners, fill_vertices adds colour and source pixels,
// and DrawQuad converts these to texture coordinates, applies the engine's scale and offset and
// draws from the shared quad buffer. DrawRectBicubic goes its own way, through the scaling effect
// with vertices from memory. Initialize must come first: without the buffer or the effect the
// draws that need it return at once.
gpu::VertexBuffer* Game::quadBuffer = nullptr;
gpu::Effect* Game::scalingEffect = nullptr;
gpu::EffectHandle Game::technique = nullptr;
// Nonzero makes DrawRect scale its corners from a 1280 by 720 layout to the target size below.
uint8_t Game::windowScaling = 0;
int32_t Game::scaleTargetWidth = 1280;
int32_t Game::scaleTargetHeight = 720;

namespace {

constexpr uint32_t kQuadBytes = 13312; // 256 vertices; only the first four are used
constexpr float kTwoPi = 6.28318530717958647692f;

// Which source corner (0 left-top, 1 right-top, 2 right-bottom, 3 left-bottom) each vertex takes, by mirror flags.
constexpr int kMirror[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};

// A buffer in the default pool does not survive a device reset, so it has to be released before
// one and made again after it.
gpu::Result make_quad_buffer() {
    return Game3D::device->CreateVertexBuffer(kQuadBytes, gpu::USAGE_DYNAMIC | gpu::USAGE_WRITEONLY, kScreenVertexFvf,
                                              gpu::POOL_DEFAULT, &Game::quadBuffer);
}

// Stage 0 gets the texture (through the per-stage cache), stages 1-3 none.
void bind_texture(CTexture* t) {
    // The cache compares CTexture objects, so code that sets stage 0 on the device directly must
    // update stageTextures too, or the next bind is skipped. A null texture is set each time,
    // whatever the cache holds.
    if (Game3D::stageTextures[0] != t || !t) {
        gpu::Texture* d3d = t ? t->GetTexture() : nullptr;
        Game3D::device->SetTexture(0, d3d);
        // The device holds its own reference to a bound texture, so the one from GetTexture is
        // given back here.
        if (d3d) d3d->Release();
        Game3D::stageTextures[0] = t;
    }
    for (uint32_t s = 1; s < 4; ++s) {
        // The device is called only for stages the cache shows as occupied.
        if (Game3D::stageTextures[s]) Game3D::device->SetTexture(s, nullptr);
        Game3D::stageTextures[s] = nullptr;
    }
}

// Culling is off because mirrored, tilted or free corners may run round the quad in either
// direction.
void prepare_draw(CTexture* t) {
    bind_texture(t);
    Game3D::SetRenderState(gpu::RS_ZENABLE, 0);
    Game3D::SetRenderState(gpu::RS_CULLMODE, gpu::CULL_NONE);
    Game3D::SelectVertexProcessing(0, 0);
    Game3D::device->SetStreamSource(0, Game::quadBuffer, 0, sizeof(ScreenVertex));
}

// Texture coordinates of the source rectangle by the mirror flags, and the colour, on all four vertices.
void fill_vertices(ScreenVertex v[4], float sx, float sy, float sw, float sh, uint32_t color, uint8_t mirror) {
    const float o = CTextureMgr::texelOffset;
    // The source is drawn in by the texel offset on every side: with an offset of 0.5, a width of
    // 64 from 0 runs from 0.5 to 63.5. The values are still pixels; DrawQuad divides them down.
    const float l = sx + o, t = sy + o, r = sx + sw - o, b = sy + sh - o;
    const float corner[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
    for (int i = 0; i < 4; ++i) {
        // Mirror bit 0 exchanges left and right, bit 1 top and bottom, and higher bits are
        // ignored. With mirror 1 the first vertex takes the right-top corner.
        const float* c = corner[kMirror[mirror & 3][i]];
        v[i].uv[0][0] = c[0];
        v[i].uv[0][1] = c[1];
        v[i].color = color;
        v[i].z = 0.0f;
        // The positions are already screen coordinates, so rhw is 1 and no perspective applies.
        v[i].rhw = 1.0f;
    }
}

} // namespace

bool Game::Initialize() {
    gpu::Result r = make_quad_buffer();
    if (gpu::failed(r)) {
        LogTitle("Gameクラスの初期化");
        LogBreak();
        LogRed("頂点バッファの生成に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    void* text = cls_filectrl_load_data("DID_BIC_FX");
    // The size is asked for only once the text has loaded; a missing text goes on as E_FAIL and
    // ends in the same error box as a failed compile.
    uint32_t size = text ? cls_filectrl_size("DID_BIC_FX") : 0;
    std::string errors;
    r = text ? gpu::CreateEffect(Game3D::device, text, size, nullptr, nullptr, gpu::SHADER_DEBUG, nullptr,
                                 &scalingEffect, &errors)
             : gpu::E_FAIL;
    if (text) mem_free(text);
    if (gpu::failed(r)) {
        // Without the effect text there is no compiler output: the missing label is the reason.
        ErrorBox(plat::BoxIcon::hand, "ERROR", "%s", text ? errors.c_str() : "DID_BIC_FX");
        // The quad buffer made above stays alive on this path, until ReleaseQuad.
        return false;
    }
    technique = scalingEffect->GetTechniqueByName("TShader");
    const float size4[4] = {1280.0f, 720.0f, 0.0f, 0.0f};
    const float d2u[4] = {2.0f / 1280.0f, 0.0f, 0.0f, 0.0f};
    // Starting values for a 1280 by 720 picture; DrawRectBicubic sets both again from its
    // texture's size.
    scalingEffect->SetVector("vSize", size4);
    scalingEffect->SetVector("d2u", d2u);
    return true;
}

void Game::ReleaseQuad() {
    if (quadBuffer) quadBuffer->Release();
    quadBuffer = nullptr;
    if (scalingEffect) scalingEffect->Release();
    scalingEffect = nullptr;
    // The handle belongs to the effect and means nothing once that is released.
    technique = nullptr;
}

// Makes only the buffer, not the effect. The new pointer overwrites quadBuffer, so the old buffer
// must have been released before.
bool Game::RestoreVertexBuffer() {
    gpu::Result r = make_quad_buffer();
    if (gpu::failed(r)) {
        LogRed("頂点バッファの生成に失敗 [ %s ]", Game3D::GetErrorText(r));
        LogBreak();
        return false;
    }
    return true;
}

// Changes the caller's vertices in place, so the same array must not be passed twice. The corners
// must run round the quad, as they are drawn as a fan. A null texture argument leaves the
// coordinates as given, while a pointer to a null texture sets them to 0; both draw untextured.
void Game::DrawQuad(ScreenVertex v[4], CTexture** texture) {
    if (!quadBuffer) return;
    void* out = nullptr;
    // Discarding hands out fresh memory, so the write need not wait for a draw still reading the
    // previous quad.
    if (gpu::failed(quadBuffer->Lock(0, 0, &out, gpu::LOCK_DISCARD))) return;
    CTexture* t = texture ? *texture : nullptr;
    for (int i = 0; i < 4; ++i) {
        if (texture) {
            v[i].uv[0][0] = t ? t->PixelToU(v[i].uv[0][0]) : 0.0f;
            v[i].uv[0][1] = t ? t->PixelToV(v[i].uv[0][1]) : 0.0f;
        }
        // The half pixel lines texel centres up with pixel centres: x 100 at scale 1.5 without an
        // offset becomes 149.5.
        v[i].x = v[i].x * engine_config.scale_x + engine_config.draw_offset_x - 0.5f;
        v[i].y = v[i].y * engine_config.scale_y + engine_config.draw_offset_y - 0.5f;
    }
    std::memcpy(out, v, 4 * sizeof(ScreenVertex));
    quadBuffer->Unlock();
    prepare_draw(t);
    Game3D::device->SetFVF(kScreenVertexFvf);
    Game3D::device->DrawPrimitive(gpu::PT_TRIANGLEFAN, 0, 2);
    Game3D::primitiveCount += 2;
}

void Game::DrawRect(float x, float y, float w, float h, int32_t angle, float sx, float sy, float sw, float sh,
                    uint32_t color, CTexture** texture, uint8_t mirror, int32_t tilt_h, int32_t tilt_v) {
    const float cx = x + w / 2, cy = y + h / 2;
    // Corners relative to the centre, clockwise from left-top on the screen, the order that
    // kMirror and the fan rely on.
    const float d[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    ScreenVertex v[4] = {};
    if (tilt_h == 0 && tilt_v == 0) {
        const float sn = sine_entry(angle), cs = cosine_entry(angle);
        for (int i = 0; i < 4; ++i) {
            v[i].x = cx + d[i][0] * cs - d[i][1] * sn;
            v[i].y = cy + d[i][0] * sn + d[i][1] * cs;
        }
    } else {
        // A full turn is 16384 units and the mask folds any value into one turn: 4096 is a quarter
        // turn and -1 becomes 16383.
        const float a = static_cast<float>(tilt_h & 0x3FFF) * kTwoPi / 16384.0f;
        const float b = static_cast<float>(tilt_v & 0x3FFF) * kTwoPi / 16384.0f;
        const float t = -static_cast<float>(angle & 0x3FFF) * kTwoPi / 16384.0f;
        for (int i = 0; i < 4; ++i) {
            const float rx = d[i][0] * std::cos(t) - d[i][1] * std::sin(t);
            const float ry = d[i][0] * std::sin(t) + d[i][1] * std::cos(t);
            float X = rx * std::cos(b);
            // The point is first turned in the plane, then tilt_v swings it about the vertical
            // axis and tilt_h about the horizontal one; Z is the depth this gives.
            float Y = ry * std::cos(a) - rx * std::sin(b) * std::sin(a);
            const float Z = ry * std::sin(a) + rx * std::sin(b) * std::cos(a);
            if (Z != 0.0f) {
                X *= (3000.0f - Z) / 3000.0f;
                Y *= (3000.0f - Z) / 3000.0f;
            }
            v[i].x = cx + X;
            v[i].y = cy + Y;
        }
        if ((tilt_v & 0x3FFF) >= 8192) { // seen from behind: left and right change places
            std::swap(v[0], v[1]);
            std::swap(v[3], v[2]);
            // The flipped mirror bit follows the swapped places, so each place keeps its part of
            // the picture and only the vertex order reverses. Doing one without the other would
            // mirror the image.
            mirror ^= 1;
        }
        if ((tilt_h & 0x3FFF) >= 8192) {
            std::swap(v[0], v[3]);
            std::swap(v[1], v[2]);
            mirror ^= 2;
        }
    }
    if (windowScaling) {
        // A target 1920 wide gives 1.5, so x 640 becomes 960. DrawQuad's own scale is applied on
        // top of this.
        const float fx = static_cast<float>(scaleTargetWidth) * (1.0f / 1280.0f);
        const float fy = static_cast<float>(scaleTargetHeight) * (1.0f / 720.0f);
        for (ScreenVertex& p : v) {
            p.x *= fx;
            p.y *= fy;
        }
    }
    fill_vertices(v, sx, sy, sw, sh, color, mirror);
    DrawQuad(v, texture);
}

// Takes the corners in the order left-top, right-top, right-bottom, left-bottom and copies them,
// so the caller's array is left alone. The window scaling of DrawRect is not applied here.
void Game::DrawQuadCorners(float sx, float sy, float sw, float sh, uint32_t color, CTexture** texture, uint8_t mirror,
                           const float corners[4][2]) {
    ScreenVertex v[4] = {};
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
    }
    fill_vertices(v, sx, sy, sw, sh, color, mirror);
    DrawQuad(v, texture);
}

// The source rectangle, colour and mirror arguments are unnamed and have no effect: the whole
// texture is drawn. The angle moves only the anchor, and the quad itself stays upright.
void Game::DrawRectBicubic(float x, float y, float w, float h, int32_t angle, float, float, float, float, uint32_t,
                           CTexture** texture, uint8_t, int32_t src_width, int32_t src_height) {
    if (!scalingEffect) return;
    // The anchor: the destination's top-left corner turned about its centre.
    const float cx = x + w / 2, cy = y + h / 2, sn = sine_entry(angle), cs = cosine_entry(angle);
    const float x0 = cx + (-w / 2) * cs - (-h / 2) * sn, y0 = cy + (-w / 2) * sn + (-h / 2) * cs;

    CTexture* t = texture ? *texture : nullptr;
    uint32_t tw = t ? t->GetWidth() : 2048, th = t ? t->GetHeight() : 2048;
    // Larger sizes are raised to a power of two, so 1280 by 720 counts as 2048 by 1024. Smaller
    // ones are used as they are.
    tw = tw > 2048 ? 4096 : tw > 1024 ? 2048 : tw;
    th = th > 2048 ? 4096 : th > 1024 ? 2048 : th > 512 ? 1024 : th;
    const float TW = static_cast<float>(tw), TH = static_cast<float>(th);

    prepare_draw(t);
    // These vertices carry no colour, so stage 0 passes the texture through alone; modulation is
    // put back at the end for the other draws.
    Game3D::SetStageState(0, gpu::TSS_COLOROP, gpu::TOP_SELECTARG1);
    Game3D::SetStageState(0, gpu::TSS_COLORARG1, gpu::TA_TEXTURE);
    Game3D::SetStageState(1, gpu::TSS_COLOROP, gpu::TOP_DISABLE);
    Game3D::device->SetPixelShader(nullptr);
    // Point filters make each tap read a single texel, unblended.
    Game3D::SetSamplerState(0, gpu::SAMP_MINFILTER, gpu::TEXF_POINT);
    Game3D::SetSamplerState(0, gpu::SAMP_MAGFILTER, gpu::TEXF_POINT);
    Game3D::device->SetFVF(gpu::FVF_XYZRHW | gpu::fvf_tex(8));

    const float size4[4] = {TW, TH, 0.0f, 0.0f};
    const float d2u[4] = {2.0f / TW, 0.0f, 0.0f, 0.0f};
    scalingEffect->SetVector("vSize", size4);
    scalingEffect->SetVector("d2u", d2u);

    // The quad is as large as the whole texture: 2048 wide with a source width of 1280 stays 2048.
    // Twice the anchor's y comes off the height: 720 with y0 at 60 leaves 600, which at a texture
    // height of 1024 gives about 853.
    const float W = TW * static_cast<float>(src_width) / 1280.0f;
    const float H = (static_cast<float>(src_height) - 2.0f * y0) * TH / 720.0f;
    const float pos[4][2] = {{x0, y0}, {x0 + W, y0}, {x0 + W, y0 + H}, {x0, y0 + H}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Offsets in texels for the two left columns of a 4 by 4 block. A step of d2u, two texels,
    // leads from them to the columns at 0.5 and 1.5.
    constexpr float kTaps[8][2] = {{-1.5f, -1.5f}, {-1.5f, -0.5f}, {-1.5f, 0.5f}, {-1.5f, 1.5f},
                                   {-0.5f, -1.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {-0.5f, 1.5f}};
    BicubicVertex v[4] = {};
    for (int i = 0; i < 4; ++i) {
        v[i].x = pos[i][0];
        v[i].y = pos[i][1];
        v[i].rhw = 1.0f;
        for (int k = 0; k < 8; ++k) {
            v[i].uv[k][0] = uv[i][0] + kTaps[k][0] / TW;
            v[i].uv[k][1] = uv[i][1] + kTaps[k][1] / TH;
        }
    }
    scalingEffect->SetTechnique(technique);
    uint32_t passes = 0;
    // End and EndPass run only when their own begin succeeded, and only the first pass is drawn.
    if (gpu::succeeded(scalingEffect->Begin(&passes, 0))) {
        if (gpu::succeeded(scalingEffect->BeginPass(0))) {
            Game3D::device->DrawPrimitiveUP(gpu::PT_TRIANGLEFAN, 2, v, sizeof(BicubicVertex));
            Game3D::primitiveCount += 1;
            scalingEffect->EndPass();
        }
        scalingEffect->End();
    }
    Game3D::SetStageState(0, gpu::TSS_COLOROP, gpu::TOP_MODULATE);
    Game3D::SetStageState(1, gpu::TSS_COLOROP, gpu::TOP_DISABLE);
}

CShader* VelaShaderFx::Create(uint32_t options, uint32_t maxInfluences, uint32_t paletteSize, uint32_t* paramFlags) {
    LogBlue("VelaShaderFx::Create");
    auto* fx = new CShader();
    // A shader whose source fails gives up its reference before it ever enters the list, so the
    // list holds only finished ones.
    if (!fx->GenerateSource(options, maxInfluences, paletteSize, paramFlags)) {
        fx->Release();
        return nullptr;
    }
    LogPrintf(" : ");
    LogPrintf("[ 0x%08X ] : ", static_cast<unsigned>(reinterpret_cast<uintptr_t>(fx)));
    LogGreen("Complete");
    LogBreak();
    list.InsertTail(fx);
    return fx;
}

// The lock covers both the count test and the release, so no other holder of it can come between
// them. On the last reference the object leaves the list first, as the list would otherwise keep a
// pointer to a dead object.
void VelaShaderFx::Release(CShader* fx) {
    CSectionLock guard(effect_list_lock);
    if (!fx) return;
    if (fx->refCount == 1) {
        list.Remove(fx);
        LogRed("VelaShaderFx::Release");
        LogRed(" : [ 0x%08X ] [Reference %u]", static_cast<unsigned>(reinterpret_cast<uintptr_t>(fx)), 1u);
        LogBreak();
    }
    fx->Release();
}

void VelaShaderFx_DeleteAll() {
    CSectionLock guard(effect_list_lock);
    // Removing the head moves the list on and ends the loop, and it comes before Release because
    // the object may be gone afterwards. Each object loses one reference, so one still held
    // elsewhere lives on outside the list.
    while (CBaseObject* o = VelaShaderFx::list.head) {
        VelaShaderFx::list.Remove(o);
        o->Release();
    }
}
