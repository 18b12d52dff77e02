/*
 * Scans the unit slots or the deployed list to tell how many units qualify, and writes the marks
 * that take a unit off the grid. The enemy counts share one loop over the slots and differ in the
 * test handed to it, while the party counts follow the deployed list in the world record. Leaving
 * takes two stages: a fall sets the fallen state and the away mark but keeps the slot in use, and
 * a later clear releases the slot. Enemy counts skip fallen units, so an enemy stops counting as
 * soon as it falls, before its slot is free.
 */
#include "battle/rules/btl_units.hpp"

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/field_rewards.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kSlots = static_cast<int32_t>(SAVE::CHR_COUNT);

bool present_enemy(const uint8_t* u) {
    return btl_unit_present(u) && btl_unit::side(u) == BTL_SIDE_ENEMY && btl_unit::state(u) != BTL_STATE_FALLEN;
}

template <typename F> int32_t count_enemies(F keep) {
    int32_t n = 0;
    for (int32_t slot = 0; slot < kSlots; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (present_enemy(u) && keep(u)) n++;
    }
    return n;
}

// A stored count above max is cut to max, so a loop over the list stays inside it. Without a world
// record the answer is 0, which is also what keeps each_deployed from reading through a null
// sys_para.
uint32_t list_count(uint32_t count_off, uint32_t max) {
    const uint32_t n = sys_para ? plat::rd_u32(sys_para, count_off) : 0;
    return n > max ? max : n;
}

// Each deploy_list member that finds a record, in list order.
template <typename F> void each_deployed(F f) {
    const uint32_t n = list_count(SP::OFF_DEPLOY_COUNT, SP::DEPLOY_MAX);
    for (uint32_t i = 0; i < n; i++)
        if (uint8_t* u = chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i))) f(u);
}

// A deployed unit with no HP left is skipped even if its action class still matches.
int32_t class_count(uint32_t cls) {
    int32_t n = 0;
    each_deployed([&](uint8_t* u) {
        if (btl_unit::hp(u) > 0 && btl_unit::action_class(u) == cls) n++;
    });
    return n;
}

// Uses sys_para unchecked, so count_defeat has to return first when there is none. The addition
// clamps instead of wrapping.
void add_one(uint32_t off) {
    plat::wr_i64(sys_para, off, cap64(add_clamp64(plat::rd_i64(sys_para, off), 1)));
}

// Reward points for a fallen enemy, the defeat counter and the tally of the unit's kind.
void count_defeat(const uint8_t* unit) {
    const uint32_t side = btl_unit::side(unit);
    const int32_t base = btl_unit::base_kind(unit);
    // This runs before the world record is tested, so the hook is called even when no counter can
    // be written. The double-reward word gives a second call. kKind681 gets none, yet still counts
    // as a defeat and in the tallies below.
    if (side == BTL_SIDE_ENEMY && base != kKind681) {
        chr_turn_hook();
        if (plat::rd_u32(unit, CHR::OFF_DOUBLE_REWARD) != 0) chr_turn_hook();
    }
    if (!sys_para) return;
    if (side == BTL_SIDE_ENEMY) add_one(SP::OFF_DEFEAT_COUNTER);
    // The tally has one place per kind id of the kind flags; a kind beyond them has nowhere to count.
    if (side != 5 && base >= 0 && base < static_cast<int32_t>(SP::KIND_FLAGS))
        add_one(SP::OFF_KIND_TALLIES + 8 * static_cast<uint32_t>(base));
}

void release(uint8_t* u) {
    plat::wr_u32(u, CHR::OFF_IN_USE, 0);
    btl_unit_reset(u);
}

} // namespace

int32_t btl_enemy_count() {
    return count_enemies([](const uint8_t*) { return true; });
}

int32_t btl_enemy_count_plain() {
    return count_enemies([](const uint8_t* u) {
        const int32_t kind = btl_unit::kind(u);
        return !btl_is_aura_kind(kind) && kind != kKindChest;
    });
}

int32_t btl_enemy_kind_count(int32_t kind) {
    return count_enemies([kind](const uint8_t* u) { return btl_unit::kind(u) == kind; });
}

int32_t btl_side_count(uint32_t side) {
    return side == BTL_SIDE_ENEMY ? btl_enemy_count() : 0;
}

// Nothing checks the size of out, so the caller must give it room for kSlots ids.
int32_t btl_enemy_list(int32_t* out) {
    const bool masked = sys_para && plat::rd_u32(sys_para, SP::OFF_STAGE_MASK_FLAG) != 0;
    int32_t n = 0;
    for (int32_t slot = 0; slot < kSlots; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!btl_unit_present(u) || btl_unit::state(u) == BTL_STATE_FALLEN) continue;
        const uint32_t side = btl_unit::side(u);
        if (side == BTL_SIDE_ENEMY || (masked && side == 5)) out[n++] = btl_unit::id(u);
    }
    return n;
}

int32_t btl_party_class18_count() {
    return class_count(18);
}
int32_t btl_party_class17_count() {
    return class_count(17);
}
int32_t btl_party_class16_count() {
    return class_count(16);
}

void btl_party_class18_reset() {
    each_deployed([](uint8_t* u) {
        // The same test as class_count(18), so a unit without HP or of another class keeps its
        // mark.
        if (btl_unit::hp(u) > 0 && btl_unit::action_class(u) == 18) plat::wr_u32(u, CHR::OFF_LIFT_MARK, 0);
    });
}

void btl_unit_defeated(uint8_t* unit) {
    if (!unit) return;
    // The mark works once: it is cleared in place of counting, so a later defeat of the same
    // record is tallied as usual.
    if (plat::rd_u32(unit, CHR::OFF_NO_TALLY) != 0)
        plat::wr_u32(unit, CHR::OFF_NO_TALLY, 0);
    else
        count_defeat(unit);
    btl_unit_fall(unit);
}

void btl_unit_fall(uint8_t* unit) {
    if (!unit) return;
    // OFF_IN_USE stays set. The battle mark is what btl_enemies_clear_away looks for when it frees
    // the slot.
    plat::wr_u32(unit, CHR::OFF_STATE, BTL_STATE_FALLEN);
    plat::wr_u32(unit, CHR::OFF_BATTLE_MARK, 1);
}

void btl_unit_reset(uint8_t* unit) {
    if (!unit) return;
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_READY);
    plat::wr_u32(unit, CHR::OFF_IN_USE, 0);
    plat::wr_u32(unit, CHR::OFF_BATTLE_MARK, 0);
}

void btl_enemies_clear() {
    for (int32_t slot = 0; slot < kSlots; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        // Tests only use and side, so fallen enemies that still hold a slot are released too.
        if (btl_unit::in_use(u) && btl_unit::side(u) == BTL_SIDE_ENEMY) release(u);
    }
}

void btl_enemies_clear_away() {
    for (int32_t slot = 0; slot < kSlots; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (btl_unit::in_use(u) && btl_unit::side(u) == BTL_SIDE_ENEMY && btl_unit::away(u)) release(u);
    }
}

void btl_enemies_shift() {
    for (int32_t slot = 0; slot < kSlots; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!btl_unit_present(u) || btl_unit::side(u) != BTL_SIDE_ENEMY) continue;
        const int32_t col = btl_unit::col(u);
        // An enemy on column 3 moves to column 2 and is released by the next shift.
        if (col > 2)
            plat::wr_i32(u, CHR::OFF_CELL_X, col - 1);
        else
            release(u);
    }
}

void btl_defence_join() {
    uint8_t* u = chr_get_by_id(btl_sel_unit);
    if (!u || !sys_para) return;
    const int32_t id = btl_unit::id(u);
    // The list ends at its own count word: a unit already on it is not listed twice, and a full list (or a count
    // beyond it) takes nobody new.
    const uint32_t count = plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT);
    const uint32_t n = count < SP::DEFENCE_LIST_MAX ? count : SP::DEFENCE_LIST_MAX;
    bool listed = false;
    for (uint32_t i = 0; i < n; i++) listed = listed || plat::rd_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * i) == id;
    // A unit already listed gets past this even when the list is full, and its mark is set again.
    // A newcomer to a full list leaves without the mark.
    if (!listed && count >= SP::DEFENCE_LIST_MAX) return;
    plat::wr_u32(u, CHR::OFF_DEFENCE_MARK, 1);
    if (listed) return;
    // With 3 units listed, the id goes to index 3 and the count becomes 4.
    plat::wr_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * n, id);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, n + 1);
}
