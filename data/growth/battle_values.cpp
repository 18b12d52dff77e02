// The battle values that abilities, statuses and the equipment's attribute counters give a unit.
#include "data/growth/battle_values.hpp"

#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kWeaponStaff = 17; // 杖: its mastery passives 818-820 give back MP
constexpr int64_t kBonus150 = 150;

bool counter(const uint8_t* u, uint32_t t) {
    // The counters are 16 bits wide and only tested for zero, so 1 and 5 have the same effect.
    return plat::rd_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * t) != 0;
}
bool has(const uint8_t* u, int32_t ability) {
    return chr_ability_count(u, ability) != 0;
}
int64_t level(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_LEVEL);
}
int64_t max_hp(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_FINAL);
}
// The final values are 64-bit entries in a row: maximum HP first, maximum MP eight bytes on.
int64_t max_mp(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_FINAL + 8);
}
// The null test here lets the wrappers below pass their unit straight through.
int64_t bonus150(const uint8_t* u, uint32_t t) {
    return u && counter(u, t) ? kBonus150 : 0;
}

} // namespace

int64_t chr_btl_value_35(uint8_t* unit) {
    if (!unit) return 0;
    // The two poisons add up: level 50 with 3000 maximum HP gives 50 + 300 = 350 when both are
    // present.
    int64_t v = btl_status_find(unit, kStatusPoison) ? level(unit) : 0;
    return add_clamp64(v, btl_status_find(unit, kStatusDeadlyPoison) ? max_hp(unit) / 10 : 0);
}

int64_t chr_btl_zero(const uint8_t*) {
    return 0;
}

int64_t chr_btl_value_957(const uint8_t* unit) {
    if (!unit) return 0;
    // The three sources stack. At level 40 with 1000 maximum HP, having all of them gives 40 + 100
    // + 120 = 260.
    int64_t v = has(unit, 957) ? level(unit) : 0;
    v = add_clamp64(v, has(unit, 958) ? max_hp(unit) / 10 : 0);
    return add_clamp64(v, counter(unit, 26) ? mul_clamp64(3, level(unit)) : 0);
}

int64_t chr_btl_value_959(const uint8_t* unit) {
    if (!unit) return 0;
    // These stack as well: with 80 maximum MP, all three give 5 + 8 + 10 = 23.
    int64_t v = has(unit, 959) ? 5 : 0;
    v = add_clamp64(v, has(unit, 960) ? max_mp(unit) / 10 : 0);
    return add_clamp64(v, counter(unit, 27) ? 10 : 0);
}

int64_t chr_btl_value_818(const uint8_t* unit) {
    // The passives count only while a staff is the unit's weapon; knowing all three gives 1 + 2 +
    // 3 = 6.
    if (!unit || chr_weapon_type(unit) != kWeaponStaff) return 0;
    return (chr_skill_known(unit, 818) ? 1 : 0) + (chr_skill_known(unit, 819) ? 2 : 0) +
           (chr_skill_known(unit, 820) ? 3 : 0);
}

int64_t chr_level_div5(const uint8_t* unit) {
    // Integer division: level 23 gives 4, and levels below 5 give 0 even with the counter set.
    return unit && counter(unit, 22) ? level(unit) / 5 : 0;
}

int64_t chr_flag_9252(const uint8_t* unit) {
    return unit && counter(unit, 23) ? 1 : 0;
}

int64_t chr_bonus150_a(const uint8_t* unit) {
    // The equipment's feature sum comes on top of the fixed bonus: a sum of 30 with counter 10 set
    // gives 180.
    return unit ? soubi_feature_sum(unit, 1174) + bonus150(unit, 10) : 0;
}
int64_t chr_bonus150_b(const uint8_t* unit) {
    return bonus150(unit, 9);
}
int64_t chr_bonus150_c(const uint8_t* unit) {
    return bonus150(unit, 11);
}
int64_t chr_bonus150_d(const uint8_t* unit) {
    return bonus150(unit, 12);
}
int64_t chr_bonus150_e(const uint8_t* unit) {
    return bonus150(unit, 13);
}
int64_t chr_bonus150_f(const uint8_t* unit) {
    return bonus150(unit, 14);
}
int64_t chr_bonus150_g(const uint8_t* unit) {
    return unit ? soubi_feature_sum(unit, 1173) + bonus150(unit, 15) : 0;
}
int64_t chr_bonus150_h(const uint8_t* unit) {
    return bonus150(unit, 18);
}

bool chr_flag_9268(const uint8_t* unit) {
    return unit && counter(unit, 31);
}
