/*
 * Answers questions about one unit from its raw record, such as its shown state and the rest it
 * still needs, and updates two kinds of progress: best damage and job points. The functions that
 * take a unit accept null and then return false or 0, or do nothing. The training step finds its
 * units itself by walking the save's slots.
 */
#include "data/growth/unit_state.hpp"

#include <algorithm>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/jobs.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr uint32_t kRoomRest = 9, kRoomTraining = 25;
constexpr uint32_t kRestBaseMask = 0xFFFFF;
constexpr int32_t kCodeKnockedOut = 10;

uint32_t state(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_STATE);
}
uint32_t room(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_ROOM_TYPE);
}

} // namespace

bool chr_is_free(const uint8_t* unit) {
    return unit && (state(unit) == CHR::STATE_READY || state(unit) > CHR::STATE_OFFERED);
}

uint32_t chr_disp_state(const uint8_t* unit) {
    if (!unit) return 0;
    if (state(unit) != CHR::STATE_READY) return state(unit);
    if (room(unit) == kRoomRest) return CHR::STATE_SHOWN_RESTING;
    if (room(unit) == kRoomTraining) return CHR::STATE_SHOWN_TRAINING;
    return 0;
}

// With a base of 5, a knock-out gives 5 + 3 + 27 = 35 turns. In the room case it gives 5 + 10 =
// 15, because clearing the code skips both later additions.
int64_t chr_ko_rest_turns(const uint8_t* unit, int32_t code) {
    if (!unit) return 0;
    int64_t base = plat::rd_u32(unit, CHR::OFF_REST_BASE) & kRestBaseMask;
    if (siro_chr_has_dethpena_room(unit) && code == kCodeKnockedOut) {
        base += 10;
        code = 0;
    }
    if (diff_is_hard_any()) return base;
    if (code != 0) base += 3;
    if (code == kCodeKnockedOut) base += 27;
    return base;
}

int64_t chr_rest_left(const uint8_t* unit) {
    if (!unit) return 0;
    int64_t left = sub_clamp64(plat::rd_i64(unit, CHR::OFF_REST_NEEDED), plat::rd_i64(unit, CHR::OFF_REST_PASSED));
    // The turns passed can exceed those needed, which counts as no rest left.
    return std::max<int64_t>(left, 0);
}

void chr_best_damage(uint8_t* unit, int64_t damage) {
    if (unit && damage > plat::rd_i64(unit, CHR::OFF_BEST_DAMAGE)) plat::wr_i64(unit, CHR::OFF_BEST_DAMAGE, damage);
}

void chr_training_step_all() {
    if (!sys_para || plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) || plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG))
        return;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || !plat::rd_u32(u, CHR::OFF_IN_USE) || plat::rd_u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) continue;
        if (plat::rd_u32(u, CHR::OFF_JOB_NEEDED) != 0) continue;
        uint32_t s = state(u);
        // A ready unit trains only through its room; the other two states count in whatever room
        // the unit is.
        if (!(s == CHR::STATE_DISPATCHED || s == CHR::STATE_EXPLORING ||
              (s == CHR::STATE_READY && room(u) == kRoomTraining)))
            continue;
        job_point_gain(u);
        // Such a unit gains twice in the same step.
        if (chr_flag_9268(u)) job_point_gain(u);
    }
}
