// Stand-ins for growth and enemy making: the curve is the test's value, a probe is a blank record with the
// test's stats, an enemy a bare record; each probe and enemy is recorded.
#include <cstring>
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/enemy_make.hpp"
#include "data/growth.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

int64_t level_curve(int64_t) {
    return stand_in_script().level_curve;
}

void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out) {
    stand_in_record(("tizu_power_probe " + std::to_string(kind) + " " + std::to_string(level)).c_str());
    std::memset(out, 0, CHR::SIZE);
    auto it = stand_in_script().probe_stats.find(kind);
    if (it == stand_in_script().probe_stats.end()) return;
    for (uint32_t s = 0; s < it->second.size(); s++) plat::wr_i64(out, CHR::OFF_FINAL + 8 * s, it->second[s]);
}

// A bare enemy record in the first free slot of the stage bank in use (the mission's during a mission, the probe
// slots in probe mode), with the first free id from 3072.
int32_t chr_make_enemy(int32_t kind, int64_t level) {
    stand_in_record(("chr_make_enemy " + std::to_string(kind) + " " + std::to_string(level)).c_str());
    if (!game_para) return -1;
    auto record = [](int32_t slot) { return game_para + SAVE::OFF_CHR_PARA + slot * CHR::SIZE; };
    int32_t first = CHR_SLOTS::STAGE1_FIRST, last = CHR_SLOTS::STAGE1_LAST;
    if (plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG)) first = CHR_SLOTS::STAGE2_FIRST, last = CHR_SLOTS::STAGE2_LAST;
    if (plat::rd_u32(sys_para, SP::OFF_PROBE_MODE)) first = CHR_SLOTS::PROBE_FIRST, last = CHR_SLOTS::PROBE_LAST;
    int32_t slot = first;
    while (slot <= last && plat::rd_u32(record(slot), CHR::OFF_IN_USE)) slot++;
    if (slot > last) return -1;
    int32_t id = 3072;
    for (bool taken = true; taken; id++) {
        taken = false;
        for (int32_t s = 0; s < static_cast<int32_t>(SAVE::CHR_COUNT) && !taken; s++)
            taken = plat::rd_u32(record(s), CHR::OFF_IN_USE) && plat::rd_i32(record(s), CHR::OFF_UNIT_ID) == id;
        if (!taken) break;
    }
    uint8_t* u = record(slot);
    std::memset(u, 0, CHR::SIZE);
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_i32(u, CHR::OFF_BASE_KIND, kind);
    plat::wr_i32(u, CHR::OFF_KIND, kind);
    plat::wr_u32(u, CHR::OFF_ROLE, 2);
    plat::wr_i64(u, CHR::OFF_LEVEL, level);
    plat::wr_i64(u, CHR::OFF_CREATION_LEVEL, level);
    plat::wr_u32(u, CHR::OFF_STAGE_UNIT, 1);
    u[CHR::OFF_GROUP] = 11;
    return id;
}
