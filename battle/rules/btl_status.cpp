/*
 * Keeps a unit's statuses inside its raw record: a count and a fixed array of entries, each with
 * an id, turns, level, value and expired flag. Adding, finding and counting look at active
 * entries, those with an id and no expired flag. Removing empties an entry in place, and the hole
 * stays until a stacking add reuses it or compaction closes it. The ticks count turns down and
 * flag what runs out; the turn tick then compacts the list of a unit that still has HP.
 */
#include "battle/rules/btl_status.hpp"

#include <cstring>

#include "battle/rules/btl_unit_fields.hpp"
#include "data/units/unit_rules.hpp"

namespace {

// Statuses that stop a unit from acting, in the order they are asked.
constexpr int32_t kBlocking[] = {55, 72, 37, 34, 40, 41, 43, 42, 46, 63, 67, 74};
// Statuses that are no harm, and that the dispel group keeps.
constexpr int32_t kHarmless[] = {33, 34, 35, 36, 37, 52, 64, 82, 83, 159};
// Statuses the cure group takes away (and the reflect of fewer than 200 turns).
constexpr int32_t kCured[] = {10, 13, 18, 24, 33, 34, 35, 36, 37, 39, 40, 43, 58, 64, 74, 152};
// Statuses that count down at the unit's own action, first entry of each.
constexpr int32_t kActionTicks[] = {37, 34, 40, 41, 43, 42, 46, 63, 67, 33, 39, 24};
constexpr int32_t kLastingReflectTurns = 200;

template <size_t N> bool one_of(const int32_t (&ids)[N], int32_t id) {
    for (int32_t x : ids)
        if (x == id) return true;
    return false;
}

// Entries in use; a count beyond the list (a damaged record) stops at its end.
uint32_t entry_count(const uint8_t* u) {
    const uint32_t n = plat::rd_u32(u, CHR::OFF_STATUS_COUNT);
    return n < CHR::STATUS_MAX ? n : CHR::STATUS_MAX;
}

// Does no range check: i must stay below STATUS_MAX.
uint8_t* entry(uint8_t* u, uint32_t i) {
    return u + CHR::OFF_STATUS + STATUS::SIZE * i;
}
const uint8_t* entry(const uint8_t* u, uint32_t i) {
    return u + CHR::OFF_STATUS + STATUS::SIZE * i;
}

int32_t id_of(const uint8_t* e) {
    return e[STATUS::OFF_ID];
}
bool active(const uint8_t* e) {
    return e[STATUS::OFF_ID] != 0 && e[STATUS::OFF_EXPIRED] == 0;
}
bool lasting_reflect(const uint8_t* e) {
    return id_of(e) == kStatusReflect && e[STATUS::OFF_TURNS] >= kLastingReflectTurns;
}

// Overwrites the whole entry and clears the expired flag. Id, turns and level keep only their low
// byte, so a level of -1 would be stored as 255.
void fill(uint8_t* e, int32_t id, int32_t turns, int32_t level, int32_t value) {
    plat::wr_u16(e, STATUS::OFF_VALUE, static_cast<uint16_t>(value));
    e[STATUS::OFF_ID] = static_cast<uint8_t>(id);
    e[STATUS::OFF_TURNS] = static_cast<uint8_t>(turns);
    e[STATUS::OFF_LEVEL] = static_cast<uint8_t>(level);
    e[STATUS::OFF_EXPIRED] = 0;
}

// Empties value, id, turns and level; the expired flag too unless kept.
void empty(uint8_t* e, bool keep_expired = false) {
    // Read first, because fill clears the flag.
    const uint8_t expired = e[STATUS::OFF_EXPIRED];
    fill(e, 0, 0, 0, 0);
    if (keep_expired) e[STATUS::OFF_EXPIRED] = expired;
}

// Both poisons ignore the turns asked for and become permanent, which count_down leaves alone.
int32_t lasting_turns(int32_t id, int32_t turns) {
    return id == kStatusPoison || id == kStatusDeadlyPoison ? kStatusPermanentTurns : turns;
}

// A full list takes no more: the entry is dropped.
void append(uint8_t* u, int32_t id, int32_t turns, int32_t level, int32_t value) {
    const uint32_t n = entry_count(u);
    if (n >= CHR::STATUS_MAX) return;
    fill(entry(u, n), id, turns, level, value);
    plat::wr_u32(u, CHR::OFF_STATUS_COUNT, n + 1);
}

void count_down(uint8_t* e) {
    const uint8_t turns = e[STATUS::OFF_TURNS];
    // Entries at 0 turns or at the permanent value do not move. Otherwise 2 becomes 1, and 1
    // becomes 0 with the expired flag set while the id stays.
    if (!active(e) || turns == 0 || turns >= kStatusPermanentTurns) return;
    e[STATUS::OFF_TURNS] = static_cast<uint8_t>(turns - 1);
    if (turns == 1) e[STATUS::OFF_EXPIRED] = 1;
}

template <typename F> void each_entry(uint8_t* u, F f) {
    // The count is read once, and emptying an entry does not shift the others, so a callback may
    // empty entries during the walk.
    const uint32_t n = entry_count(u);
    for (uint32_t i = 0; i < n; i++) f(entry(u, i));
}
template <typename F> void each_entry(const uint8_t* u, F f) {
    const uint32_t n = entry_count(u);
    for (uint32_t i = 0; i < n; i++) f(entry(u, i));
}

} // namespace

void btl_status_clear_all(uint8_t* unit) {
    if (!unit) return;
    // Goes over the whole array, not just the entries in use, so nothing old is left beyond the
    // count.
    for (uint32_t i = 0; i < CHR::STATUS_MAX; i++) empty(entry(unit, i));
    plat::wr_u32(unit, CHR::OFF_STATUS_COUNT, 0);
}

// Leaves one active entry of the id: the first match is overwritten in place and further ones are
// emptied. Without a match the status is appended, and holes are not reused.
void btl_status_add(uint8_t* unit, int32_t id, int32_t turns, int32_t level, int32_t value) {
    if (!unit) return;
    turns = lasting_turns(id, turns);
    bool found = false;
    each_entry(unit, [&](uint8_t* e) {
        if (!active(e) || id_of(e) != id) return;
        if (found) {
            empty(e);
            return;
        }
        fill(e, id, turns, level, value);
        found = true;
    });
    if (!found) append(unit, id, turns, level, value);
}

// Does not look for an entry of the same id, so several can stand side by side. The two group ids
// act at once and are never stored.
void btl_status_add_stack(uint8_t* unit, int32_t id, int32_t turns, int32_t level, int32_t value) {
    if (!unit) return;
    if (id == kStatusCureGroup) {
        btl_status_cure_group(unit);
        return;
    }
    if (id == kStatusDispelGroup) {
        btl_status_dispel_group(unit);
        return;
    }
    turns = lasting_turns(id, turns);
    const uint32_t n = entry_count(unit);
    for (uint32_t i = 0; i < n; i++) {
        uint8_t* e = entry(unit, i);
        // Takes the first hole, but not one whose expired flag is still set, as the dispel can
        // leave behind; that one waits for compaction.
        if (id_of(e) == 0 && e[STATUS::OFF_EXPIRED] == 0) {
            fill(e, id, turns, level, value);
            return;
        }
    }
    append(unit, id, turns, level, value);
}

void btl_status_remove(uint8_t* unit, int32_t id) {
    if (!unit) return;
    each_entry(unit, [id](uint8_t* e) {
        if (active(e) && id_of(e) == id) empty(e);
    });
    // These ids stand for whole groups, so removing one clears its group.
    if (id == kStatusCureGroup) btl_status_cure_group(unit);
    if (id == kStatusDispelGroup) btl_status_dispel_group(unit);
}

// Gives the first active entry in list order. The pointer leads into the record and may mean
// another status once the list is compacted.
uint8_t* btl_status_find(uint8_t* unit, int32_t id) {
    if (!unit) return nullptr;
    const uint32_t n = entry_count(unit);
    for (uint32_t i = 0; i < n; i++)
        if (active(entry(unit, i)) && id_of(entry(unit, i)) == id) return entry(unit, i);
    return nullptr;
}

int32_t btl_status_count(const uint8_t* unit, int32_t id) {
    if (!unit) return 0;
    int32_t k = 0;
    each_entry(unit, [&](const uint8_t* e) { k += active(e) && id_of(e) == id; });
    return k;
}

int32_t btl_status_level_count(const uint8_t* unit, int32_t id, int32_t level) {
    if (!unit) return 0;
    int32_t k = 0;
    each_entry(unit, [&](const uint8_t* e) { k += active(e) && id_of(e) == id && e[STATUS::OFF_LEVEL] == level; });
    return k;
}

// Moves the active entries down in their order and zeroes the tail: A, expired, B becomes A, B
// with a count of 2.
void btl_status_compact(uint8_t* unit) {
    if (!unit) return;
    const uint32_t n = entry_count(unit);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; i++) {
        uint8_t* e = entry(unit, i);
        if (!active(e)) continue;
        // kept never passes i, so the copy lands on a slot already dealt with. It is skipped when
        // they are equal, as memcpy must not overlap.
        if (kept != i) std::memcpy(entry(unit, kept), e, STATUS::SIZE);
        kept++;
    }
    for (uint32_t i = kept; i < n; i++) std::memset(entry(unit, i), 0, STATUS::SIZE);
    plat::wr_u32(unit, CHR::OFF_STATUS_COUNT, kept);
}

bool btl_status_has_35(const uint8_t* unit) {
    return btl_status_count(unit, kStatusPoison) > 0;
}
bool btl_status_has_36(const uint8_t* unit) {
    return btl_status_count(unit, kStatusDeadlyPoison) > 0;
}

int32_t btl_unit_block_status(const uint8_t* unit) {
    if (!unit) return 0;
    // Lack of HP comes before any status. After it the order of kBlocking decides: a unit with 37
    // and 55 answers 55.
    if (btl_unit::hp(unit) <= 0) return kStatusNoHp;
    for (int32_t id : kBlocking)
        if (btl_status_count(unit, id) > 0) return id;
    return 0;
}

int32_t btl_status_harmful_count(const uint8_t* unit) {
    if (!unit) return 0;
    int32_t k = 0;
    each_entry(unit, [&](const uint8_t* e) {
        const int32_t id = id_of(e);
        // Looks at the id alone, so an expired entry counts until it is compacted away.
        k += id != 0 && !one_of(kHarmless, id) && !lasting_reflect(e);
    });
    return k;
}

int32_t btl_status_dispel_group(uint8_t* unit) {
    if (!unit) return 0;
    // Runs on each dispel of a unit, even if no entry is then cleared.
    chr_skillset_restore(unit);
    int32_t k = 0;
    each_entry(unit, [&](uint8_t* e) {
        const int32_t id = id_of(e);
        if (id == 0 || one_of(kHarmless, id) || lasting_reflect(e)) return;
        empty(e, true);
        k++;
    });
    return k;
}

int32_t btl_status_cure_group(uint8_t* unit) {
    if (!unit) return 0;
    int32_t k = 0;
    each_entry(unit, [&](uint8_t* e) {
        const int32_t id = id_of(e);
        // A reflect with 199 turns passes the second test and one with 200 does not.
        if (!one_of(kCured, id) && !(id == kStatusReflect && !lasting_reflect(e))) return;
        empty(e);
        k++;
    });
    return k;
}

void btl_status_tick_action(uint8_t* unit) {
    if (!unit) return;
    // With two entries of one id only the first loses a turn; the second starts once the first has
    // expired.
    for (int32_t id : kActionTicks)
        if (uint8_t* e = btl_status_find(unit, id)) count_down(e);
}

void btl_status_tick_turn(uint8_t* unit) {
    if (!unit) return;
    each_entry(unit, [](uint8_t* e) {
        // Statuses that tick at the unit's action are counted down here as well.
        if (id_of(e) != kStatusPlayback) count_down(e);
    });
    // A unit without HP keeps its expired entries in place.
    if (btl_unit::hp(unit) > 0) btl_status_compact(unit);
}

// Does not compact, so an entry that runs out here stays in the list, flagged as expired.
void btl_status_tick_159(uint8_t* unit) {
    if (!unit) return;
    each_entry(unit, [](uint8_t* e) {
        if (id_of(e) == kStatusPlayback) count_down(e);
    });
}
