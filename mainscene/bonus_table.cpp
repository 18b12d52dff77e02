// The bonus table of the camp menu: every bonus by its title, coloured by whether it is earned or reached, and
// the hovered one's progress and reward under it.
#include <cstring>

#include "data/item.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/etc_list.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Lays the bonuses out as a grid and describes the hovered one in a second window. Opening fills
// bonus_ids, builds the grid from it and then opens the information window; each update hands
// info_show to the list tracking until the list is done. Both the grid and the description
// evaluate through bonus_check, which overwrites the shared bonus_eval.
constexpr int32_t kColumns = 4, kRows = 27;
int32_t bonus_ids[kColumns * kRows];

void table_build() {
    WAKU_WINDOW* w = etc_list_window_open(1274, 585, kColumns, kRows, 15, 57024, "ボーナスイベント表", 3, 4);
    if (!w) return;
    for (int32_t i = 0; i < kColumns * kRows; i++) {
        const int32_t id = bonus_ids[i];
        // The grid has 108 cells for 103 bonuses; bonus_id_list zeroes the last five, and the
        // first zero ends the loop.
        if (id <= 0) break;
        // Cells fill row by row: i = 5 is column 1, row 1, at x 316, y 58.
        const int32_t x = 4 + 312 * (i % kColumns), y = 38 + 20 * (i / kColumns);
        waku_add_cell(w, i, id, 1, 300, 20, x, y);
        // Tested before the progress, so an earned bonus stays white even if its value has since
        // dropped below the target.
        if (sys_para && sys_para[SP::OFF_BONUS_EARNED + id])
            waku_text_color(255, 255, 255, 255);
        else if (bonus_check(id))
            waku_text_color(255, 255, 128, 255);
        else
            waku_text_color(128, 128, 128, 255);
        waku_text_fit_on(296);
        waku_print(w, x + 20, y, bonus_label_tbl[id]);
        waku_text_fit_off();
    }
    waku_text_color_reset();
    waku_items_end(w);
    waku_show(w);
}

// Reads what the last bonus_check left, so that call must have been for the same id.
const char* reward_name() {
    return bonus_eval.companion ? etc_kind_name(bonus_eval.companion) : item_name(bonus_eval.reward);
}

void info_show(int32_t id) {
    WAKU_WINDOW* w = etc_info_window;
    if (!w) return;
    // Cleared before the id is tested, so an id outside the table leaves the window blank.
    waku_text_clear(w);
    if (id <= 0 || id > kBonusCount) return;
    bonus_check(id);
    waku_text_color_reset();
    waku_print(w, 8, 8, bonus_label_tbl[id]);
    char line[256] = "　進行度　";
    sjis_cat_num64(line, bonus_eval.progress, 0);
    std::strcat(line, "／");
    sjis_cat_num64(line, bonus_eval.target, 0);
    waku_print(w, 8, 38, line);
    char reward[256] = "　　報酬　";
    std::strncat(reward, reward_name(), sizeof reward - 1 - std::strlen(reward));
    waku_print(w, 8, 60, reward);
    if (sys_para && sys_para[SP::OFF_BONUS_EARNED + id]) {
        const int32_t half = static_cast<int32_t>(std::strlen(reward) / 2);
        waku_text_color(255, 255, 128, 255);
        // Two bytes make one full-width character, so half counts characters: 24 bytes give 12 and
        // x = 268. Shorter rewards keep the mark at 148 or further right.
        waku_print(w, 20 * (half > 6 ? half : 6) + 28, 60, "★取得済★");
        waku_text_color_reset();
    }
}

} // namespace

void etc_evt_open() {
    etc_list_reset(42);
    bonus_id_list(bonus_ids, kColumns * kRows);
    table_build();
    etc_info_open(1274, 0, 3, 591, 49);
}

void etc_evt_update() {
    if (etc_list.done) return;
    etc_list_track(info_show);
}

int32_t etc_evt_done() {
    return etc_list.done;
}
