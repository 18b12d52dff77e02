// What the shell calls of the scene "main".
#pragma once
#include <cstdint>

#include "mainscene/medal.hpp"

void main_init();
void main_reset();
void main_term();
void main_update();
void main_field_tick();
// Asks for another mode of the scene; the switch happens at the start of the scene's next update.
void main_mode_request(int32_t mode);

// The scene's input lock, and two state words of the party screens cleared at every game entry.
extern int32_t main_input_lock;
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
// Asks the scene for the home field mode.
void main_mode_request_field();

// The camp menu's labels by entry id; the sub-screens take their titles from them.
constexpr int32_t kEtcMenuLabels = 67;
extern const char* const etc_menu_label_tbl[kEtcMenuLabels];
// Record `index` of a unit (0 best damage, 1 most re-actions in a turn, 2 sorties ...); 0 for a null unit.
int64_t chr_record_value(const uint8_t* unit, int32_t index);
