// The draw pools the shell takes from: sprites, textures, the off-screen windows' suspension, hit areas, and the
// screen fade.
#pragma once
#include <cstdint>

struct TEX_DATA;
struct SPR_DATA;

// A picture by archive label; the slot, or null.
TEX_DATA* tex_load(const char* label);
void tex_release(TEX_DATA* slot);
// A cleared sprite, or null when the pool is full.
SPR_DATA* spr_create();
void spr_release(SPR_DATA* sprite);
// The sprite shows the whole picture of the slot, at (x, y) and the given priority, made visible.
void spr_show_picture(SPR_DATA* sprite, TEX_DATA* slot, int32_t x, int32_t y, int32_t priority);

// While set, the off-screen windows draw themselves directly; cleared when the gallery or a game starts.
extern uint8_t win_suspended;
// Set while a modal dialog has every hit-area group switched off.
extern uint8_t hit_suspended;
void hit_disable_all();

struct FADE_WORK {
    uint8_t mode; // 0 off, 1 fade in, 2 fade out, 3 and 4 solid, 5 and 6 frozen screen
    int32_t step;
    int32_t duration;
    int32_t rate;
    uint8_t colour[3];
    uint8_t finished;
    uint8_t drawing;
    int32_t frozen_alpha;
    int32_t default_duration;
};
extern FADE_WORK fade_work;
void fade_clear();
