// What the party, equipment, item-use, forging and skill screens have chosen.
#pragma once
#include <cstdint>

extern uint8_t* party_sel_unit;   // CHR_PARA of the chosen unit, or null
extern uint32_t cur_item_handle;  // ITEM_HANDLE chosen for use or purchase
extern uint32_t forge_sel_handle; // ITEM_HANDLE of the instance being forged
extern uint32_t item_use_count;   // how many of the chosen item one use consumes
extern uint32_t skill_sel_id;     // skill chosen on the skill screen
