// The battle values: the unit's derived values with its buffs and debuffs, the aura enemies present and a few
// states applied, index by index.
#include <algorithm>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_buff_levels.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_pct.hpp"
#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_values.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"

namespace {

constexpr int32_t kKindClassFixed = 8; // kinds that never move

// The factor of a buff level 1..4 (a speed buff raises speed as a defence buff raises defence), and of a debuff
// level 1..4; 100 for level 0.
constexpr int64_t kUpFactor[5] = {100, 125, 150, 175, 200};
constexpr int64_t kDownFactor[5] = {100, 75, 50, 25, 0};

// A debuff hides a buff instead of being offset by it: up 3 with down 1 gives 75, not 150. Levels
// above 4 count as 4, which keeps the index inside the tables.
int64_t buff_factor(int32_t up, int32_t down) {
    if (down > 0) return kDownFactor[std::min(down, 4)];
    return up > 0 ? kUpFactor[std::min(up, 4)] : 100;
}

// The -1 of a kind without data matches no fixed class, so such a unit keeps its move.
int32_t base_kind_class(const uint8_t* unit) {
    const uint8_t* k = kind_data_get(btl_unit::base_kind(unit));
    return k ? k[KIND::OFF_CLASS] : -1;
}

// An aura shortens a positive value to 1 at the least. A value of 0 is left alone, or the floor
// would give range to a unit that has none.
int64_t less_aura(int64_t v, int32_t n) {
    return v > 0 ? std::max<int64_t>(v - n, 1) : v;
}

} // namespace

// Each pass starts from the derived values and writes the battle values, so buffs and auras do not
// pile up when it runs again, as it does for both units at each btl_resolve_target.
void btl_stats_recompute(uint8_t* unit) {
    if (!unit) return;
    BTL_AURA_COUNTS n;
    btl_aura_counts(&n);
    const bool enemy = btl_unit::side(unit) == BTL_SIDE_ENEMY;
    int64_t a1 = 100, a2 = 100, a3 = 100;
    if (enemy) {
        // One aura 710 puts an enemy's attack and magic at 150 %, two at 200 %; aura 712 starts at
        // 125 % and adds 25 for each further one. On the other side 695 and 696 halve once,
        // however many are present.
        if (n.of(710) > 0) a1 = 50 * (n.of(710) + 2);
        if (n.of(711) > 0) a2 = 50 * (n.of(711) + 2);
        if (n.of(712) > 0) a3 = 25 * (n.of(712) + 4);
    } else {
        if (n.of(695) > 0) a1 = 50;
        if (n.of(696) > 0) a2 = 50;
    }
    const int64_t defence = buff_factor(btl_buff_level(unit), btl_defence_down_level(unit));
    const int32_t speed_up = btl_speed_up_level(unit), speed_down = btl_speed_down_level(unit);
    const int64_t speed = buff_factor(speed_up, speed_down);
    auto holds = [&](int32_t status) { return btl_status_count(unit, status) > 0; };
    const bool s161 = holds(161), s162 = holds(162), s164 = holds(164), free_step = holds(kStatusFreeStep),
               s172 = holds(172);
    const bool fixed_kind = base_kind_class(unit) == kKindClassFixed;
    const int32_t active = chr_active_skill(unit);
    const int32_t target_kind = skl_target_kind(active);

    for (uint32_t i = 0; i < CHR::STAT_COUNT; i++) {
        int64_t v = btl_unit::derived_value(unit, i);
        switch (i) {
        case kStatAttack:
        case kStatMagic:
            v = btl_pct(btl_pct(v, a1), a3);
            break;
        case kStatDefence:
            v = btl_pct(btl_pct(btl_pct(v, defence), a2), a3);
            if (s162) v = btl_pct(v, 200);
            break;
        case kStatHeal:
        case kStatDexterity:
        case kStatCharm:
            v = btl_pct(v, a3);
            break;
        case kStatMagicDefence:
            v = btl_pct(v, a2);
            if (s162) v = btl_pct(v, 200);
            v = btl_pct(v, a3);
            break;
        case kStatSpeed:
            v = btl_pct(btl_pct(v, speed), a3);
            break;
        case kBvHitBonus:
            if (s172) v = add_clamp64(v, 10);
            break;
        case kStatMove:
            // Speed levels count as whole cells here, though they scale kStatSpeed by percent. The
            // floor of 1 comes before the auras: a move of 3 with speed down 4 gives 1, and two
            // auras 706 then raise an enemy to 3. The castle's 0 comes last so that no bonus lifts
            // it.
            v = add_clamp64(v, speed_up - speed_down - (s161 ? 1 : 0) + (s164 ? 3 : 0) + (free_step ? 10 : 0) +
                                   (s172 ? 1 : 0));
            v = std::max<int64_t>(v, 1);
            if (enemy && !fixed_kind) v = add_clamp64(v, n.of(706));
            if (!enemy) v = less_aura(v, n.of(682));
            if (btl_unit::kind(unit) == kKindCastle) v = 0;
            break;
        case kStatRange:
        case kStatMagicRange:
            // This aura result stands for a range the active skill does not use. Where it does,
            // btl_skill_reach starts again from the derived value and counts the auras itself, so
            // they are not applied twice.
            v = enemy ? add_clamp64(v, n.of(707)) : less_aura(v, n.of(683));
            // The reach follows the active skill of the kind this value serves.
            if (i == kStatRange ? target_kind == 3 : (target_kind == 4 || target_kind == 5))
                v = btl_skill_reach(unit, active);
            break;
        case kBvCallBonus:
            // One aura 705 is enough for the whole 100; further ones add nothing.
            if (enemy && n.of(705) > 0) v = add_clamp64(v, 100);
            break;
        case kBvSecondCounterBonus:
            if (enemy && n.of(703) > 0) v = add_clamp64(v, 100);
            if (s172) v = add_clamp64(v, 10);
            break;
        case kBvGuard:
        case kBvBlock:
            if (s161) v = mul_clamp64(v, 2);
            break;
        default:
            break;
        }
        // Status 172 strengthens the eight values from attack to charm only.
        if (s172 && i >= kStatAttack && i <= kStatCharm) v = btl_pct(v, 125);
        plat::wr_i64(unit, CHR::OFF_BATTLE + 8 * i, v);
    }
    // The loop writes battle values alone. A fixed kind has its final move cleared as well, and
    // this must follow the loop, whose floor of 1 would otherwise leave it a step.
    if (fixed_kind) {
        plat::wr_i64(unit, CHR::OFF_FINAL + 8 * kStatMove, 0);
        plat::wr_i64(unit, CHR::OFF_BATTLE + 8 * kStatMove, 0);
    }
}
