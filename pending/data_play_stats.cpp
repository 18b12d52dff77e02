// Stand-ins for the play statistics: each records its call, with the unit's id where there is one.
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/play_stats.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

void stat_turn_pass() {
    stand_in_record("stat_turn_pass");
}

void stat_reaction_count(uint8_t* unit) {
    const int32_t id = unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1;
    stand_in_record(("stat_reaction_count " + std::to_string(id)).c_str());
}
