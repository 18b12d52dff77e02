/*
 * Loads recipes from the book lists into one array and works on them by id. The order of calls is
 * renkin_books set, renkin_recipes_load, renkin_filter, then renkin_sort, each step reading what
 * the one before left in the shared arrays. renkin_make_one takes its recipe from renkin_current
 * and marks the result as made; renkin_made_percent reads those marks against the book lists
 * themselves, whatever is loaded.
 */
#include "castle/renkin.hpp"

#include <algorithm>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

RENKIN_RECIPE renkin_recipes[kRenkinRecipeMax];
int32_t renkin_recipe_count = 0;
uint32_t renkin_ids[kRenkinIdMax];
int32_t renkin_id_count = 0;
uint32_t renkin_shown[kRenkinIdMax];
int32_t renkin_shown_count = 0;
int32_t renkin_books = 0;
uint32_t renkin_current = 0;

const char* const renkin_recipe_name_tbl[kRenkinBooks + 1] = {
    "", "錬金レシピ１", "錬金レシピ２", "錬金レシピ３", "錬金レシピ４", "錬金レシピ５"};

namespace {

constexpr int32_t kBookFirstAlt = 2277, kBookFirst = 2327; // either item counts as the first book
// The most of one result that renkin_make_max plans for, counting those already in the bag.
constexpr int32_t kRoomPerResult = 99;

bool obtained(int32_t item) {
    return sys_para && item >= 0 && static_cast<uint32_t>(item) < SP::ITEM_IDS &&
           sys_para[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(item)] != 0;
}
bool made(uint32_t item) {
    return sys_para && item < SP::ITEM_IDS && sys_para[SP::OFF_ITEM_ALCHEMY + item] != 0;
}
// An unknown item gives -1, which matches no single item type; only the "all" category still takes
// it.
int32_t item_type(uint32_t item) {
    const uint8_t* d = item_data_get(static_cast<int32_t>(item));
    return d ? d[ITEMD::OFF_TYPE] : -1;
}
bool category_takes(int32_t category, int32_t type) {
    if (category == kRenkinCategoryAll) return true;
    if (category == 6) return type >= 6 && type <= 8;
    return type == category;
}

} // namespace

// Book 1 has two possible items and counts once. The others follow kBookFirst in order, so book 2
// is item 2328 and book 5 is item 2331.
int32_t renkin_books_owned() {
    int32_t n = obtained(kBookFirst) || obtained(kBookFirstAlt) ? 1 : 0;
    for (int32_t b = 1; b < kRenkinBooks; b++) n += obtained(kBookFirst + b) ? 1 : 0;
    return n;
}

void renkin_recipes_load() {
    renkin_recipe_count = renkin_id_count = 0;
    // Three books are read in the order 3, 2, 1. With none owned the lower bound drops to 0, so
    // the loop looks up index 0 alone.
    for (int32_t b = std::clamp(renkin_books, 0, kRenkinBooks); b >= (renkin_books > 0 ? 1 : 0); b--) {
        const uint8_t* list = list_data_find(renkin_recipe_name_tbl[b]);
        const int32_t n = list ? list_data_count(list) : 0;
        // Books that hold more than the array takes are cut off at its end.
        for (int32_t i = 0; i < n && renkin_recipe_count < kRenkinRecipeMax; i++) {
            RENKIN_RECIPE& r = renkin_recipes[renkin_recipe_count];
            // The id encodes the place in this load: the first recipe is 256, the eleventh 266.
            // Ids kept in renkin_shown or renkin_current may name another recipe after a load with
            // a different number of books.
            r.id = kRenkinIdBase + static_cast<uint32_t>(renkin_recipe_count);
            r.result = list_data_id(list, i);
            for (int32_t w = 0; w < 3; w++) r.ingredient[w] = list_data_row(list, i, w);
            renkin_ids[renkin_id_count++] = r.id;
            renkin_recipe_count++;
        }
    }
}

// Rebuilds the shown list from load order each time, which undoes any earlier sort.
void renkin_filter(int32_t category, int32_t mark) {
    renkin_shown_count = 0;
    for (int32_t i = 0; i < renkin_id_count; i++) {
        const RENKIN_RECIPE* r = renkin_recipe_find(renkin_ids[i]);
        if (!r || !category_takes(category, item_type(r->result))) continue;
        if (mark != kRenkinMarkAny && item_icon_category(static_cast<int32_t>(r->result)) != mark) continue;
        renkin_shown[renkin_shown_count++] = r->id;
    }
}

void renkin_sort(int32_t mode) {
    sort_buf_reset();
    for (int32_t i = 0; i < renkin_shown_count; i++) {
        const RENKIN_RECIPE* r = renkin_recipe_find(renkin_shown[i]);
        const int32_t result = r ? static_cast<int32_t>(r->result) : 0;
        // The default key is the place in the shown list as it stands, so mode 1 gives load order
        // only straight after renkin_filter; after a mode 2 sort it would keep that order.
        int64_t key = i;
        if (mode == 2) key = item_stat_summary(result);
        if (mode == 4) key = item_weapon_category(result);
        sort_buf_add(renkin_shown[i], 0, key);
    }
    sort_buf_sort();
    const int32_t n = std::min(sort_buf_count(), renkin_shown_count);
    // Modes 1 and 4 read the descending chain from its end: load order, kinds ascending.
    const bool reversed = mode == 1 || mode == 4;
    for (int32_t i = 0; i < n; i++) {
        const SORT_ENTRY* e = sort_buf_nth(reversed ? n - 1 - i : i);
        renkin_shown[i] = e ? e->id : 0;
    }
}

const RENKIN_RECIPE* renkin_recipe_find(uint32_t id) {
    for (int32_t i = 0; i < renkin_recipe_count; i++)
        if (renkin_recipes[i].id == id) return &renkin_recipes[i];
    return nullptr;
}

// Finds the number by playing the makes through on copies of the free counts, stopping at the
// first ingredient that runs out. For ingredients A, A, B with 5 A and 3 B free, two passes leave
// 1 A and 1 B, the third lacks its second A, and the answer is 2. Nothing in the bag changes.
int32_t renkin_make_max(uint32_t id) {
    const RENKIN_RECIPE* r = renkin_recipe_find(id);
    if (!r || !bag_can_add(static_cast<int32_t>(r->result))) return 0;
    const int32_t room = kRoomPerResult - bag_count_of(static_cast<int32_t>(r->result));
    // One counter per ingredient id, so that an id in two places draws on one count.
    int32_t free[3];
    for (int32_t w = 0; w < 3; w++) {
        free[w] = r->ingredient[w] ? bag_count_free_of(static_cast<int32_t>(r->ingredient[w])) : 0;
        for (int32_t v = 0; v < w; v++)
            if (r->ingredient[v] == r->ingredient[w]) {
                // Place 0 is stored as -1 and place 1 as -2, and counter() turns that back into
                // the index. The search starts at the lowest place, so the target always holds a
                // real count and never another reference.
                free[w] = -1 - v; // shares place v's counter
                break;
            }
    }
    auto counter = [&](int32_t w) -> int32_t& { return free[w] < 0 ? free[-1 - free[w]] : free[w]; };
    int32_t made_count = 0;
    for (int32_t pass = 0; pass < room; pass++) {
        for (int32_t w = 0; w < 3; w++) {
            if (!r->ingredient[w]) continue;
            int32_t& c = counter(w);
            if (c == 0) return made_count;
            c--;
        }
        made_count++;
    }
    return made_count;
}

uint32_t renkin_make_one() {
    const RENKIN_RECIPE* r = renkin_recipe_find(renkin_current);
    if (!r || !bag_can_add(static_cast<int32_t>(r->result))) return 0;
    for (int32_t w = 0; w < 3; w++) {
        if (!r->ingredient[w]) continue;
        // A recipe of A, A, B needs two free A. All places are checked before the first discard,
        // so a refused make costs no ingredients.
        const int32_t need = static_cast<int32_t>(std::count(r->ingredient, r->ingredient + 3, r->ingredient[w]));
        if (bag_count_free_of(static_cast<int32_t>(r->ingredient[w])) < need) return 0;
    }
    // One unit goes per place, so a repeated ingredient is discarded once for each place, with its
    // handle looked up anew.
    for (int32_t w = 0; w < 3; w++)
        if (r->ingredient[w]) bag_discard(bag_handle_of_item(static_cast<int32_t>(r->ingredient[w])));
    if (r->result < SP::ITEM_IDS) sys_para[SP::OFF_ITEM_ALCHEMY + r->result] = 1;
    plat::wr_i64(sys_para, SP::OFF_STAT_ALCHEMY, add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_ALCHEMY), 1));
    return bag_add(static_cast<int32_t>(r->result));
}

int32_t renkin_made_percent() {
    int64_t total = 0, done = 0;
    for (int32_t b = 1; b <= kRenkinBooks; b++) {
        const uint8_t* list = list_data_find(renkin_recipe_name_tbl[b]);
        const int32_t n = list ? list_data_count(list) : 0;
        total += n;
        // Entries are counted per book, so a result listed in two books adds to both the total and
        // the done count.
        for (int32_t i = 0; i < n; i++) done += made(list_data_id(list, i)) ? 1 : 0;
    }
    // No book entries at all: nothing to complete.
    if (total == 0) return 0;
    const int64_t pct = done * 100 / total;
    // The division rounds down: 299 of 300 gives 99, and 100 means everything is made. 1 of 300
    // would give 0 and is raised to 1 so that a start shows.
    return static_cast<int32_t>(done > 0 && pct == 0 ? 1 : pct);
}
