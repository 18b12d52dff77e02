// Stand-in for the slot screen: each call is recorded; the screen answers the slot the test picks, or the slot
// under its cursor, which starts on the current slot and moves with the wheel (the keys would move the bars' cursor:
// the stand-in has no window to hold them); a cancel press leaves it.
#include "data/slot_screen.hpp"

#include <algorithm>
#include <string>

#include "data/save.hpp"
#include "pending/call_record.hpp"
#include "shell/input/key_words.hpp"

namespace {
int32_t slot_cursor = 1;
constexpr int32_t kLastSlot = 99;
} // namespace

void save_slot_info_all() {
    stand_in_record("save_slot_info_all");
}
void save_slot_list_redraw(int32_t mode) {
    stand_in_record(("save_slot_list_redraw " + std::to_string(mode)).c_str());
    slot_cursor = std::clamp(save_slot_get(), 1, kLastSlot);
}
int32_t save_slot_screen_update() {
    if (stand_in_script().slot_pick != 0) return stand_in_script().slot_pick;
    if (key_trg & KEY_CANCEL) return -1;
    if (key_trg & KEY_WHEEL_DOWN) slot_cursor = std::min(slot_cursor + 1, kLastSlot);
    if (key_trg & KEY_WHEEL_UP) slot_cursor = std::max(slot_cursor - 1, 1);
    return (key_trg & KEY_CONFIRM) ? slot_cursor : 0;
}
void save_slot_list_free() {
    stand_in_record("save_slot_list_free");
}
