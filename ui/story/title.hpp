// The title scene: the title picture, then the title menu from which the player continues a saved game, makes a
// new one (hero name, difficulty where offered, save slot), opens the album or quits. The top-level machine calls
// title_init once and title_update every frame; the title leaves by requesting the game's start or the album.
#pragma once
#include <cstdint>

#include "ui/story/name_input.hpp"

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;

enum TitleState : int32_t { kTitlePicture = 500, kTitleToMenu = 510, kTitleMenuReset = 1000, kTitleMenu = 1010 };

enum TitleMenuState : int32_t {
    kMenuStart = 0,
    kMenuInput = 1000,
    kMenuQuitAsk = 1005,
    kMenuNewGame = 1010,
    kMenuName = 1011,
    kMenuDifficulty = 1012,
    kMenuDifficultyRun = 1013,
    kMenuSaveSlot = 1015,
    kMenuSaveSlotRun = 1016,
    kMenuCreate = 1030,
    kMenuContinue = 1100,
    kMenuContinueRun = 1105,
    kMenuPadConfig = 2000,
    kMenuKeyConfig = 2200,
    kMenuHelp = 2400,
};

// title_menu_result: nothing yet, a game is ready (loaded or made), open the album.
enum TitleResult : int32_t { kTitleNothing = 0, kTitleGameReady = 1, kTitleAlbum = 3 };

extern int32_t title_state;
extern int32_t title_menu_state;
extern int32_t title_result;

// The rest of the title's values, cleared by title_init and title_menu_reset.
struct TITLE_WORK {
    char name[kNameBufSize]; // the hero's name, handed to the name entry (at most 6 characters)
    int32_t difficulty;
    int32_t slot;
    int32_t hard;    // QX_HARD.TXT is in the game folder: a new game offers the difficulties
    int32_t hovered; // the difficulty whose description the queue shows
    int32_t pending; // the difficulty being confirmed
    int32_t ask;     // the difficulty list's own state: 0, 10 question to open, 11 question open
    SPR_DATA* sprite;
    TEX_DATA* tex;
    WAKU_WINDOW* difficulty_window;
};
extern TITLE_WORK title_work;

// The menu entries by value.
struct TITLE_MENU_LABEL {
    int32_t value;
    const char* label;
};
extern const TITLE_MENU_LABEL title_menu_label_tbl[7];

void title_init();
void title_update();
void title_menu();
int32_t title_menu_result();
// The top-level mode selection: answers finished at once.
int32_t title_mode_select();
void title_menu_reset();
void title_menu_free();
void title_release();
// The difficulty choice: 0 while it runs, the chosen difficulty, or -1 when cancelled.
void title_difficulty_list();
int32_t title_difficulty_confirm();
void title_difficulty_close();
// Makes the slot list's scroll bar again: 70 first rows, a page of 30.
void title_slot_bar();
