// The quest board's information window for the selected or hovered quest, and the closing of every window the
// board keeps in its own and the shared slots.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/chr_gfx.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/etc_list.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/quest_texts.hpp"
#include "quest/screens/quest_board.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Builds the window that describes one quest and keeps it in the board's info and info_shown
// fields. Opening looks up the record, creates and sizes a fresh window, writes the text into it
// and only then shows it; closing destroys it and clears both fields. The board-wide close uses
// that same path, then releases the two hover sprites.
QUEST_BOARD& B = quest_board;

constexpr int32_t kInfoX = 912, kInfoY = 0, kInfoW = 354, kInfoH = 196, kInfoHShort = 146, kInfoPriority = 37;
constexpr int32_t kTextX = 14, kTextY = 12, kIndent = 10, kFont = 20;
constexpr int32_t kDescFirstBytes = 40;
constexpr int32_t kMedalQuest = 120, kMedalQuestFull = 121;

void put(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255) {
    waku_text_put(w, x, y, r, g, b, 255, text, kFont);
}

// The id must belong to an existing record, since r is read unchecked; quest_info_open tests that
// first. The last two lines are written only for a deliverable quest, which gives the two window
// heights: the description ends at 12 + 112 + 20 = 144, inside 146, and the sortie line at 12 +
// 162 + 20 = 194, inside 196.
void lines(WAKU_WINDOW* w, int32_t id, bool deliverable) {
    const uint8_t* r = quest_find(id);
    const int32_t x = kTextX, y = kTextY, x2 = kTextX + kIndent;
    char text[256] = "";
    if (quest_rec_generated(r)) {
        put(w, x, y, "ランダムクエスト", 128, 255, 128);
    } else {
        const int32_t d = plat::rd_i32(r, QUEST::OFF_DEFINITION);
        if (d == kMedalQuest || d == kMedalQuestFull) {
            std::strcpy(text, "メダルクエスト");
        } else {
            std::strcpy(text, "メインクエスト　");
            sjis_cat_num(text, d, 1);
        }
        put(w, x, y, text, 255, 255, 128);
    }
    std::snprintf(text, sizeof(text), "　依頼人：%s", etc_kind_name(quest_area_of(id)));
    put(w, x2, y + 26, text);
    std::snprintf(text, sizeof(text), "　　報酬：%s", quest_reward_text(id));
    put(w, x2, y + 46, text);
    std::strcpy(text, "制限時間：");
    const int32_t limit = plat::rd_i32(r, QUEST::OFF_TIME_LIMIT);
    if (limit != 0) {
        // Shows what is left, not the whole limit: a limit of 10 with 3 days gone prints 7. The
        // subtraction runs in 64 bits so that it cannot overflow.
        sjis_cat_num64(text, static_cast<int64_t>(limit) - plat::rd_i32(r, QUEST::OFF_DAYS), 1);
        std::strcat(text, "前進");
    } else {
        std::strcat(text, "なし");
    }
    put(w, x2, y + 66, text);
    char first[64] = "", rest[192] = "";
    quest_desc_split(quest_desc(id), first, sizeof(first), rest, sizeof(rest));
    put(w, x2, y + 96, first);
    put(w, x2, y + 112, rest);
    if (!deliverable) return;
    int64_t level = plat::rd_i64(r, QUEST::OFF_LEVEL);
    if (diff_is_hard_any()) level += tizu_adventure_level();
    std::strcpy(text, "冒険Ｌｖ　");
    sjis_cat_num64(text, level, 1);
    put(w, x2, y + 142, text);
    std::strcpy(text, "出撃最大数　");
    sjis_cat_num(text, quest_max_sortie(id), 1);
    std::strcat(text, "人");
    put(w, x2, y + 162, text);
}

} // namespace

// The rest starts exactly where the head was cut, so no byte is lost or doubled. One single-byte
// character followed by two-byte ones gives a head of 1 + 19 * 2 = 39 bytes, because a twentieth
// pair would pass 40. A null text gives two empty strings.
void quest_desc_split(const char* text, char* first, int32_t first_size, char* rest, int32_t rest_size) {
    const std::string head = plat::cp932_cut(text ? text : "", kDescFirstBytes);
    std::snprintf(first, static_cast<size_t>(first_size), "%s", head.c_str());
    std::snprintf(rest, static_cast<size_t>(rest_size), "%s", text ? text + head.size() : "");
}

void quest_info_open(int32_t id) {
    if (id == B.info_shown && B.info) return;
    quest_info_close();
    // The previous window is already closed here, so an unknown id leaves no window rather than
    // another quest's details.
    if (!quest_find(id)) return;
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    B.info = w;
    B.info_shown = id;
    const bool deliverable = quest_is_deliverable_kind(id);
    w->cursor_off = 1;
    waku_set_width(w, kInfoW);
    waku_set_height(w, deliverable ? kInfoH : kInfoHShort);
    waku_layout_text(w, kFont, 17, 9);
    waku_text_alloc(w, 4096);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, kInfoX, kInfoY);
    waku_set_priority(w, kInfoPriority);
    waku_set_picture(w, deliverable ? "CID_QUEST_INFO_WIN_A" : "CID_QUEST_INFO_WIN_B");
    waku_items_begin(w);
    waku_items_end(w);
    lines(w, id, deliverable);
    waku_show(w);
}

void quest_info_close() {
    if (B.info) {
        waku_hide(B.info);
        waku_destroy(B.info);
    }
    B.info = nullptr;
    B.info_shown = 0;
}

void quest_info_show_hovered() {
    // With no row under the pointer the last window stays up, so the details remain readable after
    // the pointer leaves the list.
    if (B.hovered != 0) quest_info_open(B.hovered);
}

void quest_windows_close() {
    shop_cat_bar_close();
    shop_mark_bar_close();
    shop_sort_bar_close();
    quest_info_close();
    quest_list_scrollbar_close();
    sakaba_list_close();
    spr_release(B.hover);
    spr_release(B.row_band);
    B.hover = B.row_band = nullptr;
}
