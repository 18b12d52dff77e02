/*
 * Resets the bound save block and the battle rules' shared state, and writes units into that block
 * so that the rules can run on them. A BattleUnit gathers settings through chained calls and
 * writes nothing until make(), which has UnitSpec build the record and then overwrites the fields
 * battle reads. battle_world_clear() comes first, because make() and the list helpers write
 * through the pointers it binds.
 */
#include "battle_fixtures.hpp"

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "field_notices.hpp"
#include "platform/bytes.hpp"
#include "quest/strip_layout.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace {

constexpr int64_t kMaxHp = 100, kMaxMp = 10;

// Appends the unit's id to a counted list in sys_para. A null unit or a full list changes nothing
// and reports nothing; an id already listed is added again. With a count of 2 the id goes to
// list_off + 8 and the count becomes 3.
void list_add(uint32_t list_off, uint32_t count_off, uint32_t max, const uint8_t* unit) {
    const uint32_t n = plat::rd_u32(sys_para, count_off);
    if (!unit || n >= max) return;
    plat::wr_i32(sys_para, list_off + 4 * n, unit_id(unit));
    plat::wr_u32(sys_para, count_off, n + 1);
}

} // namespace

void battle_world_clear() {
    world_clear();
    stand_in_calls().clear();
    stand_in_script() = StandInScript{};
    btl_target_cells.count = 0;
    btl_num_reset();
    btl_log_begin_sim();
    btl_log_begin_real();
    btl_log_used_clear();
    btl_sim_tally_clear();
    btl_exec_sub = BTL_SUB_OWN; // the unit's own action, not a counter run some other test left
    btl_occupancy_build();
    btl_sel_unit = -1;
    field_notices_seen(); // the player phase goes straight to its input
    plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS, 1);
    // The effects and pop-ups the battle scene starts are reported with the stand-ins' calls.
    btl_eff_clear_all();
    btl_eff_ring = 0;
    // The record copies the text into a string of its own, so the line need not outlive the call.
    btl_eff_seen = [](const char* line) { stand_in_record(line); };
}

void battle_effects_frame() {
    const int32_t ticks = logic_ticks;
    logic_ticks = 1; // one tick a frame, as at 60 frames per second
    btl_eff_update();
    // An attached effect is stepped only while the lookup returns it for its unit; another one on
    // the same unit waits.
    for (BTL_EFFECT& e : btl_eff_pool)
        if (e.in_use && e.attached && btl_eff_find_on_unit(e.attached_unit) == &e)
            btl_eff_unit_overlay(e.attached_unit, &e, nullptr);
    logic_ticks = ticks;
}

BattleUnit& BattleUnit::stat(int32_t index, int64_t value) {
    stats_.emplace_back(index, value);
    return *this;
}

BattleUnit& BattleUnit::battle(int32_t index, int64_t value) {
    battle_.emplace_back(index, value);
    return *this;
}

BattleUnit& BattleUnit::status(int32_t id, int32_t turns, int32_t level, int32_t value) {
    statuses_.push_back({id, turns, level, value});
    return *this;
}

uint8_t* BattleUnit::make() const {
    const bool players = side_ == BTL_SIDE_PARTY || side_ == BTL_SIDE_ACTING;
    // UnitSpec takes its bank from the role, so the side is first reduced to player or stage and
    // the real one written over it below. A guest (12) is thus made in the player's bank and then
    // gets role 12.
    UnitSpec spec(kind_);
    spec.side(players ? CHR::ROLE_PLAYER : CHR::ROLE_STAGE).level(level_).state(state_);
    if (id_ >= 0) spec.id(id_);
    if (slot_ >= 0) spec.slot(slot_);
    // The defaults go in first: the last value for an index wins, so stat(0, 500) ends at 500.
    spec.stat(0, kMaxHp).stat(1, kMaxMp);
    for (const auto& [s, v] : stats_) spec.stat(s, v);
    if (!items_.empty()) spec.equip(items_);
    uint8_t* u = spec.make();
    if (u && !specials_.empty())
        for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
            plat::wr_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e, e < specials_.size() ? specials_[e] : 0);
    if (!u) return nullptr;
    plat::wr_u32(u, CHR::OFF_ROLE, side_);
    plat::wr_i32(u, CHR::OFF_CELL_X, cell_.first);
    plat::wr_i32(u, CHR::OFF_CELL_Y, cell_.second);
    if (class_ >= 0) plat::wr_u32(u, CHR::OFF_SEL_CLASS, static_cast<uint32_t>(class_));
    if (skill_ != 0) plat::wr_i32(u, CHR::OFF_SEL_SKILL, skill_);
    // Only the entries given are replaced; the rest keep what the kind gave, unlike the special
    // skills above, whose remainder is zeroed.
    for (uint32_t e = 0; e < skills_.size() && e < CHR::SKILLSET_ENTRIES; e++)
        plat::wr_i32(u, CHR::skillset_entry(0, e), skills_[e]);
    if (automatic_) plat::wr_u32(u, CHR::OFF_STAGE_UNIT, 1);
    for (const auto& [n, v] : counters_)
        if (n < CHR::ATTR_COUNTERS) plat::wr_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * n, v);
    plat::wr_u32(u, CHR::OFF_BATTLE_MARK, away_ ? 1 : 0);
    plat::wr_u32(u, CHR::OFF_STAGE_MARKER, marked_ ? 1 : 0);
    // Final values are copied first and battle() values laid over them: stat(2, 50).battle(2, 80)
    // leaves 50 final and 80 in battle.
    for (uint32_t s = 0; s < CHR::STAT_COUNT; s++)
        plat::wr_i64(u, CHR::OFF_BATTLE + 8 * s, plat::rd_i64(u, CHR::OFF_FINAL + 8 * s));
    for (const auto& [s, v] : battle_) plat::wr_i64(u, CHR::OFF_BATTLE + 8 * static_cast<uint32_t>(s), v);
    // A negative value means not set, so hp(0) really gives zero HP. The maxima are read after the
    // battle() overrides.
    plat::wr_i64(u, CHR::OFF_HP, hp_ >= 0 ? hp_ : plat::rd_i64(u, CHR::OFF_BATTLE));
    plat::wr_i64(u, CHR::OFF_MP, mp_ >= 0 ? mp_ : plat::rd_i64(u, CHR::OFF_BATTLE + 8));
    uint32_t n = 0;
    for (const Status& st : statuses_) {
        uint8_t* e = u + CHR::OFF_STATUS + STATUS::SIZE * n++;
        plat::wr_u16(e, STATUS::OFF_VALUE, static_cast<uint16_t>(st.value));
        e[STATUS::OFF_ID] = static_cast<uint8_t>(st.id);
        e[STATUS::OFF_TURNS] = static_cast<uint8_t>(st.turns);
        e[STATUS::OFF_LEVEL] = static_cast<uint8_t>(st.level);
        e[STATUS::OFF_EXPIRED] = 0;
    }
    plat::wr_u32(u, CHR::OFF_STATUS_COUNT, n);
    if (listed_ && side_ == BTL_SIDE_PARTY) deploy_list_add(u);
    if (listed_ && side_ == BTL_SIDE_ACTING) deploy_guest_list_add(u);
    return u;
}

int32_t unit_id(const uint8_t* unit) {
    return unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1;
}

void deploy_list_add(const uint8_t* unit) {
    list_add(SP::OFF_DEPLOY_LIST, SP::OFF_DEPLOY_COUNT, SP::DEPLOY_MAX, unit);
}

void deploy_guest_list_add(const uint8_t* unit) {
    list_add(SP::OFF_GUEST_LIST, SP::OFF_GUEST_COUNT, SP::GUEST_MAX, unit);
}

// Cells count along rows of 22, and battle row 0 is strip row 1. Cell 25 is three columns right of
// the first visible one, in strip row 2.
void strip_cell_attr_set(int32_t cell, uint32_t attr) {
    uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
    const uint32_t column = plat::rd_u32(strip, STRIP::OFF_FIRST_COLUMN) + static_cast<uint32_t>(cell % 22);
    plat::wr_u32(strip, STRIP::cell(STRIP::OFF_ATTR, column, static_cast<uint32_t>(cell / 22 + 1)), attr);
}
