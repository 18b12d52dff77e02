// The slot screen: the list of the 99 save slots from which a game is loaded or into which it is saved.
#pragma once
#include <cstdint>

// Reads the summaries of slots 1-99 again.
void save_slot_info_all();
// Builds the list page in a mode (0 load, 1 save) with the cursor on the current slot.
void save_slot_list_redraw(int32_t mode);
// Per frame: the chosen slot, -1 on cancel, 0 while the screen runs.
int32_t save_slot_screen_update();
// Destroys the list window and releases its scroll bar.
void save_slot_list_free();
