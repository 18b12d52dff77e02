// The start of the allies' turn: reinforcements blink in on the home field (a stage checks its turn limit and
// brings its next group), the turn passes for the whole world, the allies' banner, the party regenerates,
// companions may join, statuses count down, and the game saves itself.
#include "battle/rules/btl_appear.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/growth/battle_values.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_driver.hpp"

// Ids of the reinforcements that reinforce() has hidden. Only the first btl_new_unit_count entries
// count, and set_new_units() changes the state of just these.
int32_t btl_new_units[SAVE::CHR_COUNT];
int32_t btl_new_unit_count = 0;

namespace {

// The values are labels, not the running order: each step names its successor. The home field may
// pass through kBlink and kStand, a stage through kAppear; both meet at kBanner. kRegenWait and
// kRegenFalls alternate until no fall is left, and kFailed leaves for the result phase.
enum Step : int32_t {
    kStart = 0,
    kBlink = 1,
    kStand = 2,
    kAppear = 90,
    kAppearWait = 95,
    kBanner = 100,
    kBannerShow = 101,
    kRegen = 110,
    kRegenWait = 111,
    kRegenFalls = 112,
    kJoin = 150,
    kJoinBack = 160,
    kStatuses = 1000,
    kStatusesDone = 1100,
    kSave = 2000,
    kFailed = 200,
};
constexpr uint32_t kLimitReached = 10;
constexpr int32_t kBlinkQuarter = 4, kBlinkEnd = 6;

// Reaching the limit exactly is enough: counter 5 against limit 5 is true. The comparison is
// unsigned, so a limit of 0 is reached at once, while -1 turns into the largest value.
bool limit_reached() {
    return static_cast<uint64_t>(btl_world_i64(SP::OFF_TURN_COUNTER)) >=
           static_cast<uint64_t>(btl_world_i64(SP::OFF_TURN_LIMIT));
}

void set_new_units(uint32_t state) {
    for (int32_t i = 0; i < btl_new_unit_count; i++)
        if (uint8_t* u = chr_get(btl_new_units[i])) plat::wr_u32(u, CHR::OFF_STATE, state);
}

// Reinforcements on the home field, hidden until they blink in.
void reinforce() {
    btl_spawn_enemies(0);
    static int32_t ids[SAVE::CHR_COUNT];
    const int32_t n = btl_enemy_list(ids);
    btl_new_unit_count = 0;
    for (int32_t i = 0; i < n; i++) {
        uint8_t* u = chr_get(ids[i]);
        // Enemies in another state were not just placed; they are left visible and out of the
        // blinking list.
        if (btl_unit::state(u) != CHR::STATE_PLACED) continue;
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_HIDDEN);
        btl_new_units[btl_new_unit_count++] = ids[i];
    }
    btl_phase_step = btl_new_unit_count > 0 ? kBlink : kBanner;
}

void start() {
    btl_timer = 0;
    const bool defence = btl_world_u32(SP::OFF_DEFENCE_FLAG) != 0;
    if (!defence && !btl_mission_running()) return reinforce();
    // The default for a stage; the branches below override it when the limit is reached or the
    // next group has to appear.
    btl_phase_step = kBanner;
    if (defence) {
        if (!limit_reached()) return;
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, kLimitReached);
        btl_phase = kPhaseBoueiResultPrep;
        return;
    }
    // The limit is asked before the enemies, so a stage that is cleared on its last turn's count
    // still goes to kFailed.
    if (limit_reached()) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, kLimitReached);
        btl_phase_step = kFailed;
    } else if (btl_no_enemy_left()) {
        btl_phase_step = kAppear;
    }
}

// The new units blink every fourth tick (every tick with the fast actions), then stand.
void blink() {
    const bool fast = sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] != 0;
    // With one tick per call and the slow pace, t reaches 7 when the timer is 28, on the 29th
    // call; the fast pace gets there on the 8th. 7 is odd, so the last blink leaves the units
    // hidden, and kStand has to show them again.
    const int32_t t = fast ? btl_timer : btl_timer / kBlinkQuarter;
    set_new_units(t % 2 != 0 ? CHR::STATE_HIDDEN : CHR::STATE_STANDING);
    btl_timer += logic_ticks;
    if (t > kBlinkEnd) btl_phase_step = kStand;
}

void banner() {
    btl_timer = 0;
    // The step moves on within this same call, so the turn passes once, while kBannerShow may
    // repeat for as long as the banner runs.
    chr_turn_pass();
    btl_turn_banner_load("CID_TURN_MIKATA");
    yuki_turn_gain();
    btl_phase_step = kBannerShow;
}

// The party's regeneration, the twin of the enemies': MP also gains its rest value for a unit that did nothing
// since the last allies' turn.
BTL_FALLS falls;
void regenerate() {
    BTL_REGEN_SHOWN shown{};
    falls.count = 0;
    uint8_t* members[SP::DEPLOY_MAX];
    const int32_t n = btl_acting_members(members);
    for (int32_t i = 0; i < n; i++) {
        uint8_t* u = members[i];
        int64_t hp, mp;
        btl_regen_base(u, &hp, &mp);
        // Either flag alone costs the unit its rest bonus. Both are read before the end of the
        // loop clears them, which starts the count for the next turn.
        if (u[CHR::OFF_ACTED] == 0 && u[CHR::OFF_MOVED] == 0) mp = add_clamp64(mp, chr_btl_value_818(u));
        btl_regen_apply(u, hp, mp, &shown);
        // A unit left without HP is only queued and counted here; kRegenFalls plays the falls
        // later, once the effects are idle.
        if (btl_unit::hp(u) <= 0) {
            btl_falls_add(&falls, btl_unit::id(u));
            stat_turn_defeat(u);
        }
        u[CHR::OFF_ACTED] = u[CHR::OFF_MOVED] = 0;
    }
    btl_regen_sound(shown);
    // With nothing gained, lost or fallen there is no effect to wait for, and the flow goes
    // straight to kJoin.
    btl_phase_step = shown.gained || shown.lost || shown.fell ? kRegenWait : kJoin;
}

void join() {
    const int32_t kind = nakama_special_pick();
    // Kind 0 means no companion was picked. It gives event 0, as does a kind without an event, and
    // both skip to the statuses.
    const int32_t event = kind != 0 ? nakama_join_event_id(kind) : 0;
    if (event == 0) {
        btl_phase_step = kStatuses;
        return;
    }
    scene_fade_req2(-1);
    event_request(0, event);
    btl_phase_step = kJoinBack;
}

void join_back() {
    scene_fade_req(-1);
    btl_music_resume();
    btl_phase_step = kStatuses;
}

} // namespace

void btl_ally_turn_start() {
    switch (btl_phase_step) {
    case kStart:
        start();
        break;
    case kBlink:
        blink();
        break;
    case kStand:
        set_new_units(CHR::STATE_STANDING);
        btl_phase_step = kBanner;
        break;
    case kAppear:
        btl_appear_start();
        btl_phase_step = kAppearWait;
        break;
    case kAppearWait:
        if (btl_appear_update()) btl_phase_step = kBanner;
        break;
    case kBanner:
        banner();
        break;
    case kBannerShow:
        if (!btl_turn_banner_step()) break;
        // Reached once, on the call in which the banner reports its end, before any regeneration
        // is worked out.
        chr_turn_tick_role1();
        btl_phase_step = kRegen;
        break;
    case kRegen:
        regenerate();
        break;
    case kRegenWait:
        if (btl_eff_idle()) btl_phase_step = kRegenFalls;
        break;
    case kRegenFalls:
        // One fall per pass: a true result goes back to wait for its effects before the next is
        // asked for, and false lets the turn continue.
        btl_phase_step = btl_fall_next(&falls, true) ? kRegenWait : kJoin;
        break;
    case kJoin:
        join();
        break;
    case kJoinBack:
        join_back();
        break;
    case kStatuses: {
        uint8_t* members[SP::DEPLOY_MAX];
        // The list is gathered afresh, since falls and a joining event may have come between
        // regenerate() and this step.
        const int32_t n = btl_acting_members(members);
        for (int32_t i = 0; i < n; i++) btl_status_tick_turn(members[i]);
        btl_phase_step = kStatusesDone;
        break;
    }
    case kStatusesDone:
        btl_phase_step = kSave;
        break;
    case kFailed:
        btl_phase = kPhaseResultPrep;
        break;
    default:
        // kSave arrives here. The save is tried while the phase is still the allies' start; then
        // the step goes back to 0 so that the player's phase begins at its first step.
        autosave_try();
        btl_phase = kPhasePlayer;
        btl_phase_step = 0;
        break;
    }
}
