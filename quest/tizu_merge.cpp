/*
 * Fuses map b into a copy of map a. tizu_merge runs the preview into tizu_merge_scratch and then
 * the store, which puts that buffer in place of both maps, so a store needs a preview of the same
 * two ids there first. The preview starts from tizu_merge_calc and swaps in a freshly made special
 * map when the fusion has changed the prefix to a special one. The calculation settles the stars
 * early, because party size, enemy slots and demon-king shares depend on them.
 */
#include "quest/tizu_merge.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_create.hpp"
#include "quest/tizu_metal.hpp"
#include "quest/tizu_names.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

uint8_t tizu_merge_scratch[TIZU::SIZE];

namespace {

constexpr int64_t kPlusMax = 99'999'999;
constexpr uint8_t kPartyByStars[4] = {10, 8, 6, 4};
constexpr uint16_t kTravelKind = 1105; // stands in for bosses that may not move into another map

uint16_t u16_at(const uint8_t* r, uint32_t off) {
    return plat::rd_u16(r, off);
}

// Bosses bound to their own map.
bool stays_home(int32_t kind) {
    return (kind >= 1174 && kind <= 1176) || (kind >= 1197 && kind <= 1206);
}
// Demon-king bosses, which a treasure map may not take in.
bool maou_boss(int32_t kind) {
    return (kind >= 1156 && kind <= 1158) || (kind >= 1160 && kind <= 1167) || (kind >= 1170 && kind <= 1173);
}

// The boss index that recognises boss sets; -1 for other kinds.
int32_t boss_index(int32_t kind) {
    // The order matters to boss_set_prefix, which counts indexes 0..11 and tests 9 (1173), 10
    // (1171) and 13 (1172) on their own.
    constexpr int32_t kBosses[15] = {1156, 1157, 1158, 1160, 1161, 1162, 1163, 1164,
                                     1165, 1173, 1171, 1166, 1167, 1172, 1170};
    for (int32_t i = 0; i < 15; i++)
        if (kBosses[i] == kind) return i;
    return -1;
}

bool special_prefix(int32_t prefix) {
    return prefix >= 27 && prefix <= 36;
}
bool maou_special_prefix(int32_t prefix) {
    return prefix >= 33 && prefix <= 36;
}

void take_enemies(uint8_t* out, const uint8_t* b, uint32_t n) {
    for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++) {
        int32_t kind = u16_at(b, TIZU::enemy(i));
        if (kind == 0) continue;
        if (stays_home(kind)) kind = kTravelKind;
        int32_t slot = -1;
        // The loop does not stop early, so the last empty slot wins: with slots 0..3 taken and n
        // at 6, slot 5 fills first, then 4. After that a random slot below n is overwritten, which
        // may hold one of the map's own enemies.
        for (uint32_t j = 0; j < n; j++)
            if (u16_at(out, TIZU::enemy(j)) == 0) slot = static_cast<int32_t>(j);
        if (slot < 0) slot = rnd_get() % n;
        plat::wr_u16(out, TIZU::enemy(slot), static_cast<uint16_t>(kind));
    }
}

void take_specials(uint8_t* out, const uint8_t* b, bool into_treasure) {
    for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++) {
        int32_t kind = u16_at(b, TIZU::special(i));
        if (kind == 0) continue;
        if (stays_home(kind) || (into_treasure && maou_boss(kind))) kind = kTravelKind;
        int32_t slot;
        // Slot 0 is never written, so the map keeps its own first boss. Free slots fill in the
        // order 3, 2, 1; then one of the three is overwritten.
        if (u16_at(out, TIZU::special(3)) == 0)
            slot = 3;
        else if (u16_at(out, TIZU::special(2)) == 0)
            slot = 2;
        else if (u16_at(out, TIZU::special(1)) == 0)
            slot = 1;
        else
            slot = 1 + rnd_get() % 3;
        plat::wr_u16(out, TIZU::special(slot), static_cast<uint16_t>(kind));
    }
}

struct MetalCount {
    int32_t m[5] = {}; // by metal index 1..4
    int32_t total = 0, kinds = 0;
};
MetalCount count_metal(const uint8_t* a, const uint8_t* b) {
    MetalCount c;
    // Counts the two source maps and not the merged one, so a metal unit overwritten in the merge
    // still counts.
    for (const uint8_t* r : {a, b}) {
        for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++)
            if (const int32_t m = tizu_metal_index(u16_at(r, TIZU::enemy(i)))) c.m[m]++, c.total++;
        for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++)
            if (const int32_t m = tizu_metal_index(u16_at(r, TIZU::special(i)))) c.m[m]++, c.total++;
    }
    for (int32_t m = 1; m <= 4; m++)
        if (c.m[m] > 0) c.kinds++;
    return c;
}

int32_t metal_prefix(uint8_t* out, const MetalCount& c, int32_t prefix) {
    // Four or more of a single kind give that kind's row: kind 2 gives 28.
    if (c.kinds == 1)
        for (int32_t m = 1; m <= 4; m++)
            if (c.m[m] >= 4) prefix = 26 + m;
    // Later tests override earlier ones: three units of kind 1 and one of kind 2 set 27 and then
    // 32. Three or more kinds end at the all-metal row.
    if (c.kinds >= 2 && c.total >= 4) {
        if (c.m[1] > 0) prefix = 27;
        if (c.m[2] > 0) prefix = 32;
        if (c.m[3] > 0) prefix = 31;
    }
    if (c.total >= 4 && c.kinds >= 3) {
        prefix = kTizuPrefixAllMetal;
        tizu_keep_only_metal(out, TIZU::SPECIAL_SLOTS);
    }
    return prefix;
}

int32_t boss_set_prefix(const uint8_t* a, const uint8_t* b, int32_t prefix) {
    uint8_t mask[15] = {};
    for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++) {
        if (const int32_t x = boss_index(u16_at(a, TIZU::special(i))); x >= 0) mask[x] |= 1;
        if (const int32_t x = boss_index(u16_at(b, TIZU::special(i))); x >= 0) mask[x] |= 2;
    }
    int32_t marked = 0;
    for (int32_t x = 0; x <= 11; x++)
        if (mask[x]) marked++;
    // Six different bosses among the first twelve indexes give 36. The tests below win over that:
    // 1171 in both maps gives 34, and 1172 in one with 1173 in the other gives 35.
    if (marked >= 6) prefix = 36;
    if (mask[10] == 3) prefix = 34;
    if (((mask[9] & 1) && (mask[13] & 2)) || ((mask[13] & 1) && (mask[9] & 2))) prefix = 35;
    return prefix;
}

void set_chances(uint8_t* out, const uint8_t (&chance)[TIZU::CLASS_COUNT]) {
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) out[TIZU::class_chance(k)] = chance[k];
}

// The weapon, armour or accessory kinds that two maps of the same item middle narrow down to.
int32_t narrowed_middle(int32_t middle, int64_t plus) {
    constexpr uint8_t kWeapons[] = {22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34};
    constexpr uint8_t kArmour[] = {36, 37, 38, 39, 40, 41, 42, 43};
    constexpr uint8_t kAccessories[] = {44};
    const uint8_t* list = middle == 17 ? kWeapons : middle == 18 ? kArmour : kAccessories;
    const int64_t n = middle == 17 ? std::size(kWeapons) : middle == 18 ? std::size(kArmour) : 1;
    // The merged plus picks the entry: middle 17 with plus 30 gives index 30 % 12 = 6, which is
    // 28. Adding n keeps a negative plus from giving a negative index.
    return list[((plus % n) + n) % n];
}

} // namespace

void tizu_merge_calc(int32_t id_a, int32_t id_b, uint8_t* out) {
    const uint8_t* pa = tizu_find(id_a);
    const uint8_t* pb = tizu_find(id_b);
    if (!pa || !pb) return;
    // Working copies, so writing to out cannot change what later steps read, even if out is one of
    // the two records.
    uint8_t a[TIZU::SIZE], b[TIZU::SIZE];
    std::memcpy(a, pa, TIZU::SIZE);
    std::memcpy(b, pb, TIZU::SIZE);
    const bool a_maou = tizu_rec_kind(a) == 1, b_maou = tizu_rec_kind(b) == 1;
    const bool hard = diff_is_hard_any();

    std::memcpy(out, a, TIZU::SIZE);
    std::memset(out + TIZU::OFF_ENEMY_MET, 0, 2 * TIZU::SPECIAL_SLOTS);
    out[TIZU::OFF_STATE] &= static_cast<uint8_t>(~TIZU::S_REGENERATED);
    out[TIZU::OFF_FLAGS] = static_cast<uint8_t>((a[TIZU::OFF_FLAGS] & ~0x07) | TIZU::F_NEW);
    std::memset(out + TIZU::OFF_TURNS, 0, TIZU::OFF_PARTY - TIZU::OFF_TURNS);
    plat::wr_i32(out, TIZU::OFF_TRIP_TURNS, 0);
    plat::wr_i32(out, TIZU::OFF_TRIP_ADVANCES, 0);

    // A demon-king map takes nothing from a treasure map and keeps its stars.
    const bool blocked = a_maou && !b_maou;
    // A star is gained only when b has at least as many as a: 1 with 2 gives 2, 2 with 1 stays 2,
    // and 3 with 3 stays 3.
    if (!blocked && tizu_rec_stars(a) <= tizu_rec_stars(b)) tizu_rec_set_stars(out, std::min(tizu_rec_stars(a) + 1, 3));
    const int32_t stars = tizu_rec_stars(out);
    out[TIZU::OFF_PARTY_MAX] = kPartyByStars[stars];

    int64_t plus = add_clamp64(plat::rd_i64(a, TIZU::OFF_PLUS), plat::rd_i64(b, TIZU::OFF_PLUS));
    if (plus == 0) plus = 1;
    plus = std::min(plus, kPlusMax);
    plat::wr_i64(out, TIZU::OFF_PLUS, plus);

    if (!blocked) {
        take_enemies(out, b, stars >= 2 ? 8 : 6);
        take_specials(out, b, !a_maou);
    }

    int32_t prefix = out[TIZU::OFF_PREFIX];
    if (!a_maou && !hard) prefix = metal_prefix(out, count_metal(a, b), prefix);
    if (a_maou && !maou_special_prefix(prefix)) prefix = boss_set_prefix(a, b, prefix);
    out[TIZU::OFF_PREFIX] = static_cast<uint8_t>(prefix);
    // Set again because the limit copied from map a may belong to a different prefix.
    if (prefix == kTizuPrefixAllMetal || (prefix >= 27 && prefix <= 30)) out[TIZU::OFF_TURN_LIMIT] = 10;
    if (prefix == 31 || prefix == 32) out[TIZU::OFF_TURN_LIMIT] = 5;

    int32_t sums[TIZU::CLASS_COUNT];
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) sums[k] = a[TIZU::class_chance(k)] + b[TIZU::class_chance(k)];
    // Ties keep the lower class. Rares win only with a sum of at least 66, so 60 for rares against
    // 40 for materials still leaves materials best.
    int32_t best = 0, best_sum = std::max(sums[0], 0);
    for (int32_t k = 1; k <= 3; k++)
        if (sums[k] > best_sum) best = k, best_sum = sums[k];
    if (!hard && sums[4] > best_sum && sums[4] >= 66) best = 4, best_sum = sums[4];

    const int32_t middle = a[TIZU::OFF_MIDDLE];
    if (middle >= 17 && middle <= 19 && b[TIZU::OFF_MIDDLE] == middle) {
        out[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(narrowed_middle(middle, plus));
    } else if (a_maou && !maou_special_prefix(prefix)) {
        constexpr uint8_t kMaouShares[4][TIZU::CLASS_COUNT] = {
            {0, 0, 0, 25, 75}, {0, 0, 0, 50, 50}, {0, 0, 0, 75, 25}, {0, 0, 0, 100, 0}};
        set_chances(out, kMaouShares[stars]);
    } else if (!a_maou && best_sum >= 55) {
        // The leading class takes the whole share: weapon shares of 30 and 28 sum to 58, which
        // reaches 55 and gives weapons 100 and middle 17. Two maps with that middle then meet the
        // narrowing case above.
        uint8_t chance[TIZU::CLASS_COUNT] = {};
        chance[best] = 100;
        set_chances(out, chance);
        out[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(17 + best);
    }

    if (!a_maou && b_maou)
        for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) {
            uint8_t& rank = out[TIZU::class_rank(k)];
            // Rank 0 stays 0 and 14 becomes 15. A rank of 16 is kept out, since the cap would
            // lower it.
            if (rank != 0 && rank < 16) rank = static_cast<uint8_t>(std::min(rank + 1, 15));
        }
}

void tizu_merge_preview(int32_t id_a, int32_t id_b, uint8_t* out) {
    const uint8_t* a = tizu_find(id_a);
    const int32_t a_prefix = a ? a[TIZU::OFF_PREFIX] : -1;
    // Both source maps are still in the block, so a kind at its limit would otherwise refuse the
    // special map made below.
    tizu_limit_off = 1;
    tizu_merge_calc(id_a, id_b, out);
    const int32_t prefix = out[TIZU::OFF_PREFIX];
    if (a && prefix == kTizuPrefixAllMetal && a_prefix != kTizuPrefixAllMetal) {
        out[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(tizu_pick_middle(1));
        out[TIZU::OFF_TERRAIN] = static_cast<uint8_t>(tizu_pick_terrain(plat::rd_u16(out, TIZU::OFF_STAGE)));
    }
    if (a && special_prefix(prefix) && prefix != a_prefix) {
        // A special map is made for real and copied: its enemies, drops, prizes, stage and turn limit.
        const int64_t plus = plat::rd_i64(out, TIZU::OFF_PLUS);
        tizu_alloc_scratch = true;
        // Rows 27..32 become 0..5 and 33..36 become 10..13, so prefix 35 gives 12.
        const int32_t id = tizu_create_special(prefix <= 32 ? prefix - 27 : prefix - 33 + 10);
        tizu_alloc_scratch = false;
        if (uint8_t* made = tizu_find(id)) {
            // Only the merged plus carries over; the rest, stars included, is that of a new map.
            // The copy must come before the removal, which zeroes the record.
            plat::wr_i64(made, TIZU::OFF_PLUS, plus);
            std::memcpy(out, made, TIZU::SIZE);
            tizu_remove(made);
        }
    }
    tizu_limit_off = 0;
}

int32_t tizu_merge_store(int32_t id_a, int32_t id_b) {
    if (!tizu_find(id_a) || !tizu_find(id_b)) return 0;
    // Both maps go before the new record is taken, so a block with all its stored records in use
    // still has room.
    tizu_remove(tizu_find(id_a));
    // Looked up again by id, because the first removal may have moved this record.
    tizu_remove(tizu_find(id_b));
    uint8_t* r = tizu_alloc();
    if (!r) return 0;
    // Kept aside because the copy below overwrites it with the id in the scratch map, which may
    // belong to a map that is now gone.
    const int32_t id = plat::rd_i32(r, TIZU::OFF_ID);
    std::memcpy(r, tizu_merge_scratch, TIZU::SIZE);
    plat::wr_i32(r, TIZU::OFF_ID, id);
    if (sys_para)
        plat::wr_i64(sys_para, SP::OFF_STAT_FUSIONS, add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_FUSIONS), 1));
    return id;
}

int32_t tizu_merge(int32_t id_a, int32_t id_b) {
    if (!tizu_find(id_a) || !tizu_find(id_b)) return 0;
    tizu_merge_preview(id_a, id_b, tizu_merge_scratch);
    return tizu_merge_store(id_a, id_b);
}
