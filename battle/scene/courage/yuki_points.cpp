// The courage pool: points and the progress towards the next, its maximum from the castle's rooms of type 1, the
// gains of an action, of a defeat and of a new turn, the price of an action, and the three bonus turns.
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "castle/castle_services.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kRoomMaximum = 1, kRoomTurnGain = 2;
constexpr int32_t kActionGain = 250;
constexpr uint32_t kBonusTurns = 3;

int32_t points() {
    return static_cast<int32_t>(btl_world_u32(SP::OFF_COURAGE_POINTS));
}
int32_t progress() {
    return static_cast<int32_t>(btl_world_u32(SP::OFF_COURAGE_PROGRESS));
}
void set(int32_t pts, int32_t prog) {
    plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, static_cast<uint32_t>(pts));
    plat::wr_u32(sys_para, SP::OFF_COURAGE_PROGRESS, static_cast<uint32_t>(prog));
}
// An aura enemy of kind 692 stops all courage income.
bool income_stopped() {
    return btl_aura_692_count() > 0;
}

} // namespace

int32_t yuki_max_refresh() {
    return siro_room_count(kRoomMaximum);
}

void yuki_gain(int32_t amount) {
    if (!sys_para || income_stopped()) return;
    int32_t pts = points(), prog = progress() + amount;
    if (prog >= kYukiProgressPoint && pts < yuki_max_refresh()) {
        pts++;
        prog -= kYukiProgressPoint;
    }
    set(pts, prog > kYukiProgressPoint ? kYukiProgressPoint : prog);
}

void yuki_turn_gain() {
    if (!sys_para) return;
    const int32_t gain = btl_mission_running() || income_stopped() ? 0 : siro_room_count(kRoomTurnGain);
    const int32_t max = yuki_max_refresh();
    int32_t pts = points(), prog = progress();
    if (pts + gain < max) {
        pts += gain;
        if (prog >= kYukiProgressPoint) {
            pts++;
            prog -= kYukiProgressPoint;
        }
    } else {
        pts = max;
    }
    set(pts, prog);
    const uint32_t left = btl_world_u32(SP::OFF_BONUS_TURNS);
    if (bonus_turn_active() && left > 0) plat::wr_u32(sys_para, SP::OFF_BONUS_TURNS, left - 1);
}

void yuki_action_gain(uint8_t* unit) {
    if (unit && !btl_unit::stage_unit(unit)) yuki_gain(kActionGain);
}

void yuki_spend() {
    if (!sys_para) return;
    const int32_t left = points() - yuki_action_cost(yuki_win.chosen);
    plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, static_cast<uint32_t>(left < 0 ? 0 : left));
}

void bonus_turn_start() {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_BONUS_TURNS, kBonusTurns);
}

// During a stage the bonus waits: only a defence battle or the home field counts its turns.
int32_t bonus_turn_active() {
    if (btl_mission_running() && btl_world_u32(SP::OFF_DEFENCE_FLAG) == 0) return 0;
    return btl_world_u32(SP::OFF_BONUS_TURNS) != 0 ? 1 : 0;
}
