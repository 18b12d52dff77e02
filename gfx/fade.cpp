// The screen fade: advanced once a frame after the hit areas, drawn after the sprite pass.
#include "gfx/fade.hpp"

#include <algorithm>

#include "gfx/critical_section.hpp"
#include "gfx/display_row.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/primitive2d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"

// Mode 0 and a null batch make fade_update and fade_draw return at once until fade_init has run.
FADE_WORK fade_work = {0, 0, 0, 0, {0, 0, 0}, 0, 0, 0, 240, 0, 0, 240, nullptr, nullptr, nullptr};

namespace {

constexpr int32_t kDefaultDuration = 240;
// At a rate of 1 the step passes this only after 1,000,001 updates, so a solid fade does not soon
// report finished by itself.
constexpr int32_t kSolidDuration = 1000000;

// The frozen screen's sprite of mode 5, kept outside the pool.
SPR_DATA own_sprite;

// The frame step is read once here and fade_update adds it unchanged, so a running fade keeps its
// rate when the frame step changes later.
void start(uint8_t mode, int32_t duration, uint8_t grey) {
    fade_work.mode = mode;
    fade_work.step = 0;
    fade_work.duration = duration;
    fade_work.colour[0] = fade_work.colour[1] = fade_work.colour[2] = grey;
    fade_work.finished = 0;
    fade_work.rate = frame_step();
}

// Both pointers must end up null: draw_frozen takes a new copy, and makes a new sprite, only when
// it finds null.
void drop_frozen() {
    tex_release(fade_work.capture);
    fade_work.capture = nullptr;
    spr_release(fade_work.frozen_sprite);
    fade_work.frozen_sprite = nullptr;
}

void draw_frozen() {
    fade_work.finished = 0;
    if (!fade_work.capture) {
        fade_work.capture = tex_capture_screen();
        fade_work.finished = 1; // the frame of the copy reports the fade finished once
    }
    SPR_DATA* s = &own_sprite;
    if (fade_work.mode == 6) {
        if (!fade_work.frozen_sprite) fade_work.frozen_sprite = spr_create();
        s = fade_work.frozen_sprite;
        if (!s) return;
    }
    spr_reset(s);
    spr_set_texture(s, fade_work.capture);
    spr_fit_texture(s);
    const int32_t bw = disp_width, bh = disp_height;
    const int32_t sw = disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_W), sh = disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_H);
    const bool scaled = disp_row_value(OFF_SYS_SAVE_DISP_SCALED) != 0;
    s->src_x = s->src_y = 0;
    if (!scaled) {
        s->w = bw, s->h = bh;
        s->src_w = sw, s->src_h = sh;
        s->y = (sh - bh) / 2;
    } else {
        // A back buffer of 1920 by 1080 gives a sprite of 2048 by 2048, the sides of the copy's
        // texture, with 1920 by 1080 as its source.
        s->w = capture_side(bw), s->h = capture_side(bh);
        s->src_w = bw, s->src_h = bh;
        s->y = 0;
    }
    // Replaces either result above: a picture height of 720 gives w 2048, h 720 * 1024 / 720 =
    // 1024 and y 0.
    if (bw == 1280 && bh == 720) {
        s->w = capture_side(bw), s->h = sh * capture_side(bh) / 720;
        s->src_w = 1280, s->src_h = bh;
        s->y = (bh - sh) / 2;
    }
    s->x = 0;
    // Clamped before narrowing, since 256 would wrap to 0 and hide the copy.
    s->a = static_cast<uint8_t>(std::clamp(fade_work.frozen_alpha, 0, 255));
    if (scaled) s->filter = 0;
    // A copy that could not be made would cover the screen in white: nothing is drawn instead.
    if (fade_work.mode == 5 && fade_work.capture && fade_work.capture->texture) spr_draw(s);
}

} // namespace

void fade_init() {
    {
        CSectionLock guard(primitive2d_lock);
        auto* mgr = static_cast<CPrimitive2DMgr*>(primitive2D_mgr);
        // Without a manager the batch stays null, and fade_update, fade_draw and PushFillRect then
        // do nothing.
        fade_work.primitive = mgr ? mgr->Create(16, 0, false) : nullptr;
    }
    fade_work.size_w = disp_width;
    fade_work.size_h = disp_height;
    fade_work.capture = nullptr;
    fade_work.frozen_sprite = nullptr;
    fade_work.drawing = fade_work.finished = fade_work.mode = 0;
    fade_work.default_duration = fade_work.default_reset = kDefaultDuration;
}

void fade_set_black() {
    start(3, kSolidDuration, 0);
}

// If no fade was drawing, fade_update has to run before the copy can be taken, because it sets the
// drawing flag that fade_draw tests first.
void fade_freeze_screen() {
    start(5, kSolidDuration, 255);
    fade_work.frozen_alpha = 255;
    tex_release(fade_work.capture);
    fade_work.capture = nullptr;
}

// Leaves finished as it was, unlike fade_finish.
void fade_clear() {
    fade_work.mode = 0;
    fade_work.drawing = 0;
    fade_work.default_duration = fade_work.default_reset;
    fade_work.rate = frame_step();
    drop_frozen();
}

void fade_finish() {
    fade_work.mode = 0;
    fade_work.drawing = 0;
    drop_frozen();
    fade_work.finished = 1;
    fade_work.rate = frame_step();
}

void PushFillRect(float x, float y, float w, float h, uint32_t colour) {
    if (!fade_work.primitive) return;
    // Both triangles run clockwise on the screen, so culling treats them alike.
    const float corner[6][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x + w, y + h}, {x, y + h}, {x, y}};
    ScreenVertex v[6] = {};
    for (int i = 0; i < 6; i++) {
        v[i].x = corner[i][0], v[i].y = corner[i][1];
        v[i].rhw = 1.0f;
        v[i].color = colour;
    }
    fade_work.primitive->Push(v, 2);
}

void fade_update() {
    if (!fade_work.primitive || fade_work.mode == 0) return;
    fade_work.primitive->Clear();
    fade_work.step += fade_work.rate;
    // Strictly greater: with duration 240 and rate 4 the step is 240 at update 60, and finished
    // follows at update 61.
    if (fade_work.step > fade_work.duration) {
        fade_work.step = fade_work.duration;
        fade_work.finished = 1;
    }
    // Step 60 of 240 gives 60 * 255 / 240 = 63, which mode 1 turns into 192. With the solid
    // duration the product peaks at 255,000,000, within int32_t, and a duration of 0 counts as
    // complete.
    int32_t alpha = fade_work.duration > 0 ? fade_work.step * 255 / fade_work.duration : 255;
    fade_work.drawing = 1;
    switch (fade_work.mode) {
    case 1:
        alpha = 255 - alpha;
        if (alpha == 0) {
            fade_work.drawing = 0;
            return;
        }
        break;
    case 2:
        break;
    case 3:
    case 4:
        alpha = 255;
        break;
    default: // the frozen screens fill nothing
        return;
    }
    const uint32_t colour = static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24 |
                            static_cast<uint32_t>(fade_work.colour[0]) << 16 |
                            static_cast<uint32_t>(fade_work.colour[1]) << 8 | fade_work.colour[2];
    PushFillRect(0, 0, static_cast<float>(fade_work.size_w), static_cast<float>(fade_work.size_h), colour);
    fade_work.primitive->Flush();
}

void fade_draw() {
    if (!fade_work.primitive || !fade_work.drawing) return;
    // The fade is laid out in back-buffer pixels, so the virtual size is switched for the draw and
    // put back below.
    virtual_width = disp_width;
    virtual_height = disp_height;
    Game3D::SetRenderTarget(nullptr);
    switch (fade_work.mode) {
    case 1:
    case 2:
    case 3:
    case 4:
        // With no texture bound the rectangle shows its vertex colour alone. The cache is cleared
        // too, so it still says what the stages hold.
        for (uint32_t s = 0; s < 4; s++) {
            if (Game3D::stageTextures[s]) Game3D::device->SetTexture(s, nullptr);
            Game3D::stageTextures[s] = nullptr;
        }
        // Blending on as well: the last sprite drawn may have left it off.
        Game3D::SetRenderState(plat::gpu::RS_ALPHABLENDENABLE, 1);
        Game3D::SetRenderState(plat::gpu::RS_BLENDOP, plat::gpu::BLENDOP_ADD);
        Game3D::SetRenderState(plat::gpu::RS_SRCBLEND, plat::gpu::BLEND_SRCALPHA);
        Game3D::SetRenderState(plat::gpu::RS_DESTBLEND, plat::gpu::BLEND_INVSRCALPHA);
        Game3D::SetFilter(false);
        fade_work.primitive->Render();
        break;
    case 5:
    case 6:
        draw_frozen();
        break;
    default:
        break;
    }
    const bool scaled = disp_row_value(OFF_SYS_SAVE_DISP_SCALED) != 0;
    virtual_width = scaled ? 1280 : disp_width;
    virtual_height = scaled ? 720 : disp_height;
    Game3D::SetRenderTarget(nullptr);
}
