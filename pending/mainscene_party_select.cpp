// Stand-in for the party screens' selections until those screens are built.
#include "mainscene/party_select.hpp"

uint8_t* party_sel_unit = nullptr;
uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
