// The records: their sources, the bests of single units, and the window.
#include "mainscene/kiroku.hpp"

#include <cstring>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/item_book.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

// Ids 0 and 1 name this game's special-drop item and medal.
const char* const kiroku_row_tbl[kKirokuIds] = {
    "しろのかぎの数",
    "見つけたメダルの数",
    "最大到達冒険ＬＶ",
    "現在のターン数",
    "総計経験値",
    "総計ゴールド",
    "ゲームオーバー回数",
    "連続前進回数",
    "その場で粘ったターン数",
    "敵をたおした総数",
    "城が踏み潰した回数",
    "スカウトが成功した回数",
    "魔王にスカウトが成功した回数",
    "アイテムドロップ回数",
    "武具強化した回数",
    "錬金した回数",
    "配合した回数",
    "スキル伝授した回数",
    "地図融合した回数",
    "盗みが成功した回数",
    "卵を孵化させた回数",
    "宝の地図を攻略した回数",
    "魔王の地図を攻略した回数",
    "素材を複製した回数",
    "クエストをクリアーした回数",
    "地図の攻略した回数",
    "地図の派遣した回数",
    "地図の探索した回数",
    "試練のクリアー回数",
    "最多再行動",
    "最大ダメージ",
    "最多出撃回数",
    "仲間にした冒険者",
    "仲間にしたモンスター",
    "遭遇した敵の種類",
    "アイテムの種類",
    "錬金した種類",
};

namespace {

// Returned for ids with neither a table entry nor a case in kiroku_value, such as the hidden one.
constexpr int64_t kNoValue = 99999999;
constexpr int32_t kHiddenId = 23;
constexpr int32_t kRowsPerColumn = 30;
constexpr int32_t kSpecialDropItem = 2221;
// These are lookup keys for list_data_find, so they must match the names in the list data exactly.
constexpr const char* kRecipeBooks[5] = {"錬金レシピ１", "錬金レシピ２", "錬金レシピ３", "錬金レシピ４",
                                         "錬金レシピ５"};

// The plain statistics: a u64, or the sum of two, in the world record.
struct Stat {
    int32_t id;
    // Since 0 marks a missing second part, a value at offset 0 could not be used as one.
    uint32_t offset, offset2; // offset2 0: none
};
// The ids left out here, apart from the hidden 23, are computed in the switch of kiroku_value.
constexpr Stat kStats[] = {
    {2, SP::OFF_HIGHEST_LEVEL, 0},
    {3, SP::OFF_TURN_COUNT, 0},
    {4, SP::OFF_LIFETIME_POOL_EXP, 0},
    {5, SP::OFF_LIFETIME_GOLD, 0},
    {6, SP::OFF_STAT_GAMEOVERS, 0},
    {7, SP::OFF_STAT_ADVANCE_STREAK_BEST, 0},
    {8, SP::OFF_STAT_HELD_TURNS_BEST, 0},
    {9, SP::OFF_STAT_DEFEATS, 0},
    {10, SP::OFF_STAT_CASTLE_TRAMPLES, 0},
    {11, SP::OFF_STAT_SCOUTS, 0},
    {12, SP::OFF_STAT_MAOU_SCOUTS, 0},
    {13, SP::OFF_ITEMS_OBTAINED_STAT, 0},
    {14, SP::OFF_STAT_FORGES, 0},
    {15, SP::OFF_STAT_ALCHEMY, 0},
    {16, SP::OFF_STAT_BREEDINGS, 0},
    {17, SP::OFF_STAT_SKILL_PASSINGS, 0},
    {18, SP::OFF_STAT_FUSIONS, 0},
    {19, SP::OFF_STAT_STEALS, 0},
    {20, SP::OFF_STAT_HATCHES, 0},
    {21, SP::OFF_STAT_TIZU_CLEARS, 0},
    {22, SP::OFF_STAT_MAOU_CLEARS, 0},
    {24, SP::OFF_STAT_QUESTS_CLEARED, 0},
    {25, SP::OFF_STAT_MAOU_BATTLES, SP::OFF_STAT_TIZU_BATTLES},
    {26, SP::OFF_STAT_TIZU_HAKEN, SP::OFF_STAT_MAOU_HAKEN},
    {27, SP::OFF_STAT_TIZU_TANSAKU, SP::OFF_STAT_MAOU_TANSAKU},
    {28, SP::OFF_STAT_TRIALS, 0},
};

// Kinds of the monster families 1-7: what the companions are counted against.
int32_t monster_kinds_1_7() {
    int32_t n = 0;
    for (int32_t g = 1; g <= 7; g++) n += roster_tbl.count[g];
    return n;
}

// Record id of each row. etc_kiroku_open fills it before the list is drawn.
int32_t shown_ids[kKirokuRows];

void etc_kiroku_list() {
    // Two columns of cells, so that the six rows of the second column can be hovered too.
    WAKU_WINDOW* w = etc_list_window_open(1024, 665, 2, kRowsPerColumn, 15, 31104, "記録", 240, 4);
    if (!w) return;
    // i counts from the scroll position, so the sum is what must stay inside shown_ids.
    for (int32_t i = 0; etc_list.scroll + i < kKirokuRows; i++) {
        const int32_t id = shown_ids[etc_list.scroll + i];
        // Row 31 goes to the second column: 31 / 30 = 1 and 31 % 30 = 1 give x 519, y 58.
        const int32_t x = 9 + 510 * (i / kRowsPerColumn), y = 38 + 20 * (i % kRowsPerColumn);
        // The cell starts 5 to the left of its text and carries the record id, not the row.
        waku_add_cell(w, i, id, 1, 500, 20, x - 5, y);
        waku_text_color_reset();
        // The label is fitted to 296 because the value starts at 336 in the same cell.
        waku_text_fit_on(296);
        waku_print(w, x, y, kiroku_row_tbl[id]);
        char value[128];
        kiroku_value_text(id, value, sizeof value);
        waku_text_color(255, 192, 192, 255);
        waku_text_fit_on(160);
        waku_print(w, x + 336, y, value);
        waku_text_fit_off();
    }
    waku_text_color_reset();
    waku_items_end(w);
    waku_show(w);
}

} // namespace

// One of the 37 ids is skipped, which fills the 36 entries exactly; the caller's array must hold
// them all.
int32_t kiroku_id_list(int32_t* ids) {
    int32_t n = 0;
    for (int32_t id = 0; id < kKirokuIds; id++)
        if (id != kHiddenId) ids[n++] = id;
    return n;
}

// Looks in the table of plain statistics first, then computes the rest from the bag, the units,
// the item book or the recipes. Without a save record every id reads 0, even those without a
// value.
int64_t kiroku_value(int32_t id) {
    if (!sys_para) return 0;
    for (const Stat& s : kStats)
        if (s.id == id) {
            const int64_t v = plat::rd_i64(sys_para, s.offset);
            // Two-part records such as 25 add both counters, and the sum is clamped instead of
            // wrapping.
            return s.offset2 ? add_clamp64(v, plat::rd_i64(sys_para, s.offset2)) : v;
        }
    switch (id) {
    case 0:
        return bag_count_of(kSpecialDropItem);
    case 1:
        // The medal count is a 32-bit field, unlike the table's statistics, so it is read with its
        // own width.
        return plat::rd_i32(sys_para, SP::OFF_MEDALS);
    case 29:
        return kiroku_best_again();
    case 30:
        return kiroku_best_damage();
    case 31:
        return kiroku_best_sorties();
    case 32:
        return roster_count_owned_chr();
    case 33:
        return roster_count_owned_mon();
    case 34:
        return roster_count_seen_mon();
    case 35:
        return item_owned_count();
    case 36:
        return recipe_made_count();
    default:
        return kNoValue;
    }
}

// These totals belong to the "how many kinds" records 32 to 36. A total that comes out as 0 is
// treated like having none.
int64_t kiroku_total(int32_t id) {
    switch (id) {
    case 32:
        return roster_count_chr();
    case 33:
        return monster_kinds_1_7();
    case 34:
        return roster_count_mon();
    case 35:
        return item_collect_total();
    case 36:
        return recipe_total();
    default:
        return 0;
    }
}

// Writes the value alone, or value and total around a slash, as in 12／40. size must be at least 1.
void kiroku_value_text(int32_t id, char* out, int32_t size) {
    // The number writer appends, so the buffer has to start as an empty string.
    char text[128] = {};
    sjis_cat_num64(text, kiroku_value(id), 0);
    if (const int64_t total = kiroku_total(id)) {
        std::strcat(text, "／");
        sjis_cat_num64(text, total, 0);
    }
    std::strncpy(out, text, static_cast<size_t>(size) - 1);
    // strncpy adds no terminator when the text fills the space, so the last byte is always set
    // here.
    out[size - 1] = 0;
}

// Walks the pool slots, skipping empty and unused ones. The returned unit points at the roster's
// own record, so the caller must not free it.
int64_t kiroku_best(int32_t index, const uint8_t** unit) {
    const uint8_t* best_unit = nullptr;
    int64_t best = 0;
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0) continue;
        const int64_t v = chr_record_value(u, index);
        // Starting from 0 with a strict comparison keeps the earlier slot on a tie: of 0, 70, 70
        // the second slot wins.
        if (v > best) best = v, best_unit = u;
    }
    if (unit) *unit = best_unit;
    return best;
}
// The record index does not follow the order of the ids: records 29, 30 and 31 read indexes 1, 0
// and 2.
int64_t kiroku_best_again() {
    return kiroku_best(1);
}
int64_t kiroku_best_damage() {
    return kiroku_best(0);
}
int64_t kiroku_best_sorties() {
    return kiroku_best(2);
}

int32_t recipe_made_count() {
    if (!sys_para) return 0;
    int32_t n = 0;
    // Counts kinds, not makings: an item adds 1 however high its byte is.
    for (uint32_t id = 0; id < SP::ITEM_IDS; id++) n += sys_para[SP::OFF_ITEM_ALCHEMY + id] != 0;
    return n;
}

int32_t recipe_total() {
    int32_t n = 0;
    // Adds up the lengths of the books, so an item listed in two of them counts twice.
    for (const char* book : kRecipeBooks) n += list_data_count(list_data_find(book));
    return n;
}

// The list reads both etc_list.scroll and shown_ids, so the reset and the id list have to come
// first.
void etc_kiroku_open() {
    etc_list_reset(41);
    kiroku_id_list(shown_ids);
    etc_kiroku_list();
}

void etc_kiroku_update() {
    if (etc_list.done) return;
    // The records have no detail window, so the hover callback does nothing.
    etc_list_track([](int32_t) {});
}

int32_t etc_kiroku_done() {
    return etc_list.done;
}

void etc_kiroku_close() {
    if (etc_list_bar) bar_free(etc_list_bar);
    // Cleared after the free, so that closing again does not free the bar twice.
    etc_list_bar = nullptr;
    etc_window_free(etc_list_window);
}
