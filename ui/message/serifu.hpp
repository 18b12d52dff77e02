// The speech balloon: short lines spoken by one unit, on a board at the lower right with the speaker's large
// portrait on the left and a small icon while further lines wait. Lines are queued; confirm or cancel advances
// them, or the automatic advance of conversations in battle does.
#pragma once
#include <cstdint>

#include "data/ui_calls.hpp"

struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

constexpr int32_t kSerifuLines = 256;
constexpr int32_t kSerifuLineSize = 512;
constexpr int32_t kSerifuRows = 4;
constexpr int32_t kSerifuRowBytes = 38;                 // 19 full-width characters
constexpr int32_t kSerifuRowSize = kSerifuRowBytes + 2; // a row buffer with its zero byte
constexpr int32_t kSerifuNever = 12960000;              // an auto time that never comes

struct SERIFU_LINE {
    char text[kSerifuLines][kSerifuLineSize];
    int32_t count;
    int32_t index; // the line shown
};
extern SERIFU_LINE serifu_lines;

struct SERIFU_STATE {
    int32_t active;
    int32_t state; // 0 showing, 1 advance requested
    int32_t timer;
    int32_t auto_time; // in frames at 60 frames per second (16 frame-step units each)
    int32_t line_id;   // negative for literal text
    WIN_DATA* win;     // "SERIFU", 512 x 256
    SPR_DATA *portrait, *board, *text;
    TEX_DATA *icon_tex, *board_tex, *portrait_tex;
};
extern SERIFU_STATE serifu_state;

void serifu_open(int32_t kind, int32_t line_id);
void serifu_push_line(int32_t unit_id, int32_t line_id, const char* text);
void serifu_play_event(int32_t message_id);
void serifu_update();
void serifu_close();
// The text cut into rows of at most 38 bytes, each ending on a character boundary; the row count 1-4 (1 for an
// empty text). What does not fit in four rows is not shown.
int32_t serifu_split_rows(const char* text, char rows[kSerifuRows][kSerifuRowSize]);
void serifu_draw(WIN_DATA* win);

// The balloon's parts, shared with the windows drawn like it (the recruitment window): its off-screen window
// "SERIFU" (512 x 256) with a draw callback, given back two frames later; a sprite showing its whole picture at its
// own size, hidden without one; the waiting icon (32 x 32) drawn into the window.
WIN_DATA* serifu_win_create(void (*draw)(WIN_DATA*));
void serifu_win_release(WIN_DATA** win);
void serifu_place(SPR_DATA* sprite, TEX_DATA* tex, int32_t x, int32_t y, int32_t priority);
void serifu_icon_draw(WIN_DATA* win, TEX_DATA* icon, int32_t x, int32_t y);
