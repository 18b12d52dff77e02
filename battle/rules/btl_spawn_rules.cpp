// How many enemies may be present, which kinds may appear at a level, and the filter that keeps rare kinds rare.
#include <algorithm>
#include <iterator>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "data/game_rand.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/para_dat.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/roster.hpp"
#include "quest/encounter.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

namespace {

// The cap rises by one at each level reached; 26 stands twice in the normal list.
constexpr int64_t kCapStepsHard[] = {5, 8, 10, 12, 15, 20, 26, 31, 51, 71, 101, 121, 141, 161, 181, 201, 251};
constexpr int64_t kCapStepsNormal[] = {5, 8, 10, 26, 26, 51, 76, 101, 151, 201, 301, 401, 501, 601, 701, 801, 901};
constexpr int32_t kCapMission = 64, kCapMax = 64;

constexpr int32_t kRareKinds[] = {242, 902, 987, 1105, 1152, 1153};
constexpr int32_t kRarePresentMax = 4;

// The kind records: 128 records of five words; a value of 0 or less names no kind.
constexpr int32_t kKindRecords = 128, kKindWords = 5;
// Tables of the boss encounter's reinforcements in the pick data.
constexpr int32_t kReinfFirst = 202, kReinfCount = 31, kReinfExtraA = 233, kReinfExtraB = 234;
constexpr int32_t kReinfPickLevel = 111, kReinfLevelA = 211, kReinfLevelB = 511;
constexpr int32_t kCandidatesMax = kReinfCount + 2;

int32_t kind_word(int64_t record, int32_t word) {
    if (record < 0 || record >= kKindRecords) return 0;
    return static_cast<int32_t>(btl_world_u32(SP::OFF_FLOOR_KINDS + 20 * static_cast<uint32_t>(record) + 4 * word));
}

uint32_t draw100() {
    return (rnd_get() & 0xffff) % 100;
}

struct Candidates {
    int32_t kinds[kCandidatesMax];
    int32_t count = 0;
    void add(int32_t kind) {
        if (count < kCandidatesMax) kinds[count++] = kind;
    }
};

// The records of the level's place in its hundred, in the order both picks list them: with k the place, (k+2).0,
// (k+1).1, (k+1).0, then k.2, k.1 from the second place and (k-1).2 from the third.
template <typename F> void level_words(int64_t k, F take) {
    const int64_t j = k + 1;
    take(kind_word(j + 1, 0));
    take(kind_word(j, 1));
    take(kind_word(j, 0));
    if (k >= 1) {
        take(kind_word(k, 2));
        take(kind_word(k, 1));
    }
    if (k >= 2) take(kind_word(k - 1, 2));
}

// The first candidate above 0 from the one after the kept table's value on; then the paired kind of a kind met
// a hundred times may take its place.
int32_t choose(const Candidates& c) {
    if (c.count == 0) return 0;
    const int32_t s = game_rand_next();
    int32_t kind = 0;
    for (int32_t step = 0, i = (s + 1) % c.count; step < c.count && kind == 0; step++, i = (i + 1) % c.count)
        if (c.kinds[i] > 0) kind = c.kinds[i];
    if (kind != 0 && kind_count_reached_100(kind) && static_cast<int32_t>(draw100()) < btl_spawn_variant_chance())
        if (const int32_t pair = chr_pair_first_of(kind)) kind = pair;
    return kind;
}

} // namespace

int32_t btl_enemy_cap() {
    if (btl_mission_running()) return kCapMission;
    const int64_t level = btl_adventure_level();
    int32_t cap = level >= 3 ? 5 : 4;
    const bool hard = diff_is_hard_any();
    for (int64_t step : hard ? kCapStepsHard : kCapStepsNormal)
        if (level >= step) cap++;
    const int32_t kind = encounter_kind();
    if (!hard && kind >= 1 && kind <= 3) cap /= 2;
    return std::min(cap, kCapMax);
}

bool btl_enemy_room() {
    if (btl_mission_running()) return true;
    return btl_enemy_count_plain() < btl_enemy_cap() && !chr_stage_units_nearly_full();
}

bool btl_spawn_kind_ok(int32_t kind) {
    if (std::find(std::begin(kRareKinds), std::end(kRareKinds), kind) == std::end(kRareKinds)) return true;
    if (diff_is_hard_any()) return false;
    const int32_t present = btl_enemy_kind_count(kind);
    if (present >= kRarePresentMax) return false;
    return static_cast<int32_t>(draw100()) < (5 - present) * 20;
}

bool btl_kind_present(int32_t kind) {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (btl_unit::in_use(u) && btl_unit::side(u) == BTL_SIDE_ENEMY && btl_unit::kind(u) == kind && chr_at_place(u))
            return true;
    }
    return false;
}

int32_t btl_spawn_pick_kind(int64_t level) {
    const int64_t k = sub_clamp64(level, 1) % 100;
    Candidates c;
    level_words(k, [&](int32_t kind) {
        if (kind > 0 && btl_spawn_kind_ok(kind)) c.add(kind);
    });
    if (c.count == 0) {
        // Nothing passed: the place's own first word and the place before it, unfiltered.
        for (int32_t kind : {kind_word(k, 0), k >= 1 ? kind_word(k - 1, 1) : 0, k >= 1 ? kind_word(k - 1, 0) : 0})
            if (kind > 0) c.add(kind);
    }
    return choose(c);
}

int32_t btl_spawn_pick_kind_reinf(int64_t level) {
    Candidates c;
    if (level < kReinfPickLevel) {
        level_words(sub_clamp64(level, 1) % 100, [&](int32_t kind) {
            if (kind > 0) c.add(kind);
        });
        return choose(c);
    }
    const int64_t t = btl_world_i64(SP::OFF_TURN_COUNT);
    const auto turn_mod = [t](int64_t m) { return static_cast<int32_t>(((t % m) + m) % m); };
    for (int32_t i = 0; i < kReinfCount; i++)
        c.add(pick20_value(kReinfFirst + (turn_mod(16) + 1 + i) % kReinfCount, 0));
    if (level >= kReinfLevelA) {
        const int32_t x = 240 + turn_mod(23);
        if (btl_kind_present(x)) {
            c.kinds[8] = pick20_value(kReinfExtraA, 0);
            c.kinds[9] = pick20_value(x, 0);
            c.count = 10;
        } else {
            c.add(pick20_value(kReinfExtraA, 0));
        }
    }
    if (level >= kReinfLevelB) {
        const int32_t y = 240 + turn_mod(18);
        if (btl_kind_present(y)) {
            c.kinds[10] = pick20_value(kReinfExtraB, 0);
            c.kinds[11] = pick20_value(y, 1);
            c.count = 12;
        } else {
            c.add(pick20_value(kReinfExtraB, 0));
        }
    }
    return choose(c);
}

int32_t btl_spawn_tier() {
    constexpr int32_t kTiers[6] = {1, 1, 2, 1, 1, 2};
    const uint32_t rank = btl_world_u32(SP::OFF_STAGE_RANK);
    return rank < 6 ? kTiers[rank] : 1;
}

uint8_t* btl_spawn_make(int32_t kind, int64_t level, int32_t col, int32_t row, uint32_t state) {
    if (kind <= 0) return nullptr;
    uint8_t* u = chr_get_by_id(chr_make_enemy(kind, level));
    if (!u) return nullptr;
    plat::wr_i32(u, CHR::OFF_CELL_X, col);
    plat::wr_i32(u, CHR::OFF_CELL_Y, row);
    plat::wr_u32(u, CHR::OFF_STATE, state);
    return u;
}
