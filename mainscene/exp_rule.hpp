// Two small modes reached from the system bar: the EXP rule screen (how the experience won in battles is shared
// out) and the save notice (the save written, a short notice, back to the field).
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

constexpr int32_t kExpRules = 8;
extern const char* const exp_rule_text_tbl[kExpRules];

struct EXPSEL_SCREEN {
    SPR_DATA* bg;
    TEX_DATA* bg_tex;
    WAKU_WINDOW* list;
};
extern EXPSEL_SCREEN expsel;

// The rule of the bound game (0-7).
int32_t exp_rule_get();

void expsel_enter();
void expsel_bg_build();
void expsel_list_build();
void expsel_update();
void expsel_leave();

struct SAVE_NOTE {
    int32_t state; // 10 while the notice shows
    int32_t timer; // frame-step units
};
extern SAVE_NOTE save_note;

void save_note_enter();
void save_note_show();
void save_note_update();
void save_note_leave();
