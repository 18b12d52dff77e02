// Stand-in for marking sprites in small-window mode, until the sprite records and the window pool's direct-mode
// flags exist: it answers whether the mode is on and changes no sprite.
#include "shell/sys_save.hpp"

int pending_sprite_small_window_calls = 0;

int sprite_apply_small_window(SPR_DATA* spr) {
    if (spr) pending_sprite_small_window_calls++;
    return small_window_mode();
}
