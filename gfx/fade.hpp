// The screen fade drawn over the finished frame.
#pragma once
#include <cstdint>

struct FADE_WORK {
    uint8_t mode; // 0 off, 1 fade in, 2 fade out, 3 and 4 solid, 5 and 6 frozen screen
    int32_t step;
    int32_t duration;
    int32_t rate; // the frame step when the fade started
    uint8_t colour[3];
    uint8_t finished;
    uint8_t drawing;
    int32_t frozen_alpha;
    int32_t default_duration; // 240
};
extern FADE_WORK fade_work;

void fade_clear();
void fade_init();
void fade_update();
void fade_draw();
