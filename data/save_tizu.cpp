/*
 * Moves maps and quests between the world record and a separate working block, one function for
 * each direction. Both copy a fixed number of records and clamp the counts.
 */
#include "data/save_tizu.hpp"

#include <algorithm>
#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"

namespace {

// A save keeps only the first records; a count read from a damaged file never reaches past them.
int32_t stored_count(int32_t n, uint32_t stored) {
    return std::clamp<int32_t>(n, 0, static_cast<int32_t>(stored));
}

} // namespace

void save_tizu_unpack() {
    tizu_quest_block = tizu_quest_block_area();
    // The whole block is cleared, not just the part refilled below, so nothing of the previous
    // game remains past the stored records.
    std::memset(tizu_quest_block, 0, TQB::SIZE);
    if (!sys_para) return;
    plat::wr_i32(tizu_quest_block, TQB::OFF_MAP_COUNT,
                 stored_count(plat::rd_i32(sys_para, SP::OFF_TIZU_COUNT), SP::TIZU_STORED));
    plat::wr_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT,
                 stored_count(plat::rd_i32(sys_para, SP::OFF_QUEST_COUNT), SP::QUEST_STORED));
    std::memcpy(tizu_quest_block + TQB::OFF_MAPS, sys_para + SP::OFF_TIZU, SP::TIZU_STORED * SP::TIZU_SIZE);
    std::memcpy(tizu_quest_block + TQB::OFF_QUESTS, sys_para + SP::OFF_QUESTS, SP::QUEST_STORED * SP::QUEST_SIZE);
}

// Does nothing until tizu_quest_block is set, as save_tizu_unpack does. Records past the stored
// number are left out of the save, and the clamped counts agree with that.
void save_tizu_pack() {
    if (!tizu_quest_block || !sys_para) return;
    plat::wr_i32(sys_para, SP::OFF_TIZU_COUNT,
                 stored_count(plat::rd_i32(tizu_quest_block, TQB::OFF_MAP_COUNT), SP::TIZU_STORED));
    plat::wr_i32(sys_para, SP::OFF_QUEST_COUNT,
                 stored_count(plat::rd_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT), SP::QUEST_STORED));
    std::memcpy(sys_para + SP::OFF_TIZU, tizu_quest_block + TQB::OFF_MAPS, SP::TIZU_STORED * SP::TIZU_SIZE);
    std::memcpy(sys_para + SP::OFF_QUESTS, tizu_quest_block + TQB::OFF_QUESTS, SP::QUEST_STORED * SP::QUEST_SIZE);
}
