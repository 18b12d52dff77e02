// The battle set-up screen: before a sortie the player drags units from the character window onto the formation
// cells, chooses a group, and launches a battle (the quest board's or the treasure-map screen's) or starts a
// dispatch or an exploration of a treasure map. It runs inside the screen that set its target; that host drives it
// through the outer state.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

// The outer state the host drives: 0 to be entered, 10 running, 20 close requested, 200 closed after an
// expedition start (the host fades in and rebuilds), 210 the host's last step.
enum SetupOuter : int32_t {
    kSetupEnter = 0,
    kSetupRunning = 10,
    kSetupClose = 20,
    kSetupStarted = 200,
    kSetupStartedBack = 210,
};
extern int32_t btl_setup_outer;

// The launch state: 0 none; 100/110 a map battle, 200/210 a quest battle; 300-318 a dispatch, 400-418 an
// exploration (the question, its answer, the fade, the banner and the start).
extern int32_t btl_setup_launch;

// The screen's own records: its pictures, its sprites and windows, the unit picked from a cell.
enum SetupImage : int32_t {
    kSetupImgBg,
    kSetupImgMasuOff,
    kSetupImgMasuOn,
    kSetupImgMapView,
    kSetupImgName,
    kSetupImgAreaBtn,
    kSetupImgHazusu,
    kSetupImgOk,
    kSetupImgNot,
    kSetupImgInfoName,
    kSetupImgInfoKaz,
    kSetupImgInfoBg,
    kSetupImgWakuBg,
    kSetupImgCount,
};
struct BTL_SETUP_SCREEN {
    int32_t open;
    TEX_DATA* tex[kSetupImgCount];
    TEX_DATA* preview; // the target stage's picture, null when none
    SPR_DATA* bg;
    SPR_DATA* cells;  // draw callback: the cells and the units in them
    SPR_DATA* counts; // draw callback: each group's ready units and capacity
    SPR_DATA* preview_sprite;
    SPR_DATA* hover_groups;
    SPR_DATA* hover_buttons;
    WAKU_WINDOW* groups;  // the group buttons
    WAKU_WINDOW* buttons; // remove all, launch, close
    WAKU_WINDOW* info;    // the information box
    int32_t pick_group, pick_slot;
};
extern BTL_SETUP_SCREEN btl_setup_screen;

// The button ids of the button row.
enum SetupButton : int32_t {
    kSetupBtnHazusu = 0,
    kSetupBtnOkQuest = 1,
    kSetupBtnOkKorya = 2,
    kSetupBtnOkHaken = 3,
    kSetupBtnOkTansaku = 4,
    kSetupBtnNot = 5,
};

// The cell under the pointer (0-9, the slot it stands for), -1 when none; a cell's screen place.
int32_t btl_setup_cell_at_mouse();
void btl_setup_cell_pos(int32_t cell, int32_t* x, int32_t* y);

// Opens the screen for a purpose (a second call while it is open changes the purpose only), closes it, shows its
// two drawn sprites, and runs it once a frame.
void btl_setup_enter(int32_t purpose);
void btl_setup_term();
void btl_setup_bind_draw();
void btl_setup_update();
// The group and button rows built again (after the group or the purpose changed).
void btl_setup_rows_build();
