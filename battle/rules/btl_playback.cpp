#include "battle/rules/btl_playback.hpp"

#include "battle/rules/btl_appear.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_drains.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_play_steps.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_world.hpp"
#include "data/growth/battle_exp.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/level_reports.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "quest/encounter.hpp"
#include "shell/input/key_words.hpp"

int32_t btl_play_state;
int32_t btl_play_timer;
int32_t btl_play_bonus_skill;
int32_t btl_play_speaker;
int32_t btl_defeat_drops[BTL_DEFEAT_DROP_MAX];
int32_t btl_defeat_drop_count;
int32_t btl_call_list[BTL_PLAY_LIST_MAX];
int32_t btl_call_count;
int32_t btl_counter2_list[BTL_PLAY_LIST_MAX];
int32_t btl_counter2_count;
int32_t btl_damage_count;

namespace {

constexpr int32_t kWaitFrames = 300;

// An effect wait: done when the field is quiet, or after 300 frames, when the pop-ups are forced to their end.
bool effects_done() {
    if (btl_eff_idle()) {
        btl_play_timer = 0;
        return true;
    }
    if (++btl_play_timer < kWaitFrames) return false;
    btl_play_timer = 0;
    btl_popup_idle();
    return true;
}

// Units whose levels this playback reported: a unit whose levels cost nothing would otherwise be reported for
// ever.
int32_t reported[SP::DEPLOY_MAX];
int32_t reported_count;

bool reported_before(int32_t id) {
    for (int32_t i = 0; i < reported_count; i++)
        if (reported[i] == id) return true;
    return false;
}

// The first deployed unit whose own experience pays for a level reports its levels, one unit a visit. A unit
// standing on the field cannot pay for them yet: it is passed over, or a report of nothing would wait for a key
// after every blow.
int32_t level_up() {
    for (uint32_t i = 0; i < unit_list_count(deploy_list); i++) {
        const int32_t id = unit_list_id(deploy_list, i);
        if (reported_before(id) || !chr_can_level_up(id)) continue;
        chr_levels_ready(id);
        if (!chr_can_buy_level(id)) continue;
        if (reported_count < static_cast<int32_t>(SP::DEPLOY_MAX)) reported[reported_count++] = id;
        chr_level_up_report(chr_get_by_id(id));
        return kPlayLevelUpWait;
    }
    pool_level_up_all();
    return kPlayEnd;
}

// The bonus skill 507 calls reinforcements inside the playback; a mission gets none.
int32_t appear() {
    if (btl_play_state == kPlayAppearDone) return kPlayLevelUp;
    if (btl_play_state == kPlayAppear && btl_mission_running()) return kPlayAppearDone;
    btl_appear_step(1);
    return btl_play_state;
}

int32_t finish() {
    const int32_t kind = encounter_kind();
    if (encounter_active() && kind >= 1 && kind <= 3) encounter_end();
    btl_start_recompute();
    return 1;
}

} // namespace

int32_t btl_playback_update() {
    int32_t& s = btl_play_state;
    switch (s) {
    case kPlayIdle:
        return 0;
    case kPlayStart:
        reported_count = 0;
        s = btl_play_start();
        return 0;
    case kPlayStartWait:
        if (effects_done()) s = kPlayPay;
        return 0;
    case kPlayPay:
        s = btl_play_pay();
        return 0;
    case kPlayCommit:
        s = btl_play_commit();
        return 0;
    case kPlayCommitWait:
        if (!effects_done()) return 0;
        btl_popup_idle();
        btl_log_cur = &btl_log_real;
        btl_log_after();
        s = btl_drop_count > 0 ? kPlayDrops : kPlayDefeats;
        return 0;
    case kPlayDrops:
        btl_play_hand_out(btl_drop_list, btl_drop_count);
        s = kPlayDropsWait;
        return 0;
    case kPlayDropsWait:
        if (!serifu_active()) s = kPlayDefeats;
        return 0;
    case kPlayDefeats:
        s = btl_play_defeats();
        return 0;
    case kPlayDefeatsWait:
        if (!effects_done()) return 0;
        btl_exp_share();
        s = btl_defeat_drop_count > 0 ? kPlayDefeatDrops : kPlayLevelUp;
        return 0;
    case kPlayDefeatDrops:
        btl_play_hand_out(btl_defeat_drops, btl_defeat_drop_count);
        s = kPlayDefeatDropsWait;
        return 0;
    case kPlayDefeatDropsWait:
    case kPlayLevelUpWait:
        if (!serifu_active()) s = kPlayLevelUp;
        return 0;
    case kPlayLevelUp:
        s = level_up();
        return 0;
    case kPlayBonusNotice:
        if (key_trg & KEY_CONFIRM) {
            info_close();
            s = kPlayEnd;
        }
        return 0;
    case kPlayAppear:
    case kPlayAppearBlink:
    case kPlayAppearStand:
    case kPlayAppearDone:
        s = appear();
        return 0;
    case kPlayCastleStrike:
        reported_count = 0;
        btl_play_bonus_skill = 0;
        s = kPlayCastleDamage;
        return 0;
    case kPlayCastleDamage:
        s = btl_play_castle_damage();
        return 0;
    case kPlayCastleWait:
        if (!effects_done()) return 0;
        btl_play_castle_settle();
        s = kPlayDefeats;
        return 0;
    default:
        return finish();
    }
}
