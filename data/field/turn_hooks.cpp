/*
 * Rewrites unit records at turn and mission boundaries: state, HP and MP, wait and rest counters,
 * job points and cell columns, all reached by byte offset. One walker visits the in-use character
 * slots, the other a copied unit list. The turn hooks meet in the state word: the turn start makes
 * acted units stand, and the tick marks a standing unit that still has a wait count as acted
 * again. The advance handles the deploy list before the guest list, because the guest pass must
 * know which units are already leaving.
 */
#include "data/field/turn_hooks.hpp"

#include <initializer_list>

#include "battle/rules/btl_status.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/unit_state.hpp"
#include "data/play_stats.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/sakaba.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/quest_services.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr uint32_t kRoleMarker = 8;
constexpr int32_t kPushedColumns = 3; // columns 0-2 leave the field at an advance
// Ceiling on the points paid to a unit in one turn pass; anything earned above it is dropped when
// the counter is zeroed.
constexpr uint32_t kMapJobPointsPaid = 4000;
constexpr int32_t kFixedQuestsPerDay = 4;

bool world_flag(uint32_t off) {
    return plat::rd_u32(sys_para, off) != 0;
}
bool in_use(const uint8_t* u) {
    return u && plat::rd_u32(u, CHR::OFF_IN_USE) != 0;
}
uint32_t state(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_STATE);
}
void set_state(uint8_t* u, uint32_t s) {
    plat::wr_u32(u, CHR::OFF_STATE, s);
}
uint32_t role(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_ROLE);
}
void clear_u32(uint8_t* u, std::initializer_list<uint32_t> offs) {
    for (uint32_t off : offs) plat::wr_u32(u, off, 0);
}

template <typename F> void each_unit(F f) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (in_use(u)) f(u);
    }
}

// The members of a list, walked over a copy so that units may leave it on the way.
template <typename F> void each_member(const UNIT_LIST& list, F f) {
    int32_t ids[SP::UNIT_LIST_MAX];
    const uint32_t n = unit_list_copy(list, ids);
    for (uint32_t i = 0; i < n; i++)
        if (uint8_t* u = chr_get_by_id(ids[i])) f(u);
}

void clear_turn_values(uint8_t* u) {
    plat::wr_u16(u, CHR::OFF_AGAIN_WORDS, 0);
    plat::wr_u16(u, CHR::OFF_EXTRA_TURNS, 0);
    plat::wr_i64(u, CHR::OFF_TURN_REACTIONS, 0);
}

void heal(uint8_t* u) {
    // The final values are consecutive 64-bit numbers: index 0 is the full HP and index 1, eight
    // bytes on, the full MP.
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
}

void tick(uint8_t* u) {
    // A standing unit with a wait count of 2 is marked acted and left with 1; after the next turn
    // start the same happens and leaves 0; the tick after that lets it stand.
    if (state(u) == CHR::STATE_STANDING && plat::rd_u32(u, CHR::OFF_WAIT_COUNT)) {
        plat::wr_u32(u, CHR::OFF_WAIT_COUNT, plat::rd_u32(u, CHR::OFF_WAIT_COUNT) - 1);
        set_state(u, CHR::STATE_ACTED);
    }
    // Counts up whatever the unit's state; retreat_ready_check subtracts it from the countdown's
    // end.
    plat::wr_i64(u, CHR::OFF_COUNTDOWN_TURNS, add_cap64(plat::rd_i64(u, CHR::OFF_COUNTDOWN_TURNS), 1));
    clear_turn_values(u);
}

// Free again after a mission: healed, marks and per-battle values gone.
void mission_release(uint8_t* u) {
    set_state(u, CHR::STATE_READY);
    heal(u);
    plat::wr_i64(u, CHR::OFF_REST_NEEDED, 0);
    plat::wr_i64(u, CHR::OFF_REST_PASSED, 0);
    u[CHR::OFF_FACE_OFFSET] = 0;
    clear_u32(
        u, {CHR::OFF_WAIT_COUNT, CHR::OFF_MISSION_MARK, CHR::OFF_DEFENCE_MARK, CHR::OFF_NO_TALLY, CHR::OFF_JOB_POINTS});
    plat::wr_u16(u, CHR::OFF_BATTLE_FLAG, 0);
    plat::wr_u16(u, CHR::OFF_KO_MARK, 0);
    clear_turn_values(u);
    btl_status_clear_all(u);
}

void pay_job_points(uint8_t* u) {
    uint32_t earned = plat::rd_u32(u, CHR::OFF_MAP_JOB_POINTS);
    // Without this flag the map's points go unpaid, since the counter is cleared below either way.
    if (chr_flag_9268(u)) {
        if (earned > kMapJobPointsPaid) earned = kMapJobPointsPaid;
        for (uint32_t i = 0; i < earned; i++) job_point_gain(u);
    }
    plat::wr_u32(u, CHR::OFF_MAP_JOB_POINTS, 0);
    const uint32_t pending = plat::rd_u32(u, CHR::OFF_JOB_NEEDED);
    // At most one pending point is paid per pass, and none once the unit's job points have reached
    // the cap. deploy_advance zeroes those job points, which makes room again.
    if (pending && plat::rd_u32(u, CHR::OFF_JOB_POINTS) < static_cast<uint32_t>(diff_job_point_cap())) {
        job_point_gain(u);
        plat::wr_u32(u, CHR::OFF_JOB_NEEDED, pending - 1);
    }
}

void rest(uint8_t* u) {
    if (state(u) != CHR::STATE_RESTING) return;
    // Counted before the comparison, so a rest of 3 ends on the third pass: 1 and 2 return early,
    // 3 heals.
    const int64_t passed = add_cap64(plat::rd_i64(u, CHR::OFF_REST_PASSED), 1);
    plat::wr_i64(u, CHR::OFF_REST_PASSED, passed);
    // A rest of no turns at all (or a damaged one) ends here rather than never.
    if (passed < plat::rd_i64(u, CHR::OFF_REST_NEEDED)) return;
    heal(u);
    clear_u32(u, {CHR::OFF_NO_REVIVAL, CHR::OFF_WORD_5192});
    u[CHR::OFF_FACE_OFFSET] = 0;
    plat::wr_u16(u, CHR::OFF_KO_MARK, 0);
    set_state(u, CHR::STATE_READY);
}

int32_t column(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_CELL_X);
}
// Both callers require column 3 or more, so the new column is at least 2.
void move_left(uint8_t* u) {
    plat::wr_i32(u, CHR::OFF_CELL_X, column(u) - 1);
}

void offer_quests() {
    quest_random_generate();
    for (int32_t n = 0; n < kFixedQuestsPerDay; n++) {
        // Zero means there is no fixed quest to offer, which ends the loop before its limit of
        // four.
        const int32_t q = quest_first_offerable();
        if (!q) break;
        quest_offer_fixed(q);
    }
    quest_offer_by_level(plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL));
    quest_offer_limit_break();
}

} // namespace

void chr_turn_start() {
    if (!sys_para) return;
    each_unit([](uint8_t* u) {
        const bool here = role(u) == CHR::ROLE_STAGE ? chr_at_place(u) : chr_deployed_here(u);
        if (!here) return;
        if (state(u) == CHR::STATE_ACTED) set_state(u, CHR::STATE_STANDING);
        clear_turn_values(u);
        plat::wr_u16(u, CHR::OFF_BATTLE_FLAG, 0);
    });
    // Listed units also stand up when the place test above passed them over; this walk changes the
    // state and leaves the turn values alone.
    for (const UNIT_LIST* list : {&deploy_list, &deploy_guest_list})
        each_member(*list, [](uint8_t* u) {
            if (in_use(u) && state(u) == CHR::STATE_ACTED) set_state(u, CHR::STATE_STANDING);
        });
}

void chr_turn_tick_role2() {
    each_unit([](uint8_t* u) {
        if (role(u) == CHR::ROLE_STAGE && chr_at_place(u)) tick(u);
    });
}

void chr_turn_tick_role1() {
    each_unit([](uint8_t* u) {
        if (role(u) == CHR::ROLE_PLAYER) tick(u);
    });
}

void chr_turn_pass() {
    if (!sys_para) return;
    stat_turn_pass();
    tizu_tick_turn();
    // Statistics and map timers above run during a mission too; everything below is skipped while
    // the flag is set.
    if (world_flag(SP::OFF_MISSION_FLAG)) return;
    encounter_arm();
    plat::wr_u32(sys_para, SP::OFF_WORD_799672, 0);
    each_unit([](uint8_t* u) {
        if (role(u) != CHR::ROLE_PLAYER) return;
        plat::wr_i64(u, CHR::OFF_TURN_REACTIONS, 0);
        // deploy_lift_all sets this mark; it lasts until a pass outside a mission.
        plat::wr_u32(u, CHR::OFF_LIFT_MARK, 0);
        pay_job_points(u);
        // Raised before the inheritance call, so the count already includes this turn.
        plat::wr_u32(u, CHR::OFF_EGG_TURNS, plat::rd_u32(u, CHR::OFF_EGG_TURNS) + 1);
        tamago_skill_inherit(u);
        rest(u);
    });
}

void deploy_lift_all() {
    for (const UNIT_LIST* list : {&deploy_list, &deploy_guest_list})
        each_member(*list, [](uint8_t* u) {
            if (state(u) != CHR::STATE_PLACED) return;
            set_state(u, CHR::STATE_STANDING);
            plat::wr_u32(u, CHR::OFF_LIFT_MARK, 1);
            plat::wr_u16(u, CHR::OFF_ACTED, 0);
            plat::wr_u16(u, CHR::OFF_KO_MARK, 0);
            // The cell is compared, not the unit id, so a unit lifted on the held cell ends the
            // hold. chr_hold_active comes first because it also checks that sys_para exists before
            // the reads.
            if (chr_hold_active() &&
                plat::rd_u32(sys_para, SP::OFF_UNIT_HOLD + 8) == plat::rd_u32(u, CHR::OFF_CELL_X) &&
                plat::rd_u32(sys_para, SP::OFF_UNIT_HOLD + 12) == plat::rd_u32(u, CHR::OFF_CELL_Y))
                chr_hold_clear();
        });
}

void deploy_mission_end() {
    if (!sys_para) return;
    // Members are released before the counts are zeroed, since an emptied list would give the walk
    // nobody.
    each_member(deploy_list, mission_release);
    for (uint32_t off : {SP::OFF_DEPLOY_COUNT, SP::OFF_RETREAT_COUNT, SP::OFF_DEPLOY_SAVED_COUNT, SP::OFF_GUEST_COUNT,
                         SP::OFF_GUEST_COUNT_SAVED})
        plat::wr_u32(sys_para, off, 0);
    // Resting player units need not be in the list; they are released at once, whatever rest they
    // had left.
    each_unit([](uint8_t* u) {
        if (role(u) == CHR::ROLE_PLAYER && state(u) == CHR::STATE_RESTING) mission_release(u);
    });
}

void deploy_advance() {
    if (!sys_para) return;
    deploy_dedupe();
    plat::wr_u64(sys_para, SP::OFF_RUN_712, 0);
    int32_t leaving[SP::DEPLOY_MAX];
    uint32_t n_leaving = 0;
    each_member(deploy_list, [&](uint8_t* u) {
        plat::wr_u32(u, CHR::OFF_JOB_POINTS, 0);
        // A ready unit keeps its cell. For the others, a unit starting on column 5 moves to 4, 3
        // and 2 and leaves at the fourth advance.
        if (state(u) == CHR::STATE_READY) return;
        if (column(u) < kPushedColumns)
            leaving[n_leaving++] = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        else
            move_left(u);
    });
    each_unit([](uint8_t* u) { plat::wr_u32(u, CHR::OFF_JOB_POINTS, 0); });
    // Leaving waits until the walk is over, and the ids stay in the array for the guest pass.
    for (uint32_t i = 0; i < n_leaving; i++) chr_leave_map(leaving[i]);
    each_member(deploy_guest_list, [&](uint8_t* u) {
        const uint32_t shown = chr_disp_state(u);
        if (shown != CHR::STATE_PLACED && shown != CHR::STATE_STANDING && shown != CHR::STATE_HIDDEN &&
            shown != CHR::STATE_ACTED)
            return;
        const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
        bool left = false;
        // A unit in both lists may have been sent off above; this check keeps chr_leave_map from
        // being called for it a second time.
        for (uint32_t i = 0; i < n_leaving; i++) left = left || leaving[i] == id;
        if (column(u) >= kPushedColumns)
            move_left(u);
        else if (!left)
            chr_leave_map(id);
    });
    sakaba_offer_daily_fwd();
    offer_quests();
}

void deploy_after_battle() {
    deploy_advance();
}

int32_t retreat_ready_check() {
    if (!sys_para) return 0;
    const int64_t waiting = retreat_count();
    int32_t result = 0;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT) && result == 0; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!chr_at_place(u) || role(u) != kRoleMarker) continue;
        // Turns left until the marker is due, not below zero. With 3 units waiting, 2 turns left
        // give result 2; with nobody waiting, the result is 1 once no turns are left. The first
        // marker that gives a result ends the search.
        int64_t d = sub_clamp64(plat::rd_i64(u, CHR::OFF_COUNTDOWN_END), plat::rd_i64(u, CHR::OFF_COUNTDOWN_TURNS));
        if (d < 0) d = 0;
        if (waiting && d <= waiting)
            result = 2;
        else if (d == 0)
            result = 1;
    }
    return result;
}
