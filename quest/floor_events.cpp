/*
 * Chooses one of sixteen obstacle patterns, expands it into a 16 by 7 grid of object numbers and
 * stores that grid in SYS_PARA. It then walls off the strip cells of the end room whose back or
 * front layer holds anything. That second step reads the strip and not the new grid, so it goes by
 * what the strip holds at the time of the call.
 */
#include "quest/floor_events.hpp"

#include <cstdint>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/map_cells.hpp"
#include "quest/strip_layout.hpp"
#include "shell/common/random.hpp"

namespace {

// Sixteen sets of five rows of six: '1' places object 738, '2' object 678.
constexpr const char* kFloorSets[16][5] = {
    {"121121", "002200", "000000", "002200", "121121"}, {"211112", "000000", "000000", "000000", "211112"},
    {"200002", "001100", "021110", "001100", "200002"}, {"000002", "000200", "002120", "000200", "000002"},
    {"000022", "021000", "211000", "021000", "000022"}, {"000002", "211200", "211200", "211200", "000002"},
    {"000222", "000000", "222000", "000000", "000222"}, {"021112", "002220", "000000", "002220", "021112"},
    {"222121", "000200", "020000", "000200", "222121"}, {"222222", "000000", "000000", "000000", "222222"},
    {"221112", "002220", "200000", "002220", "221112"}, {"111112", "222220", "000000", "222220", "111112"},
    {"000002", "222200", "211200", "222200", "000002"}, {"200002", "202200", "200020", "222020", "000022"},
    {"200002", "202020", "002000", "202020", "200002"}, {"002222", "202000", "202020", "202020", "200022"},
};
constexpr int32_t kSets = 16;
constexpr uint32_t kRoomColumns = 16, kRoomRows = 7;
// The pattern covers columns 5 to 10 and rows 2 to 6 of the room, so its last row is also the
// room's last and nothing falls outside the grid.
constexpr uint32_t kSetFirstRow = 2, kSetFirstColumn = 5;
constexpr uint32_t kRoomStripColumn = 100;

} // namespace

void map_floor_events() {
    if (!sys_para) return;
    int32_t set;
    // Above 1000 the low four random bits pick any set from 0 to 15. Otherwise 0 floors cleared
    // gives set 1, 14 gives set 15 and 15 gives set 1 again.
    if (plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) > 1000)
        set = rnd_get() & 15;
    else // past the last set the count starts over from set 1: set 0 stays for the highest levels
        set = static_cast<int32_t>(plat::rd_u32(sys_para, SP::OFF_FLOORS_CLEARED) % (kSets - 1) + 1);

    // Starts as zeros, so that storing the whole grid also wipes the objects of an earlier layout.
    uint32_t local[kRoomColumns][kRoomRows] = {};
    for (uint32_t r = 0; r < 5; r++)
        for (uint32_t k = 0; k < 6; k++) {
            const char c = kFloorSets[set][r][k];
            if (c == '1') local[kSetFirstColumn + k][kSetFirstRow + r] = kObjectPillar;
            if (c == '2') local[kSetFirstColumn + k][kSetFirstRow + r] = kObjectRock;
        }
    // Columns lie STRIP::ROWS words apart, though only seven rows of each are written.
    for (uint32_t col = 0; col < kRoomColumns; col++)
        for (uint32_t r = 0; r < kRoomRows; r++)
            plat::wr_u32(sys_para, SP::OFF_END_ROOM_LAYOUT + 4 * (col * STRIP::ROWS + r), local[col][r]);

    uint8_t* strip = sys_para + SP::OFF_STAGE_STRIP;
    // These are strip columns 100 to 115. The attribute is overwritten whatever it was, unlike in
    // the boss's area.
    for (uint32_t col = kRoomStripColumn; col < kRoomStripColumn + kRoomColumns; col++)
        for (uint32_t r = 0; r < kRoomRows; r++)
            if (plat::rd_u32(strip, STRIP::cell(STRIP::OFF_BACK, col, r)) ||
                plat::rd_u32(strip, STRIP::cell(STRIP::OFF_FRONT, col, r)))
                plat::wr_u32(strip, STRIP::cell(STRIP::OFF_ATTR, col, r), kAttrWall);
}
