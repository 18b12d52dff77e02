// What the shell calls of the scene "main".
#pragma once
#include <cstdint>

void main_init();
void main_reset();
void main_term();
void main_update();
void main_field_tick();

// The scene's input lock, and two state words of the party screens cleared at every game entry.
extern int32_t main_input_lock;
extern int32_t party_state_words[2];

// The medal card: medals handed in, whether all 25 are, and the reward of a place (-1 the first empty one).
int32_t medal_count();
bool medal_is_full();
int32_t medal_reward_item(int32_t place);
// Whether a found medal can be handed in; hands one in (or, with the card full, trades three from the stock); whether
// the stock allows another trade for an item the bag can take.
int32_t medal_can_add();
void medal_add();
int32_t medal_exchange_ok();
// Once per game: the special maps of bonuses whose map is no longer held are made again.
void bonus_repair();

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
