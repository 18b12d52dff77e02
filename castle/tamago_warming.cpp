/*
 * Runs the warming of eggs by the characters seated with them, from the check before the start to
 * the tidying afterwards. Each question is answered by walking the seats of one group and reading
 * the unit records found there. The start checks the status, works out the requirement from the
 * levels and writes the same requirement, stamp and egg id into the egg and its free warmers. The
 * cleanup looks for groups still warming without an egg, frees their units and empties their
 * seats.
 */
#include "castle/tamago_warming.hpp"

#include "castle/seats.hpp"
#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {
constexpr int32_t kNoEggTurns = 100000;
constexpr int32_t kEggGroups = 2;

struct Group {
    int32_t first, count;
};
// In an egg category group 1 is seats 4 to 7. In any other category g is ignored and the used
// seats form a single group.
Group group_seats(int32_t c, int32_t g) {
    if (c >= kCatEggFirst && c <= kCatEggLast) return {4 * g, 4};
    return {0, kSeatsUsed};
}
// Visits occupied seats in ascending order; an id without a record is skipped, so f gets a
// non-null record.
template <class F> void each_occupant(int32_t c, int32_t g, F f) {
    const Group grp = group_seats(c, g);
    for (int32_t s = grp.first; s < grp.first + grp.count; ++s) {
        const uint32_t id = siro_slots(c, s);
        if (uint8_t* u = id ? chr_get_by_id(static_cast<int32_t>(id)) : nullptr) f(u);
    }
}
bool is_egg(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_EGG_MARK) != 0;
}
uint32_t state(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_STATE);
}
// The group's egg (the last met) and how many eggs it holds.
uint8_t* group_egg(int32_t c, int32_t g, int32_t* eggs = nullptr) {
    uint8_t* egg = nullptr;
    int32_t n = 0;
    each_occupant(c, g, [&](uint8_t* u) {
        if (is_egg(u)) egg = u, ++n;
    });
    if (eggs) *eggs = n;
    return egg;
}
// Only a ready unit can warm; one that is already warming or otherwise busy sits in the seat
// without counting.
bool free_warmer(const uint8_t* u) {
    return !is_egg(u) && state(u) == CHR::STATE_READY;
}
int32_t pending_group() {
    return siro_chr_action == 4 ? 1 : 0;
}
void mark_warming(uint8_t* u, uint32_t need, uint64_t stamp, uint32_t egg_id) {
    plat::wr_u32(u, CHR::OFF_HATCH_NEED, need);
    plat::wr_u64(u, CHR::OFF_WARM_STAMP, stamp);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_WARMING);
    plat::wr_u32(u, CHR::OFF_WARM_EGG, egg_id);
    // The trip words include the count of turns passed (OFF_EGG_TURNS), so this also starts the
    // warming from turn 0.
    for (uint32_t i = 0; i < CHR::TRIP_WORDS_LEN; i += 4) plat::wr_u32(u, CHR::OFF_TRIP_WORDS + i, 0);
}
} // namespace

bool siro_tamago_warming(int32_t c, int32_t g) {
    bool warming = false;
    each_occupant(c, g, [&](uint8_t* u) { warming = warming || state(u) == CHR::STATE_WARMING; });
    return warming;
}

bool siro_tamago_ready(int32_t c, int32_t g) {
    return siro_tamago_status(c, g) == 0;
}

int32_t siro_tamago_status(int32_t c, int32_t g) {
    int32_t eggs = 0;
    group_egg(c, g, &eggs);
    // The eggs are judged before the warmers, so two eggs with no warmer give 2, not 3.
    if (eggs == 0) return 1;
    if (eggs >= 2) return 2;
    bool warmer = false;
    each_occupant(c, g, [&](uint8_t* u) { warmer = warmer || free_warmer(u); });
    return warmer ? 0 : 3;
}

// Sixty times the egg's level, divided by the summed levels of the ready warmers. An egg of level
// 50 with warmers of 100 and 200 needs 3000 / 300 = 10.
int32_t siro_tamago_need(int32_t c, int32_t g) {
    int64_t level = 0, sum = 0;
    each_occupant(c, g, [&](uint8_t* u) {
        if (is_egg(u))
            level = plat::rd_i64(u, CHR::OFF_LEVEL);
        else if (state(u) == CHR::STATE_READY)
            sum = add_cap64(sum, plat::rd_i64(u, CHR::OFF_LEVEL));
    });
    // With no ready warmer the sum is 0; a divisor of 1 keeps the division defined.
    if (sum == 0) sum = 1;
    // The product is formed in 128 bits because a very high level times 60 would overflow 64 bits.
    const int64_t q = clamp_i64(static_cast<__int128>(level) * 60 / sum);
    // Held to 1-600: level 1 against a sum of 100 gives 0 and becomes 1.
    return static_cast<int32_t>(q < 1 ? 1 : q >= kHatchNeedMax ? kHatchNeedMax : q);
}

int32_t siro_tamago_turns(int32_t g) {
    // Rounds up to whole turns: 5 gives 1, 6 gives 2 and the greatest requirement, 600, gives 120.
    return (siro_tamago_need(siro_chr_cat, g) + 4) / 5;
}
int32_t siro_tamago_turns() {
    return siro_tamago_turns(pending_group());
}

int32_t siro_tamago_group_turns_left(int32_t g) {
    const uint8_t* egg = group_egg(siro_chr_cat, g);
    return egg ? tamago_turns_left(egg) : kNoEggTurns;
}

// A group's lead is its first occupant in seat order that is not an egg, whatever its state.
bool siro_tamago_is_lead(int32_t unit_id) {
    for (int32_t c = kCatEggFirst; c <= kCatEggLast; ++c)
        for (int32_t g = 0; g < kEggGroups; ++g) {
            const uint8_t* lead = nullptr;
            each_occupant(c, g, [&](uint8_t* u) {
                if (!lead && !is_egg(u)) lead = u;
            });
            if (lead && plat::rd_i32(lead, CHR::OFF_UNIT_ID) == unit_id) return true;
        }
    return false;
}

void siro_tamago_start() {
    const int32_t c = siro_chr_cat, g = pending_group();
    // Warming starts only with one egg and a free warmer, so a group never warms two eggs.
    if (!sys_para || !siro_tamago_ready(c, g)) return;
    uint8_t* egg = group_egg(c, g);
    // Must come before the marking: warmers no longer in the ready state drop out of the level
    // sum.
    const uint32_t need = static_cast<uint32_t>(siro_tamago_need(c, g));
    plat::wr_i64(sys_para, SP::OFF_STAT_HATCHES, add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_HATCHES), 1));
    const uint64_t stamp = clock_stamp_get();
    const uint32_t egg_id = plat::rd_u32(egg, CHR::OFF_UNIT_ID);
    mark_warming(egg, need, stamp, egg_id);
    each_occupant(c, g, [&](uint8_t* u) {
        if (!free_warmer(u)) return;
        mark_warming(u, need, stamp, egg_id);
        plat::wr_i64(u, CHR::OFF_EGGS_WARMED, add_cap64(plat::rd_i64(u, CHR::OFF_EGGS_WARMED), 1));
    });
}

void siro_tamago_cleanup() {
    for (int32_t c = kCatEggFirst; c <= kCatEggLast; ++c)
        for (int32_t g = 0; g < kEggGroups; ++g) {
            if (!siro_tamago_warming(c, g) || group_egg(c, g)) continue;
            each_occupant(c, g, [](uint8_t* u) {
                if (state(u) == CHR::STATE_WARMING) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
                // Emptied seats take the placed-room mark with them, as every other unseating does.
                plat::wr_u32(u, CHR::OFF_ROOM_TYPE, 0);
            });
            // The seats are cleared last because the walk above finds its units through them.
            for (int32_t s = 4 * g; s < 4 * g + 4; ++s) siro_seat_set(c, s, 0);
        }
}
