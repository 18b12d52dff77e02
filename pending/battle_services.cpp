// Stand-ins for the battle scene and the battle rules not built yet: each records its call (with its numbers where
// a test reads them).
#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "pending/call_record.hpp"

int32_t bonus_turn_active() {
    stand_in_record("bonus_turn_active");
    return stand_in_script().bonus_turn;
}
// The castle's rooms of type 1; the battle scene will keep the maximum with its courage.
int32_t yuki_max_refresh() {
    return siro_room_count(1);
}
void yuki_win_open() {
    stand_in_record("yuki_win_open");
}
