// Castle-defence battles: enemies that reached the castle are fought on a stage of their own (phase 81), with the
// castle standing on the field as a unit that must last; the result (phase 91) clears the defence, or makes the
// party fall back, which costs a day, half the gold, adventure levels and the orb rooms the castle's wounds break.
#include <algorithm>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/flow/btl_results.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "castle/castle_services.hpp"
#include "castle/rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/map_kiri.hpp"
#include "quest/map_strip.hpp"
#include "quest/stage_build.hpp"
#include "shell/common/numbers.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/notices/field_info.hpp"

// Runs a castle-defence battle from its building to its aftermath. bouei_start and bouei_result
// are step machines called again and again: each call runs the case btl_phase_step names, and that
// case sets the next step or hands over to another phase. The defence flag raised by build is what
// makes bouei_check judge the battle. The verdict is kept in this variable because the closing
// step clears that flag and deletes the castle before it chooses between a win and a retreat.
int32_t bouei_outcome = 0;

namespace {

enum StartStep : int32_t { kStartFade = 0, kBuild = 100, kEnter = 102 };
enum ResultStep : int32_t { kStart = 0, kFade = 1, kLostRead = 10, kWonRead = 20, kRead = 50, kEnd = 200, kBack = 300 };
constexpr int32_t kCastleKind = 656;
constexpr int32_t kOrbRoom = 4;
constexpr int32_t kCastleCol = 1, kCastleRow = 4;
constexpr uint8_t kCastleGroup = 15;
constexpr uint32_t kDefenceMusic = 9;
constexpr uint32_t kLimitReached = 10;
constexpr int32_t kWon = 1, kLost = 2;
constexpr SE_ID kSoundWon = static_cast<SE_ID>(35);
constexpr int32_t kMusicFade = 960;

void world_u32(uint32_t off, uint32_t v) {
    plat::wr_u32(sys_para, off, v);
}

// The castle is put on the field after the stage is built and before btl_stage_built remakes the
// grid and bars for it.
void build() {
    btl_setup_target_clear();
    world_u32(SP::OFF_MUSIC_STAGE, kDefenceMusic);
    world_u32(SP::OFF_MISSION_FLAG, 1);
    world_u32(SP::OFF_DEFENCE_FLAG, 1);
    quest_stage_build();
    bouei_castle_create();
    btl_stage_built();
}

// A lost defence: the field is cleared, a day passes, half the gold and the levels back to the quarter marker go,
// the special encounter and the fog end, and the home field is laid again.
void fall_back() {
    btl_enemies_clear();
    deploy_mission_end();
    plat::wr_i64(sys_para, SP::OFF_DAYS_PASSED, add_cap64(btl_world_i64(SP::OFF_DAYS_PASSED), 1));
    // Integer division drops the odd coin: 501 gold leaves 250.
    plat::wr_i64(sys_para, SP::OFF_GOLD, btl_world_i64(SP::OFF_GOLD) / 2);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, bouei_fallback_level(btl_adventure_level()));
    // Clears each 32-bit word from the first offset to the last inclusive, so a field laid out
    // between the two is wiped as well.
    for (uint32_t off = SP::OFF_ENCOUNTER_PHASE; off <= SP::OFF_ENCOUNTER_WON; off += 4) world_u32(off, 0);
    map_kiri_reset();
    field_info_reset();
    bgm_request(static_cast<BGM_TRACK>(btl_world_u32(SP::OFF_MUSIC_FIELD)));
    plat::wr_i64(sys_para, SP::OFF_STAT_GAMEOVERS, add_cap64(btl_world_i64(SP::OFF_STAT_GAMEOVERS), 1));
    map_setup(kStageHomeField);
}

void result_start() {
    btl_phase_step = kFade;
    btl_timer = 0;
    // Judged once, while the flag, the turn counter and the castle are still in place; the later
    // steps read only the stored value.
    bouei_outcome = bouei_check();
    if (bouei_outcome == kWon) se_play(kSoundWon);
    bgm_fade_down(kMusicFade);
    bouei_banner_load();
}

void result_faded() {
    // The step stays as it is until the banner's fade reports that it is done, so this runs again
    // on the next call.
    if (!bouei_banner_fade()) return;
    if (bouei_outcome == kWon) {
        btl_phase_step = kWonRead;
        return;
    }
    btl_result_lines_begin();
    btl_result_line("安全な位置まで後退します。");
    btl_result_line("復旧にゴールドを費やした！！");
    btl_result_lines_end();
    btl_phase_step = kLostRead;
}

// The order matters: the repair reads the castle's wounds and deletes the unit, and both flags are
// down before fall_back lays the home field again.
void result_end() {
    mes_queue_close();
    mes_queue_reset();
    bgm_stop();
    bouei_castle_repair();
    quest_mission_end();
    world_u32(SP::OFF_MISSION_FLAG, 0);
    world_u32(SP::OFF_DEFENCE_FLAG, 0);
    // Any outcome but a win leads to the retreat, an undecided 0 included.
    if (bouei_outcome != kWon) fall_back();
    btl_timer = 0;
    bouei_banner_release();
    btl_phase_step = kBack;
}

} // namespace

// Gives 0 while no defence runs or the battle is still open. Loss is tested before victory, so a
// castle that falls together with the last enemy counts as lost. With no castle unit the HP test
// is skipped, but the turn limit still holds.
int32_t bouei_check() {
    const uint32_t defence = btl_world_u32(SP::OFF_DEFENCE_FLAG);
    if (defence == 0) return 0;
    const uint8_t* castle = chr_get_by_id(chr_id_of_kind(kCastleKind));
    const uint64_t turns = static_cast<uint64_t>(btl_world_i64(SP::OFF_TURN_COUNTER));
    const uint64_t limit = static_cast<uint64_t>(btl_world_i64(SP::OFF_TURN_LIMIT));
    // With a limit of 10, turn 11 is lost in any case, while turn 10 is lost only once the defence
    // flag has the value kLimitReached.
    if ((castle && btl_unit::hp(castle) <= 0) || turns > limit || (turns == limit && defence == kLimitReached))
        return kLost;
    return btl_enemy_count() == 0 ? kWon : 0;
}

// Returns the new unit's id, or 0 when it could not be created. Each orb room adds a level to the
// one it is created at, so three rooms make level 4. The recalculation must follow the level
// change and precede the filling of HP and MP, which copy the final values it leaves.
int32_t bouei_castle_create() {
    const int32_t id = chr_create_at_level(kCastleKind, 1);
    uint8_t* castle = id > 0 ? chr_get_by_id(id) : nullptr;
    if (!castle) return 0;
    plat::wr_i64(castle, CHR::OFF_LEVEL, add_clamp64(btl_unit::level(castle), siro_room_count(kOrbRoom)));
    chr_place_on_cell(id, btl_cell(kCastleCol, kCastleRow));
    castle[CHR::OFF_GROUP] = kCastleGroup;
    chr_recalc(castle);
    plat::wr_i64(castle, CHR::OFF_HP, plat::rd_i64(castle, CHR::OFF_FINAL));
    plat::wr_i64(castle, CHR::OFF_MP, plat::rd_i64(castle, CHR::OFF_FINAL + 8));
    return id;
}

void bouei_castle_repair() {
    uint8_t* castle = chr_get_by_id(chr_id_of_kind(kCastleKind));
    if (!castle) return;
    // One orb room a point of HP lost, however many points: the rooms run out long before a large castle's HP.
    const int64_t lost = sub_clamp64(plat::rd_i64(castle, CHR::OFF_FINAL), btl_unit::hp(castle));
    // The number is fixed before the loop starts breaking rooms. With 5 rooms, 3 HP lost breaks 3
    // and 40 HP lost breaks 5; a negative loss breaks none.
    const int64_t breaks = std::min<int64_t>(std::max<int64_t>(lost, 0), siro_room_count(kOrbRoom));
    for (int64_t i = 0; i < breaks; i++) siro_baria_room_break();
    chr_delete(castle);
}

// Levels count from 1, so one is taken off before splitting into hundreds and remainder. Level 140
// gives 139, remainder 39, and falls to 126; level 101 stays at 101. Zero or less gives 1.
int64_t bouei_fallback_level(int64_t level) {
    const int64_t l = level < 1 ? 0 : level - 1;
    const int64_t r = l % 100;
    return l / 100 * 100 + (r < 25 ? 1 : r < 50 ? 26 : r < 76 ? 51 : 76);
}

void bouei_start() {
    switch (btl_phase_step) {
    case kStartFade:
        scene_fade_req2(-1);
        btl_phase_step = kBuild;
        break;
    case kBuild:
        // Without world data the step does not move on, and the build is tried again on the next
        // call.
        if (!sys_para) break;
        build();
        btl_phase_step = kEnter;
        break;
    case kEnter:
        btl_phase = kPhasePlayer;
        btl_screen_request(MAIN_MODE_FIELD);
        break;
    default:
        break;
    }
}

void bouei_result() {
    if (!sys_para) return;
    switch (btl_phase_step) {
    case kStart:
        result_start();
        break;
    case kFade:
        result_faded();
        break;
    case kLostRead:
    case kWonRead:
    case kRead:
        // After a loss, confirm counts only once the message queue has finished, so the lines
        // cannot be skipped; after a win it counts at once.
        if ((btl_phase_step == kLostRead && !mes_queue_done()) || !(key_trg & KEY_CONFIRM)) break;
        scene_fade_req2(-1);
        btl_phase_step = kEnd;
        break;
    case kEnd:
        result_end();
        break;
    case kBack:
        sysbar_input_off();
        btl_screen_request(MAIN_MODE_FIELD);
        btl_phase = btl_phase_next = kPhaseTurnReset;
        break;
    default:
        break;
    }
}
