/*
 * Gathers item ids from the master data's named lists into the shared item_cand and draws one at
 * random. A collection first resets the count, then the add functions filter by rank band,
 * category and icon and append what passes. The pick functions read whatever the last collection
 * left, so nothing may collect in between. Picks by rank or value run their own collections,
 * widening the search when a class comes up empty.
 */
#include "quest/item_lists.hpp"

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/rules/rule_switches.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/random.hpp"

ITEM_CAND item_cand;

namespace {

// The named lists by rank level; a collection over levels 0..34 gathers every one of them.
constexpr int32_t kLevelLast = 34;
constexpr const char* kListNames[kLevelLast + 1] = {
    "",
    "店１",
    "店２",
    "店３",
    "店４",
    "店５",
    "店６",
    "店７",
    "店８",
    "店９",
    "店１０",
    "店１１",
    "店１２",
    "店１３",
    "",
    "",
    "",
    "",
    "錬金オンリー",
    "ドロップオンリー",
    "唯一品",
    "素材オンリー",
    "アクセドロップ",
    "レアドロップ",
    "素材ドロップ",
    "錬金レシピ１",
    "錬金レシピ２",
    "錬金レシピ３",
    "錬金レシピ４",
    "錬金レシピ５",
    "Ｈ回数アイテム",
    "アリスのメダル数",
    "アリスのメダル交換",
    "ボーナス",
    "大事なのもの",
};
constexpr const char* kDropOnly = "ドロップオンリー";

// Equipment categories of the filter: 0 weapons, 1 armour, 2 anything, 3 accessories, 4 no equipment.
constexpr int32_t kCategoryAny = 2;
// Equipment slots 1 to 3 all count as armour. These category numbers are not the drop classes of
// item_list_collect, which translates between them.
bool category_holds(int32_t category, int32_t id) {
    const int32_t slot = item_equip_slot(id);
    switch (category) {
    case 0:
        return slot == 0;
    case 1:
        return slot >= 1 && slot <= 3;
    case 2:
        return true;
    case 3:
        return slot == 4;
    case 4:
        return slot == 20;
    default:
        return false;
    }
}

// The icon categories that a map's item middle 22..44 lets through.
struct MiddleFilter {
    int8_t icats[3];
};
constexpr int32_t kFilterFirst = 22, kFilterLast = 44;
// Indexed by middle - 22: middle 36 is entry 14 and lets icon categories 29 and 30 through. A new
// row must keep this order.
constexpr MiddleFilter kMiddleFilter[kFilterLast - kFilterFirst + 1] = {
    {{1}},  {{2}}, {{9}},      {{5}},          {{17}}, {{16}}, {{8}},      {{10}}, {{11}}, {{14}},     {{12}}, {{15}},
    {{18}}, {{7}}, {{29, 30}}, {{20, 24, 28}}, {{21}}, {{22}}, {{23, 27}}, {{33}}, {{34}}, {{35, 36}}, {{39}},
};
bool middle_lets_through(int32_t middle, int32_t icat) {
    if (middle < kFilterFirst || middle > kFilterLast) return false;
    // Short rows are filled up with 0, so 0 means an unused place and icon category 0 never
    // passes.
    for (int8_t c : kMiddleFilter[middle - kFilterFirst].icats)
        if (c != 0 && c == icat) return true;
    return false;
}
// Middles 17..21 name a drop class instead of a filter.
bool middle_is_class(int32_t middle) {
    return middle >= 17 && middle <= 21;
}

constexpr int32_t kHardOnlyFirst = 1869, kHardOnlyLast = 1879;
constexpr int32_t kNeverFirst = 2217, kNeverLast = 2220;

} // namespace

// Counts the thresholds reached, starting from 1: level 30 has passed 8, 12, 16, 20 and 24, which
// gives 6. All 13 passed give 14.
int32_t shop_level() {
    constexpr int64_t kFrom[] = {8, 12, 16, 20, 24, 32, 40, 52, 60, 72, 84, 100, 110};
    const int64_t level = tizu_adventure_level();
    int32_t s = 1;
    for (int64_t from : kFrom)
        if (level >= from) s++;
    return s;
}

void item_cand_add(int32_t id) {
    if (id >= kHardOnlyFirst && id <= kHardOnlyLast && diff_is_hard_any()) return;
    // An item named in several lists is kept once, so it gets no better odds in a draw. Once the
    // array is full, further ids are dropped silently.
    for (int32_t i = 0; i < item_cand.count; i++)
        if (item_cand.ids[i] == id) return;
    if (item_cand.count < static_cast<int32_t>(sizeof item_cand.ids / sizeof item_cand.ids[0]))
        item_cand.ids[item_cand.count++] = id;
}

void item_cand_add_band(const char* name, int32_t lo, int32_t hi) {
    const uint8_t* list = list_data_find(name);
    for (int32_t i = 0; i < list_data_count(list); i++) {
        const int32_t id = list_data_id(list, i);
        const int32_t band = item_rank_band(id);
        if (lo <= band && band <= hi) item_cand_add(id);
    }
}

void item_cand_add_list(const char* name, int32_t lo, int32_t hi, int32_t category, int32_t middle, int32_t icat) {
    if (!name || !*name) return;
    // Class middles have no row in the filter table, which would reject every item; -1 switches
    // the filter off.
    if (middle_is_class(middle)) middle = -1;
    const uint8_t* list = list_data_find(name);
    for (int32_t i = 0; i < list_data_count(list); i++) {
        const int32_t id = list_data_id(list, i);
        const int32_t band = item_rank_band(id);
        if (band < lo || band > hi) continue;
        const int32_t own = item_icon_category(id);
        // icat demands one exact icon category, while middle may admit several; with both given,
        // an item must satisfy both.
        if (icat >= 0 && own != icat) continue;
        if (middle >= 0 && !middle_lets_through(middle, own)) continue;
        if (!category_holds(category, id)) continue;
        if (id >= kNeverFirst && id <= kNeverLast) continue;
        item_cand_add(id);
    }
}

void item_list_collect(int32_t kind, int32_t lo, int32_t hi, int32_t middle, int32_t icat, int32_t flag) {
    item_cand.count = 0;
    // A class middle overrides the caller's kind: 19 becomes 2, accessories.
    if (middle_is_class(middle)) kind = middle - 17;
    switch (kind) {
    case -1:
    case 0:
    case 1: {
        const int32_t category = kind < 0 ? kCategoryAny : kind;
        // lo and hi serve twice, as the span of lists to walk and as the rank band each item must
        // have.
        for (int32_t s = lo < 0 ? 0 : lo; s <= hi && s <= kLevelLast; s++)
            item_cand_add_list(kListNames[s], lo, hi, category, middle, icat);
        // The walk meets the drop-only list itself at level 19, so short ranges have to add it
        // separately.
        if (hi < 17) item_cand_add_list(kDropOnly, lo, hi, category, middle, icat);
        break;
    }
    case 2:
        item_cand_add_band("アクセドロップ", lo, hi);
        // Drop class 2 is category 3 in the filter, and class 3 below is category 4; the two
        // numberings agree only for weapons and armour.
        if (lo < 18 && hi < 18) item_cand_add_list(kDropOnly, lo, hi, 3, middle, icat);
        break;
    case 3:
        item_cand_add_band("素材ドロップ", lo, hi);
        if (lo < 18 && hi < 18) item_cand_add_list(kDropOnly, lo, hi, 4, middle, icat);
        break;
    case 4:
        // Only flag 1 respects the caller's band for rare drops; otherwise all bands from 0 to 15
        // are taken.
        if (flag == 1)
            item_cand_add_band("レアドロップ", lo, hi);
        else
            item_cand_add_band("レアドロップ", 0, 15);
        break;
    default:
        break;
    }
}

void item_list_collect_range(int32_t kind, int32_t lo, int32_t hi) {
    item_list_collect(kind, lo, hi, -1, -1, 0);
}

void drop_list_shop(int32_t kind) {
    item_list_collect_range(kind, 0, shop_level());
}

int32_t item_cand_pick() {
    const int32_t n = item_cand.count;
    if (n <= 0) return 0;
    const int32_t start = rnd_get() % n;
    // Walks once round the list: 4 candidates with start 2 are tried as 2, 3, 0, 1. It ends with 0
    // only after each has been refused.
    for (int32_t step = 0; step < n; step++) {
        const int32_t id = item_cand.ids[(start + step) % n];
        if (id != 0 && bag_can_add(id)) return id;
    }
    return 0;
}

// The draw does not ask the bag, so the caller has to deal with an item that does not fit.
int32_t item_pick_by_rank(int32_t kind, int32_t lo, int32_t hi) {
    item_list_collect(kind, lo, hi, -1, -1, 1);
    // Widening past the last named list can find nothing more, so an empty class ends there.
    while (item_cand.count == 0) {
        if (hi >= kLevelLast) return 0;
        // The first widening also opens the lower end: 5..6 becomes 0..7, then 0..8 and so on.
        hi++;
        item_list_collect(kind, 0, hi, -1, -1, 1);
    }
    return item_cand.ids[rnd_get() % item_cand.count];
}

int32_t item_pick_by_value(int64_t value) {
    struct Band {
        int64_t from;
        int32_t band;
    };
    constexpr Band kBands[] = {{500, 2},     {1000, 3},     {2000, 4},       {5000, 5},
                               {8000, 8},    {10000, 10},   {20000, 11},     {50000, 12},
                               {100000, 13}, {1000000, 14}, {100000000, 15}, {10000000000LL, 16}};
    int32_t band = 1;
    // The last threshold reached wins, so the table must stay in ascending order: 9000 passes 8000
    // but not 10000 and gets band 8.
    for (const Band& b : kBands)
        if (value >= b.from) band = b.band;
    constexpr int32_t kOrder[5] = {0, 1, 3, 2, 4};
    const int32_t start = rnd_get() % 5;
    for (int32_t t = 0; t < 5; t++) {
        // Rotates through the classes from a random point: start 0 tries 1, 3, 2, 4, 0. A class
        // with no candidates, or none the bag can take, passes the turn to the next.
        const int32_t kind = kOrder[(start + 1 + t) % 5];
        item_list_collect(kind, 1, band, -1, -1, 1);
        if (item_cand.count == 0) item_list_collect(kind, 0, band, -1, -1, 1);
        if (const int32_t id = item_cand_pick()) return id;
    }
    return 0;
}
