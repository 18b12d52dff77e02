// Stand-ins for starting key and pad learning, until the key words (which own the learning states) are built:
// the calls are counted and nothing is learned.
#include "shell/sys_save.hpp"

int pending_key_pad_learn_starts = 0;
int pending_key_kbd_learn_starts = 0;

void key_pad_learn_start() {
    pending_key_pad_learn_starts++;
}
void key_kbd_learn_start() {
    pending_key_kbd_learn_starts++;
}
