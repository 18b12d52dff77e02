// The enemies act one after another: countdown units that go off first, then the enemy nearest to the whole party,
// else a column scan from a random row; an enemy a status stops loses its action or counts it down (abilities 984
// and 985 give it more passes).
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_auto_skill.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"

int32_t btl_enemy_bomb_check = 0;
int64_t btl_bomb_total = 0;

namespace {

enum State : int32_t {
    kPick = 0,
    kBegin = 10,
    kActing = 15,
    kNotice = 20,
    kActed = 100,
    kBombSound = 190,
    kBombWait = 191,
    kBombs = 200,
    kBombsWait = 201,
    kBombsAfter = 202,
    kDone = 1000,
};
constexpr uint32_t kSideCountdown = 5;
constexpr int32_t kAbilityTwoPasses = 984, kAbilityThreePasses = 985;
constexpr int32_t kEffectFreed = 30, kEffectFall = 6, kEffectBlast = 8;
constexpr int64_t kBlastPerLevel = 5;
constexpr int32_t kBombWaitTicks = 30, kBombsAfterTicks = 60;
constexpr int32_t kNoticeDamage = 389;

bool can_be_picked(const uint8_t* u) {
    return u && btl_unit::state(u) == CHR::STATE_STANDING && !btl_is_aura_kind(btl_unit::kind(u)) &&
           btl_unit::kind(u) != kKindChest;
}

// A countdown unit of the view whose count has run out. The two counts are compared as they stand (signed): a
// count past its end is due as well as one that just reached it.
bool countdown_due(const uint8_t* u) {
    return btl_unit::in_use(u) && btl_unit::side(u) == kSideCountdown && chr_at_place(u) && !btl_unit::away(u) &&
           btl_in_view(btl_unit::col(u), btl_unit::row(u)) &&
           plat::rd_i64(u, CHR::OFF_BOMB_COUNTDOWN) <= plat::rd_i64(u, CHR::OFF_COUNTDOWN_TURNS);
}
template <typename F> void each_countdown_due(F f) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (countdown_due(u)) f(u);
    }
}

// A status stops the unit: one pass of it. True when the pass ended with the unit still standing (it is picked
// again later), false when it lost its action.
bool stopped_pass(uint8_t* u) {
    uint16_t passes = plat::rd_u16(u, CHR::OFF_EXTRA_TURNS);
    const auto step = [&](uint16_t countdowns, uint16_t limit) {
        if (passes < countdowns) btl_status_tick_action(u);
        plat::wr_u16(u, CHR::OFF_EXTRA_TURNS, ++passes);
        if (passes >= limit) return false;
        if (btl_unit_block_status(u) == 0) btl_eff_start(kEffectFreed, btl_unit::id(u));
        return true;
    };
    if (chr_ability_count(u, kAbilityTwoPasses) > 0 && passes < 2 && step(1, 2)) return true;
    if (chr_ability_count(u, kAbilityThreePasses) > 0 && passes < 3 && step(2, 3)) return true;
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_ACTED);
    return false;
}

void chosen(uint8_t* u) {
    btl_sel_unit = btl_unit::id(u);
    btl_player_state = kBegin;
}

// The column scan: each column from a random row of the runtime library's generator, wrapping.
void scan() {
    BtlCellScanFreeze still;
    for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
        const int32_t first = crt_rand() % BTL_VIEW_ROWS;
        for (int32_t k = 0; k < BTL_VIEW_ROWS; k++) {
            uint8_t* u = chr_get(btl_cell_enemy(btl_cell(col, (first + k) % BTL_VIEW_ROWS)));
            if (!can_be_picked(u)) continue;
            if (btl_unit_block_status(u) == 0) return chosen(u);
            stopped_pass(u);
        }
    }
    btl_player_state = kDone;
}

void pick() {
    btl_sel_unit = -1;
    if (btl_enemy_bomb_check) {
        bool any = false;
        each_countdown_due([&](uint8_t*) { any = true; });
        // Looked for once a phase: the units that went off are not found again while they fade.
        btl_enemy_bomb_check = 0;
        if (any) {
            btl_player_state = kBombSound;
            return;
        }
    }
    uint8_t* first = chr_get(btl_enemy_pick_first());
    if (can_be_picked(first)) {
        if (btl_unit_block_status(first) == 0) return chosen(first);
        stopped_pass(first);
        return;
    }
    scan();
}

void acted() {
    if (!btl_act_tick()) return;
    btl_panels_hide();
    serifu_close();
    btl_phase_step = 0;
    btl_player_state = kPick;
    btl_hover_unit = -100;
    if (btl_mission_check() != 0)
        btl_phase = kPhaseResultPrep;
    else if (bouei_check() != 0)
        btl_phase = kPhaseBoueiResultPrep;
    else if (encounter_boss_active())
        btl_phase = kPhaseMaouPrep;
    if (btl_act_again) btl_act_again = 0;
    if (btl_damage_count > 0 && !btl_mission_running() && sys_para &&
        sys_para[SP::OFF_EVENT_SEEN + kNoticeDamage] == 0) {
        serifu_play_event(kNoticeDamage);
        hit_suspend_all();
        btl_player_state = kNotice;
    }
}

void bombs_go_off() {
    each_countdown_due([](uint8_t* u) {
        plat::wr_i64(u, CHR::OFF_BOMB_COUNTDOWN, 0);
        plat::wr_i64(u, CHR::OFF_COUNTDOWN_TURNS, 0);
        btl_eff_start(kEffectFall, btl_unit::id(u));
        const int64_t level = btl_unit::level(u);
        btl_bomb_total = add_clamp64(btl_bomb_total, level);
        const int64_t blast = mul_clamp64(level, kBlastPerLevel);
        if (sys_para && !btl_mission_running())
            plat::wr_i64(sys_para, SP::OFF_RATED_POINTS,
                         sub_clamp64(plat::rd_i64(sys_para, SP::OFF_RATED_POINTS), blast));
        uint8_t* members[SP::DEPLOY_MAX];
        const int32_t n = btl_acting_members(members);
        for (int32_t i = 0; i < n; i++) {
            const int64_t hp = sub_clamp64(plat::rd_i64(members[i], CHR::OFF_HP), blast);
            plat::wr_i64(members[i], CHR::OFF_HP, hp < 0 ? 0 : hp);
            if (hp <= 0) btl_eff_start(kEffectBlast, btl_unit::id(members[i]));
        }
    });
    btl_player_state = kBombsWait;
}

// Members the blasts left without HP fall one at a time, each once.
BTL_FALLS falls;
void after_bombs() {
    btl_timer += logic_ticks;
    if (btl_timer < kBombsAfterTicks) return;
    if (sys_para && plat::rd_i64(sys_para, SP::OFF_RATED_POINTS) < 0) {
        btl_phase = kPhaseDayEnd;
        btl_player_state = kPick;
        return;
    }
    if (!btl_fall_next(&falls, false)) {
        btl_player_state = kPick;
        return;
    }
    btl_timer = 0;
    btl_player_state = kBombsWait;
}

} // namespace

// An enemy's farthest party member: the reach and distance maps of every standing enemy are asked again each time
// an enemy is picked, and while the enemies act they change only when the enemy or a party member stands elsewhere
// (the ways through units are open): the answer is kept by the enemy's slot with the cells it was found for, and
// forgotten when the enemies' turn begins.
namespace {

struct FarthestKept {
    int32_t id, cell;
    uint64_t party; // the party's cells it was found for
    int32_t far;
};
FarthestKept farthest_kept[SAVE::CHR_COUNT];

// A mark of the cells the party stands on (two different sets give two different marks but by chance).
uint64_t party_cells_mark() {
    uint64_t mark = 1469598103934665603ull;
    for (uint32_t i = 0; i < unit_list_count(deploy_list); i++) {
        const uint8_t* u = chr_get(unit_list_id(deploy_list, i));
        if (!u) continue;
        mark = (mark ^ static_cast<uint64_t>(btl_unit::cell(u) + 1)) * 1099511628211ull;
    }
    return mark;
}

int32_t farthest_member(uint8_t* u, uint64_t party) {
    const int32_t slot = static_cast<int32_t>((u - chr_get_by_slot(0)) / CHR::SIZE);
    const int32_t cell = btl_unit::cell(u);
    FarthestKept* kept = slot >= 0 && slot < static_cast<int32_t>(SAVE::CHR_COUNT) ? &farthest_kept[slot] : nullptr;
    if (kept && kept->id == btl_unit::id(u) && kept->cell == cell && kept->party == party) return kept->far;
    static int32_t pass[BTL_CELL_MAP], dist[BTL_CELL_MAP];
    btl_reach_maps_build(u, pass, dist, true);
    int32_t far = 0;
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) {
            const int32_t at = btl_cell(c, r);
            if (dist[at] >= 1 && dist[at] > far && deploy_at_cell(at) >= 0) far = dist[at];
        }
    if (kept) *kept = FarthestKept{btl_unit::id(u), cell, party, far};
    return far;
}

} // namespace

void btl_enemy_pick_forget() {
    for (FarthestKept& k : farthest_kept) k.id = -1;
}

int32_t btl_enemy_pick_first() {
    int32_t best = -1, best_far = 0;
    DeployCellFreeze placed;
    BtlCellScanFreeze still;
    BtlAuraFreeze auras;
    const uint64_t party = party_cells_mark();
    for (int32_t col = 0; col < BTL_VIEW_COLS; col++)
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
            uint8_t* u = chr_get(btl_cell_enemy(btl_cell(col, row)));
            if (!can_be_picked(u)) continue;
            const int32_t far = farthest_member(u, party);
            // An enemy that reaches no party member has no distance to compare.
            if (far == 0 || (best >= 0 && far >= best_far)) continue;
            best = btl_unit::id(u);
            best_far = far;
        }
    return best;
}

void btl_units_act() {
    switch (btl_player_state) {
    case kPick:
        falls.count = 0;
        pick();
        break;
    case kBegin: {
        uint8_t* u = chr_get(btl_sel_unit);
        btl_panel_show_unit(btl_sel_unit);
        btl_auto_skill_turn(u);
        btl_act_begin_fresh(u);
        btl_player_state = kActing;
        btl_phase_step = 0;
        btl_act_again = 0;
        break;
    }
    case kActing:
        acted();
        break;
    case kNotice:
        if (serifu_active()) break;
        btl_player_state = kPick;
        if (hit_suspended) hit_resume_all();
        break;
    case kActed:
        if (uint8_t* u = chr_get(btl_sel_unit); btl_unit::hp(u) > 0) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_ACTED);
        btl_player_state = kPick;
        break;
    case kBombSound:
        se_play(SEID_SYS_OK);
        btl_timer = 0;
        btl_player_state = kBombWait;
        break;
    case kBombWait:
        btl_timer += logic_ticks;
        if (btl_timer >= kBombWaitTicks) btl_player_state = kBombs;
        break;
    case kBombs:
        bombs_go_off();
        break;
    case kBombsWait:
        if (!btl_eff_idle()) break;
        btl_timer = 0;
        btl_player_state = kBombsAfter;
        break;
    case kBombsAfter:
        after_bombs();
        break;
    default:
        btl_phase++;
        btl_player_state = kPick;
        break;
    }
}
