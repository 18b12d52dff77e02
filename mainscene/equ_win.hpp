// The character detail window: the panel over the right of the field screen that shows one character on one of
// three pages (0 equipment and items, 1 job, 2 the character page). The character selection window opens, feeds
// and closes it; this module owns the frame (open, close, refresh, the per-frame step, the page tab bar, the
// background picture and the shared image set) and the state the pages share. The pages own their contents.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;
struct WIN_DATA;

constexpr int32_t kEquPageSoubi = 0, kEquPageJob = 1, kEquPageChr = 2;

// The page-0 drag word: what is in progress on the equipment page.
enum EquDrag : int32_t {
    kEquDragNone = 0,
    kEquDragKnob = 1,      // the list's scroll knob
    kEquDragDropped = 2,   // a drag ended over nothing; cleared on the next frame
    kEquDragListItem = 3,  // an item taken from the list
    kEquDragRowItem = 4,   // an item taken from a panel row
    kEquDragListSkill = 6, // a skill taken from the list
    kEquDragRowSkill = 7,  // a skill taken from a skill row
    kEquDragDialog = 8,    // a dialog of the page runs and takes the input
};

// The window's state. The current character, on which page 0's equipment, skill-set and item-use operations act,
// is party_sel_unit (mainscene/main_services.hpp).
struct EQU_WIN {
    uint8_t* shown;   // shown instead of the current character while set
    uint8_t* pending; // written by the character selection window at any time, applied by the next update
    int32_t page;
    int32_t open;
    int32_t forge_mode; // page 0 strengthens; cleared by every open
    int32_t drag;       // EquDrag
    SPR_DATA* bg;
    WAKU_WINDOW* tab;
    SPR_DATA* tab_hover;
};
extern EQU_WIN equ_win;

// The image set, loaded once while the character selection window is open.
struct EQU_WIN_TEX {
    TEX_DATA* title[3]; // list-mode titles: items, skills, tools
    TEX_DATA* skl_mask_bg[4];
    TEX_DATA* sort_mask_bg[2];
    TEX_DATA* soubi_human;
    TEX_DATA* soubi_monster;
    TEX_DATA* job;
    TEX_DATA* para2;
    TEX_DATA* para2b;
    TEX_DATA* para2_moji;
};
extern EQU_WIN_TEX equ_win_tex;

void equ_win_open(uint8_t* chr, int32_t page);
void equ_win_open_soubi(uint8_t* chr);
void equ_win_open_job(uint8_t* chr);
void equ_win_open_chr(uint8_t* chr);
void equ_win_close();
bool equ_win_is_open();
// The character the pages show: the override when one is set, else the current character.
uint8_t* equ_win_chr();
// Replaces the current character without rebuilding anything.
void equ_win_set_chr(uint8_t* chr);
// While open, the character to show from the next update on (null: the current one again).
void equ_win_set_pending(uint8_t* chr);
// Rebuilds the window on its page for the shown character, which becomes the current one.
void equ_win_refresh();
// Non-zero while a page is dragging or in a dialog; the selection window then leaves the input alone.
int32_t equ_win_busy();
void equ_win_update();
void equ_win_init();
void equ_win_term();
void equ_win_tex_load();
void equ_win_tex_release();

// The page tab bar: each page builds it when it enters and keeps its hover band in its idle input.
void equ_tab_open();
void equ_tab_close();
void equ_tab_hover();
// A hidden sprite without picture in a colour (alpha 128), for the hover bands of the pages.
SPR_DATA* equ_hover_sprite(uint8_t r, uint8_t g, uint8_t b, int32_t priority);
// The character's face as the pages show it: the main picture of the kind from the unit image cache (the egg's
// while the character is one), put on the sprite record scaled to 80 x 80 at (x, y); false when there is none.
constexpr int32_t kEquFaceSize = 80, kEquEggKind = 604;
bool equ_face_set(SPR_DATA* s, const uint8_t* chr, int32_t kind, int32_t x, int32_t y);
// A page's frameless window over the whole panel (364 x 718 at the panel's corner) that paints it with its draw hook,
// its items begun on a grid of that name and size; the caller adds its cells, ends the items and shows it. The
// window is kept in `slot` (the old one destroyed first); null when none is free.
WAKU_WINDOW* equ_panel_window(WAKU_WINDOW*& slot, int32_t columns, int32_t priority, const char* grid,
                              void (*paint)(WIN_DATA*, WAKU_WINDOW*));
// The answer to a page's yes/no question once one comes: 0 yes, 1 no or cancel, -1 none yet. The window is closed
// when answered; yes plays the rising sound when `rising_yes`, the plain one otherwise, and the others the plain
// one.
int32_t equ_yesno_answer(bool rising_yes);
