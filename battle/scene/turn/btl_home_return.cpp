// Expeditions that come home, found while the player phase has arrival checks to make: the result is drawn up and
// told in balloons under the return banner with the sound of its outcome; once the balloons are read the map is
// cleared or released, the rewards are paid, the banner closes and the units of expeditions no longer running stop
// waiting for them.
#include "battle/rules/btl_world.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "quest/haken_clock.hpp"
#include "quest/haken_party.hpp"
#include "quest/haken_result.hpp"
#include "quest/screens/haken_banner.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"

namespace {

struct Trip {
    void (*result)(int32_t);
    void (*message)(int32_t);
    void (*banner)(int32_t);
    void (*clear)();
    void (*unstick)();
};
constexpr Trip kTrips[] = {
    {haken_result, haken_result_message, haken_banner_end, haken_clear, haken_unstick},
    {tansaku_result, tansaku_result_message, tansaku_banner_end, tansaku_clear, tansaku_unstick},
};

bool succeeded(int32_t map_id) {
    const uint8_t* map = tizu_find(map_id);
    return map && (map[TIZU::OFF_STATE] & TIZU::S_TRIP_OK) != 0;
}

} // namespace

void btl_trip_return(int32_t kind, int32_t map_id) {
    const Trip& t = kTrips[kind == kTripExploration ? 1 : 0];
    haken_cur_map = map_id;
    t.result(map_id);
    t.message(map_id);
    t.banner(map_id);
    if (succeeded(map_id))
        se_play_agari();
    else
        se_play_noroi();
}

void btl_trip_home(int32_t kind) {
    const Trip& t = kTrips[kind == kTripExploration ? 1 : 0];
    if (succeeded(haken_cur_map))
        t.clear();
    else
        haken_release();
    tizu_reward_commit();
    haken_banner_close();
    t.unstick();
}

// A dispatch comes home only outside a castle-defence battle; an exploration whenever it is due.
int32_t btl_trip_returned() {
    int32_t id = btl_world_u32(SP::OFF_DEFENCE_FLAG) == 0 ? haken_find_returned() : 0;
    int32_t kind = kTripDispatch;
    if (id == 0) {
        id = tansaku_find_returned();
        kind = kTripExploration;
    }
    if (id == 0) return 0;
    btl_trip_return(kind, id);
    hit_suspend_all();
    btl_player_state = kind == kTripDispatch ? kPlayerDispatchBack : kPlayerExploreBack;
    return 1;
}
