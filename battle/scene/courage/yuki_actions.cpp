// The fourteen courage actions: where each board lies on the window, which castle rooms offer it, its price, and
// when it may be bought.
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "castle/castle_services.hpp"
#include "data/field/field_rewards.hpp"
#include "data/sys_para_layout.hpp"

// Holds the layout and the buying rules of the courage actions. The table is indexed by action
// number, so its rows must stay in the order of YukiAction. yuki_action_allowed builds on the
// other two queries: it asks first whether the castle offers the action, then tests the field, and
// last compares the price with the points held.
const YUKI_ACTION yuki_actions[kYukiActions] = {
    {542, 440, 0, "勇気コマンドの選択表示を消します"},
    {542, 48, 5, "好きなキャラを再行動させる"},
    {542, 146, 6, "好きなキャラを自由な位置に動かせる"},
    {542, 244, 8, "パワーチャージ発動！　３ターン間、ＥＸＰ、Ｇ、ドロップ２倍！！"},
    {26, 48, 7, "１回前進する"},
    {26, 146, 7, "２回連続で前進する"},
    {26, 244, 7, "３回連続で前進する"},
    {26, 342, 7, "４回連続で前進する"},
    {26, 440, 7, "５回連続で前進する"},
    {284, 48, 9, "その横１ラインの全ての敵にダメージを与える"},
    {284, 146, 9, "その横２ラインの全ての敵にダメージを与える"},
    {284, 244, 9, "その横３ラインの全ての敵にダメージを与える"},
    {284, 342, 9, "その横４ラインの全ての敵にダメージを与える"},
    {284, 440, 9, "その横５ラインの全ての敵にダメージを与える"},
};

namespace {

bool valid(int32_t action) {
    return action >= 0 && action < kYukiActions;
}
int32_t rooms(int32_t action) {
    return siro_room_count(yuki_actions[action].room);
}
// More rooms make acting again and moving a unit cheaper.
int32_t by_rooms(int32_t n) {
    // No room or one gives 3 points, two give 2, and three or more give 1, so the price never
    // drops to zero.
    return n <= 1 ? 3 : n == 2 ? 2 : 1;
}

} // namespace

int32_t yuki_action_cost(int32_t action) {
    if (!valid(action)) return 0;
    if (action == kYukiClose) return 0;
    if (action <= kYukiMoveUnit) return by_rooms(rooms(action));
    if (action == kYukiPowerCharge) return 3;
    // A point a column, then a point a row: action 8 costs 5 here, and action 9 costs 1 below.
    if (action <= kYukiAdvance5) return action - 3;
    return action - 8;
}

int32_t yuki_action_available(int32_t action) {
    if (!valid(action)) return 0;
    if (action == kYukiClose) return 1;
    if (action <= kYukiPowerCharge) return rooms(action) >= 1;
    // The first advance needs 0 rooms and the fifth 4, while the strikes below need 1 to 5.
    if (action <= kYukiAdvance5) return rooms(action) >= action - kYukiAdvance1;
    return rooms(action) >= action - 8;
}

int32_t yuki_action_allowed(int32_t action) {
    if (!yuki_action_available(action) || btl_aura_691_count() > 0) return 0;
    const bool stage = btl_mission_running(), defence = btl_world_u32(SP::OFF_DEFENCE_FLAG) != 0;
    if (action >= kYukiActAgain && action <= kYukiPowerCharge && stage && !defence) return 0;
    // A running stage refuses advancing whatever the defence flag says, unlike the three actions
    // above.
    if (action >= kYukiAdvance1 && action <= kYukiAdvance5 && (!courage_bonus_due() || stage)) return 0;
    if (action >= kYukiStrike1 && stage) return 0;
    return yuki_action_cost(action) <= static_cast<int32_t>(btl_world_u32(SP::OFF_COURAGE_POINTS));
}
