// The sprite table, taking and giving back sprites, and drawing one sprite through the Game class blitters.
#include "gfx/sprite_pool.hpp"

#include <cstring>

#include "gfx/display_row.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/window_pool.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"

SPR_DATA spr_table[kSprCount];
int32_t spr_count;
int32_t spr_frame_skip;
int32_t spr_cursor;

namespace {

uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    // Each byte is widened before its shift, since 255 shifted by 24 would not fit a signed int.
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// Right overhang then left overhang on one axis; the source shrinks in proportion. False when nothing is left.
void clip_axis(int32_t lo, int32_t hi, int32_t* pos, int32_t* size, int32_t* src, int32_t* src_size) {
    // With lo 0, hi 100, pos -20, size 160 and a source of 80 from 0: over is 40, leaving size 120
    // and source 60; under is then 20 and k is 10, ending at pos 0, size 100, source 50 from 10.
    const int32_t over = *pos + *size - hi;
    if (over > 0) {
        // The source shrinks before the size does, because the ratio needs the size from before
        // the cut. The product is taken in 64 bits, and a zero size skips the division.
        if (*size != 0) *src_size -= static_cast<int32_t>(static_cast<int64_t>(*src_size) * over / *size);
        *size -= over;
    }
    const int32_t under = lo - *pos;
    if (under > 0) {
        const int32_t k = *size != 0 ? static_cast<int32_t>(static_cast<int64_t>(*src_size) * under / *size) : 0;
        *pos += under;
        *size -= under;
        *src += k;
        *src_size -= k;
    }
}

} // namespace

void spr_reset(SPR_DATA* s) {
    if (!s) return;
    // The index is saved across the memset. visible stays 0, so spr_draw_all passes the sprite
    // over until the caller sets it. spr_count is not touched here; spr_create does the counting.
    const int32_t index = s->index;
    std::memset(s, 0, sizeof(*s));
    s->index = index;
    s->used = 1;
    s->scale_x_pct = s->scale_y_pct = 100;
    s->r = s->g = s->b = s->a = 255;
    s->blend = 1;
}

// The search starts after the slot taken last and wraps, trying every slot once. After
// spr_pool_clear the first sprite is therefore slot 1, and slot 0 comes up only after a full
// round.
SPR_DATA* spr_create() {
    for (int32_t tries = 0; tries < kSprCount; tries++) {
        spr_cursor = (spr_cursor + 1) % kSprCount;
        SPR_DATA* s = &spr_table[spr_cursor];
        if (s->used) continue;
        spr_count++;
        // Set before spr_reset, which keeps the index it finds; spr_release had zeroed it.
        s->index = spr_cursor;
        spr_reset(s);
        return s;
    }
    return nullptr;
}

SPR_DATA* spr_create_drawn(int32_t priority, void (*draw)(SPR_DATA*), bool visible) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    s->priority = priority;
    s->draw_proc = draw;
    s->visible = visible ? 1 : 0;
    return s;
}

void spr_release(SPR_DATA* s) {
    // The used test makes a second release do nothing, so spr_count drops once per sprite. It also
    // lets spr_release_all run over free slots.
    if (!s || !s->used) return;
    std::memset(s, 0, sizeof(*s));
    spr_count--;
}

void spr_release_all() {
    for (SPR_DATA& s : spr_table) spr_release(&s);
}

void spr_set_name(SPR_DATA* s, const char* text) {
    if (!s || !text) return;
    std::strncpy(s->name, text, 7);
    // strncpy writes no terminator when the text has 7 characters or more.
    s->name[7] = 0;
}

void spr_set_texture(SPR_DATA* s, TEX_DATA* slot) {
    if (!s) return;
    s->tex = slot;
    // Flags a slot with a non-zero origin, which spr_draw then adds to the position; a null slot
    // clears the flag.
    s->use_origin = slot && (slot->origin_x != 0 || slot->origin_y != 0) ? 1 : 0;
}

void spr_fit_texture(SPR_DATA* s) {
    if (!s || !s->tex) return;
    // A side of 2048 or more is cut to 2046, while 2047 stays as it is.
    const int32_t w = s->tex->width >= 2048 ? 2046 : s->tex->width;
    const int32_t h = s->tex->height >= 2048 ? 2046 : s->tex->height;
    s->src_x = s->src_y = 0;
    s->src_w = s->w = w;
    s->src_h = s->h = h;
}

void spr_setup(SPR_DATA* s, TEX_DATA* slot, int32_t x, int32_t y, int32_t src_x, int32_t src_y, int32_t w, int32_t h,
               int32_t priority) {
    if (!s) return;
    spr_set_texture(s, slot);
    spr_fit_texture(s);
    s->x = x, s->y = y;
    s->src_x = src_x, s->src_y = src_y;
    s->priority = priority;
    // Replaces the size taken from the slot, with drawn and source size equal, so the picture is
    // shown one to one.
    s->w = s->src_w = w;
    s->h = s->src_h = h;
    s->r = s->g = s->b = s->a = 255;
}

void spr_draw(SPR_DATA* s) {
    const bool small = small_window_mode() != 0;
    Game3D::SetBlendMode(s->blend);
    // A layout drawn scaled down (the map editor's) is smoothed, as the small windows are.
    Game3D::SetFilter(s->filter == 1 || small || engine_config.scale_x != 1.0f);
    // A sprite whose slot has been given back is dropped, while one with no slot at all goes on
    // and is drawn without a texture.
    if (s->tex && !s->tex->used) return;
    if (s->tex && s->tex->render_target && (win_suspended || win_draw_mode2)) {
        win_draw_direct(s->tex, s);
        return;
    }
    // Only colour, fill, mirror, tilts and angle are read through look; position, size, source,
    // clip, blend and texture remain the sprite's own.
    const SPR_DATA* look = s->style ? s->style : s;
    // Written on every draw that gets this far, because the flag is shared and would otherwise
    // carry over from the sprite before. Either the sprite or its style can opt out.
    Game::windowScaling = small && !s->no_window_scale && !(s->style && s->style->no_window_scale);
    if (Game::windowScaling) {
        Game::scaleTargetWidth = disp_row_value(OFF_SYS_SAVE_DISP_TARGET_W);
        Game::scaleTargetHeight = disp_row_value(OFF_SYS_SAVE_DISP_TARGET_H);
    }

    int32_t x = s->x, y = s->y;
    if (s->use_origin && s->tex) x += s->tex->origin_x, y += s->tex->origin_y;
    float dx, dy, dw, dh;
    int32_t sx = s->src_x, sy = s->src_y, sw = s->src_w, sh = s->src_h;
    if (!s->clip) {
        if (s->scale_x_pct == 100 && s->scale_y_pct == 100) {
            dx = static_cast<float>(x), dy = static_cast<float>(y);
            dw = static_cast<float>(s->w), dh = static_cast<float>(s->h);
        } else {
            // Half of the lost size moves the corner, which keeps the centre in place: w 200 at 50
            // percent gives a shift of 50 and a width of 100. The shift uses whole-number division
            // and the width does not, so w 5 gives 1.5 and 2.5.
            dx = static_cast<float>(x) + static_cast<float>(s->w - s->w * s->scale_x_pct / 100) * 0.5f;
            dy = static_cast<float>(y) + static_cast<float>(s->h - s->h * s->scale_y_pct / 100) * 0.5f;
            dw = static_cast<float>(s->w * s->scale_x_pct) * 0.01f;
            dh = static_cast<float>(s->h * s->scale_y_pct) * 0.01f;
        }
    } else {
        // A clipped sprite is drawn at its plain w and h; the percent scales are not applied on
        // this path.
        const int32_t* c = s->clip;
        int32_t w = s->w, h = s->h;
        // A rectangle that just touches the clip edge passes this test and leaves clip_axis with a
        // size of zero.
        if (y + h < c[1] || y > c[3] || x + w < c[0] || x > c[2]) return;
        clip_axis(c[0], c[2], &x, &w, &sx, &sw);
        clip_axis(c[1], c[3], &y, &h, &sy, &sh);
        dx = static_cast<float>(x), dy = static_cast<float>(y);
        dw = static_cast<float>(w), dh = static_cast<float>(h);
    }

    const uint32_t colour = argb(look->a, look->r, look->g, look->b);
    // Fog carries the fill colour. It is switched off again after the draw so that later sprites
    // keep their own colours, so no path in between may return early.
    if (look->fill) {
        Game3D::SetFogColor(argb(look->fill_a, look->fill_r, look->fill_g, look->fill_b));
        Game3D::SetRenderState(plat::gpu::RS_FOGENABLE, 1);
    }
    CTexture** texture = s->tex ? &s->tex->texture : nullptr;
    const float fsx = static_cast<float>(sx), fsy = static_cast<float>(sy);
    const float fsw = static_cast<float>(sw), fsh = static_cast<float>(sh);
    // With a style or without a texture, draw_mode is ignored and the plain rectangle is drawn.
    if (s->style || !s->tex) {
        Game::DrawRect(dx, dy, dw, dh, look->angle, fsx, fsy, fsw, fsh, colour, texture, look->mirror, look->tilt_x,
                       look->tilt_y);
    } else {
        switch (s->draw_mode) {
        case 1: {
            float corners[4][2];
            // Copies the first two words of each corner bit for bit, since they hold floats stored
            // in integer fields.
            for (int i = 0; i < 4; i++) std::memcpy(corners[i], s->corners[i], sizeof(corners[i]));
            Game::DrawQuadCorners(fsx, fsy, fsw, fsh, colour, texture, s->mirror, corners);
            break;
        }
        case 2:
        case 3:
            // Leaves the switch rather than the function, so the fog state is still restored.
            break;
        case 4:
            Game::DrawRectBicubic(dx, dy, dw, dh, s->angle, fsx, fsy, fsw, fsh, colour, texture, s->mirror, sw, sh);
            break;
        default:
            Game::DrawRect(dx, dy, dw, dh, s->angle, fsx, fsy, fsw, fsh, colour, texture, s->mirror, s->tilt_x,
                           s->tilt_y);
            break;
        }
    }
    if (look->fill) Game3D::SetRenderState(plat::gpu::RS_FOGENABLE, 0);
}
