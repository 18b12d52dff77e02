// Who may recruit, how a defeated monster's kind moves closer to joining, the roll that makes it rise and ask, and
// the two answers the enemy spawn asks of the party: the chance of a variant kind and the aura kind of a level.
#include <algorithm>
#include <iterator>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

// Kills gather recruitment points for the victim's kind in sys_para, and the roll for a defeated
// monster turns those points into a per-mille chance. Both depend on nakama_recruiter_count being
// above zero. The roll reads the points without spending them; nakama_create clears them when the
// companion is made. Questions about the party's abilities go through one walk over the members
// present, which also serves the variant chance, while the aura pick depends only on level and
// difficulty.
constexpr int32_t kJobRecruiter = 526;
constexpr int32_t kRecruiterKinds[] = {51, 52, 128, 183, 184, 188, 189, 192, 193, 195, 215};
constexpr int32_t kAbilityMorePoints = 964, kAbilityScout = 970, kAbilityVariant = 971;
constexpr int32_t kClassNever = 8;
// By the monster's rank 0-8; rank 0 (and any rank past the table) never joins.
constexpr int64_t kRankDivisor[9] = {0, 30, 40, 50, 60, 80, 100, 300, 999};
constexpr int32_t kPerMille = 1000;

// Aura kinds and the least tier of the adventure level at which each may be drawn.
struct AuraTier {
    int32_t kind, tier;
};
constexpr AuraTier kAuraTiers[] = {
    {682, 0}, {683, 1}, {689, 2}, {690, 2}, {706, 3}, {707, 3}, {684, 4}, {685, 4}, {687, 4}, {688, 4}, {693, 4},
    {692, 5}, {708, 5}, {710, 5}, {711, 5}, {694, 6}, {701, 6}, {702, 6}, {686, 6}, {695, 7}, {696, 7}, {709, 7},
    {691, 7}, {700, 7}, {698, 8}, {697, 8}, {703, 8}, {704, 8}, {705, 8}, {699, 9}, {712, 9},
};
// The index of the last threshold reached is the tier. Level 80 gives tier 3 here and tier 4 in
// the hard table. Both tables must stay ascending, ten entries each.
constexpr int64_t kAuraThresholds[10] = {20, 40, 60, 80, 101, 201, 301, 401, 501, 601};
constexpr int64_t kAuraThresholdsHard[10] = {20, 35, 50, 65, 80, 100, 125, 150, 175, 200};
constexpr int64_t kAuraLevelCap = 3000;

// The deployed members with HP who are not away, handed one by one to f.
template <class F> void each_member_present(F f) {
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++) {
        uint8_t* u = chr_get(ids[i]);
        if (btl_unit::in_use(u) && btl_unit::hp(u) > 0 && !btl_unit::away(u)) f(u);
    }
}
// Counts members, not copies of the ability: a member who has it twice adds one.
int32_t members_with(int32_t ability) {
    int32_t n = 0;
    each_member_present([&](uint8_t* u) { n += chr_ability_count(u, ability) > 0 ? 1 : 0; });
    return n;
}

// The recruiter job is enough for any kind. The listed kinds recruit only with no job or their own
// kind as job, so kind 51 qualifies with job 0 or 51 and loses it with another.
bool recruits(const uint8_t* u) {
    const int32_t job = plat::rd_i32(u, CHR::OFF_JOB);
    const int32_t kind = btl_unit::kind(u);
    if (job == kJobRecruiter) return true;
    return std::find(std::begin(kRecruiterKinds), std::end(kRecruiterKinds), kind) != std::end(kRecruiterKinds) &&
           (job == 0 || job == kind);
}

uint32_t points_off(int32_t kind) {
    return SP::OFF_RECRUIT_POINTS + 2 * static_cast<uint32_t>(kind);
}
// Must hold before points_off is used, since the kind indexes a table of 16-bit counters in
// sys_para.
bool kind_ok(int32_t kind) {
    return kind >= 0 && static_cast<uint32_t>(kind) < SP::KIND_FLAGS;
}

} // namespace

int32_t nakama_recruiter_count() {
    // Callers that get a nonzero count may read sys_para without testing it again, as the points
    // and the roll do.
    if (!sys_para || btl_world_u32(SP::OFF_SCOUT_OFF) != 0 || sys_para[SP::OFF_DROP_BLOCK] != 0) return 0;
    if (pool_monster_count() >= party_cap_get()) return 0;
    int32_t n = 0;
    each_member_present([&](uint8_t* u) { n += recruits(u) ? 1 : 0; });
    return n;
}

void nakama_recruit_points_add(const uint8_t* killer, const uint8_t* victim) {
    if (!victim || btl_unit::side(victim) != BTL_SIDE_ENEMY || chr_kind_class(victim) == kClassNever) return;
    const int32_t kind = btl_unit::kind(victim);
    if (!kind_ok(kind) || nakama_recruiter_count() == 0) return;
    // A kill is worth 1 point, or 10 with the killer's ability. The item and a scout in the party
    // each double that, so one kill gives at most 40.
    const int32_t once = 1 + (killer && chr_ability_count(killer, kAbilityMorePoints) > 0 ? 9 : 0);
    int32_t add = once * (killer && chr_has_item_1746(killer) ? 2 : 1);
    if (members_with(kAbilityScout) > 0) add *= 2;
    const int32_t points = plat::rd_u16(sys_para, points_off(kind)) + add;
    // The counter has 16 bits, so the sum is held at 65535; 65530 plus 40 would otherwise wrap
    // round to 34.
    plat::wr_u16(sys_para, points_off(kind), static_cast<uint16_t>(std::min(points, 0xFFFF)));
}

int32_t nakama_recruit_roll(uint8_t* unit) {
    if (!unit || btl_unit::side(unit) != BTL_SIDE_ENEMY || nakama_recruiter_count() == 0) return 0;
    const int32_t kind = btl_unit::kind(unit);
    const uint8_t rank = chr_kind_rank(unit);
    // The rank is checked against the table's size before it is used as an index, and a divisor of
    // 0 leaves here before the division below.
    if (!kind_ok(kind) || btl_is_aura_kind(kind) || chr_kind_class(unit) == kClassNever || kind_is_human(kind) ||
        rank >= std::size(kRankDivisor) || kRankDivisor[rank] == 0)
        return 0;
    int64_t d = kRankDivisor[rank];
    const int64_t n = kind_pool_count(kind);
    const bool scout = members_with(kAbilityScout) > 0;
    // Companions of the kind already in the pool make another less likely. With divisor 50 and two
    // owned, normal difficulty gives 150, or 50 with a scout; hard gives 450, or 150 with a scout.
    // With none owned the divisor stays 50 in all four cases.
    if (!diff_is_hard_any()) {
        if (n > 0 && !scout) d *= n + 1;
    } else if (!scout) {
        d *= (n + 1) * (n + 1);
    } else if (n > 0) {
        d *= n + 1;
    }
    const int64_t points = plat::rd_u16(sys_para, points_off(kind));
    // Multiplying before dividing keeps small chances alive: 10 points over 150 give 10000 / 150 =
    // 66 per mille, where dividing first would give 0. The unit's own extra is added afterwards,
    // undivided, at 10 per mille for each unit of it.
    const int64_t chance = (points + plat::rd_i32(unit, CHR::OFF_RECRUIT_BONUS)) * kPerMille / d +
                           static_cast<int64_t>(plat::rd_i32(unit, CHR::OFF_RECRUIT_PERMILLE)) * 10;
    // The draw lies between 0 and 999, so a chance of 1000 or more always succeeds and one of 0 or
    // less never does.
    return static_cast<int64_t>((rnd_get() & 0xFFFF) % kPerMille) < chance ? 1 : 0;
}

int32_t btl_spawn_variant_chance() {
    // Nobody with the ability gives 10, and three members with it give 40.
    return (members_with(kAbilityVariant) + 1) * 10;
}

int32_t btl_aura_kind_pick(int64_t level) {
    const int64_t l = std::min(level, kAuraLevelCap);
    const int64_t* thresholds = diff_is_hard_any() ? kAuraThresholdsHard : kAuraThresholds;
    int32_t tier = -1;
    for (int32_t i = 0; i < 10; i++)
        if (l >= thresholds[i]) tier = i;
    // A level below the first threshold, 20 in both tables, has no aura kind.
    if (tier < 0) return 0;
    int32_t kinds[std::size(kAuraTiers)];
    int32_t n = 0;
    // Lower tiers stay in the draw: tier 2 picks among 682, 683, 689 and 690. Tier 0 has an entry,
    // so n is at least 1 and the modulo below never divides by zero.
    for (const AuraTier& a : kAuraTiers)
        if (a.tier <= tier) kinds[n++] = a.kind;
    return kinds[(rnd_get() & 0xFFFF) % n];
}
