// Stand-ins for growth and enemy making: the curve is the test's value, a probe is a blank record with the
// test's stats; each probe is recorded.
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/enemy_make.hpp"
#include "data/growth.hpp"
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
