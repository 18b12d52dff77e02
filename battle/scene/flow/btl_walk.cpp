// The party's advance (phases 30 and 31): the castle tramples what stands in its third column, a new enemy column
// comes in at the spawn edge and the field scrolls left by one column, once for each column paid for; then the
// special encounter or the chapter boss of the level reached, and the companions who join on the way.
#include <algorithm>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/flow/nakama.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/field_rewards.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_strip.hpp"
#include "quest/quest_offers.hpp"
#include "quest/screens/map_draw.hpp"
#include "quest/siren.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/message/serifu.hpp"

int32_t btl_walk_count = 0;

namespace {

enum Step : int32_t {
    kStart = 0,
    kColumn = 10,
    kTrampled = 11,
    kPay = 50,
    kScroll = 51,
    kEnd = 100,
    kEndB = 101,
    kEncounter = 200,
    kBoss = 300,
    kBossArrives = 305,
    kBossRoom = 310,
    kBossRoomCleared = 311,
    kBossSeen = 320,
    kArrived = 1000,
    kJoins = 2000,
    kJoinNext = 2010,
    kJoinPlaying = 2020,
};

constexpr int32_t kWalkPriority = 174;
constexpr const char* kFootsteps[4] = {"CID_MAP_ASI_MOV0", "CID_MAP_ASI_MOV1", "CID_MAP_ASI_MOV2", "CID_MAP_ASI_MOV3"};
constexpr int32_t kTrampleColumn = 2;
constexpr int32_t kCell = 80, kScrollSpeed = 3, kScrollSpeedFast = 12;
constexpr int32_t kEffectFall = 6;
constexpr uint32_t kMarkTrampled = 1, kMarkBossRoom = 2;
constexpr int32_t kBossRoomFirst = 10, kBossRoomLast = 15;
constexpr int64_t kBossEvery = 100, kQuarter = 25;
constexpr int32_t kEncounterBoss = 4;

// Units trampled while the castle takes the current column, and companions whose joining was played in this walk:
// a unit the fall leaves standing, or a join that did not take, is not met twice, so the walk always ends.
struct IdSet {
    int32_t ids[SAVE::CHR_COUNT];
    int32_t n = 0;
    bool has(int32_t id) const { return std::find(ids, ids + n, id) != ids + n; }
    void add(int32_t id) {
        if (n < static_cast<int32_t>(SAVE::CHR_COUNT)) ids[n++] = id;
    }
};
IdSet trampled, joined;

uint32_t world_u32(uint32_t off) {
    return btl_world_u32(off);
}

void footsteps_load() {
    for (int32_t i = 0; i < 4; i++) {
        tex_release(map_asi_mov_tex[i]);
        map_asi_mov_tex[i] = tex_load(kFootsteps[i]);
    }
}

void trample(uint8_t* u, uint32_t mark) {
    trampled.add(btl_unit::id(u));
    plat::wr_u32(u, CHR::OFF_NO_TALLY, mark);
    btl_eff_start(kEffectFall, btl_unit::id(u));
}

// An exit marker in the column sends every retreating unit off the map.
void exits_leave(int32_t cell) {
    if (btl_cell_side8(cell) < 0 || !sys_para) return;
    int32_t ids[SP::UNIT_LIST_MAX];
    const uint32_t n = unit_list_copy(retreat_list, ids);
    for (uint32_t i = 0; i < n; i++) chr_leave_map(ids[i]);
    plat::wr_u32(sys_para, SP::OFF_RETREAT_COUNT, 0);
}

// The castle's third column: whoever stands there is trampled, one frame for the whole column.
void clear_column() {
    bool any = false;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
        const int32_t cell = btl_cell(kTrampleColumn, row);
        exits_leave(cell);
        const int32_t other = btl_cell_non_enemy(cell);
        if (other >= 0) {
            uint8_t* u = chr_get(other);
            if (!u || trampled.has(other)) continue;
            trample(u, kMarkTrampled);
            encounter_on_unit(u);
            stat_trample(u);
            any = true;
            continue;
        }
        const int32_t id = unit_at_cell(cell);
        uint8_t* u = chr_get(id);
        if (!u || trampled.has(id)) continue;
        trample(u, kMarkTrampled);
        if (btl_unit::stage_unit(u)) {
            encounter_on_unit(u);
            stat_trample(u);
        } else {
            stat_trample_unit(u);
        }
        any = true;
    }
    btl_phase_step = any ? kTrampled : kPay;
}

void pay() {
    if (sys_para) {
        const uint32_t points = world_u32(SP::OFF_COURAGE_POINTS);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, points > 0 ? points - 1 : 0);
    }
    btl_timer = 0;
    btl_advance_spawn();
    btl_phase_step = kScroll;
}

void level_up() {
    if (!sys_para) return;
    const int64_t level = add_clamp64(btl_adventure_level(), 1);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
    if (level > btl_world_i64(SP::OFF_HIGHEST_LEVEL)) plat::wr_i64(sys_para, SP::OFF_HIGHEST_LEVEL, level);
    map_first_column_follow();
}

// One column scrolls past; then the next column when more were paid for and the level allows it.
void scroll() {
    const int32_t speed = plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_FAST_ADVANCE) != 0 ? kScrollSpeedFast : kScrollSpeed;
    const int32_t s = btl_timer * speed;
    btl_map_ofs_x = -std::min(s, kCell);
    btl_timer += frame_step();
    if (s < kCell) return;
    btl_walk_count++;
    level_up();
    btl_enemies_shift();
    deploy_after_battle();
    btl_map_ofs_x = 0;
    btl_advance_daily();
    if (btl_walk_count < btl_advance_count && courage_bonus_due()) {
        btl_timer = 0;
        trampled.n = 0;
        btl_phase_step = kColumn;
        return;
    }
    btl_phase_step = kEnd;
}

void arrived() {
    btl_walk_release();
    btl_map_ofs_x = 0;
    joined.n = 0;
    const int64_t m = btl_adventure_level() % kBossEvery;
    if (m == 0) {
        btl_phase_step = kBoss;
    } else if (m % kQuarter == 0) {
        encounter_start(static_cast<int32_t>(m / kQuarter));
        btl_phase_step = kEncounter;
    } else {
        btl_phase_step = kJoins;
    }
}

void boss() {
    encounter_start(kEncounterBoss);
    encounter_boss_spawn();
    trampled.n = 0;
    btl_phase_step = kBossArrives;
}

// The boss's room is cleared: everyone but the boss and the units that may not be trampled falls; in its first
// column only the cells of the room itself.
void clear_boss_room() {
    bool any = false;
    for (int32_t col = kBossRoomFirst; col <= kBossRoomLast; col++)
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
            const int32_t cell = btl_cell(col, row);
            if (col == kBossRoomFirst && map_cell_attr(cell) == 0) continue;
            const int32_t other = btl_cell_non_enemy(cell);
            uint8_t* u = chr_get(other >= 0 ? other : unit_at_cell(cell));
            if (!u || trampled.has(btl_unit::id(u))) continue;
            if (other < 0 && plat::rd_u32(u, CHR::OFF_STAGE_MARKER) != 0) continue;
            trample(u, kMarkBossRoom);
            if (other >= 0) encounter_on_unit(u);
            any = true;
        }
    btl_phase_step = any ? kBossRoomCleared : kBossSeen;
}

// The next companion who joins here plays its joining; once none is left the field is the player's again.
void join_next() {
    const int32_t kind = nakama_walk_pick();
    const int32_t event = kind != 0 && !joined.has(kind) ? nakama_join_event_id(kind) : 0;
    if (event != 0) {
        joined.add(kind);
        scene_fade_req2(-1);
        event_request(0, event);
        btl_phase_step = kJoinPlaying;
        return;
    }
    if (btl_phase_step == kJoinNext) {
        if (encounter_kind() == 0)
            bgm_request(
                static_cast<BGM_TRACK>(world_u32(btl_mission_running() ? SP::OFF_MUSIC_STAGE : SP::OFF_MUSIC_FIELD)));
        scene_fade_req(-1);
    }
    comk_build();
    btl_phase = kPhasePlayer;
    btl_phase_step = 0;
    btl_player_state = 0;
    autosave_try();
}

} // namespace

void btl_walk_prep() {
    btl_phase_step = 0;
    btl_walk_count = 0;
    if (btl_spr_field) {
        btl_spr_field->priority = kWalkPriority;
        btl_spr_field->visible = 0;
    }
}

void btl_walk_update() {
    switch (btl_phase_step) {
    case kStart:
        comk_input_off();
        btl_bar_focus = 0;
        btl_map_ofs_x = 0;
        btl_walk_count = 0;
        footsteps_load();
        btl_timer = 0;
        trampled.n = 0;
        btl_phase_step = kColumn;
        break;
    case kColumn:
        clear_column();
        break;
    case kTrampled:
        if (btl_eff_idle()) btl_phase_step = kColumn;
        break;
    case kPay:
        pay();
        break;
    case kScroll:
        scroll();
        break;
    case kEnd:
    case kEndB:
        btl_phase_step = kArrived;
        break;
    case kEncounter:
        btl_phase_step = kJoins;
        break;
    case kBoss:
        boss();
        break;
    case kBossArrives:
    case kBossRoomCleared:
        if (btl_eff_idle()) btl_phase_step = kBossRoom;
        break;
    case kBossRoom:
        clear_boss_room();
        break;
    case kBossSeen:
        encounter_boss_seen();
        btl_phase_step = kJoins;
        break;
    case kJoins:
    case kJoinNext:
        join_next();
        break;
    case kJoinPlaying:
        if (!serifu_active()) btl_phase_step = kJoinNext;
        break;
    default:
        arrived();
        break;
    }
}

void btl_walk_release() {
    if (btl_spr_field) btl_spr_field->visible = 0;
    for (TEX_DATA*& t : map_asi_mov_tex) {
        tex_release(t);
        t = nullptr;
    }
    map_first_column_follow();
}

void btl_advance_spawn() {
    btl_spawn_column(BTL_SPAWN_COL);
}

void btl_advance_daily() {
    quest_trial_create(0);
    stat_turn_end_streaks();
    tizu_tick_advance();
    quest_age_daily();
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!btl_unit::in_use(u) || btl_unit::side(u) != CHR::ROLE_PLAYER) continue;
        plat::wr_u32(u, CHR::OFF_TRIP_ADVANCES, plat::rd_u32(u, CHR::OFF_TRIP_ADVANCES) + 1);
    }
    encounter_tick();
}
