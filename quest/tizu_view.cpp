/*
 * Answers what the map screen asks about one map record: may it be picked, is it greyed, does it
 * pass the filters, what does it sort by and what does its status say. The row tests build on one
 * another: greyed starts from pickable, and the clear filter and the status text share the tab's
 * clear bits. None of them writes to the record, and a null record gets a plain answer (not
 * pickable, greyed, filtered out, key 0, empty text). Only the bag-full pair keeps state, as two
 * flag bytes in sys_para: tizu_full_warning sets a flag when it warns, and tizu_full_flags_refresh
 * must clear it before the same warning can come again.
 */
#include "quest/tizu_view.hpp"

#include <algorithm>
#include <cstring>

#include "data/rules/kana_order.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_clock.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"

// Keys 6 and 7 are not offered; tizu_sort_key gives 0 for them.
const int32_t tizu_sort_key_ids[kTizuSortKeys] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11};

namespace {

// Puts the stars above the plus value in one signed 64-bit key. Three stars still fit: 3 << 60 is
// below 2^63.
constexpr int32_t kStarShift = 60;
// The class a chance key sorts by: keys 4, 5, 8, 9 and 10.
constexpr int32_t kChanceKeyClass[] = {-1, -1, -1, -1, 0, 1, -1, -1, 2, 3, 4};

bool idle(const uint8_t* rec) {
    return plat::rd_i32(rec, TIZU::OFF_STATUS) == TIZU::ST_IDLE;
}
bool locked(const uint8_t* rec) {
    return (rec[TIZU::OFF_STATE] & TIZU::S_LOCKED) != 0;
}
bool marked_for_sale(const uint8_t* rec) {
    return (rec[TIZU::OFF_STATE] & TIZU::S_SALE) != 0;
}
bool cleared_in_battle(const uint8_t* rec) {
    return (rec[TIZU::OFF_FLAGS] & TIZU::F_CLEARED_BATTLE) != 0;
}
int32_t id_of(const uint8_t* rec) {
    return plat::rd_i32(rec, TIZU::OFF_ID);
}

} // namespace

// The sale and lock tabs have no case of their own and use the battle bit.
uint8_t tizu_tab_clear_bits(int32_t tab) {
    switch (tab) {
    case kTizuTabHaken:
        return TIZU::F_CLEARED_HAKEN;
    case kTizuTabTansaku:
        return TIZU::F_CLEARED_TANSAKU;
    case kTizuTabFusion:
        return TIZU::F_CLEARED_BATTLE | TIZU::F_CLEARED_HAKEN | TIZU::F_CLEARED_TANSAKU;
    default:
        return TIZU::F_CLEARED_BATTLE;
    }
}

// One set bit is enough, so on the fusion tab a map cleared only by an expedition counts as
// cleared.
bool tizu_row_cleared(const uint8_t* rec, int32_t tab) {
    return rec && (rec[TIZU::OFF_FLAGS] & tizu_tab_clear_bits(tab)) != 0;
}

// A map that is not idle is refused on every tab. On the fusion tab first_pick is the id of the
// map chosen first, 0 while there is none; a locked map can therefore be the first pick but not
// the second.
bool tizu_row_pickable(const uint8_t* rec, int32_t tab, int32_t first_pick) {
    if (!rec || !idle(rec)) return false;
    switch (tab) {
    case kTizuTabHaken:
    case kTizuTabTansaku:
        return cleared_in_battle(rec);
    case kTizuTabFusion:
        return id_of(rec) != first_pick && !(first_pick != 0 && locked(rec));
    default:
        return true;
    }
}

// Grey does not mean unpickable: an idle locked map on the sale tab is greyed here while
// tizu_row_pickable still returns true for it.
bool tizu_row_greyed(const uint8_t* rec, int32_t tab, int32_t first_pick) {
    if (!tizu_row_pickable(rec, tab, first_pick)) return true;
    if (tab == kTizuTabSale) return marked_for_sale(rec) || locked(rec);
    if (tab == kTizuTabLock) return locked(rec);
    return false;
}

// Kind and star filters are stored one above the value they ask for, which leaves 0 free for
// "all": star_filter 3 passes maps with 2 stars.
bool tizu_filter_pass(const uint8_t* rec, int32_t tab, int32_t kind_filter, int32_t clear_filter, int32_t star_filter) {
    if (!rec) return false;
    if (kind_filter != 0 && tizu_rec_kind(rec) != kind_filter - 1) return false;
    if (clear_filter != 0 && tizu_row_cleared(rec, tab) != (clear_filter == 2)) return false;
    return star_filter == 0 || tizu_rec_stars(rec) == star_filter - 1;
}

int64_t tizu_sort_key(const uint8_t* rec, int32_t key, int32_t position) {
    if (!rec) return 0;
    switch (key) {
    case 0:
        return position;
    case 1:
        // Stars decide first and the plus value breaks ties, as long as it stays within 0 to 2^60
        // - 1: 2 stars with plus 5 give 2 * 2^60 + 5. The sum saturates instead of wrapping.
        return add_clamp64(static_cast<int64_t>(tizu_rec_stars(rec)) << kStarShift, plat::rd_i64(rec, TIZU::OFF_PLUS));
    case 2:
        return plat::rd_i32(rec, TIZU::OFF_CLEARS);
    case 3: {
        int32_t best = 0;
        // A map sorts by its best rank over all the classes.
        for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) best = std::max<int32_t>(best, rec[TIZU::class_rank(k)]);
        return best;
    }
    case 11: {
        const char* name = tizu_name(rec);
        // The high half fills bits 32 to 63, so a half of 0x80000000 or more makes the returned
        // value negative; a signed comparison would misplace such names.
        const uint64_t v = (static_cast<uint64_t>(kana_sort_key_hi(name)) << 32) | kana_sort_key_lo(name);
        return static_cast<int64_t>(v);
    }
    default:
        // The range test must come before the table is indexed. Key 9, for example, reads the
        // chance of class 3.
        if (key < 0 || key > 10 || kChanceKeyClass[key] < 0) return 0;
        return rec[TIZU::class_chance(static_cast<uint32_t>(kChanceKeyClass[key]))];
    }
}

const char* tizu_status_text(const uint8_t* rec, int32_t tab) {
    static char text[128];
    text[0] = 0;
    if (!rec) return text;
    const int32_t id = id_of(rec);
    int32_t minutes = 0, turns = 0, advances = 0;
    switch (plat::rd_i32(rec, TIZU::OFF_STATUS)) {
    case TIZU::ST_IDLE:
        // Cleared is tested first, so a map that is both cleared and new shows as cleared.
        if (tizu_row_cleared(rec, tab))
            std::strcpy(text, "クリア済");
        else if (rec[TIZU::OFF_FLAGS] & TIZU::F_NEW)
            std::strcpy(text, "Ｎｅｗ");
        return text;
    case TIZU::ST_REGEN:
        std::strcpy(text, "再生中");
        minutes = tizu_regen_minutes_left(id), turns = tizu_regen_turns_left(id);
        advances = tizu_regen_advances_left(id);
        break;
    case TIZU::ST_HAKEN:
        std::strcpy(text, "派遣中");
        minutes = haken_minutes_left(id), turns = haken_turns_left(id), advances = haken_advances_left(id);
        break;
    case TIZU::ST_TANSAKU:
        std::strcpy(text, "探索中");
        minutes = tansaku_minutes_left(id), turns = tansaku_turns_left(id), advances = tansaku_advances_left(id);
        break;
    default:
        return text;
    }
    // Only the three busy states get here; idle and unknown states have already returned.
    std::strcat(text, "あと");
    sjis_cat_num(text, minutes, 3);
    std::strcat(text, "分");
    sjis_cat_num(text, turns, 2);
    std::strcat(text, "ターン");
    sjis_cat_num(text, advances, 2);
    std::strcat(text, "前進");
    return text;
}

// The bounds are inclusive: 15 is still "出にくい", 16 is "普通", and 50 or more is "超出やすい".
const char* tizu_drop_grade(int32_t chance) {
    if (chance <= 0) return "出ない";
    if (chance <= 5) return "超出にくい";
    if (chance <= 15) return "出にくい";
    if (chance <= 24) return "普通";
    if (chance <= 49) return "出やすい";
    return "超出やすい";
}

// One warning per call: when both kinds are full and unflagged, the first call returns 1 and the
// next one 2.
int32_t tizu_full_warning() {
    if (!sys_para) return 0;
    uint8_t* flags = sys_para + SP::OFF_BAG_FULL_WARN;
    if (tizu_count_normal() >= kTizuBagFull && flags[0] == 0) {
        flags[0] = 1;
        return 1;
    }
    if (tizu_count_maou() >= kTizuBagFull && flags[1] == 0) {
        flags[1] = 1;
        return 2;
    }
    return 0;
}

// A flag stays set at exactly 100 maps and clears at 99, so filling the bag again brings a new
// warning.
void tizu_full_flags_refresh() {
    if (!sys_para) return;
    uint8_t* flags = sys_para + SP::OFF_BAG_FULL_WARN;
    if (tizu_count_normal() < kTizuBagFull) flags[0] = 0;
    if (tizu_count_maou() < kTizuBagFull) flags[1] = 0;
}
