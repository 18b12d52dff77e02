// Stand-ins for the scene "main": each records its call.
#include "mainscene/main_services.hpp"

#include <string>

#include "pending/call_record.hpp"

int32_t party_state_words[2] = {};

uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
uint32_t job_sel = 0;
