// The slot screen: the list of the 99 save slots from which a game is loaded or into which it is saved.
#pragma once

// Destroys the list window and releases its scroll bar.
void save_slot_list_free();
