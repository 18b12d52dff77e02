// Drawing the ending: the current page into its window, and the two icon strips straight to the screen.
#include <algorithm>

#include "data/chr_gfx.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "ui/story/ending.hpp"
#include "ui/story/picture_size.hpp"
#include "ui/toolkit/font_text.hpp"

namespace {

// Draws what ending_update has set up in ending_work. The page callback clears the window and
// fills it according to the current row, while the strip callback places icons from the offsets
// and lists that strips_step moves on. Slide, zoom and fade are not applied here, since place_page
// puts them on the sprite that shows the window. The only shared state changed here is page_tex,
// given back after drawing.
ENDING_WORK& ew = ending_work;

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kIcon = 80, kTopY = 0, kBottomY = 640;
constexpr uint8_t kUnseen = 64;
constexpr uint32_t kKindSeenBytes = 2048;
constexpr int32_t kCreditX = 120, kCreditY = 88, kCreditStep = 32, kCreditFont = 26;
constexpr int32_t kStaffX = 532, kStaffY = 160, kStaffStep = 24, kStaffFont = 20, kStaffSecondShift = 12;

// A source size of 0 takes the whole picture. The sprite is a local one drawn at once, so nothing
// has to be released afterwards.
void draw_picture(WIN_DATA* win, TEX_DATA* tex, int32_t x, int32_t y, int32_t w, int32_t h, int32_t src_w,
                  int32_t src_h) {
    if (!tex) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, tex);
    s.x = x, s.y = y;
    s.src_x = s.src_y = 0;
    s.src_w = src_w > 0 ? src_w : picture_width(tex);
    s.src_h = src_h > 0 ? src_h : picture_height(tex);
    s.w = w, s.h = h;
    s.filter = 1;
    s.style = win->direct_sprite;
    spr_draw(&s);
}

// The caller must have checked the row with ending_heroine_page, which keeps h within 0-20. The
// event picture is doubled from 640 x 360 and runs past the page's right and bottom edges, where
// the page sprite cuts it off. The portrait ends exactly at the bottom: 40 + 680 = 720.
void draw_heroine(WIN_DATA* win, const ENDING_ROW& r) {
    const int32_t h = r.index - 1;
    if (ew.event_pic[h])
        draw_picture(win, ew.heroine_tex[h], 320, 160, kScreenW, kScreenH, 640, 360);
    else
        draw_picture(win, ew.heroine_tex[h], 300, 40, 680, 680, 600, 600);
    for (int32_t k = 0; k < kEndingCreditLines; k++)
        font_draw_text(win, kCreditFont, kCreditX, kCreditY + kCreditStep * k, kScreenW - kCreditX, 255, 255, 255, 255,
                       ending_credit_tbl[h][k], 0);
}

void draw_staff(WIN_DATA* win, const char* const* lines, bool first_list) {
    for (int32_t i = 0; lines[i] && lines[i][0]; i++) {
        const int32_t x = kStaffX - (first_list && i == 1 ? kStaffSecondShift : 0);
        font_draw_text(win, kStaffFont, x, kStaffY + kStaffStep * i, kScreenW - x, 255, 255, 255, 255, lines[i], 0);
    }
}

bool kind_seen(int32_t kind) {
    return sys_para && kind >= 0 && static_cast<uint32_t>(kind) < kKindSeenBytes && sys_para[SP::OFF_KIND_SEEN + kind];
}

void draw_strip(int32_t strip) {
    const int32_t n = ew.list_count[strip];
    if (n <= 0) return;
    for (int32_t j = 0; j < kEndingStripIcons; j++) {
        // How far the icon has come in from the edge it enters by.
        const int32_t in = ew.strip_ofs[strip] - kIcon * (j + 1);
        // With an offset of 100, icon 0 is at 20, icon 1 at -60 and still partly visible, and icon
        // 2 at -140 is skipped.
        if (in <= -kIcon || in >= kScreenW) continue;
        // A list shorter than the strip repeats. When strips_step takes 80 off the offset it also
        // advances the first entry, so the icons do not jump.
        const int32_t kind = ew.list[strip][(ew.strip_first[strip] + j) % n];
        const CHR_GFX* g = chr_gfx_get_main(kind);
        if (!g || !g->main) continue;
        SPR_DATA s{};
        spr_reset(&s);
        spr_set_texture(&s, g->main);
        s.src_w = picture_width(g->main), s.src_h = picture_height(g->main);
        s.w = s.h = kIcon;
        if (strip == kStripTop) {
            // The top strip enters from the right and runs left: at in = 0 the icon stands at x
            // 1200.
            s.x = kScreenW - kIcon - in, s.y = kTopY;
            s.mirror = 1;
        } else {
            s.x = in, s.y = kBottomY;
        }
        const uint8_t c = kind_seen(kind) ? 255 : kUnseen;
        s.r = s.g = s.b = c;
        spr_draw(&s);
    }
}

} // namespace

void ending_draw_page(WIN_DATA* win) {
    if (!win || win != ew.win) return;
    // Without the clearing, the previous page would show through around the new one.
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
    if (ew.row < 0 || ew.row >= kEndingRows) return;
    const ENDING_ROW& r = ending_row_tbl[ew.row];
    if (ending_heroine_page(r)) {
        draw_heroine(win, r);
    } else if (r.first_id == kEndingStaffA || r.first_id == kEndingStaffB) {
        draw_staff(win, r.first_id == kEndingStaffA ? ending_staff_a_tbl : ending_staff_b_tbl,
                   r.first_id == kEndingStaffA);
    } else if (ew.page_tex) {
        draw_picture(win, ew.page_tex, 0, 0, kScreenW, kScreenH, 0, 0);
        // Drawn once into the window, the picture is given back at once unless every window is to be redrawn.
        if (!win_redraw_all) {
            tex_release(ew.page_tex);
            // Cleared so that release_page_pictures does not release the same picture again.
            ew.page_tex = nullptr;
        }
    }
}

// The flag is first raised by slide_start, so the title page has no strips.
void ending_draw_strips(SPR_DATA*) {
    if (!ew.strips_on) return;
    draw_strip(kStripTop);
    draw_strip(kStripBottom);
}
