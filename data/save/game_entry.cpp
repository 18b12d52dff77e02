// What runs each time a game is entered, new or loaded: the story characters' names from their units, and the
// repair pass over the units and the world record that brings games of older versions up to date.
#include <algorithm>
#include <cstring>

#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/field/unit_list.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/main_scene_calls.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save/names.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/roster.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/siren.hpp"
#include "quest/tizu_fixup.hpp"
#include "shell/common/numbers.hpp"

namespace {

// Kinds whose first unit names a story character: {kind, entry of the names}.
struct NamedUnit {
    int32_t kind, entry;
};
constexpr NamedUnit named_unit_tbl[] = {
    {5, 29},  {11, 12}, {17, 15},  {13, 13},  {15, 14},  {25, 19},  {30, 6},   {32, 30},  {36, 31},  {37, 32}, {53, 33},
    {54, 34}, {97, 35}, {109, 36}, {120, 37}, {141, 38}, {231, 39}, {196, 40}, {157, 41}, {155, 42}, {-1, 0},
};

constexpr uint32_t kPartyLimitDefault = 500, kPartyLimitMax = 900;
constexpr int32_t kSkillForbidden = 166;
constexpr int32_t kSpecialMoveBase = 16384;
constexpr int64_t kGrowthHpPerLevel = 50, kGrowthPerLevel = 30, kGrowthCap400 = 100;
constexpr int32_t kGrowthStats = 10, kGrowthRewriteFrom = 4;
constexpr int64_t kExpLarge = 10000000;
constexpr int32_t kMedalCells = 25;
constexpr uint32_t kMedalField = 32;
constexpr int32_t kQuestMedals = 121, kQuestMedalsNext = 120;
constexpr int32_t kItemKey = 2221;
constexpr uint32_t kRunTableBytes = 1024;

// The achievement flags the medal-board repair weighs: completed quest definitions, adventure-level milestones
// and bonus flags.
constexpr int32_t kFlagQuests[] = {3, 29, 39, 49, 59, 69, 79, 89};
constexpr int32_t kFlagMilestones[] = {9, 10, 11, 12, 13, 14, 21};
constexpr int32_t kFlagBonuses[] = {13, 17, 23, 86, 93};

int64_t i64(const uint8_t* p, uint32_t off) {
    return plat::rd_i64(p, off);
}
uint32_t u32(const uint8_t* p, uint32_t off) {
    return plat::rd_u32(p, off);
}

// Current HP and MP no higher than their maxima.
void cap_hp_mp(uint8_t* u) {
    plat::wr_i64(u, CHR::OFF_HP, std::min(i64(u, CHR::OFF_HP), i64(u, CHR::OFF_FINAL + 8 * kStatHp)));
    plat::wr_i64(u, CHR::OFF_MP, std::min(i64(u, CHR::OFF_MP), i64(u, CHR::OFF_FINAL + 8 * kStatMp)));
}

// A step that runs once per unit: true (and the mark set) the first time.
bool once(uint8_t* u, uint32_t mark) {
    if (u[mark]) return false;
    u[mark] = 1;
    return true;
}

void player_skills(uint8_t* u) {
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++) {
        const int32_t id = plat::rd_i32(u, chr_skillset_entry_off(u, e));
        // Ids from a file are held to the flag table.
        if (id <= 0 || id >= kSpecialMoveBase || id >= static_cast<int32_t>(CHR::SKILL_FLAG_IDS)) continue;
        const uint32_t off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(id) + 2;
        plat::wr_u16(u, off, plat::rd_u16(u, off) | CHR::SKF_USABLE | CHR::SKF_LEARNED);
    }
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    if (once(u, CHR::OFF_SKILLS_RELEARNED)) {
        const int64_t reported = i64(u, CHR::OFF_LAST_LEVEL);
        plat::wr_i64(u, CHR::OFF_LAST_LEVEL, 1);
        chr_learn_skills(u, ids, levels, kLearnSinceReport);
        plat::wr_i64(u, CHR::OFF_LAST_LEVEL, reported);
        job_skills_relearn(plat::rd_i32(u, CHR::OFF_UNIT_ID));
    }
    if (once(u, CHR::OFF_SKILLS_TO_500)) chr_learn_skills(u, ids, levels, kLearnTo500);
    if (u32(u, CHR::OFF_STATE) == CHR::STATE_READY && u32(u, CHR::OFF_BORROWED) != 0) chr_skillset_restore(u);
}

// Units of older versions grew too fast: growth values far above the level are set to the standard rates.
void growth_repair(uint8_t* u) {
    if (!once(u, CHR::OFF_GROWTH_REPAIR)) return;
    if (i64(u, CHR::OFF_GROWTH + 8) > kGrowthCap400) plat::wr_i64(u, CHR::OFF_GROWTH + 8, kGrowthCap400);
    const int64_t level = i64(u, CHR::OFF_LEVEL);
    if (level == 0) return; // no rate to measure against
    int32_t high = 0;
    for (int32_t i = 0; i < kGrowthStats; i++) {
        const int64_t g = i64(u, CHR::OFF_GROWTH + 8 * static_cast<uint32_t>(i));
        const int64_t per_level = level == -1 ? clamp_i64(-static_cast<__int128>(g)) : g / level;
        if (per_level >= (i == 0 ? kGrowthHpPerLevel : kGrowthPerLevel)) high++;
    }
    if (high < kGrowthRewriteFrom) return;
    for (int32_t i = 0; i < kGrowthStats; i++)
        plat::wr_i64(u, CHR::OFF_GROWTH + 8 * static_cast<uint32_t>(i),
                     mul_clamp64(level, i == 0 ? kGrowthHpPerLevel : kGrowthPerLevel));
}

// The experience rate became the kind's own: a unit that would now stand past its next level ends just short of it.
void exp_rate_migration(uint8_t* u) {
    if (u[CHR::OFF_EXP_RATE_OVERRIDE]) return;
    const int64_t missing_off = chr_exp_missing(u, 1);
    u[CHR::OFF_EXP_RATE_OVERRIDE] = 1;
    const int64_t missing_on = chr_exp_missing(u, 1);
    if (missing_on == missing_off || missing_on > 0) return;
    const int64_t need = chr_exp_for_levels(u, 1);
    plat::wr_i64(u, CHR::OFF_EXP, need >= kExpLarge ? mul_clamp64(need, 99) / 100 : mul_clamp64(need, 9999) / 10000);
}

void hard_rules(uint8_t* u) {
    if (u32(u, CHR::OFF_STAGE_UNIT) != 0) return;
    plat::wr_u32(u, CHR::OFF_JOB, 0);
    for (uint32_t slot = 0; slot < 4; slot++) {
        const uint32_t handle = u32(u, chr_equip_slot_off(u, slot));
        if (handle) soubi_unequip(u, handle);
    }
    for (uint32_t e = 2; e < CHR::SKILLSET_SLOTS; e++) plat::wr_i32(u, chr_skillset_entry_off(u, e), 0);
}

void recompute(uint8_t* u) {
    chr_recalc(u);
    btl_stats_recompute(u);
    cap_hp_mp(u);
}

// A damaged slot may put a unit anywhere: far off the grid its cell is bounded, so that no cell number or screen
// position made from it leaves the 32-bit range. Every cell a unit stands on, or is pushed to, lies well within.
void bound_cells(uint8_t* u) {
    constexpr int32_t kFarOff = 1024;
    for (uint32_t off : {CHR::OFF_CELL_X, CHR::OFF_CELL_Y, CHR::OFF_SAVED_X, CHR::OFF_SAVED_Y})
        plat::wr_i32(u, off, std::clamp(plat::rd_i32(u, off), -kFarOff, kFarOff));
}

void repair_unit(uint8_t* u) {
    bound_cells(u);
    if (u32(u, CHR::OFF_ROLE) == CHR::ROLE_PLAYER) {
        player_skills(u);
    } else {
        cap_hp_mp(u);
    }
    if (u32(u, CHR::OFF_BORROWED) != 0) return;
    for (uint32_t e = 0; e < CHR::SKILLSET_SLOTS; e++)
        if (plat::rd_i32(u, chr_skillset_entry_off(u, e)) == kSkillForbidden)
            plat::wr_i32(u, chr_skillset_entry_off(u, e), 0);
    if (u32(u, CHR::OFF_STATE) == CHR::STATE_STANDING && u32(u, CHR::OFF_STAGE_UNIT) == 0 &&
        !unit_list_has(deploy_list, plat::rd_i32(u, CHR::OFF_UNIT_ID)))
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, plat::rd_i32(u, chr_skillset_entry_off(u, chr_sel_entry(u))));
    growth_repair(u);
    exp_rate_migration(u);
    if (diff_is_hard_any()) hard_rules(u);
    recompute(u);
    const int32_t job = plat::rd_i32(u, CHR::OFF_JOB);
    if (job != 0 && plat::rd_i32(u, CHR::OFF_JOB_NEEDED) <= 0) {
        const uint8_t* entry = job_entry_find(u, job);
        if (entry && entry[JOB_ENTRY::OFF_LEVEL] == 0) {
            plat::wr_u32(u, CHR::OFF_JOB, 0);
            plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
            // Its values were just computed with the job it has lost.
            recompute(u);
        }
    }
    btl_status_compact(u);
}

void medal_cells_set(int32_t n) {
    for (int32_t i = 0; i < n && i < kMedalCells; i++) sys_para[SP::OFF_MEDAL_CELLS + static_cast<uint32_t>(i)] = 1;
}

// The medal board of older versions counted medals without marking cells: the cells are marked from the count, or
// from the rewards already obtained.
void medal_board_repair() {
    uint8_t* w = sys_para;
    const int32_t quest = quest_id_of_fixed(kQuestMedals);
    if (u32(w, SP::OFF_MEDAL_BOARD_FLAG) != 0 && quest != 0 && !medal_is_full())
        plat::wr_u32(w, SP::OFF_MEDAL_BOARD_FLAG, 0);
    if (u32(w, SP::OFF_MEDAL_BOARD_FLAG) != 0) {
        if (plat::rd_i32(w, SP::OFF_MEDAL_RECOUNT) > kMedalCells) {
            plat::wr_i32(w, SP::OFF_MEDAL_RECOUNT, medal_count());
            if (u32(w, SP::OFF_MEDAL_FLAG3) == 0) plat::wr_u32(w, SP::OFF_MEDAL_FLAG3, 1);
        }
        return;
    }
    plat::wr_u32(w, SP::OFF_MEDAL_RECOUNT, u32(w, SP::OFF_MEDAL_COUNTER));
    plat::wr_u32(w, SP::OFF_MEDAL_FLAG3, 0);
    plat::wr_u32(w, SP::OFF_MEDAL_BOARD_FLAG, 1);
    plat::wr_u32(w, SP::OFF_MEDAL_MODE, 1);
    std::memset(w + SP::OFF_MEDAL_CELLS, 0, kMedalField);
    const int32_t n = plat::rd_i32(w, SP::OFF_MEDALS);
    const int32_t k = plat::rd_i32(w, SP::OFF_MEDAL_RECOUNT);
    if ((n <= kMedalCells && k <= n) || (n > kMedalCells && k <= kMedalCells)) {
        medal_cells_set(k);
        return;
    }
    const bool extra = game_start_count_flags() < bag_count_of(kItemKey);
    for (int32_t i = 0; i < kMedalCells; i++) {
        const int32_t item = medal_reward_item(i);
        if (item < 0 || item >= static_cast<int32_t>(SP::ITEM_IDS)) continue;
        if (!w[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(item)]) continue;
        if (item == kItemKey && !extra) continue;
        w[SP::OFF_MEDAL_CELLS + static_cast<uint32_t>(i)] = 1;
    }
    const int32_t count = medal_count();
    plat::wr_i32(w, SP::OFF_MEDAL_RECOUNT, count);
    plat::wr_i32(w, SP::OFF_MEDAL_COUNTER, count);
    if (count < kMedalCells && quest != 0) {
        quest_complete(quest);
        quest_offer_fixed(kQuestMedalsNext);
    }
}

} // namespace

void game_start_fix_name() {
    if (!sys_para) return;
    if (const uint8_t* hero = hero_unit_get()) char_name_from_unit(0, hero);
    for (const NamedUnit* row = named_unit_tbl; row->kind >= 0; row++) {
        const int32_t id = chr_id_of_kind(row->kind);
        const uint8_t* unit = id > 0 ? chr_get_by_id(id) : nullptr;
        if (unit && row->entry > 0) char_name_from_unit(static_cast<uint32_t>(row->entry), unit);
    }
}

int32_t game_start_count_flags() {
    if (!sys_para) return 0;
    int32_t n = 0;
    for (int32_t q : kFlagQuests) n += sys_para[SP::OFF_QUESTS_DONE + static_cast<uint32_t>(q)] != 0;
    for (int32_t m : kFlagMilestones) n += sys_para[SP::OFF_LEVEL_MILESTONES + static_cast<uint32_t>(m)] != 0;
    for (int32_t b : kFlagBonuses) n += sys_para[SP::OFF_BONUS_EARNED + static_cast<uint32_t>(b)] != 0;
    return n;
}

void game_start_fix_para() {
    if (!sys_para) return;
    uint8_t* w = sys_para;
    const int32_t monsters = pool_monster_count();
    enemy_make_flag_clear();
    if (u32(w, SP::OFF_PARTY_LIMIT_SET) == 0) {
        plat::wr_u32(w, SP::OFF_PARTY_LIMIT_SET, 1);
        const uint32_t count = static_cast<uint32_t>(std::max(monsters, 0));
        plat::wr_u32(w, SP::OFF_PARTY_LIMIT,
                     count > kPartyLimitDefault ? std::min(count + 1, kPartyLimitMax) : kPartyLimitDefault);
    }
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (u && u32(u, CHR::OFF_IN_USE) != 0) repair_unit(u);
    }
    deploy_dedupe();
    chr_list_build();
    medal_board_repair();

    chr_ids_rebuild();
    siro_tamago_cleanup();
    siro_aside_clear(); // a room set aside in the game left behind is no room of this one
    siren_assign_reward();
    bonus_repair();
    tizu_fixup_all();
    quest_purge_invalid();

    plat::wr_i32(w, SP::OFF_INST_COUNT_CACHE, bag_count());
    for (uint32_t off : {SP::OFF_RUN_712, SP::OFF_RUN_716, SP::OFF_LIMIT_BREAK_MODE, SP::OFF_STAGE_SCALE_FLAG})
        plat::wr_u32(w, off, 0);
    for (uint32_t off : {SP::OFF_RUN_736, SP::OFF_BAG_FULL_WARN, SP::OFF_FIELD_PHASE5}) plat::wr_u16(w, off, 0);
    w[SP::OFF_RUN_738] = 0;
    quest_offer_limit_break();
    if (u32(w, SP::OFF_DEFENCE_COUNT) == 0) std::memset(w + SP::OFF_RUN_TABLE, 0, kRunTableBytes);
    bag_mark_dirty();
    bag_compact();
}
