/*
 * Turns the stage rank into reward rates and enemy chances, working directly on the bound world
 * record. Both rated adders multiply the amount by the rank's rate, then add the same product to a
 * running total and to a lifetime total. The two yes-or-no checks write nothing to the record,
 * though the special roll may draw from the random table. With no record bound, the adders do
 * nothing and the checks answer false.
 */
#include "data/field/field_rewards.hpp"

#include <algorithm>

#include "battle/rules/btl_aura.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/rand_table.hpp"

namespace {

// By the stage rank index 0-5.
constexpr int64_t kExpPoolRate[6] = {1, 2, 4, 3, 4, 5};
constexpr int64_t kPointRate[6] = {1, 2, 4, 1, 1, 1};
constexpr int32_t kSpecialRank[6] = {1, 1, 2, 1, 1, 2};

constexpr int64_t kChanceMax = 50;

// A damaged index reads as rank 0.
uint32_t rank_index() {
    const uint32_t r = sys_para ? plat::rd_u32(sys_para, SP::OFF_STAGE_RANK) : 0;
    return r < 6 ? r : 0;
}

void add_capped(uint32_t off, int64_t amount) {
    plat::wr_i64(sys_para, off, cap64(add_clamp64(plat::rd_i64(sys_para, off), amount)));
}

int64_t adventure_level() {
    return plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL);
}

} // namespace

void exp_pool_add_rated(int64_t amount) {
    if (!sys_para) return;
    const int64_t v = mul_clamp64(amount, kExpPoolRate[rank_index()]);
    add_capped(SP::OFF_EXP_POOL, v);
    add_capped(SP::OFF_LIFETIME_POOL_RATED, v);
}

void points_add_rated(int64_t amount) {
    if (!sys_para) return;
    const int64_t v = mul_clamp64(amount, kPointRate[rank_index()]);
    add_capped(SP::OFF_RATED_POINTS, v);
    add_capped(SP::OFF_LIFETIME_POINTS_RATED, v);
}

void chr_turn_hook() {
    points_add_rated(1);
}

bool courage_bonus_due() {
    if (!sys_para) return false;
    // Position 1-100 within the current hundred levels: level 125 gives 124 % 100 + 1 = 25, level
    // 200 gives 100.
    const int64_t p = sub_clamp64(adventure_level(), 1) % 100 + 1;
    if (p == 100) return false;
    if (btl_aura_691_count() || btl_aura_693_count() || siren_no_advance()) return false;
    if (p == 25 || p == 50 || p == 75) {
        // Positions 25, 50 and 75 map to markers 0, 1 and 2, four bytes apart; a marker that is
        // still zero blocks the bonus there.
        const uint32_t marker = SP::OFF_COURAGE_MARKERS + 4 * static_cast<uint32_t>(p / 25 - 1);
        if (plat::rd_u32(sys_para, marker) == 0) return false;
    }
    return plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS) != 0;
}

bool enemy_special_roll() {
    if (!sys_para) return false;
    if (plat::rd_u32(sys_para, SP::OFF_FORCE_SPECIAL)) return true;
    const int32_t r = kSpecialRank[rank_index()];
    // Rank indexes 2 and 5 give 50, the others 25.
    const int64_t rank_chance = r >= 2 ? 50 : 25;
    int64_t chance;
    if (plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG)) {
        if (r) {
            chance = rank_chance;
        } else {
            const int64_t missions = plat::rd_i64(sys_para, SP::OFF_MISSION_COUNTER);
            if (missions == 0) return false;
            chance = std::min(mul_clamp64(missions, 5), kChanceMax);
        }
    } else {
        const int64_t level = adventure_level();
        const int64_t over = level > 200 ? (level - 200) / 100 : 0;
        if (r) {
            // Outside a mission each full hundred levels past 200 adds 1: a base of 25 becomes 35
            // at level 1200 and reaches the cap of 50 at level 2700. A base of 50 is at the cap
            // from the start.
            chance = std::min(add_clamp64(rank_chance, over), kChanceMax);
        } else {
            if (level <= 200) return false;
            chance = std::min(add_clamp64(over, 20), kChanceMax);
        }
    }
    return rand_table_next() < chance;
}
