// The conversation window: two speakers facing each other, each half with a large portrait and a speech board
// whose text lies on its own surface, the right half drawn mirrored. The scene "main" shows it in a test mode that
// cycles test portraits and passes the word from one half to the other on each confirm.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

struct KAIS_HALF {
    int32_t side; // 1 the left half, 0 the right half
    int32_t portrait_shown, board_shown;
    SPR_DATA *portrait, *board, *text;
    TEX_DATA* board_tex;
    TEX_DATA* portrait_tex; // null until one is set
    WIN_DATA* win;          // "KAIS", 512 x 128: the half's text
    int32_t mirrored;
    int32_t board_x, board_y;
    int32_t text_x, text_y; // where the text lies on the window
    int32_t portrait_x, portrait_y;
};

// The test mode's halves: 0 the left speaker, 1 the right one.
extern KAIS_HALF kais_test_half[2];

void kais_create(KAIS_HALF* half, int32_t side, int32_t mirrored, int32_t portrait_x, int32_t board_x, int32_t text_x);
void kais_release(KAIS_HALF* half);
// Shows and places the half's sprites from its flags; every frame.
void kais_place(KAIS_HALF* half);
// The text's first three lines of 32 bytes (16 full-width characters), one under the other.
void kais_draw_text(KAIS_HALF* half, const char* text);
// The next of the five test portraits becomes the half's.
void kais_next_test_face(KAIS_HALF* half);

// The test mode's enter, per-frame and leave steps (the scene's mode 21).
void kais_test_enter();
void kais_test_update();
void kais_test_leave();
