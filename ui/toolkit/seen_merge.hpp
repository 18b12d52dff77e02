// The seen flags of the current game merged into the system file.
#pragma once

// Sets every system-wide scene flag and kind-seen flag that the bound game has set; clears nothing. Nothing
// happens while no game is bound.
void sys_save_merge_seen();
