// The mission's result (phase 51): the clear or failure cut-in, the rewards of a won stage listed line by line
// (experience, gold, a new treasure map and the map's items, or the quest's item), the mission's end, the quest's
// events, and the screen the sortie came from.
#include <cstdio>

#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/flow/btl_advance.hpp"
#include "battle/scene/flow/btl_results.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "castle/kaitori.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/drops.hpp"
#include "quest/quest_offers.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_create.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/message/mes_queue.hpp"

int32_t btl_result = 0;

namespace {

enum Step : int32_t { kStart = 0, kFade = 1, kRead = 10, kFailed = 50, kEnd = 200, kJoin = 250, kBack = 300 };
enum Sortie : uint32_t { kNoSortie = 0, kMapSortie = 1, kQuestSortie = 2 };
constexpr int32_t kWon = 1;
constexpr SE_ID kSoundWon = static_cast<SE_ID>(35);
constexpr int32_t kMusicFade = 960;
constexpr int32_t kBandLow = 1, kBandHigh = 16;
// The item rewards after the first: the chance in per cent that it is a random item rather than the map's own.
constexpr int32_t kRandomPct[4] = {0, 12, 25, 50};

uint32_t sortie() {
    return btl_world_u32(SP::OFF_RUN_KIND);
}
int32_t sortie_map() {
    return static_cast<int32_t>(btl_world_u32(SP::OFF_RUN_MAP));
}
bool won() {
    return btl_result == kWon;
}

// One item reward: sold at once when its buy-back mark is set, else into the bag; a bag that refuses it shows no
// line.
void item_line(int32_t item) {
    if (item <= 0) return;
    char line[320];
    if (kaitori_sell_on_grant(item)) {
        std::snprintf(line, sizeof line, "%sを手に入れた！！", item_name(item) ? item_name(item) : "");
    } else {
        const uint32_t handle = bag_add(item);
        if (handle == 0) return;
        std::snprintf(line, sizeof line, "%sを手に入れた！！", bag_item_name(handle));
    }
    btl_result_line(line);
}

// How many items a cleared map gives: one a star and one more, one for a sortie of one, one when every unit of
// the sortie stands to the end.
int32_t map_item_count(int32_t map) {
    const int32_t size = static_cast<int32_t>(btl_world_u32(SP::OFF_SORTIE_COUNT_COPY));
    int32_t count = tizu_stars(map) + 1 + (size == 1 ? 1 : 0);
    int32_t ids[SP::DEPLOY_MAX];
    const int32_t n = static_cast<int32_t>(unit_list_copy(deploy_list, ids));
    bool all_stand = n == size;
    for (int32_t i = 0; i < n && all_stand; i++) all_stand = btl_unit::hp(chr_get(ids[i])) > 0;
    return count + (all_stand ? 1 : 0);
}

int32_t map_item(int32_t map, int32_t k) {
    const bool random = k >= 1 && k <= 3 && static_cast<int32_t>((rnd_get() & 0xFFFF) % 100) < kRandomPct[k];
    int32_t item = random ? item_pick_random(kBandLow, kBandHigh) : drop_choose_tizu(map);
    if (item == 0) item = drop_choose_tizu(map);
    if (item == 0) item = item_pick_random(kBandLow, kBandHigh);
    return item;
}

void map_rewards() {
    const int32_t map = sortie_map();
    const uint8_t* rec = tizu_find(map);
    const bool maou = rec && (rec[TIZU::OFF_FLAGS] & TIZU::F_MAOU) != 0;
    tizu_battle_clear(map);
    btl_result_map_line(maou ? tizu_create_maou() : tizu_create_reward());
    const int32_t count = map_item_count(map);
    for (int32_t k = 0; k < count; k++) item_line(map_item(map, k));
}

void rewards() {
    btl_result_lines_begin();
    btl_result_exp_gold(btl_world_i64(SP::OFF_STAGE_EXP), btl_world_i64(SP::OFF_STAGE_GOLD));
    if (sortie() == kMapSortie) map_rewards();
    if (sortie() == kQuestSortie) item_line(drop_choose_quest(static_cast<int32_t>(btl_world_u32(SP::OFF_RUN_QUEST))));
    btl_result_lines_end();
}

void start() {
    btl_timer = 0;
    btl_result = btl_mission_check();
    if (won()) {
        se_play(kSoundWon);
        bgm_fade_down(kMusicFade);
    }
    btl_banner_load();
    btl_phase_step = kFade;
}

void faded() {
    if (!btl_banner_fade()) return;
    btl_phase_step = kRead;
    if (won()) return rewards();
    btl_phase_step = kFailed;
    if (sortie() == kMapSortie) tizu_battle_end(sortie_map());
    if (sortie() == kQuestSortie) quest_count_up();
}

void read(bool lines) {
    if ((lines && !mes_queue_done()) || !(key_trg & KEY_CONFIRM)) return;
    scene_fade_req2(-1);
    btl_phase_step = kEnd;
}

// The sortie's units that won a quest count it.
void quest_wins() {
    int32_t ids[SP::UNIT_LIST_MAX];
    const uint32_t n = unit_list_copy(retreat_list, ids);
    for (uint32_t i = 0; i < n; i++)
        if (uint8_t* u = chr_get(ids[i]))
            plat::wr_i64(u, CHR::OFF_QUEST_WINS, add_cap64(plat::rd_i64(u, CHR::OFF_QUEST_WINS), 1));
}

void end() {
    mes_queue_close();
    mes_queue_reset();
    const bool quest_won = won() && sortie() == kQuestSortie;
    if (quest_won) quest_wins();
    btl_stage_flag_clear();
    quest_mission_end();
    btl_timer = 0;
    btl_banner_release();
    btl_phase_step = kBack;
    if (!quest_won) return;
    // A quest names no event by 0.
    const int32_t event = static_cast<int32_t>(btl_world_u32(SP::OFF_QUEST_EVENT));
    if (event > 0) event_request(0, event);
    btl_phase_step = kJoin;
}

void join() {
    btl_phase_step = kBack;
    const int32_t event = nakama_join_event_id(static_cast<int32_t>(btl_world_u32(SP::OFF_QUEST_JOIN_KIND)));
    if (event != 0) event_request(0, event);
}

void back() {
    switch (sortie()) {
    case kMapSortie:
        btl_screen_request(MAIN_MODE_TIZU);
        break;
    case kQuestSortie:
        if (won()) {
            quest_complete(static_cast<int32_t>(btl_world_u32(SP::OFF_RUN_QUEST)));
            plat::wr_i64(sys_para, SP::OFF_STAT_QUESTS_COMPLETED,
                         add_cap64(btl_world_i64(SP::OFF_STAT_QUESTS_COMPLETED), 1));
        }
        btl_screen_request(MAIN_MODE_QUEST);
        break;
    default:
        btl_screen_request(MAIN_MODE_FIELD);
        break;
    }
}

} // namespace

void btl_victory() {
    switch (btl_phase_step) {
    case kStart:
        start();
        break;
    case kFade:
        faded();
        break;
    case kRead:
        read(true);
        break;
    case kFailed:
        read(false);
        break;
    case kEnd:
        end();
        break;
    case kJoin:
        join();
        break;
    case kBack:
        back();
        break;
    default:
        break;
    }
}
