// What the shell calls of the scene "main".
#pragma once
#include <cstdint>

#include "mainscene/camp_menu.hpp"
#include "mainscene/main_mode.hpp"
#include "mainscene/medal.hpp"

// A game started or loaded: the scene is set up afresh on its first frame, under black until its first mode runs.
void main_reset();
// The scene's first frame: the shared parts made once, the field requested.
void main_init();
// Every frame of the scene: the mode switch and the current mode's update.
void main_update();
// Every frame after the update: the bars, the field's effects, HUD and panels.
void main_field_tick();
// Leaves every mode and screen and releases the scene's parts; harmless when nothing is open.
void main_term();

// Two state words of the party screens cleared at every game entry.
extern int32_t party_state_words[2];

// What the party, equipment, item-use, forging and skill screens have chosen.
extern uint8_t* party_sel_unit;   // CHR_PARA of the chosen unit, or null
extern uint32_t cur_item_handle;  // ITEM_HANDLE chosen for use or purchase
extern uint32_t forge_sel_handle; // ITEM_HANDLE of the instance being forged
extern uint32_t item_use_count;   // how many of the chosen item one use consumes
extern uint32_t skill_sel_id;     // skill chosen on the skill screen
extern uint32_t job_sel;          // job kind chosen on the job screen

// What the character window GO_WIN is open for (45 the quest set-up).
extern int32_t go_win_purpose;

// Recomputes the unit list window's page geometry from the list view.
void go_win_page_calc();

// The character window's pictures, the squad screen's flags and the squad mode (MAIN_MODE_BUTAI).
void go_win_sprites_create();
void go_win_sprites_release();
void butai_init();
void butai_enter();
void butai_update();
void butai_draw();
void butai_leave();
// Three of the character window's icon menus: sort order, state filter and squad tab.
void icon_menu_sort_close();
void icon_menu_state_close();
void icon_menu_group_close();
// Record `index` of a unit (0 best damage, 1 most re-actions in a turn, 2 sorties ...); 0 for a null unit.
int64_t chr_record_value(const uint8_t* unit, int32_t index);
