// Stand-ins for the unit records, recalculation, unit rules, difficulty rules and the unit image cache: the units a
// test lists and those in use in the bound save block are found, nothing is recomputed, the difficulty is the
// test's; each call is recorded.
#include <cstring>
#include <string>

#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_recalc.hpp"
#include "data/chr_records.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/unit_rules.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

// The script's units come first and hide a save block record with the same id. They are matched on
// the id alone, without the in-use check. The log entry leaves out the id.
uint8_t* chr_get_by_id(int32_t unit_id) {
    stand_in_record("chr_get_by_id");
    for (uint8_t* u : stand_in_script().units)
        if (plat::rd_i32(u, CHR::OFF_UNIT_ID) == unit_id) return u;
    // Negative ids can be found only among the script's units.
    if (!game_para || unit_id < 0 || unit_id == -100) return nullptr;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = game_para + SAVE::OFF_CHR_PARA + slot * CHR::SIZE;
        // The in-use check matters for id 0: a cleared slot is all zeros and would otherwise match
        // it.
        if (plat::rd_u32(u, CHR::OFF_IN_USE) && plat::rd_i32(u, CHR::OFF_UNIT_ID) == unit_id) return u;
    }
    return nullptr;
}
void chr_recalc(uint8_t*) {
    stand_in_record("chr_recalc");
}
void chr_recalc_heal(uint8_t*) {
    stand_in_record("chr_recalc_heal");
}
int32_t chr_weapon_type(const uint8_t*) {
    return 46;
}
int32_t chr_skill_known(const uint8_t*, int32_t) {
    return 0;
}
bool diff_is_hard_any() {
    return stand_in_script().hard;
}
bool chr_pair_is_first(int32_t) {
    return false;
}
int32_t chr_ability_count(const uint8_t*, int32_t) {
    return 0;
}
void chr_gfx_reset() {
    stand_in_record("chr_gfx_reset");
}

namespace {
constexpr uint32_t kTemplateMoveClass = 59; // the template dword of the movement class

// Does no checks: game_para must be bound and the slot must lie within the save block's records.
uint8_t* slot_record(int32_t slot) {
    return game_para + SAVE::OFF_CHR_PARA + slot * CHR::SIZE;
}
// Both ends are included. Zeroing a record also clears its in-use word, so chr_get_by_id passes
// over it afterwards.
void clear_slots(int32_t first, int32_t last) {
    if (!game_para) return;
    for (int32_t s = first; s <= last; s++) std::memset(slot_record(s), 0, CHR::SIZE);
}
// Without a bound world record this counts as no mission, which selects the first stage bank.
bool in_mission() {
    return sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0;
}
} // namespace

// The call is recorded even when no save block is bound and nothing gets cleared.
void chr_stage_units1_clear() {
    stand_in_record("chr_stage_units1_clear");
    clear_slots(CHR_SLOTS::STAGE1_FIRST, CHR_SLOTS::STAGE1_LAST);
}
void chr_stage_units2_clear() {
    stand_in_record("chr_stage_units2_clear");
    clear_slots(CHR_SLOTS::STAGE2_FIRST, CHR_SLOTS::STAGE2_LAST);
}
// Stage units of the bank in use (the mission's bank during a mission) that carry a mark and have HP.
int32_t chr_stage_units_alive_here() {
    if (!game_para) return 0;
    // Both ends must come from the same bank, so the two choices have to use the same test.
    const int32_t first = in_mission() ? CHR_SLOTS::STAGE2_FIRST : CHR_SLOTS::STAGE1_FIRST;
    const int32_t last = in_mission() ? CHR_SLOTS::STAGE2_LAST : CHR_SLOTS::STAGE1_LAST;
    int32_t n = 0;
    for (int32_t s = first; s <= last; s++) {
        // A unit counts only if its slot is in use, its battle mark is 0, its stage marker is set
        // and its HP is above 0.
        const uint8_t* u = slot_record(s);
        if (plat::rd_u32(u, CHR::OFF_IN_USE) && plat::rd_u32(u, CHR::OFF_BATTLE_MARK) == 0 &&
            plat::rd_u32(u, CHR::OFF_STAGE_MARKER) != 0 && plat::rd_i64(u, CHR::OFF_HP) > 0)
            n++;
    }
    return n;
}
int32_t nakama_add_lv1(int32_t kind) {
    stand_in_record(("nakama_add_lv1 " + std::to_string(kind)).c_str());
    return 0;
}
// The index counts dwords, so the value is read at byte 4 * 59 = 236 of the template. A kind
// without a template gives 0.
uint32_t kind_tmpl_move(int32_t kind) {
    const uint8_t* t = kind_tmpl_get(kind);
    return t ? plat::rd_u32(t, 4 * kTemplateMoveClass) : 0;
}
// Goes by the unit's current kind field; a null unit gives 0, the same as a missing template.
uint32_t chr_move_class(uint8_t* unit) {
    return unit ? kind_tmpl_move(plat::rd_i32(unit, CHR::OFF_KIND)) : 0;
}
// Difficulty 6 gives 0, 4 gives 5 and every other value 100. With no world record bound the
// difficulty reads as 0, so the answer is 100.
int32_t diff_encounter_threshold() {
    const uint32_t d = sys_para ? plat::rd_u32(sys_para, SP::OFF_DIFFICULTY) : 0;
    return d == 6 ? 0 : d == 4 ? 5 : 100;
}
CHR_GFX* chr_gfx_get(int32_t kind) {
    stand_in_record(("chr_gfx_get " + std::to_string(kind)).c_str());
    return nullptr;
}
void enemy_make_flag_set() {
    stand_in_record("enemy_make_flag_set");
}
void enemy_make_flag_clear() {
    stand_in_record("enemy_make_flag_clear");
}
