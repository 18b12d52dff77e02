/*
 * Breeds two units into a new one. haigo_result_kind lists the kinds a pair can produce from their
 * kinds, classes, generations and plus values; haigo_make then builds the record for one kind out
 * of both parents. The parents are not interchangeable: the first comes first in the ancestry, and
 * the passed-on special skill is drawn from the second. The order and number of random draws
 * matter, since an added, dropped or moved draw shifts the ones after it.
 */
#include "data/growth/haigo.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

namespace {

// Plus value by rank of the current kind (ranks 0-9).
constexpr int32_t kPlusByRank[10] = {0, 1, 5, 12, 24, 32, 50, 200, 300, 0};
// The first limit cuts the levels gained, the second the finished plus value, the third a child's
// generation.
constexpr int64_t kLevelsCounted = 10000, kPlusMax = 999, kGenerationMax = 10000;

// Class-9 results by t (the other parent's class 3-6 gives 1-4): below rank 7, rank 7 or more.
constexpr int32_t kClass9Result[5][2] = {{0, 0}, {1285, 1260}, {1252, 1261}, {1266, 1267}, {1289, 1290}};

// The kinds that stand for a monster when a human parent of that kind is bred.
constexpr int32_t kHumanMap[5][2] = {{39, 855}, {40, 1066}, {84, 1032}, {93, 933}, {101, 974}};

// The result class of two monster parents, by their classes (rows and columns 0, 11 and 12 give 0).
constexpr int8_t kResultClass[13][13] = {{0},
                                         {0, 1, 5, 2, 7, 6, 7, 4, 8, 1, 1, 0, 0},
                                         {0, 5, 2, 4, 5, 6, 7, 1, 8, 2, 2, 0, 0},
                                         {0, 2, 4, 3, 2, 4, 1, 6, 8, 3, 3, 0, 0},
                                         {0, 7, 5, 2, 4, 3, 2, 5, 8, 4, 4, 0, 0},
                                         {0, 6, 6, 4, 3, 5, 3, 1, 8, 5, 5, 0, 0},
                                         {0, 7, 7, 1, 2, 3, 6, 3, 8, 6, 6, 0, 0},
                                         {0, 4, 1, 6, 5, 1, 3, 7, 8, 7, 7, 0, 0},
                                         {0, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 0, 0},
                                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 0, 0},
                                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 0, 0},
                                         {0},
                                         {0}};

// The lowest combined plus value of each result rank 1-9.
constexpr int64_t kRankFrom[9] = {0, 12, 36, 72, 110, 150, 230, 650, 9999};

// Kinds the candidate search never finds.
struct KindRange {
    // Both ends belong to the range; a single kind has lo equal to hi.
    int16_t lo, hi;
};
constexpr KindRange kExcluded[] = {{39, 40},     {84, 84},     {93, 93},     {101, 101},   {242, 242},   {245, 245},
                                   {1171, 1172}, {1174, 1206}, {1240, 1240}, {1272, 1272}, {1292, 1293}, {1305, 1306}};

// The search leaves room for the parents' kinds and their pair kinds appended after it.
constexpr int32_t kSearchRoom = kHaigoResultMax - 4;

// Stat indexes of the random growth, in the order of their draws.
constexpr uint32_t kRandomGrowth[3] = {10, 15, 16};
// The upper limit of the bound in haigo_make, which caps both the draw and the finished growth
// value.
constexpr int64_t kRandomGrowthMax = 20;

// The stat abilities of the ten groups (855 + 5 g is the group's tier-1 ability).
constexpr int32_t kAbilityFirst = 855, kAbilityGroups = 10, kAbilityTiers = 5;

// Both numbers must be reached for the row to count.
struct Tier {
    int64_t generation, level;
};
constexpr Tier kTiers[5] = {{2, 20}, {4, 40}, {8, 100}, {12, 200}, {16, 500}};
constexpr int64_t kTierLevels[4] = {100, 500, 1000, 5000};

const uint8_t* kind_rec(int32_t kind) {
    return kind_data_get(kind);
}
// A kind without a record has class 0, just as kind_rank gives it rank 0.
int32_t kind_class(int32_t kind) {
    const uint8_t* k = kind_rec(kind);
    return k ? k[KIND::OFF_CLASS] : 0;
}
int32_t kind_rank(int32_t kind) {
    const uint8_t* k = kind_rec(kind);
    return k ? k[KIND::OFF_RANK] : 0;
}
int32_t base_kind(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_BASE_KIND);
}
int64_t generation(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_GENERATION);
}
bool excluded(int32_t kind) {
    return std::any_of(std::begin(kExcluded), std::end(kExcluded),
                       [&](const KindRange& r) { return kind >= r.lo && kind <= r.hi; });
}
int32_t result_rank(int64_t plus) {
    if (plus < 0) return 0;
    // Counts the thresholds reached: 0 already gives rank 1, and 40 passes 0, 12 and 36 for rank
    // 3. Two parents bring at most 999 + 999 = 1998, so the last threshold is not reached and rank
    // 8 is the highest.
    int32_t rank = 0;
    while (rank < 9 && plus >= kRankFrom[rank]) rank++;
    return rank;
}

// Each skill has four bytes, with its flags in the upper two. There is no range check here, so the
// id must lie within the table.
uint16_t flags_of(const uint8_t* u, int32_t skill) {
    return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2);
}
void add_flags(uint8_t* u, int32_t skill, uint16_t bits) {
    // Id 0 marks an empty skill slot; dropping it here lets haigo_make pass raw slot contents.
    if (skill <= 0 || skill >= static_cast<int32_t>(CHR::SKILL_FLAG_IDS)) return;
    uint32_t off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2;
    plat::wr_u16(u, off, static_cast<uint16_t>(plat::rd_u16(u, off) | bits));
}

int64_t stat(const uint8_t* u, uint32_t array, uint32_t i) {
    return plat::rd_i64(u, array + 8 * i);
}

// An ancestry entry for a parent: its base kind and its name, cut to fit without splitting a character.
void put_ancestor(uint8_t* entry, const uint8_t* parent) {
    // Clearing the whole entry also ends the name, because the copy below writes no terminator.
    std::memset(entry, 0, ANCESTRY::SIZE);
    plat::wr_u16(entry, ANCESTRY::OFF_USED, 1);
    plat::wr_u16(entry, ANCESTRY::OFF_KIND, static_cast<uint16_t>(base_kind(parent)));
    const char* name = reinterpret_cast<const char*>(parent + CHR::OFF_NAME);
    uint32_t n = 0;
    while (n < CHR::NAME_LEN && name[n]) {
        uint32_t len = plat::sjis_lead(static_cast<uint8_t>(name[n])) ? 2 : 1;
        // One byte is held back for the terminator. A two-byte character that would cross the
        // limit is left out whole.
        if (n + len > ANCESTRY::NAME_LEN - 1) break;
        n += len;
    }
    std::memcpy(entry + ANCESTRY::OFF_NAME, name, n);
}

// Positions and counts are in entries, not bytes. The two records must not overlap, which holds
// for haigo_make because it reads from its own copies.
void copy_entries(uint8_t* to, uint32_t first_to, const uint8_t* from, uint32_t first_from, uint32_t count) {
    std::memcpy(to + CHR::OFF_ANCESTRY + first_to * ANCESTRY::SIZE,
                from + CHR::OFF_ANCESTRY + first_from * ANCESTRY::SIZE, count * ANCESTRY::SIZE);
}

// The highest row met sets the tier, then each level threshold adds one, up to 5. Generation 8 at
// level 100 meets the third row for 3 and the threshold of 100 for one more, giving 4.
int64_t ability_tier(int64_t g, int64_t level) {
    int64_t u = 0;
    for (int32_t t = 0; t < 5; t++)
        if (g >= kTiers[t].generation && level >= kTiers[t].level) u = t + 1;
    for (int64_t l : kTierLevels)
        if (level >= l) u++;
    return std::min<int64_t>(u, kAbilityTiers);
}

// The stat ability a bred unit could be given, with its draws. The tier reads the level the record holds at this
// point, which is still the level 1 of its creation: the tier is 0 and no ability is given, as bred units have
// always come out; the draws are made all the same, so the inherited skill that follows draws as it always has.
int32_t stat_ability(uint8_t* n) {
    int64_t u = ability_tier(generation(n), plat::rd_i64(n, CHR::OFF_LEVEL));
    int32_t start = (rnd_get() + 1) % kAbilityGroups;
    int32_t group = -1;
    // The loop does not stop at a match, so the last learned group on the way round wins: starting
    // at 8 with groups 9 and 2 learned, the result is 2.
    for (int32_t i = 0; i < kAbilityGroups; i++) {
        int32_t g = (start + i) % kAbilityGroups;
        if (flags_of(n, kAbilityFirst + 5 * g) & CHR::SKF_LEARNED) group = g;
    }
    // Without a learned group, a tier of 2 or more falls back to 1 in a random group. This draw
    // happens only in that case.
    if (group < 0 && u >= 2) {
        u = 1;
        group = rnd_get() % kAbilityGroups;
    }
    int32_t ability = 0;
    // Takes the lowest ability of the group not yet learned, looking no higher than the tier; 0
    // when all of those are known.
    for (int32_t t = 0; group >= 0 && t < u && ability == 0; t++) {
        int32_t id = kAbilityFirst + 5 * group + t;
        if (!(flags_of(n, id) & CHR::SKF_LEARNED)) ability = id;
    }
    rnd_get();
    return ability;
}

} // namespace

int32_t haigo_plus_value(const uint8_t* unit) {
    if (!unit) return 0;
    // Only levels gained since creation count. A rank 4 unit created at level 10 and now at 60 has
    // 24 + 50 = 74.
    int64_t d = std::min(sub_clamp64(plat::rd_i64(unit, CHR::OFF_LEVEL), plat::rd_i64(unit, CHR::OFF_CREATION_LEVEL)),
                         kLevelsCounted);
    int32_t rank = kind_rank(plat::rd_i32(unit, CHR::OFF_KIND));
    int64_t plus = add_clamp64(rank < 10 ? kPlusByRank[rank] : 0, d);
    return static_cast<int32_t>(std::clamp<int64_t>(plus, INT32_MIN, kPlusMax));
}

int32_t haigo_kind_special(int32_t kind) {
    return kind == 242 || kind == 245 ? 1 : 0;
}

int32_t haigo_class9_result(int32_t a, int32_t b) {
    bool a9 = kind_is_class9(a), b9 = kind_is_class9(b);
    // The 0 tells haigo_result_kind to offer both parents' kinds instead of a single result.
    if (a9 && b9) return 0;
    // Expects at least one class-9 kind: with neither, b would be taken for it.
    int32_t nine = a9 ? a : b, other = a9 ? b : a;
    int32_t c = kind_class(other);
    // Another parent of class 4 and rank 7 gives t = 2 and the second column, kind 1261. Outside
    // classes 3-6 the class-9 kind itself is the result.
    int32_t t = c >= 3 && c <= 6 ? c - 2 : 0;
    if (t == 0) return nine;
    return kClass9Result[t][kind_rank(other) >= 7 ? 1 : 0];
}

int32_t haigo_human_map(int32_t kind) {
    for (const auto& m : kHumanMap)
        if (m[0] == kind) return m[1];
    // A kind not in the map comes back unchanged, so callers can pass monsters and humans alike.
    return kind;
}

// Returns how many kinds were written to out, which needs room for kHaigoResultMax entries. The
// order of the tests is the order of precedence: two humans, special kinds, class 9, one human,
// and only then the class table.
int32_t haigo_result_kind(const uint8_t* p, const uint8_t* q, uint32_t* out) {
    if (!p || !q || !out) return 0;
    int64_t plus = static_cast<int64_t>(haigo_plus_value(q)) + haigo_plus_value(p);
    int32_t kp = base_kind(p), kq = base_kind(q);
    int32_t humans = (kind_is_human(kp) ? 1 : 0) + (kind_is_human(kq) ? 1 : 0);
    if (humans == 2) return 0;
    if (haigo_kind_special(kp) || haigo_kind_special(kq)) {
        // If both parents are special, the first one's kind wins.
        out[0] = static_cast<uint32_t>(haigo_kind_special(kp) ? kp : kq);
        return 1;
    }
    if (kind_is_class9(kp) || kind_is_class9(kq)) {
        int32_t r = haigo_class9_result(kp, kq);
        if (r != 0) {
            out[0] = static_cast<uint32_t>(r);
            return 1;
        }
        out[0] = static_cast<uint32_t>(kp);
        out[1] = static_cast<uint32_t>(kq);
        return 2;
    }
    if (humans == 1) {
        out[0] = static_cast<uint32_t>(haigo_human_map(kind_is_monster(kp) ? kp : kq));
        return 1;
    }
    int32_t cp = kind_class(kp), cq = kind_class(kq);
    // The bounds test keeps a class outside 0-12 from reading past the table; such a pair gets
    // result class 0.
    int32_t w = cp >= 0 && cp < 13 && cq >= 0 && cq < 13 ? kResultClass[cp][cq] : 0;
    int32_t t = result_rank(plus);
    int32_t n = 0;
    int32_t kinds = static_cast<int32_t>(para_count(para::TBL_KIND));
    // Stopping at kSearchRoom leaves the four places that the appends after the loop may need.
    for (int32_t k = 0; k < kinds && n < kSearchRoom; k++) {
        const uint8_t* r = kind_rec(k);
        if (!r || r[KIND::OFF_BREEDABLE] == 0 || !roster_is_plain_mon(k)) continue;
        if (r[KIND::OFF_CLASS] != w || r[KIND::OFF_RANK] != t || kind_is_special6(k) || excluded(k)) continue;
        // The parents' own kinds are appended below, so finding them here would list them twice.
        // Kinds that come first in a pair are left to the generation test below.
        if (k == kp || k == kq || chr_pair_is_first(k)) continue;
        out[n++] = static_cast<uint32_t>(k);
    }
    out[n++] = static_cast<uint32_t>(haigo_human_map(kp));
    // Parents of the same kind add that kind once.
    if (kq != kp) out[n++] = static_cast<uint32_t>(haigo_human_map(kq));
    int32_t f = chr_pair_first_of(kp);
    // The first kind of p's pair is offered once p has reached generation 10.
    if (f > 0 && generation(p) >= 10) out[n++] = static_cast<uint32_t>(haigo_human_map(f));
    if (kq != kp) {
        f = chr_pair_first_of(kq);
        if (f > 0 && generation(q) >= 10) out[n++] = static_cast<uint32_t>(haigo_human_map(f));
    }
    return n;
}

void haigo_make(int32_t kind, int32_t p_id, int32_t q_id, uint8_t* n) {
    const uint8_t* pp = chr_get_by_id(p_id);
    const uint8_t* qq = chr_get_by_id(q_id);
    if (!pp || !qq || !n) return;
    static uint8_t x[CHR::SIZE], y[CHR::SIZE];
    // After these copies only x and y are read, so n may be the record of one of the parents. The
    // buffers are static and shared between calls, so the function must not run twice at once.
    std::memcpy(x, pp, CHR::SIZE);
    std::memcpy(y, qq, CHR::SIZE);

    // The average of the parents' levels, rounded down: 30 and 41 give 35. It is written only near
    // the end, after stat_ability has read the level.
    int64_t level =
        std::max<int64_t>(add_clamp64(plat::rd_i64(x, CHR::OFF_LEVEL), plat::rd_i64(y, CHR::OFF_LEVEL)) / 2, 1);
    char name[kChrPickNameBuffer];
    chr_pick_name(kind, name);
    chr_init_from_kind(kind, n, 1, name, kBankPool);

    // Generations add up instead of following the higher parent: 3 and 5 give 9.
    int64_t gen = std::min(add_clamp64(add_clamp64(generation(x), generation(y)), 1), kGenerationMax);
    plat::wr_i64(n, CHR::OFF_GENERATION, gen);
    n[CHR::OFF_GROWTH_REPAIR] = 1;
    plat::wr_i64(n, CHR::OFF_COST_BONUS,
                 add_clamp64(plat::rd_i64(x, CHR::OFF_COST_BONUS), plat::rd_i64(y, CHR::OFF_COST_BONUS)));
    plat::wr_u32(n, CHR::OFF_ACC_ADDED, plat::rd_u32(x, CHR::OFF_ACC_ADDED) + plat::rd_u32(y, CHR::OFF_ACC_ADDED));

    // Only these four flags pass to the child; other bits set on a parent's skill are masked out.
    constexpr uint16_t kPassed = CHR::SKF_USABLE | CHR::SKF_LEARNED | CHR::SKF_SPECIAL_LEARNED | CHR::SKF_INHERITED;
    for (int32_t s = 0; s <= kSkillIdMax; s++) add_flags(n, s, (flags_of(x, s) | flags_of(y, s)) & kPassed);
    // The parents' special skills are marked as inherited even where the flag tables did not say
    // so.
    for (const uint8_t* parent : {x, y})
        for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
            add_flags(n, plat::rd_i32(parent, CHR::OFF_SPECIAL_SKILLS + 4 * e), CHR::SKF_INHERITED);

    for (uint32_t i = 0; i < 10; i++) {
        int64_t s = add_clamp64(stat(x, CHR::OFF_BASE, i), stat(y, CHR::OFF_BASE, i));
        // Index 1 uses the child's generation in place of the parents' base values.
        if (i == 1) s = gen;
        if (i == 0 && kind_is_special6(kind)) {
            auto hp = [](const uint8_t* r) {
                int64_t b = stat(r, CHR::OFF_BASE, 0);
                // For a child of a special6 kind, the HP of an ordinary parent is scaled down by
                // 200, so 4000 counts as 20, while a special6 parent's value counts in full.
                return kind_is_special6(plat::rd_i32(r, CHR::OFF_KIND)) ? b : b / 200;
            };
            s = add_clamp64(hp(x), hp(y));
        }
        int64_t sum = add_clamp64(add_clamp64(s, stat(x, CHR::OFF_GROWTH, i)), stat(y, CHR::OFF_GROWTH, i));
        // A quarter of both parents' base and growth becomes the child's growth: bases 100 and 60
        // with growths of 20 each give 200 / 4 = 50. The permanent values below are passed on as a
        // full sum.
        plat::wr_i64(n, CHR::OFF_GROWTH + 8 * i, cap64(sum / 4));
        plat::wr_i64(n, CHR::OFF_PERMANENT + 8 * i,
                     cap64(add_clamp64(stat(x, CHR::OFF_PERMANENT, i), stat(y, CHR::OFF_PERMANENT, i))));
    }
    // With parents of generation 0 the child is generation 1 and the bound is 4; from generation
    // 17 on it stays at 20.
    int64_t bound = std::min(add_clamp64(gen, 3), kRandomGrowthMax);
    for (uint32_t i : kRandomGrowth) {
        // At generation 5 the bound is 8: a draw of 0-7 plus a quarter of growths 12 and 8 gives
        // 5-12, cut to 8. These indexes lie outside the ten handled above, so neither loop
        // overwrites the other.
        int64_t g = rnd_get() % bound + add_clamp64(stat(x, CHR::OFF_GROWTH, i), stat(y, CHR::OFF_GROWTH, i)) / 4;
        plat::wr_i64(n, CHR::OFF_GROWTH + 8 * i, cap64(std::min(g, bound)));
    }

    // The ancestors move back to make room for the parents in entries 0 and 1. The entries 0-2 and
    // 3-11 of x go to 3-5 and 12-20, those of y to 6-8 and 21-29; whatever a parent holds beyond
    // entry 11 is dropped.
    copy_entries(n, 3, x, 0, 3);
    copy_entries(n, 12, x, 3, 9);
    copy_entries(n, 6, y, 0, 3);
    copy_entries(n, 21, y, 3, 9);
    put_ancestor(n + CHR::OFF_ANCESTRY, x);
    put_ancestor(n + CHR::OFF_ANCESTRY + ANCESTRY::SIZE, y);

    int32_t ability = stat_ability(n);
    bool ability_first = false;
    if (ability != 0) {
        chr_skill_add(n, ability);
        ability_first = rnd_get() % 100 >= 10;
    }
    // One of the second parent's five special skill slots is drawn; an empty slot passes nothing
    // on.
    int32_t inherited = plat::rd_i32(y, CHR::OFF_SPECIAL_SKILLS + 4 * (rnd_get() % 5));
    if (inherited != 0) {
        if (ability_first && rnd_get() % 100 < 10) inherited = ability;
        chr_skill_add(n, inherited);
    }

    plat::wr_i64(n, CHR::OFF_LEVEL, level);
    // Equal to the level, so the child starts with no levels gained and its own plus value comes
    // from its rank alone.
    plat::wr_i64(n, CHR::OFF_CREATION_LEVEL, level);
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++) {
        int32_t id = plat::rd_i32(n, chr_skillset_entry_off(n, e));
        // The skills already in the child's sets are made usable, except hissatsu skills and empty
        // entries.
        if (id != 0 && !skl_is_hissatsu(id)) add_flags(n, id, CHR::SKF_USABLE | CHR::SKF_LEARNED);
    }
    // Comes last because the level, growth and skills it may draw on are complete only now.
    chr_recalc(n);
}

void haigo_make_fwd(int32_t kind, int32_t p_id, int32_t q_id, uint8_t* out) {
    haigo_make(kind, p_id, q_id, out);
}
