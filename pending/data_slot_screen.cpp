// Stand-in for the slot screen: each call is recorded; the screen answers the slot the test picks, and a cancel
// press leaves it.
#include "data/slot_screen.hpp"

#include <string>

#include "pending/call_record.hpp"
#include "shell/input/key_words.hpp"

void save_slot_info_all() {
    stand_in_record("save_slot_info_all");
}
void save_slot_list_redraw(int32_t mode) {
    stand_in_record(("save_slot_list_redraw " + std::to_string(mode)).c_str());
}
int32_t save_slot_screen_update() {
    if (stand_in_script().slot_pick != 0) return stand_in_script().slot_pick;
    return (key_trg & KEY_CANCEL) ? -1 : 0;
}
void save_slot_list_free() {
    stand_in_record("save_slot_list_free");
}
