// The frame's sprite pass: the draw lists by layer and priority, then the 1280 x 720 picture brought onto the
// window (unchanged, between black bars, or captured and stretched).
#include <cstring>

#include "gfx/display_row.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/gpu/gpu_types.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"

namespace {

SPR_DATA* list_head[kSprLayers][kSprPriorities];
SPR_DATA* list_tail[kSprLayers][kSprPriorities];
int32_t layer_low[kSprLayers], layer_high[kSprLayers];
// The screen copy of the stretch path, kept until the next frame.
TEX_DATA* stretch_capture;

void black_bar(int32_t x, int32_t y, int32_t w, int32_t h) {
    SPR_DATA bar{};
    spr_reset(&bar);
    bar.r = bar.g = bar.b = 0;
    bar.x = x, bar.y = y, bar.w = w, bar.h = h;
    spr_draw(&bar);
}

// The copy of the back buffer drawn so that its top-left 1280 x 720 fills the picture area.
void draw_stretched(TEX_DATA* copy, int32_t kind, int32_t off, int32_t pic_w, int32_t pic_h, bool bicubic) {
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, copy);
    spr_fit_texture(&s);
    s.src_x = s.src_y = 0;
    s.src_w = disp_width, s.src_h = disp_height;
    if (kind != 3) {
        s.x = 0, s.y = off;
        s.w = disp_width * capture_side(disp_width) / 1280;
    } else {
        s.x = 0, s.y = 0;
        s.w = pic_w * capture_side(disp_width) / 1280;
        if (bicubic) s.src_w = pic_w, s.src_h = pic_h;
    }
    s.h = pic_h * capture_side(disp_height) / 720;
    s.filter = bicubic ? 0 : 1;
    s.draw_mode = bicubic ? 4 : 0;
    spr_draw(&s);
}

void stretch_picture(int32_t off) {
    const int32_t kind = disp_row_value(OFF_SYS_SAVE_DISP_WINDOW_KIND);
    const int32_t pic_w = disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_W),
                  pic_h = disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_H);
    const bool bicubic = sys_save[OFF_SYS_SAVE_BICUBIC] != 0;
    tex_release(stretch_capture);
    stretch_capture = tex_capture_screen();
    // Without a copy the sprite would cover the window in white: the picture is left unscaled instead.
    if (stretch_capture && stretch_capture->texture) draw_stretched(stretch_capture, kind, off, pic_w, pic_h, bicubic);

    if (disp_width == 1680 && disp_height == 1050) black_bar(0, 1049, disp_width, 1);
    if (disp_width == 1920 && disp_height == 1080) {
        black_bar(0, 1079, disp_width, 1);
        off = 0;
    }
    if (kind != 3 && off != 0) {
        const int32_t e = disp_height >= 1024 || disp_width >= 1920 ? 1 : 0;
        black_bar(0, 0, disp_width, off);
        black_bar(0, disp_height - (off + e), disp_width, off + e);
    }
    virtual_width = 1280;
    virtual_height = 720;
}

// The black bars or the stretch that bring the finished 1280 x 720 picture onto the window.
void finish_picture() {
    const int32_t kind = disp_row_value(OFF_SYS_SAVE_DISP_WINDOW_KIND);
    if (small_window_mode() || (kind < 3 && disp_width == 1280 && disp_height == 720)) return;
    const int32_t off = (disp_height - disp_row_value(OFF_SYS_SAVE_DISP_PICTURE_H)) / 2;
    if (!disp_row_value(OFF_SYS_SAVE_DISP_SCALED)) {
        if (off != 0) {
            black_bar(0, -off, disp_width, off);
            black_bar(0, 720, disp_width, off);
        }
    } else {
        stretch_picture(off);
    }
    Game3D::SetRenderTarget(nullptr);
}

} // namespace

void spr_pool_clear() {
    std::memset(spr_table, 0, sizeof(spr_table));
    spr_count = 0;
    spr_cursor = 0;
    stretch_capture = nullptr; // the texture pool is cleared with it
}

void spr_sort_all() {
    std::memset(list_head, 0, sizeof(list_head));
    std::memset(list_tail, 0, sizeof(list_tail));
    for (int32_t l = 0; l < kSprLayers; l++) layer_low[l] = 512, layer_high[l] = -1;
    for (SPR_DATA& s : spr_table) {
        if (!s.used || !s.visible) continue;
        s.prev = s.next = nullptr;
        const int32_t l = s.layer, p = s.priority;
        if (l < 0 || l >= kSprLayers || p < 0 || p >= kSprPriorities) continue; // outside the lists: not shown
        if (p < layer_low[l]) layer_low[l] = p;
        if (p > layer_high[l]) layer_high[l] = p;
        if (list_tail[l][p]) {
            list_tail[l][p]->next = &s;
            s.prev = list_tail[l][p];
        } else {
            list_head[l][p] = &s;
        }
        list_tail[l][p] = &s;
    }
}

void spr_draw_all() {
    if (spr_frame_skip) {
        spr_frame_skip--;
        return;
    }
    spr_sort_all();
    Game3D::SetStageState(0, plat::gpu::TSS_COLOROP, plat::gpu::TOP_MODULATE);
    Game3D::SetStageState(1, plat::gpu::TSS_COLOROP, plat::gpu::TOP_DISABLE);
    Game3D::SetFilter(false);
    Game3D::SetBlendMode(1);
    for (int32_t l = 0; l < kSprLayers; l++) {
        for (int32_t p = layer_low[l]; p <= layer_high[l]; p++) {
            for (SPR_DATA* s = list_head[l][p]; s; s = s->next) {
                if (!s->used || !s->visible) continue;
                if (s->draw_proc) {
                    if (!s->tex || s->tex->used) s->draw_proc(s);
                } else {
                    spr_draw(s);
                }
            }
        }
    }

    virtual_width = disp_width;
    virtual_height = disp_height;
    Game3D::SetRenderTarget(nullptr);
    // What follows works on the whole picture in its own pixels, whatever layout the sprites were laid out on.
    const float layout_sx = engine_config.scale_x, layout_sy = engine_config.scale_y;
    engine_config.scale_x = engine_config.scale_y = 1.0f;
    finish_picture();
    engine_config.scale_x = layout_sx;
    engine_config.scale_y = layout_sy;
}
