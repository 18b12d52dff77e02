// Stand-ins for the frame clock, until the frame loop is built: full speed, one tick per frame.
#include "shell/frame_loop.hpp"

int32_t frame_resync = 0;
int32_t logic_ticks = 1;
float frame_seconds = 0.0f;
int32_t game_quit_req = 0;
int32_t mouse_wheel_total = 0;
uint8_t mouse_dblclick[3] = {};

int32_t frame_step() {
    return 16;
}

// A plain counter until the game's generator exists.
uint16_t rnd_get() {
    static uint16_t v = 0;
    return ++v;
}
