// The command bar along the bottom of the scene "main": the buttons of the current mode (tabs, squad buttons,
// set-up panels and commands, each a COM_ID), the party's gold and stored experience and, by mode, the adventure
// level and deployment, or during a battle stage the stage level, turns and a text panel with the map or quest
// name and the objective; the courage gauge. The scene decides when it is built, shown and hidden; the screens
// read the pressed button from its hit group (first caller value: the COM_ID).
#pragma once
#include <cstdint>

struct HIT_MAS;
struct SPR_DATA;
struct TEX_DATA;
struct WIN_DATA;

constexpr int32_t kComIds = 57;
constexpr int32_t kComkBarY = 586; // the layout's y counts from this line

// One row per COM_ID: the own image (null: the sheet "CID_BG_COM"), sheet position, size and place.
struct COMK_LAYOUT {
    const char* image;
    int32_t sheet_x, sheet_y, w, h, x, y;
};
extern const COMK_LAYOUT comk_layout[kComIds];
// Ids drawn but never clickable.
bool comk_display_only(int32_t com_id);

struct COMK_BAR {
    SPR_DATA* buttons[kComIds];
    TEX_DATA* images[kComIds];
    SPR_DATA *highlight, *base, *spare, *counter;
    WIN_DATA* text_win; // "COMK", 512 x 128
    HIT_MAS* hit;
    int32_t created, built;
    int32_t list[kComIds]; // comk_list: the ids shown, in order
    int32_t count;
};
extern COMK_BAR comk_bar;

void comk_create();
void comk_destroy();
void comk_clear_buttons();
void comk_hide();
void comk_input_on();
void comk_input_off();
// Builds the bar for the current MAIN_MODE.
void comk_build();
// Per frame from the scene: places and colours the buttons and the hover highlight.
void comk_update();
// The counter sprite's draw, and the text panel's.
void comk_draw(SPR_DATA* sprite);
void comk_draw_text(WIN_DATA* win);
// The text cut into lines of at most 24 bytes at character boundaries; the number of lines 1-3 (what does not fit
// in three is dropped).
constexpr int32_t kComkLineSize = 32;
int32_t comk_wrap_text(const char* text, char* line1, char* line2, char* line3);
