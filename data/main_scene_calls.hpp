// What the game's rules call and read of the scene "main": what the party screens have chosen, the squad window's
// page and purpose, the medal card and the bonuses' repair. The scene defines them; the rules never include its own
// headers.
#pragma once
#include <cstdint>

// What the party, equipment, item-use, forging and skill screens have chosen.
extern uint8_t* party_sel_unit;   // CHR_PARA of the chosen unit, or null
extern uint32_t cur_item_handle;  // ITEM_HANDLE chosen for use or purchase
extern uint32_t forge_sel_handle; // ITEM_HANDLE of the instance being forged
extern uint32_t item_use_count;   // how many of the chosen item one use consumes
extern uint32_t skill_sel_id;     // skill chosen on the skill screen
extern uint32_t job_sel;          // job kind chosen on the job screen

// --- the squad window (mainscene/go_win/go_win.hpp) ---
extern int32_t go_win_purpose;
void go_win_page_calc();

// --- the medal card (mainscene/medal.hpp) ---
// Medals handed in: the filled cells (counted anew) on a card of cells, else the counter.
int32_t medal_count();
bool medal_is_full();
// The reward of the place (negative: the first empty cell); 0 past the end of the reward list.
int32_t medal_reward_item(int32_t place);

// --- bonuses (mainscene/bonus.hpp) ---
// Once per world record: remakes the special maps of granted map bonuses that went missing.
void bonus_repair();
