// The bonus table of the camp menu: every bonus by its title, coloured by whether it is earned or reached, and
// the hovered one's progress and reward under it.
#include <cstring>

#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/etc_list.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

constexpr int32_t kColumns = 4, kRows = 27;
int32_t bonus_ids[kColumns * kRows];

void table_build() {
    etc_window_free(etc_list_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    etc_list_window = w;
    waku_set_width(w, 1274);
    waku_set_height(w, 585);
    waku_layout_grid(w, 20, kColumns, kRows, 0, 0, 15);
    waku_text_alloc(w, 57024);
    waku_text_reset(w);
    waku_set_title(w, "ボーナスイベント表");
    waku_draw_title(w);
    waku_set_cursor_offset(w, 4);
    waku_set_pos(w, 3, 4);
    waku_set_priority(w, 72);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    for (int32_t i = 0; i < kColumns * kRows; i++) {
        const int32_t id = bonus_ids[i];
        if (id <= 0) break;
        const int32_t x = 4 + 312 * (i % kColumns), y = 38 + 20 * (i / kColumns);
        waku_add_cell(w, i, id, 1, 300, 20, x, y);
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

void info_open() {
    etc_window_free(etc_info_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    etc_info_window = w;
    waku_set_width(w, 1274);
    waku_layout_text(w, 20, 49, 4);
    waku_text_alloc(w, 115200);
    waku_text_reset(w);
    waku_set_pos(w, 3, 591);
    waku_set_priority(w, 70);
    waku_show(w);
}

const char* reward_name() {
    static char name[KIND::NAME_LEN + 1];
    if (bonus_eval.companion == 0) return item_name(bonus_eval.reward);
    name[0] = 0;
    if (const uint8_t* k = kind_data_get(bonus_eval.companion)) {
        std::memcpy(name, k + KIND::OFF_NAME, KIND::NAME_LEN);
        name[KIND::NAME_LEN] = 0;
    }
    return name;
}

void info_show(int32_t id) {
    WAKU_WINDOW* w = etc_info_window;
    if (!w) return;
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
        waku_print(w, 20 * (half > 6 ? half : 6) + 28, 60, "★取得済★");
        waku_text_color_reset();
    }
}

} // namespace

void etc_evt_open() {
    etc_list_reset(42);
    bonus_id_list(bonus_ids, kColumns * kRows);
    table_build();
    info_open();
}

void etc_evt_update() {
    if (etc_list.done) return;
    if (etc_cancel_pressed()) {
        etc_list.done = 1;
        return;
    }
    const int32_t hovered = etc_list_hovered_value();
    if (hovered != etc_list.hovered) {
        etc_list.hovered = hovered;
        info_show(hovered);
    }
}

int32_t etc_evt_done() {
    return etc_list.done;
}
