// Stand-ins for the frame clock, until the frame loop is built: full speed, one tick per frame.
#include "shell/frame_loop.hpp"

int32_t frame_resync = 0;
int32_t logic_ticks = 1;

int32_t frame_step() {
    return 16;
}

// The same number every time until the generator is built.
uint16_t rnd_get() {
    return 0;
}
