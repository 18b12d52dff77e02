/*
 * Builds the editor's pop-up lists and tells which entry the pointer is on. The three list
 * functions go through open, which closes the earlier list and makes a framed grid; they then add
 * their entries and call finish to show it. The window stays in mapedit_list_win until
 * mapedit_list_close. The value given with an entry comes back from mapedit_list_pick, so its
 * meaning depends on the list that was opened.
 */
#include "editor/mapedit_lists.hpp"

#include <cstring>
#include <string>

#include "data/para_dat.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_textures.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/waku_window.hpp"

WAKU_WINDOW* mapedit_list_win = nullptr;

namespace {

constexpr int32_t kListPriority = 160;
constexpr int32_t kStageRows = 60;

// A framed list of `count` entries in columns of `rows`, at (x, y); its entries are added by the caller.
WAKU_WINDOW* open(int32_t x, int32_t y, int32_t count, int32_t rows, int32_t font, int32_t chars) {
    mapedit_list_close();
    // An empty list opens no window. The texture lists pass their count as the rows too, so this
    // also keeps the division below from dividing by zero.
    if (count <= 0) return nullptr;
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    mapedit_list_win = w;
    // Rounded up: 700 stages in rows of 60 give 759 / 60 = 12 columns.
    const int32_t columns = (count + rows - 1) / rows;
    waku_layout_grid(w, font, columns, count < rows ? count : rows, 4, 2, chars);
    waku_text_alloc(w, 96 * count + 1024);
    waku_text_reset(w);
    waku_set_pos(w, x, y);
    waku_set_priority(w, kListPriority);
    w->cursor_kind = kCursorItemSize;
    waku_cursor_image(w, 5);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    return w;
}

void finish(WAKU_WINDOW* w) {
    waku_text_color_reset();
    waku_items_end(w);
    waku_show(w);
}

void texture_rows(WAKU_WINDOW* w, bool by_number, int32_t current) {
    for (int32_t i = 0; i < mapedit_tex_count; i++) {
        const int32_t n = mapedit_tex_list[i];
        if (n == current)
            waku_text_color(255, 64, 64, 255);
        else
            waku_text_color(255, 255, 255, 255);
        // The value is the place in the list for the texture line, but the texture number for the
        // background, which the document stores.
        waku_add_item(w, i, by_number ? n : i, 1, mapedit_tex_name(n));
    }
    finish(w);
}

} // namespace

void mapedit_texture_list() {
    if (WAKU_WINDOW* w = open(1310, 50, mapedit_tex_count, mapedit_tex_count, 16, 16)) texture_rows(w, false, -1);
}

void mapedit_background_list() {
    const uint8_t* doc = mapedit_doc();
    const int32_t current = doc ? plat::rd_i32(doc, MAPDOC::OFF_BACKGROUND) : -1;
    if (WAKU_WINDOW* w = open(1310, 28, mapedit_tex_count, mapedit_tex_count, 16, 16)) texture_rows(w, true, current);
}

void mapedit_stage_list() {
    WAKU_WINDOW* w = open(20, 20, kStageListCount, kStageRows, 14, 8);
    if (!w) return;
    for (int32_t s = 0; s < kStageListCount; s++) {
        char line[96] = "";
        sjis_cat_num(line, s, 3);
        std::string text = std::string(line) + "：";
        if (const uint8_t* body = stage_para_body(s)) {
            const char* name = reinterpret_cast<const char*>(body);
            // At most 64 bytes are taken, so a name without a closing zero does not run on.
            text.append(name, strnlen(name, 64));
        }
        if (s == edit_stage)
            waku_text_color(255, 255, 0, 255);
        else
            waku_text_color(255, 255, 255, 255);
        // Down each column first.
        const int32_t columns = (kStageListCount + kStageRows - 1) / kStageRows;
        // Places count along the rows: stage 61 goes to 1 * 12 + 1 = 13, second row, second
        // column.
        waku_add_item(w, s % kStageRows * columns + s / kStageRows, s, 1, text.c_str());
    }
    finish(w);
}

void mapedit_list_close() {
    waku_destroy(mapedit_list_win);
    mapedit_list_win = nullptr;
}

int32_t mapedit_list_pick() {
    WAKU_WINDOW* w = mapedit_list_win;
    if (!w || !w->in_use || !w->hit) return -1;
    const int32_t i = hit_test(w->hit);
    return i < 0 ? -1 : w->hit->items[i].value1;
}
