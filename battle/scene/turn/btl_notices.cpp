// What the player phase shows before it reads input, first that applies each frame: a trial's end, regenerated
// maps, an egg that hatches, the first-time notices in the balloon, the home field's facility notices, the job and
// skill progress, the rewards of the home field, the expeditions that come home and the warnings of full bags.
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "castle/castle_services.hpp"
#include "castle/drop_item.hpp"
#include "castle/tamago_hatch.hpp"
#include "data/event_ids.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/sakaba.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/siren.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"

namespace {

// Kinds and items whose arrival a notice explains.
constexpr int32_t kKindShopkeeper = 35, kKindSmith = 217, kKindBuilder = 219;
constexpr int32_t kItemSplitPot = 2216, kItemSpecialDrop = 2221;
constexpr int32_t kEncounterBossKind = 4;

bool seen(int32_t id) {
    return sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] != 0;
}
void mark_seen(int32_t id) {
    sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] = 1;
}
bool owned(int32_t item) {
    return sys_para[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(item)] != 0;
}
int64_t level() {
    return btl_adventure_level();
}
bool stage() {
    return btl_mission_running();
}

// The notice plays in the balloon; its lines, when it has any, follow once the balloon closes.
int32_t balloon(int32_t id) {
    serifu_play_event(id);
    btl_notice_id = tutorial_has_lines(id) ? id : 0;
    hit_suspend_all();
    btl_player_state = kPlayerNoticeWait;
    return 1;
}
// A notice that is due, not yet seen, plays.
bool due(int32_t id, bool when) {
    return when && !seen(id);
}

// A story event over a faded-out field; the wait state brings the field back when it is over.
void story(int32_t event, int32_t wait) {
    scene_fade_req2(-1);
    event_request(0, event);
    hit_suspend_all();
    btl_player_state = wait;
}

int32_t trial_done() {
    if (stage() || main_input_lock || !siren_is_done()) return 0;
    const int32_t event = siren_help_id(quest_current_id());
    siren_finish();
    if (event > 0) {
        story(event, kPlayerTrialBack);
    } else {
        btl_player_state = kPlayerTrialBack;
    }
    return 1;
}

int32_t first_time() {
    if (due(386, true)) return balloon(386);
    if (due(387, unit_list_count(deploy_list) > 0)) return balloon(387);
    if (due(390, plat::rd_i64(sys_para, SP::OFF_TURN_COUNT) > 1)) return balloon(390);
    if (due(403, btl_world_u32(SP::OFF_DEFENCE_FLAG) != 0)) return balloon(403);
    if (due(kEventUnlockCastle, level() > 1)) {
        sakaba_offer_first_fill();
        mark_seen(kEventUnlockCastle);
        btl_notice_id = kEventUnlockCastle;
        story(kEventUnlockCastle, kPlayerTavernBack);
        return 1;
    }
    if (due(kEventUnlockShop, chr_kind_is_hired(kKindShopkeeper))) return balloon(kEventUnlockShop);
    if (due(kEventUnlockQuestBoard, level() > 3)) return balloon(kEventUnlockQuestBoard);
    if (due(kEventUnlockForge, chr_kind_is_hired(kKindSmith))) return balloon(kEventUnlockForge);
    if (due(kEventUnlockNewRooms, chr_kind_is_hired(kKindBuilder))) return balloon(kEventUnlockNewRooms);
    if (due(kEventUnlockSplitPot, owned(kItemSplitPot))) return balloon(kEventUnlockSplitPot);
    return 0;
}

// A facility's notice is not shown when the facility is already there: it is only marked seen.
template <typename Built> int32_t unless_built(int32_t id, int64_t from, Built built) {
    if (seen(id) || level() < from) return 0;
    if (!built()) return balloon(id);
    mark_seen(id);
    return 0;
}

int32_t facilities() {
    if (stage() || main_input_lock) return 0;
    if (due(493, btl_world_u32(SP::OFF_NEW_SPECIAL_MARK) != 0)) return balloon(493);
    if (due(388, plat::rd_i64(sys_para, SP::OFF_STAT_DEFEATS) != 0)) return balloon(388);
    if (due(504, level() >= 7)) return balloon(504);
    if (due(498, level() >= 12)) return balloon(498);
    if (unless_built(499, 13, [] {
            shop_level_calc();
            return shop_level_cur >= 2;
        }))
        return 1;
    if (unless_built(500, 15, unlock_treasure_maps)) return 1;
    if (unless_built(501, 23, siro_has_alchemy)) return 1;
    if (due(502, level() >= 22)) return balloon(502);
    return 0;
}

int32_t further() {
    if (due(397, nakama_recruiter_count() > 0)) return balloon(397);
    if (due(497, bonus_any_done() != 0)) return balloon(497);
    if (due(496, plat::rd_i64(sys_para, SP::OFF_STAT_GAMEOVERS) != 0)) return balloon(496);
    const int32_t encounter = encounter_kind();
    if (encounter == 0) return 0;
    if (due(409, true)) return balloon(409);
    if (!stage()) bgm_request(static_cast<BGM_TRACK>(btl_world_u32(SP::OFF_ENCOUNTER_MUSIC)));
    if (due(410, encounter == kEncounterBossKind)) return balloon(410);
    return 0;
}

// The home field's rewards: the special drop's notice, a play bonus earned, the special drop's reward.
int32_t home_rewards() {
    if (stage()) return 0;
    if (due(401, owned(kItemSpecialDrop))) return balloon(401);
    if (bonus_find_next()) {
        if (bonus_grant_show()) {
            story(nakama_join_event_id(bonus_eval.companion), kPlayerJoinFade);
        } else {
            hit_suspend_all();
            btl_player_state = kPlayerBonus;
        }
        return 1;
    }
    if (drop_item_reward_find()) {
        drop_item_reward_show();
        hit_suspend_all();
        btl_player_state = kPlayerSpecialDrop;
        return 1;
    }
    return 0;
}

} // namespace

int32_t btl_notices() {
    if (!sys_para) return 0;
    if (trial_done()) return 1;
    if (tizu_count_regenerated() > 0) {
        tizu_collect_regenerated();
        return 1;
    }
    if (tamago_find_hatchable() != 0) {
        tamago_hatch_begin();
        btl_player_state = kPlayerHatch;
        return 1;
    }
    if (first_time() || facilities() || further()) return 1;
    if (btl_job_progress() || btl_mastery_notice() || home_rewards()) return 1;
    if (!btl_recheck) return 0;
    if (btl_trip_returned() || btl_warnings()) return 1;
    btl_recheck = 0;
    return 0;
}
