// Stand-in for the slot screen: each call is recorded.
#include "data/slot_screen.hpp"
#include "pending/call_record.hpp"

void save_slot_list_free() {
    stand_in_record("save_slot_list_free");
}
