/*
 * Decides which item a defeated enemy, a won map or quest battle, an expedition or a theft yields,
 * as an item id or 0 for none. Kills, thefts and expedition rolls meet in drop_choose, which rolls
 * against a percent and then tries the pair table's items, the current map or quest, and last a
 * class drawn by weight. The class-based picks fill the shared list item_cand first and then draw
 * from it, so nothing may refill it between the two steps. Whether a mission runs, and which, is
 * read from sys_para, which an expedition sets for the length of its roll.
 */
#include "quest/drops.hpp"

#include <algorithm>
#include <climits>

#include "battle/rules/btl_scene_calls.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/item_lists.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/siren.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace {

// One share per class, 100 in all in both tables.
constexpr int32_t kWeights[5] = {32, 32, 16, 18, 2};
// Hard difficulties outside missions and in castle defence: mostly accessories, never rare items.
constexpr int32_t kWeightsHardField[5] = {10, 10, 70, 10, 0};
// Indexed by the map's stars, which must therefore be 0 to 3.
constexpr int32_t kMapBattleRate[4] = {40, 50, 66, 75};
constexpr int32_t kAbilityStealRare = 968, kAbilityDropRare = 966, kAbilityStealUp = 967;
constexpr int32_t kRunMap = 1, kRunQuest = 2;

uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
bool mission() {
    return world_u32(SP::OFF_MISSION_FLAG) != 0;
}
int32_t run_kind() {
    return static_cast<int32_t>(world_u32(SP::OFF_RUN_KIND));
}
// The turn bonus and the sure-drop mark are kept per mission flag.
uint32_t per_flag(uint32_t off) {
    return off + (mission() ? 2 : 0);
}

uint8_t* unit_of(int32_t unit_id) {
    return unit_id >= 0 ? chr_get_by_id(unit_id) : nullptr;
}
bool has_ability(int32_t unit_id, int32_t ability) {
    const uint8_t* u = unit_id > 0 ? chr_get_by_id(unit_id) : nullptr;
    return u && chr_ability_count(u, ability) > 0;
}

int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The class whose share of the weights holds d, counting from the start class on.
int32_t weighted_class(int32_t start, int32_t d) {
    const bool hard_field = diff_is_hard_any() && (!mission() || world_u32(SP::OFF_DEFENCE_FLAG) != 0);
    const int32_t* w = hard_field ? kWeightsHardField : kWeights;
    int32_t total = 0;
    for (int32_t i = 0; i < 5; i++) {
        const int32_t c = (start + i) % 5;
        total += w[c];
        // With start 3, d 40 and kWeights the sums run 18, 20, 52, so class 0 is taken. A d of 100
        // or more outruns the shares and gives -1.
        if (total > d) return c;
    }
    return -1;
}

} // namespace

// A percent that can exceed 100: a quest's 33 becomes 49 by the half added below, rounded down,
// and 98 in a bonus turn. A mission of another run kind keeps the base of 20.
int32_t drop_rate(int32_t unit_id) {
    int32_t r = 20;
    if (mission()) {
        if (run_kind() == kRunQuest) {
            r = 33;
        } else if (run_kind() == kRunMap) {
            const uint8_t* m = tizu_find(static_cast<int32_t>(world_u32(SP::OFF_RUN_MAP)));
            r = m ? kMapBattleRate[tizu_rec_stars(m)] : 33;
        }
    }
    if (sys_para && plat::rd_u16(sys_para, per_flag(SP::OFF_EXP_GOLD_PCT))) r = r * 15 / 10;
    if (unit_of(unit_id))
        if (const int64_t bonus = siren_bonus_drop()) r = clamp32(mul_clamp64(r, bonus));
    if (bonus_turn_active()) r = clamp32(static_cast<int64_t>(r) * 2);
    return r;
}

int32_t drop_roll(int32_t unit_id) {
    return drop_choose(unit_id, 0, 0);
}

int32_t drop_choose(int32_t unit_id, int32_t thief, int32_t mode) {
    const int32_t d = rand_table_next();
    bool pair = false;
    int32_t killer = 0;
    if (const uint8_t* u = unit_of(unit_id)) {
        pair = chr_pair_is_first(plat::rd_i32(u, CHR::OFF_KIND));
        killer = plat::rd_i32(u, CHR::OFF_LAST_ATTACKER);
    }
    if (thief) killer = thief;

    int32_t rate;
    if (mode == 1) {
        rate = 100;
    } else if (mode != 0) {
        rate = mode;
    } else {
        rate = drop_rate(unit_id);
        const uint32_t sure = per_flag(SP::OFF_SURE_DROP);
        if (sys_para && plat::rd_u16(sys_para, sure)) {
            // The mark is good for one drop: it is spent before the roll, and only mode 0 reads
            // it.
            plat::wr_u16(sys_para, sure, 0);
            rate = 100;
        }
    }
    // The special kinds of the pair table hand out an item the player has had before.
    if (pair) {
        // Tried before the rate, so it needs no luck; if nothing comes, the rate turns to 100 and
        // it is tried once more below.
        if (const int32_t id = item_pick_random(1, 16)) return id;
        rate = 100;
    }
    if (rate < d) return 0;
    if (pair)
        if (const int32_t id = item_pick_random(1, 16)) return id;
    if (mission()) {
        int32_t id = 0;
        if (run_kind() == kRunMap) id = drop_choose_tizu(static_cast<int32_t>(world_u32(SP::OFF_RUN_MAP)));
        if (run_kind() == kRunQuest) id = drop_choose_quest(static_cast<int32_t>(world_u32(SP::OFF_RUN_QUEST)));
        if (id) return id;
    }

    const int32_t d2 = rand_table_next();
    int32_t cls = rnd_get() % 5;
    bool rare = false;
    // A theft and a kill each have their own ability; a fixed percent uses neither.
    if (mode == 1 && has_ability(killer, kAbilityStealRare)) rare = rand_table_next() < 50;
    if (mode == 0 && has_ability(killer, kAbilityDropRare)) rare = rand_table_next() < 50;
    // The abilities' roll hands out the rare class itself; as a mere start of the walk it would change nothing.
    cls = rare ? TIZU::CLASS_RARE : weighted_class(cls, d2);
    if (cls < 0) return 0;
    drop_list_shop(cls);
    return item_cand_pick();
}

int32_t drop_choose_tizu(int32_t map_id) {
    const int32_t d = rand_table_next();
    int32_t cls = TIZU::CLASS_WEAPON, rank = 1, middle = -1;
    if (const uint8_t* m = tizu_find(map_id)) {
        int32_t total = 0;
        cls = -1;
        for (uint32_t k = 0; k < TIZU::CLASS_COUNT && cls < 0; k++) {
            const int32_t chance = m[TIZU::class_chance(k)];
            total += chance;
            // Chances of 50, 30 and 20 with d at 60 sum to 50, then 80, so the second class is
            // taken with its rank. If the sum never passes d, nothing is found.
            if (chance > 0 && total > d) cls = static_cast<int32_t>(k), rank = m[TIZU::class_rank(k)];
        }
        if (cls < 0) return 0;
        middle = m[TIZU::OFF_MIDDLE];
    }
    if (rank == 0) rank = 1;
    // Hard difficulties open every rank from 1 up; the others start at the exact rank and widen
    // downwards only while the list is empty: for rank 3, 3-3, 2-3, 1-3, then 0-3.
    int32_t lo = diff_is_hard_any() ? 1 : rank;
    const int32_t hi = rank;
    item_list_collect(cls, lo, hi, middle, -1, 0);
    while (item_cand.count == 0 && lo > 1) item_list_collect(cls, --lo, hi, middle, -1, 0);
    if (item_cand.count == 0) item_list_collect(cls, lo = 0, hi, middle, -1, 0);
    if (item_cand.count == 0) return 0;
    if (const int32_t id = item_cand_pick()) return id;
    // A pick can give 0 from a filled list, so the same span is gathered again for one more try.
    item_list_collect(cls, lo, hi, middle, -1, 0);
    return item_cand_pick();
}

int32_t drop_choose_quest(int32_t quest_id) {
    const int32_t kind = quest_drop_kind(quest_id);
    const int32_t rank = quest_drop_rank(quest_id);
    // Kinds 1 to 5 stand for classes 0 to 4; rank 0 means no item.
    if (kind < 1 || kind > 5 || rank == 0) return 0;
    for (int32_t attempt = 0; attempt < 2; attempt++) {
        item_list_collect(kind - 1, rank, rank, -1, -1, 0);
        if (item_cand.count == 0) item_list_collect(kind - 1, 0, rank, -1, -1, 0);
        if (const int32_t id = item_cand_pick()) return id;
    }
    return 0;
}

int32_t drop_choose_from_list() {
    drop_list_shop(TIZU::CLASS_RARE);
    return item_cand_pick();
}

int32_t tizu_expedition_item(int32_t map_id, int32_t special) {
    if (special && tizu_kind(map_id) == 0)
        if (const int32_t id = drop_choose_from_list()) return id;
    if (!sys_para) return 0;
    // The find is rolled as a drop of a battle on the map, outside of which expeditions always run.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    plat::wr_u32(sys_para, SP::OFF_RUN_KIND, kRunMap);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, map_id);
    // With no unit there is no killer, pair or siren bonus; the rate starts from the map's stars.
    const int32_t id = drop_roll(-1);
    // Set to 0 rather than to their former values, so this must not be called while a mission
    // runs.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 0);
    plat::wr_i32(sys_para, SP::OFF_RUN_MAP, 0);
    return id;
}

// Only states the percent; steal_roll neither checks it nor rolls against it.
int32_t steal_chance(int32_t thief, int32_t target) {
    const uint8_t* t = unit_of(target);
    if (t && plat::rd_u32(t, CHR::OFF_ROBBED) != 0) return 0;
    return has_ability(thief, kAbilityStealUp) ? 30 : 20;
}

int32_t steal_roll(int32_t thief, int32_t target) {
    uint8_t* t = unit_of(target);
    if (t && plat::rd_u32(t, CHR::OFF_ROBBED) != 0) return 0;
    // The attempt is counted even when no item comes of it.
    if (uint8_t* th = unit_of(thief))
        plat::wr_i64(th, CHR::OFF_STEALS, add_cap64(plat::rd_i64(th, CHR::OFF_STEALS), 1));
    if (sys_para)
        plat::wr_i64(sys_para, SP::OFF_STAT_STEALS, add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_STEALS), 1));
    const int32_t id = drop_choose(target, thief, 1);
    // Only a theft that yields an item marks the target, so an empty-handed one can be repeated.
    if (id && t) plat::wr_u32(t, CHR::OFF_ROBBED, 1);
    return id;
}
