// Stand-ins for the scene "main": each records its call.
#include "mainscene/main_services.hpp"

#include <string>

#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

int32_t party_state_words[2] = {};

uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
uint32_t job_sel = 0;

// The three records the records screen reads: best damage, most re-actions in a turn, sorties.
int64_t chr_record_value(const uint8_t* unit, int32_t index) {
    constexpr uint32_t kOffsets[3] = {2648, 2672, 2680};
    if (!unit || index < 0 || index > 2) return 0;
    return plat::rd_i64(unit, kOffsets[index]);
}
