/*
 * Keeps at most one menu window, held in btl_grid_win, whose items stand for cells of the battle
 * grid. A build closes the old window, adds the items between waku_items_begin and waku_items_end,
 * and hooks the hover callback to the hit group; the queries later read the hovered item back from
 * that same group. Switching input off leaves the window shown, while hiding and showing change
 * input and visibility together.
 */
#include "battle/scene/turn/btl_grid_win.hpp"

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "ui/toolkit/waku_window.hpp"

WAKU_WINDOW* btl_grid_win = nullptr;

namespace {

constexpr int32_t kCell = 80;
constexpr int32_t kFont = 16, kCharsPerCell = 4;
constexpr int32_t kLayer = 7;
// Off a stage the home field's first two columns belong to the castle side: no cell there is chosen.
constexpr int32_t kHomeFirstCol = 2;

// A pointer alone is not enough: a window whose in_use is clear counts as none.
bool live() {
    return btl_grid_win && btl_grid_win->in_use;
}

void hide_cursor() {
    if (live() && btl_grid_win->cursor) btl_grid_win->cursor->visible = 0;
}

// The hovered cell is left as the hit areas would leave it: told to the callback, then forgotten.
void drop_hovered() {
    if (live()) hit_leave(btl_grid_win->hit);
}

} // namespace

void btl_grid_win_build() {
    btl_grid_win_close();
    WAKU_WINDOW* w = waku_create();
    btl_grid_win = w;
    if (!w) return;
    waku_layout_grid(w, kFont, BTL_VIEW_COLS, BTL_VIEW_ROWS, 0, 0, kCharsPerCell);
    waku_frame_off(w);
    waku_set_pos(w, btl_map_ofs_x, btl_map_ofs_y);
    waku_set_priority(w, kLayer);
    // The large cursor is chosen only when its texture is loaded; otherwise the window keeps its
    // default one.
    if (btl_ui_tex[kBtlTexSelWaku] && btl_ui_tex[kBtlTexSelWaku]->used) waku_cursor_large(w);
    waku_items_begin(w);
    if (w->hit) w->hit->callback = btl_grid_cell_hover;
    waku_grid_begin(w, nullptr);
    const int32_t first = btl_mission_running() ? 0 : kHomeFirstCol;
    // Numbers count the full row even when the first columns are left out: with 16 columns, column
    // 5 of row 2 is 2 * 16 + 5 = 37, placed at x 400, y 160.
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = first; col < BTL_VIEW_COLS; col++)
            waku_add_cell(w, row * BTL_VIEW_COLS + col, btl_cell(col, row), 1, kCell, kCell, col * kCell, row * kCell);
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

void btl_grid_win_close() {
    if (live()) waku_destroy(btl_grid_win);
    // Cleared even when nothing was destroyed, so closing twice does no harm.
    btl_grid_win = nullptr;
}

void btl_grid_win_input_off() {
    if (!live()) return;
    waku_input_off(btl_grid_win);
    hide_cursor();
    drop_hovered();
}

void btl_grid_win_input_on() {
    if (!live()) btl_grid_win_build();
    // Tested again because the build can fail and leave no window.
    if (!live()) return;
    drop_hovered();
    waku_input_on(btl_grid_win);
}

void btl_grid_win_hide() {
    if (!live()) return;
    waku_input_off(btl_grid_win);
    waku_hide(btl_grid_win);
}

void btl_grid_win_show() {
    if (!live()) return;
    waku_input_on(btl_grid_win);
    waku_show(btl_grid_win);
}

void btl_grid_cell_hover(HIT_DATA* item, int32_t entered) {
    // Leaving a cell through drop_hovered can call this while input is already off, so the cursor
    // is then hidden and not placed.
    if (!live() || !btl_grid_win->visible || !btl_grid_win->hit || !btl_grid_win->hit->enabled) {
        hide_cursor();
        return;
    }
    waku_cursor_place(item, entered);
}

HIT_DATA* btl_grid_hovered_item() {
    return live() && btl_grid_win->hit && btl_grid_win->hit->enabled ? hit_current_item(btl_grid_win->hit) : nullptr;
}

int32_t btl_grid_hovered_cell() {
    const HIT_DATA* it = btl_grid_hovered_item();
    // An item whose cell lies outside the view also gives -1, so callers have one value to test.
    return it && btl_cell_in_view(it->value1) ? it->value1 : -1;
}

bool btl_grid_win_input_is_on() {
    return live() && btl_grid_win->hit && btl_grid_win->hit->enabled;
}
