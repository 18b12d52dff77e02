// Stand-ins for the unit battle values and enemy making: no element abilities, no attribute maps, so every
// resistance stays as the equipment left it; a knock-out rests the revival value's turns; a probe is a blank record
// with the test's stats, an enemy a bare record in the stage bank. Rests, probes and enemies are recorded.
#include <cstring>
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/units/battle_values.hpp"
#include "data/units/chr_records.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

void chr_resist_init(uint8_t*) {}
int32_t chr_resist_c(const uint8_t*, int32_t) {
    return 0;
}
int32_t attr_to_resist(int32_t) {
    return 0;
}

// A knocked-out unit rests the turns of its revival value.
int64_t chr_ko_rest_turns(const uint8_t* unit, int32_t code) {
    stand_in_record(("chr_ko_rest_turns " + std::to_string(code)).c_str());
    return unit ? plat::rd_u32(unit, CHR::OFF_FINAL + 8 * 17) & 0xFFFFF : 0;
}

void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out) {
    stand_in_record(("tizu_power_probe " + std::to_string(kind) + " " + std::to_string(level)).c_str());
    std::memset(out, 0, CHR::SIZE);
    auto it = stand_in_script().probe_stats.find(kind);
    if (it == stand_in_script().probe_stats.end()) return;
    for (uint32_t s = 0; s < it->second.size(); s++) plat::wr_i64(out, CHR::OFF_FINAL + 8 * s, it->second[s]);
}

// A bare enemy record in the first free slot of the stage bank in use (the mission's during a mission, the probe
// slots in probe mode), with the first free id of the bank.
int32_t chr_make_enemy(int32_t kind, int64_t level) {
    stand_in_record(("chr_make_enemy " + std::to_string(kind) + " " + std::to_string(level)).c_str());
    const int32_t slot = chr_slot_alloc(kBankStage);
    uint8_t* u = chr_get_by_slot(slot);
    if (!u) return -1;
    const int32_t id = chr_id_alloc(kBankStage);
    plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_i32(u, CHR::OFF_BASE_KIND, kind);
    plat::wr_i32(u, CHR::OFF_KIND, kind);
    plat::wr_u32(u, CHR::OFF_ROLE, CHR::ROLE_STAGE);
    plat::wr_i64(u, CHR::OFF_LEVEL, level);
    plat::wr_i64(u, CHR::OFF_CREATION_LEVEL, level);
    plat::wr_u32(u, CHR::OFF_STAGE_UNIT, 1);
    u[CHR::OFF_GROUP] = 11;
    return id;
}
