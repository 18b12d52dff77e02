// The monster encyclopaedia.
#include "mainscene/zukan_mon.hpp"

#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "data/units/unlocks.hpp"
#include "mainscene/etc_list.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

// Shows the monster families in a side list and the kinds of the tracked family in an information
// window. zukan_mon_open() builds the roster, the list and the window; zukan_mon_update() hands
// info_show to the list tracker, which supplies the family. When tracking ends, the update frees
// the information window and zukan_mon_close() frees the list and its bar.
const int32_t zukan_mon_families[kZukanRows] = {10, 11, 1, 2, 3, 4, 5, 6, 7, 8};
// This game's families.
const char* const zukan_family_labels[13] = {"",     "竜族", "獣族", "鳥族",       "虫族",       "草族", "霊族",
                                             "魔族", "異形", "",     "男の冒険者", "女の冒険者", ""};

namespace {

constexpr int32_t kColumnKinds = 32;

// A kind outside the flag table reads as not set instead of reading past it.
bool kind_flag(uint32_t offset, int32_t kind) {
    return sys_para && kind >= 0 && kind < static_cast<int32_t>(SP::KIND_FLAGS) && sys_para[offset + kind] != 0;
}

void info_show(int32_t family) {
    WAKU_WINDOW* w = etc_info_window;
    if (!w) return;
    waku_text_clear(w);
    if (family < 0 || family >= kRosterGroups) return;
    const bool names = prog_over_100();
    for (int32_t i = 0; i < roster_tbl.count[family] && i < kRosterGroupMax; i++) {
        const int32_t kind = roster_tbl.kinds[family][i];
        // Fills columns of 32 from the top: entry 40 lands in the second column at x = 222, y =
        // 168.
        const int32_t x = 22 + 200 * (i / kColumnKinds), y = 8 + 20 * (i % kColumnKinds);
        waku_text_fit_on(180);
        if (kind_flag(SP::OFF_KIND_SEEN, kind)) {
            waku_text_color_reset();
            waku_print(w, x, y, etc_kind_name(kind));
        } else {
            waku_text_color(128, 128, 128, 255);
            waku_print(w, x, y, names ? etc_kind_name(kind) : "？？？？？");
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
    const char* labels[kZukanRows];
    // Labels are looked up by family number, not by row: row 0 holds family 10 and so takes label
    // 10.
    for (int32_t r = 0; r < kZukanRows; r++) labels[r] = zukan_family_labels[zukan_mon_families[r]];
    etc_side_list_open("モンスター図鑑", kZukanRows, 8, zukan_mon_families, labels);
    etc_info_open(620, 656, 420, 16, 49);
}

int32_t zukan_mon_update() {
    if (!etc_list_track(info_show)) return 0;
    etc_window_free(etc_info_window);
    return 1;
}

void zukan_mon_close() {
    if (etc_list_bar) bar_free(etc_list_bar);
    // Cleared so that a second close does not free the bar again.
    etc_list_bar = nullptr;
    etc_window_free(etc_list_window);
}
