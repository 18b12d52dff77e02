// The castle strike: the castle hits every enemy on the chosen rows at once, and the playback shows it from the
// defeats on.
#include <algorithm>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_play_steps.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"

namespace {

constexpr int32_t kSeStrike = 51;
// Units with this ability take a hundredth of the strike.
constexpr int32_t kAbilityFortified = 952;

// Visits the units listed in the real log, which carries the targets from the begin step to the
// damage and settle steps. The walk stops at BTL_LOG_IDS even if the count is higher, and ids that
// no longer find a unit are skipped.
template <typename F> void each_target(F f) {
    const BTL_LOG& log = btl_log_real;
    for (int32_t i = 0; i < log.target_count && i < BTL_LOG_IDS; i++)
        if (uint8_t* u = chr_get_by_id(log.targets[i])) f(u);
}

} // namespace

void btl_castle_strike_begin(int32_t cell, int32_t rows) {
    btl_log_begin_real();
    btl_exec_sub = BTL_SUB_OWN;
    btl_defeat_drop_count = 0;
    btl_play_state = kPlayCastleStrike;
    const int32_t first = cell / BTL_STRIP_COLS;
    for (int32_t row = first; row < first + rows; row++) {
        // Rows outside the view are skipped, not shifted: three rows from the last one strike that
        // row alone.
        if (row < 0 || row >= BTL_VIEW_ROWS) continue;
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            const int32_t id = btl_cell_enemy_not_chest(btl_cell(col, row));
            if (id != -1) btl_log_add_target(id);
        }
    }
}

int32_t btl_play_castle_damage() {
    btl_play_sound(kSeStrike);
    btl_num_reset();
    each_target([](uint8_t* u) {
        int64_t damage = btl_room_bonus_value();
        if (chr_ability_count(u, kAbilityFortified) > 0) damage /= 100;
        // The minimum comes after the division, so a fortified unit still loses 1: a value of 50
        // becomes 0, then 1.
        damage = std::max<int64_t>(damage, 1);
        // Only the working HP changes here; the unit's HP stays until the settle step. It stops at
        // 0, while the number queued below is the full damage: 30 HP hit for 50 leaves 0 and
        // queues 50.
        plat::wr_i64(u, CHR::OFF_HP_WORK, std::max<int64_t>(btl_unit::hp(u) - damage, 0));
        btl_play_gauge(u);
        btl_num_add_hp_damage(u, damage);
        btl_eff_start_kind19(btl_unit::id(u), 0); // the castle strikes: no unit's action to sound
    });
    // With no targets there is nothing to flush or wait for, so play goes straight on to the
    // level-up step.
    if (btl_log_real.target_count == 0) return kPlayLevelUp;
    btl_num_flush();
    return kPlayCastleWait;
}

// Must follow the damage step, since it copies the working HP written there into the unit's HP.
// The affected list is emptied first and rebuilt from the targets, and -1 leaves no unit recorded
// as the last attacker.
void btl_play_castle_settle() {
    BTL_LOG& log = btl_log_real;
    log.affected_count = 0;
    each_target([](uint8_t* u) {
        btl_log_add_affected(btl_unit::id(u));
        plat::wr_i64(u, CHR::OFF_HP, btl_unit::hp_work(u));
        plat::wr_i32(u, CHR::OFF_LAST_ATTACKER, -1);
    });
}
