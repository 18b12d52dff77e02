// The transition layer drawn over the finished frame: a full-window rectangle of one colour whose opacity follows
// a timer (fade in, fade out, solid), or a frozen copy of the screen that the game lets dissolve.
#pragma once
#include <cstdint>

class CPrimitive2D;
struct SPR_DATA;
struct TEX_DATA;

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
    int32_t size_w, size_h;   // the rectangle covered: the back buffer's size
    int32_t default_reset;    // what fade_clear puts back into default_duration
    CPrimitive2D* primitive;
    TEX_DATA* capture;       // the screen copy of the frozen modes
    SPR_DATA* frozen_sprite; // the pool sprite of mode 6
};
extern FADE_WORK fade_work;

void fade_init();
// A black screen until changed.
void fade_set_black();
// Freezes the screen: the next fade_draw takes the copy.
void fade_freeze_screen();
void fade_clear();
// Ends a frozen screen and reports the fade finished.
void fade_finish();
void fade_update();
void fade_draw();
// Adds the rectangle to the fade batch as two triangles.
void PushFillRect(float x, float y, float w, float h, uint32_t colour);
