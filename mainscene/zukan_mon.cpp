// The monster encyclopaedia.
#include "mainscene/zukan_mon.hpp"

#include <cstring>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "data/units/unlocks.hpp"
#include "mainscene/etc_list.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

const int32_t zukan_mon_families[kZukanRows] = {10, 11, 1, 2, 3, 4, 5, 6, 7, 8};
// This game's families.
const char* const zukan_family_labels[13] = {"",     "竜族", "獣族", "鳥族",       "虫族",       "草族", "霊族",
                                             "魔族", "異形", "",     "男の冒険者", "女の冒険者", ""};

namespace {

constexpr int32_t kColumnKinds = 32;

bool kind_flag(uint32_t offset, int32_t kind) {
    return sys_para && kind >= 0 && kind < static_cast<int32_t>(SP::KIND_FLAGS) && sys_para[offset + kind] != 0;
}

const char* kind_name(int32_t kind) {
    static char name[KIND::NAME_LEN + 1];
    const uint8_t* k = kind_data_get(kind);
    name[0] = 0;
    if (k) {
        std::memcpy(name, k + KIND::OFF_NAME, KIND::NAME_LEN);
        name[KIND::NAME_LEN] = 0;
    }
    return name;
}

void info_open() {
    etc_window_free(etc_info_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    etc_info_window = w;
    waku_set_width(w, 620);
    waku_set_height(w, 656);
    waku_layout_text(w, 20, 49, 4);
    waku_text_alloc(w, 115200);
    waku_text_reset(w);
    waku_set_pos(w, 420, 16);
    waku_set_priority(w, 70);
    waku_show(w);
}

void info_show(int32_t family) {
    WAKU_WINDOW* w = etc_info_window;
    if (!w) return;
    waku_text_clear(w);
    if (family < 0 || family >= kRosterGroups) return;
    const bool names = prog_over_100();
    for (int32_t i = 0; i < roster_tbl.count[family] && i < kRosterGroupMax; i++) {
        const int32_t kind = roster_tbl.kinds[family][i];
        const int32_t x = 22 + 200 * (i / kColumnKinds), y = 8 + 20 * (i % kColumnKinds);
        waku_text_fit_on(180);
        if (kind_flag(SP::OFF_KIND_SEEN, kind)) {
            waku_text_color_reset();
            waku_print(w, x, y, kind_name(kind));
        } else {
            waku_text_color(128, 128, 128, 255);
            waku_print(w, x, y, names ? kind_name(kind) : "？？？？？");
        }
        if (kind_flag(SP::OFF_KIND_OWNED, kind)) {
            waku_text_color(255, 255, 128, 255);
            waku_text_fit_on(20);
            waku_print(w, 5 + 200 * (i / kColumnKinds), y, "★");
        }
        waku_text_fit_off();
    }
    waku_text_color_reset();
}

} // namespace

void zukan_mon_open() {
    etc_list_reset(29);
    roster_build();
    etc_window_free(etc_list_window);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    etc_list_window = w;
    waku_layout_grid(w, 20, 1, kZukanRows, 0, 0, 8);
    waku_text_alloc(w, 5760);
    waku_text_reset(w);
    waku_set_title(w, "モンスター図鑑");
    waku_draw_title(w);
    waku_set_cursor_offset(w, 4);
    waku_set_pos(w, 224, 6);
    waku_set_priority(w, 68);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    waku_text_color_reset();
    for (int32_t r = 0; r < kZukanRows; r++) {
        const int32_t y = 38 + 20 * r;
        waku_add_cell(w, r, zukan_mon_families[r], r, 220, 20, 4, y);
        waku_text_fit_on(180);
        waku_print(w, 24, y, zukan_family_labels[zukan_mon_families[r]]);
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_show(w);
    info_open();
}

int32_t zukan_mon_update() {
    if (etc_cancel_pressed()) {
        etc_window_free(etc_info_window);
        etc_list.done = 1;
        return 1;
    }
    const int32_t hovered = etc_list_hovered_value();
    if (hovered != etc_list.hovered) {
        etc_list.hovered = hovered;
        info_show(hovered);
    }
    return 0;
}

void zukan_mon_close() {
    if (etc_list_bar) bar_free(etc_list_bar);
    etc_list_bar = nullptr;
    etc_window_free(etc_list_window);
}
