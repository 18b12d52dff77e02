/*
 * Turns a unit and a skill into a distance, a target side and an aim-only flag. The distance
 * starts from the skill's target kind and the unit's derived range, then takes in the skill's own
 * range value, the masteries and last the auras and trials, each step working on the result of the
 * one before. The unit is read and not written, so the order inside btl_skill_reach is the one
 * that matters.
 */
#include "battle/rules/btl_reach.hpp"

#include <algorithm>
#include <iterator>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_mastery.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_values.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "quest/siren.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kActionEitherSide = 413;
constexpr int32_t kAimOnlyShapes[] = {10, 14, 16, 19, 45, 47};

} // namespace

int32_t btl_skill_reach(const uint8_t* unit, int32_t skill) {
    if (!unit) return 0;
    const int32_t target_kind = skl_target_kind(skill);
    int64_t r;
    switch (target_kind) {
    case 0:
    case 1:
        r = 0;
        break;
    case 2:
        r = 1;
        break;
    case 4:
    case 5:
        r = btl_unit::derived_value(unit, kStatMagicRange);
        break;
    default:
        r = btl_unit::derived_value(unit, kStatRange);
        break;
    }
    // Range values 1, 8 and 10 hold the reach to one cell whatever the auras and trials say.
    const int32_t range = skl_range(skill);
    const bool held = range == 1 || range == 8 || range == 10;
    if (held) r = std::min<int64_t>(r, 1);
    // Range values 2..4 lengthen a kind 3 skill by 1..3 cells, and 5..7 do the same for kinds 4
    // and 5: a derived range of 5 with range value 3 gives 7.
    if (range >= 2 && range <= 4 && target_kind == 3) r += range - 1;
    if (range >= 5 && range <= 7 && (target_kind == 4 || target_kind == 5)) r += range - 4;
    // The masteries come after the hold to one cell, so they can still lengthen a held skill.
    r = add_clamp64(r, btl_skill_family_mastery2(unit, skill));
    if (skl_weapon_match(unit, skill) == 2) r = add_clamp64(r, btl_skill_weapon_mastery(unit, skill));
    if (!held) {
        if (btl_unit::side(unit) == BTL_SIDE_ENEMY) {
            r = add_clamp64(r, btl_aura_707_count());
        } else if (r != 0) {
            // A reach of 0 stays 0, while a shortened one keeps at least 1 cell. Halving rounds
            // up: 7 less two auras is 5, then 3.
            r = std::max<int64_t>(r - btl_aura_683_count(), 1);
            if (siren_range_half()) r = std::max<int64_t>((r + 1) / 2, 1);
            if (siren_range_one()) r = 1;
        }
    }
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

int32_t btl_unit_reach(const uint8_t* unit) {
    return btl_skill_reach(unit, chr_active_skill(unit));
}

int32_t btl_skill_target_side(const uint8_t* unit, int32_t skill) {
    if (btl_base_action(skill) == kActionEitherSide) return kShapeSideEither;
    return btl_shape_reach_kind(skl_area_kind(unit, skill));
}

bool btl_skill_hits_aim_only(const uint8_t* unit, int32_t skill) {
    const int32_t shape = skl_area_kind(unit, skill);
    return std::find(std::begin(kAimOnlyShapes), std::end(kAimOnlyShapes), shape) != std::end(kAimOnlyShapes);
}
