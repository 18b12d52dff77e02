// Stand-ins for the unit records, recalculation, unit rules, difficulty rules and the unit image cache: only the
// units a test lists are found, nothing is recomputed, the difficulty is the test's; each call is recorded.
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_recalc.hpp"
#include "data/chr_records.hpp"
#include "data/rule_switches.hpp"
#include "data/unit_rules.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

uint8_t* chr_get_by_id(int32_t unit_id) {
    stand_in_record("chr_get_by_id");
    for (uint8_t* u : stand_in_script().units)
        if (plat::rd_i32(u, CHR::OFF_UNIT_ID) == unit_id) return u;
    return nullptr;
}
void chr_recalc(uint8_t*) {
    stand_in_record("chr_recalc");
}
void chr_recalc_heal(uint8_t*) {
    stand_in_record("chr_recalc_heal");
}
int32_t chr_weapon_type(const uint8_t*) {
    return 46;
}
int32_t chr_skill_known(const uint8_t*, int32_t) {
    return 0;
}
bool diff_is_hard_any() {
    return stand_in_script().hard;
}
bool chr_pair_is_first(int32_t) {
    return false;
}
int32_t chr_ability_count(const uint8_t*, int32_t) {
    return 0;
}
void chr_gfx_reset() {
    stand_in_record("chr_gfx_reset");
}
