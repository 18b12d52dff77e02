// The message window on screen: its frame, text, wait-icon and button sprites, and the text surface's callback,
// which draws only the cells revealed since its last run.
#include <cstring>

#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/message/mes_shared.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

constexpr int32_t kButtonSheetColumn = 128, kButtonSheetRow = 32;
constexpr int32_t kIconSize = 32;

// A picture on a sprite; a sprite without its picture stays hidden (it would be drawn as a filled box).
void show(SPR_DATA* s, TEX_DATA* tex, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h,
          int32_t priority) {
    if (!s) return;
    spr_set_texture(s, tex);
    sprite_show_part(s, x, y, sx, sy, w, h, priority);
    s->visible = tex ? 1 : 0;
}

void hide(SPR_DATA* s) {
    if (s) s->visible = 0;
}

void hide_all(MES_WINDOW* w) {
    w->shown = 0;
    hide(w->frame_spr);
    hide(w->text_spr);
    hide(w->icon_spr);
    for (SPR_DATA* b : w->button_spr) hide(b);
}

// The surface carries its window as raw pointer bytes. The window is accepted only if it points
// back at this surface, so a window that now uses another surface is not drawn here.
MES_WINDOW* owner_of(const WIN_DATA* s) {
    MES_WINDOW* w = nullptr;
    std::memcpy(&w, s->owner, sizeof(w));
    return w && w->surface == s ? w : nullptr;
}

} // namespace

void mes_button_show(MES_WINDOW* w, int32_t i) {
    SPR_DATA* s = w->button_spr[i];
    if (!s) return;
    if (w->no_buttons) return hide(s);
    int32_t state = w->hovered == i ? 1 : 0;
    // Bit 0 means hovered, bit 1 active, and together they pick the sheet column: a hovered button
    // whose mode is on has state 3 and reads from x = 384. The voice button also counts as active
    // while its voice plays.
    if (w->mode == i || (i == kMesButtonVoice && w->voice_started && !voice_is_finished())) state |= 2;
    const MES_RECT& r = w->buttons[i];
    // Outside the main window the null texture makes show() hide the button.
    show(s, w->kind == kMesKindMain ? mes_button_tex() : nullptr, w->x + r.x, w->y + r.y, state * kButtonSheetColumn,
         i * kButtonSheetRow, r.w, r.h, w->priority + 1);
}

void mes_window_open() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    w->shown = 1;
    const bool page = w->kind == kMesKindLogPage;
    if (page)
        hide(w->frame_spr);
    else
        show(w->frame_spr, mes_frame_tex, w->x, w->y, 0, 0, w->w, w->h, w->priority);
    // The text sprite shows the surface's render target, one priority above the frame; without a
    // surface it stays hidden.
    show(w->text_spr, w->surface ? w->surface->target : nullptr, w->x + w->inset_x, w->y + w->inset_y, 0, 0, w->w, w->h,
         w->priority + 1);
    hide(w->icon_spr);
    if (!page && w->icon_enabled && w->icon_visible)
        show(w->icon_spr, mes_icon_tex, w->x + w->icon_x, w->y + w->icon_y, 0, 0, kIconSize, kIconSize,
             w->priority + 1);
    for (int32_t i = 0; i < kMesButtonCount; i++) {
        if (page)
            hide(w->button_spr[i]);
        else
            mes_button_show(w, i);
    }
}

void mes_window_close() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    if (w->log_open) mes_log_close();
    hide_all(w);
    // -1 matches no button, so the window opens again with no mode on and nothing hovered.
    w->mode = w->hovered = -1;
}

// Unlike mes_window_close this leaves mode and hovered alone, so an active mode outlasts the
// hiding.
void mes_window_hide_keep() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    if (w->log_open) mes_log_close();
    hide_all(w);
}

void mes_icon_show() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    // Remembered even while the window is hidden, so that mes_window_open can bring the icon back.
    w->icon_visible = 1;
    if (w->icon_enabled && w->shown && w->kind == kMesKindMain)
        show(w->icon_spr, mes_icon_tex, w->x + w->icon_x, w->y + w->icon_y, 0, 0, kIconSize, kIconSize,
             w->priority + 1);
}

void mes_icon_hide() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    w->icon_visible = 0;
    hide(w->icon_spr);
}

// Typing marks cells as shown and this callback paints them, each once, onto a target that keeps
// its contents between runs. A full redraw ignores the drawn marks.
void mes_draw(WIN_DATA* s) {
    if (!s) return;
    MES_WINDOW* w = owner_of(s);
    if (!w) return;
    // Drawn straight onto the screen nothing stays from the last run, and after a device reset neither.
    const bool all = win_redraw_all != 0 || s->direct_sprite != nullptr;
    // The wipe waits until this callback and comes before the cell loop, or it would erase text
    // just painted.
    if (w->clear_req) {
        w->clear_req = 0;
        if (!s->direct_sprite && s->target && s->target->texture) s->target->texture->Fill(0);
    }
    // The window's own font wins; otherwise sizes up to 20 take the small set and larger ones,
    // such as 24, the other.
    FONT_SET* font = w->font ? w->font : w->font_size <= 20 ? font_set_20 : font_set_26;
    for (int32_t r = 0; r <= w->lay_row && r < kMesGridRows; r++) {
        // Rows above the laying position are scanned to the full column count, the last only up to
        // lay_col: at row 2, column 5, row 2 gives cells 0 to 4.
        const int32_t end = r == w->lay_row ? w->lay_col : w->columns;
        for (int32_t c = 0; c < end && c < kMesGridColumns; c++) {
            const uint16_t ref = w->grid[r][c];
            if (!ref) continue;
            // The grid stores the cell number plus one, leaving 0 for an empty place.
            MES_CELL& cell = w->cells[ref - 1];
            if (cell.state == kCellFree || !cell.shown || (cell.drawn && !all)) continue;
            // Set before the glyph test, so codes without a glyph are also passed over next time.
            cell.drawn = 1;
            // Control codes and digit pairs have no glyph.
            if ((cell.code & 0xFF) < 0x80) continue;
            // The low byte is the first of the character: code 0xA082 becomes the bytes 82 A0.
            const char text[3] = {static_cast<char>(cell.code & 0xFF), static_cast<char>(cell.code >> 8), '\0'};
            win_set_text(s, font, cell.x, cell.y, w->pitch_x, w->pitch_y, 2, text);
            win_draw_text(s, &s->layout, 0);
        }
    }
}
