// The slot screen: the list of the 99 save slots from which a game is loaded or into which it is saved, the
// summaries read from the slot files that its rows show, and the title's four-row menu built beside it.
#pragma once
#include <cstdint>

#include "ui/story/title.hpp"

struct SCROLL_BAR;
struct WAKU_WINDOW;

constexpr int32_t kSlotInfoCount = 120; // entries 1-99 are read
constexpr int32_t kSlotFirstRows = 70;  // the first visible row runs 0-69
constexpr int32_t kSlotPageRows = 30;

struct SLOT_INFO {
    uint32_t has_file;
    uint32_t built; // read once until the table is cleared
    char hero_name[32];
    uint64_t level; // the adventure level
    uint32_t companions;
    uint32_t hours, minutes;
    uint32_t damaged; // the file exists but was refused: it shows as unusable
};
extern SLOT_INFO slot_info_tbl[kSlotInfoCount];

enum SlotScreenMode : int32_t { kSlotLoad = 0, kSlotSave = 1 };
enum SlotScreenState : int32_t { kSlotList = 0, kSlotAsk = 10, kSlotAsking = 11 };

struct SLOT_SCREEN {
    int32_t mode;
    int32_t first_row; // the page shows slots first_row + 1 .. first_row + 30
    int32_t chosen;
    int32_t state;
    int32_t scroll_toggle; // the scroll sound plays on every second report while the mouse moves
    WAKU_WINDOW* list;
    SCROLL_BAR* bar;
    WAKU_WINDOW* title_menu;
};
extern SLOT_SCREEN slot_screen;

// The title menu's four rows: their item values and texts.
extern const TITLE_MENU_LABEL title_menu_text_tbl[4];

void save_slot_info_read(int32_t slot, SLOT_INFO* info);
void save_slot_info_read_all();
void save_slot_info_all();
// Reads every summary, then builds the title menu window.
void title_menu_build();
// Destroys the title menu window and the overwrite question.
void save_slot_win_free();
void save_slot_list_build(int32_t mode);
// The list with the cursor on the current slot while the keys are in use.
void save_slot_list_redraw(int32_t mode);
// Destroys the list window and releases its scroll bar.
void save_slot_list_free();
// Per frame: a slot number once chosen (in load mode the game is then loaded), -1 on cancel, 0 while it runs.
int32_t save_slot_screen_update();
