// The end of an action: a fallen actor leaves, a stopped one has acted, and otherwise the unit may be given an
// extra turn (abilities 984 and 985) or an extra action (its again roll, statuses 164 and 165); then the wait for
// the effects. And the offer of a defeated monster that wants to join.
#include <initializer_list>

#include "battle/rules/btl_auto_skill.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/play_stats.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// Statuses after which the unit has acted whatever else it holds.
constexpr int32_t kStatusesEnding[] = {82, 88, 52, 78, 90, 91, 92};
constexpr int32_t kAbilityTwoTurns = 984, kAbilityThreeTurns = 985;
// Statuses that give an extra action every other time the unit acts.
constexpr int32_t kStatusesAlternating[] = {164, 165};
constexpr int32_t kEffectExtraAction = 10, kEffectExtraTurn = 30;

enum RecruitStep : int32_t { kOffer = 0, kOfferWait = 10, kOfferOver = 1000 };

bool ends_turn(uint8_t* u) {
    for (int32_t id : kStatusesEnding)
        if (btl_status_count(u, id) > 0) return true;
    return btl_unit_block_status(u) != 0;
}

// The abilities' extra turns, counted in the unit's extra-turn word.
bool extra_turn(uint8_t* u) {
    const bool two = chr_ability_count(u, kAbilityTwoTurns) > 0;
    if (!two && chr_ability_count(u, kAbilityThreeTurns) == 0) return false;
    const uint16_t passes = static_cast<uint16_t>(plat::rd_u16(u, CHR::OFF_EXTRA_TURNS) + 1);
    plat::wr_u16(u, CHR::OFF_EXTRA_TURNS, passes);
    return passes < (two ? 2 : 3);
}

// Statuses 164 and 165 alternate in their entry's first two bytes: one action gives another, the next does not.
bool alternating_extra(uint8_t* u) {
    bool extra = false;
    for (int32_t id : kStatusesAlternating) {
        uint8_t* e = btl_status_find(u, id);
        if (!e) continue;
        if (e[0] != 1) {
            e[0] = 1;
            e[1] = 0;
            extra = true;
        } else {
            e[0] = 0;
            e[1] = 1;
        }
        btl_stats_recompute(u);
    }
    return extra;
}

void stands_again(uint8_t* u, int32_t effect) {
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    plat::wr_u32(u, CHR::OFF_LIFT_MARK, 0);
    btl_eff_start(effect, btl_unit::id(u));
    se_play_kaifuku();
}

// The common end of an extra turn or action: the next skill, a fresh again roll, and the unit acts again.
void acts_again(uint8_t* u) {
    btl_auto_skill_next(u);
    btl_again_reset(u);
    btl_again_roll(u);
    chr_hold_clear();
    btl_act_again = 1;
}

} // namespace

void btl_act_finish() {
    btl_skill_override_clear_all();
    btl_act_step = 0;
    btl_act_state = kActWaitEffects;
    btl_act_again = 0;
    uint8_t* u = chr_get(btl_actor);
    if (!u) return;
    plat::wr_u32(u, CHR::OFF_LEARN_MARK, 0);
    const uint32_t state = btl_unit::state(u);
    if (btl_unit::hp(u) <= 0) {
        btl_act_state = kActCancelled;
        if (btl_unit::side(u) != BTL_SIDE_PARTY) {
            if (state != CHR::STATE_HIDDEN) btl_unit_defeated(u);
        } else if (state == CHR::STATE_STANDING || state == CHR::STATE_ACTED) {
            chr_leave_map(btl_actor);
        }
        return;
    }
    if (ends_turn(u)) {
        btl_again_reset(u);
        chr_hold_clear();
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_ACTED);
        btl_act_state = kActDone;
        btl_auto_skill_next(u);
        return;
    }
    if (extra_turn(u)) {
        stands_again(u, kEffectExtraTurn);
        acts_again(u);
        return;
    }
    bool extra = btl_again_roll(u) != 0;
    extra = alternating_extra(u) || extra;
    if (!extra) {
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_ACTED);
        btl_act_again = 0;
        btl_act_state = kActDone;
        return;
    }
    stands_again(u, kEffectExtraAction);
    if (!btl_unit::stage_unit(u)) stat_reaction_count(u);
    acts_again(u);
}

void btl_act_recruit() {
    switch (btl_act_step) {
    case kOffer:
        nakama_offer(btl_recruit_buf);
        btl_act_step = kOfferWait;
        break;
    case kOfferWait:
        if (!nakama_offer_update()) break;
        yesno_close();
        nakama_win_close();
        btl_act_step = kOfferOver;
        break;
    default:
        btl_act_state = kActRecruitDone;
        break;
    }
}
