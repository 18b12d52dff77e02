/*
 * Builds a map record from a level, a stage, an enemy group and a rank. The functions for reward,
 * special and demon-king maps limit the level, choose stage and group, and hand them to
 * tizu_create, which takes a record from the block and fills it in a fixed order: name and
 * enemies, drop classes, prizes, then the two stat lists. The stage and group picks share usage
 * marks kept with the bound game, so their results depend on earlier calls.
 */
#include "quest/tizu_create.hpp"

#include <algorithm>
#include <cstring>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/item_lists.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_names.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kStageFirst = 1, kStageLast = 210, kStageMaouFirst = 201;
constexpr int32_t kStageDraws = 100;
constexpr int32_t kGroupFirst = 301, kGroupMarked = 98, kGroupDraws = 25;
constexpr int32_t kMaouGroups[24] = {431, 432, 433, 434, 435, 436, 437, 438, 439, 440, 451, 452,
                                     453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464};
constexpr int32_t kMetalGroup = 271;
constexpr int32_t kLevelMax = 1000;

// Usage marks of the world record (one byte per stage or group); without a bound game they go to a scratch area.
uint8_t* marks(uint32_t off) {
    // One array serves both offsets: stage numbers end at 210 and group numbers start above 300,
    // so their marks do not collide.
    static uint8_t unbound[1024];
    return sys_para ? sys_para + off : unbound;
}
bool marked(uint32_t off, int32_t i) {
    return i >= 0 && i < 1024 && marks(off)[i];
}
void mark(uint32_t off, int32_t i) {
    if (i >= 0 && i < 1024) marks(off)[i] = 1;
}

// An empty or negative range gives 0 instead of a division by zero.
int32_t rnd_mod(int32_t n) {
    return n > 0 ? rnd_get() % n : 0;
}

int64_t reward_level() {
    return std::clamp<int64_t>(tizu_adventure_level(), 0, kLevelMax);
}
int64_t reward_plus(int64_t level) {
    // A tenth of the level: level 250 gives a span of 25 and a result of 0..24, while a level
    // below 10 gives 0.
    const int64_t span = level * 10 / 100;
    return span ? rnd_get() % span : 0;
}

int32_t pick_stage_in(int32_t first, int64_t level, int32_t none) {
    int32_t cand[kStageLast - kStageFirst + 1];
    int32_t n = 0;
    // The reachable stages grow with the level: level 20 stops at stage 100, and from level 75 on
    // the bound is 210. Demon-king stages start at 201, so below level 71 none qualifies and the
    // caller's default comes back unmarked.
    const int64_t last = std::min<int64_t>(kStageLast, add_clamp64(mul_clamp64(level, 2), 60));
    for (int32_t s = first; s <= last; s++) {
        const uint8_t* st = stage_para_get(s);
        if (st && plat::rd_u32(st, STAGEP::OFF_GENERATED_OK) != 0) cand[n++] = s;
    }
    if (n == 0) return none;
    int32_t s = none;
    // Up to 100 draws look for an unused stage. If they all hit used ones, a treasure map takes
    // the last stage drawn and a demon-king map falls back to stage 201.
    for (int32_t draw = 0; draw < kStageDraws; draw++) {
        s = cand[rnd_get() % n];
        if (!marked(SP::OFF_STAGES_USED, s)) {
            mark(SP::OFF_STAGES_USED, s);
            return s;
        }
    }
    return first == kStageMaouFirst ? kStageMaouFirst : s;
}

uint16_t pick(int32_t record, int32_t n) {
    return static_cast<uint16_t>(pick20_value(record, n));
}

void set_class(uint8_t* r, int32_t k, int32_t rank, int32_t chance) {
    r[TIZU::class_rank(k)] = static_cast<uint8_t>(rank);
    r[TIZU::class_chance(k)] = static_cast<uint8_t>(chance);
}

// Enemy slots 0-3 and special slot 0 of a treasure map.
void fill_enemies(uint8_t* r, int32_t prefix, int32_t g) {
    uint16_t e[5];
    // Prefixes 27 to 32 ignore the group and draw from records 271 to 274. Each value is drawn
    // once and copied, so slots that share a draw hold the same kind.
    switch (prefix) {
    case 27:
        std::fill(e, e + 5, pick(271, 0));
        break;
    case 28:
        e[0] = pick(271, 0), e[1] = e[2] = e[3] = e[4] = pick(272, 0);
        break;
    case 29:
        e[0] = pick(271, 0), e[1] = pick(272, 0), e[2] = e[3] = e[4] = pick(273, 0);
        break;
    case 30:
        e[0] = pick(271, 0), e[1] = pick(272, 0), e[2] = pick(273, 0), e[3] = e[4] = pick(274, 0);
        break;
    case 31:
        e[0] = pick(271, 0), e[1] = e[2] = pick(272, 0), e[3] = e[4] = pick(273, 0);
        break;
    case 32:
        e[0] = e[1] = pick(271, 0), e[2] = e[3] = pick(272, 0), e[4] = pick(273, 0);
        break;
    default: {
        e[0] = pick(g, 0), e[1] = pick(g, 1), e[2] = pick(g, 2), e[3] = pick(g + 2, 1);
        // The first non-zero value in this list goes to the special slot, so g + 4 wins over g +
        // 3, and pick(g, 2) stands only when all eight are 0.
        const uint16_t boss[8] = {pick(g + 4, 2), pick(g + 4, 1), pick(g + 4, 0), pick(g + 3, 2),
                                  pick(g + 3, 1), pick(g + 3, 0), pick(g, 0),     pick(g, 1)};
        e[4] = pick(g, 2);
        for (uint16_t b : boss)
            if (b != 0) {
                e[4] = b;
                break;
            }
    }
    }
    // Only four of the eight enemy slots are filled here; the others stay 0 and give a later merge
    // room.
    for (uint32_t i = 0; i < 4; i++) plat::wr_u16(r, TIZU::enemy(i), e[i]);
    plat::wr_u16(r, TIZU::special(0), e[4]);
}

// Ranks and shares of the five drop classes, shuffled from the map's rank.
void fill_classes(uint8_t* r, int32_t rank, bool big) {
    int32_t v[TIZU::CLASS_COUNT];
    std::fill(v, v + TIZU::CLASS_COUNT, (rank + 1) / 2);
    // Each point above 12 draws one class and halves it if it is at least 2, so a big map of rank
    // 15 gets up to three cuts.
    if (big && rank > 12)
        for (int32_t i = 0; i < rank - 12; i++) {
            int32_t& x = v[rnd_get() % 5];
            if (x >= 2) x /= 2;
        }
    for (int32_t i = 0; i < rank; i++) v[rnd_get() % 5]++;
    for (int32_t i = 0; i < rank + 5; i++) {
        const int32_t a = rnd_get() % 5;
        const int32_t b = rnd_get() % 5;
        // Moves one point from a to b, so the sum stays the same and no class falls below 1. A
        // class that ends above the rank is cut back when it is stored.
        if (v[a] > 1 && v[b] <= rank) v[a]--, v[b]++;
    }
    // The shares start at a sum of 100. Each step below takes one from a class and gives one to a
    // drawn class, so the sum is still 100 at the end.
    int32_t h[TIZU::CLASS_COUNT] = {22, 22, 22, 22, 12};
    for (int32_t i = 0; i < rank + 5; i++) {
        const int32_t a = rnd_get() % 5;
        const int32_t k = std::min(h[a], 4);
        if (h[a] > 0 && k > 0)
            for (int32_t j = 0; j < k; j++) {
                const int32_t d = rnd_get() % 5;
                if (h[d] < 100) h[d]++, h[a]--;
            }
    }
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) set_class(r, k, std::min({v[k], rank, 15}), h[k]);
}

void fill_prizes(uint8_t* r, int32_t rank) {
    int32_t cls[TIZU::PRIZE_COUNT] = {TIZU::CLASS_MATERIAL, TIZU::CLASS_MATERIAL, 0, TIZU::CLASS_MATERIAL};
    int32_t chance[TIZU::PRIZE_COUNT] = {100, 0, 0, 0};
    if (rnd_get() % 100 < 50) {
        cls[1] = rnd_get() % 3;
        chance[1] = 30 + rnd_get() % 20;
    } else {
        chance[1] = 40 + rnd_get() % 20;
    }
    cls[2] = rank < 8 ? rnd_get() % 3 : rnd_get() % 4;
    chance[2] = 10 + rnd_get() % 10;
    chance[3] = 3 + rnd_get() % 3;
    constexpr int32_t kCap[TIZU::PRIZE_COUNT] = {13, 14, 15, 15};
    for (uint32_t i = 0; i < TIZU::PRIZE_COUNT; i++) {
        const int32_t class_rank = r[TIZU::class_rank(cls[i])];
        // The item rank lies between the class rank and the map rank: class rank 6 on a rank 9 map
        // gives 6..9, and prize 3 reaches one higher, 6..10. The caps bound both ends, so class
        // rank 14 on a rank 16 map leaves prize 0 with 13..13.
        int32_t lo = std::min(class_rank, rank), hi = std::max(class_rank, rank);
        if (i == 3) hi++;
        lo = std::min(lo, kCap[i]);
        hi = std::min(hi, kCap[i]);
        plat::wr_u16(r, TIZU::prize_item(i), static_cast<uint16_t>(item_pick_by_rank(cls[i], lo, hi)));
        plat::wr_u16(r, TIZU::prize_chance(i), static_cast<uint16_t>(chance[i]));
    }
}

// Three different stats from a list; repeated entries make a stat likelier.
template <int32_t N> void draw_stats(uint8_t* r, uint32_t off, const int8_t (&from)[N]) {
    int8_t list[N];
    std::copy(from, from + N, list);
    int8_t got[TIZU::STAT_PICKS];
    for (uint32_t t = 0; t < TIZU::STAT_PICKS; t++) {
        // From a random entry the loop walks forward, wrapping at the end, past spent entries and
        // stats already drawn. It ends because both lists hold eight different stats and only
        // three are drawn.
        int32_t i = rnd_get() % N;
        while (list[i] == -1 || std::find(got, got + t, list[i]) != got + t) i = (i + 1) % N;
        got[t] = list[i];
        list[i] = -1;
    }
    std::sort(got, got + TIZU::STAT_PICKS);
    for (uint32_t t = 0; t < TIZU::STAT_PICKS; t++) r[off + t] = static_cast<uint8_t>(got[t]);
}
// Stats 2 to 6 appear twice here and 7 to 9 once; in the next list 7 to 9 are the doubled ones.
constexpr int8_t kHakenStats[13] = {2, 3, 4, 3, 4, 5, 6, 7, 2, 8, 6, 9, 5};
constexpr int8_t kTansakuStats[11] = {2, 7, 3, 4, 8, 5, 9, 6, 7, 8, 9};

int32_t id_of(const uint8_t* r) {
    return r ? plat::rd_i32(r, TIZU::OFF_ID) : 0;
}

} // namespace

int32_t tizu_level_rank(int64_t level) {
    // Each entry is the first level of the next rank: level 7 gives rank 1, level 8 rank 2, level
    // 300 rank 14, and 301 or more rank 15.
    constexpr int64_t kBelow[14] = {8, 12, 16, 20, 24, 32, 40, 52, 60, 72, 84, 101, 201, 301};
    for (int32_t i = 0; i < 14; i++)
        if (level < kBelow[i]) return i + 1;
    return 15;
}

int32_t tizu_pick_stage(int64_t level) {
    return pick_stage_in(kStageFirst, level, kStageFirst);
}

int32_t tizu_pick_stage_maou(int64_t level) {
    return pick_stage_in(kStageMaouFirst, level, kStageMaouFirst);
}

int32_t tizu_pick_group(int64_t level) {
    bool all = true;
    for (int32_t g = kGroupFirst; g < kGroupFirst + kGroupMarked && all; g++) all = marked(SP::OFF_GROUPS_USED, g);
    if (all) {
        if (rnd_get() % 100 < 50) return kGroupFirst + rnd_get() % 99;
        // The level wraps at 99: level 250 gives 52, so lo is 42, hi is 62 and the group is one of
        // 343..362. The unsigned cast keeps the remainder from being negative.
        const int32_t q = static_cast<int32_t>(static_cast<uint64_t>(tizu_adventure_level()) % 99);
        const int32_t lo = std::max(q - 10, 0), hi = std::min(q + 10, 99);
        return kGroupFirst + lo + rnd_mod(hi - lo);
    }
    // The window lies around the level: level 40 gives lo 37 and width 6, groups 338..343. Level 0
    // gives 301..303 and level 99 or more 397..399, so the width is at least 3.
    const int32_t l = static_cast<int32_t>(std::clamp<int64_t>(level, 0, 99));
    const int32_t lo = std::max(l - 3, 0);
    const int32_t w = std::min(l + 3, 99) - lo;
    for (int32_t draw = 0; draw < kGroupDraws; draw++) {
        const int32_t g = kGroupFirst + lo + rnd_mod(w);
        if (!marked(SP::OFF_GROUPS_USED, g)) {
            mark(SP::OFF_GROUPS_USED, g);
            return g;
        }
    }
    // The random draws can miss an unused group, so the window is swept in order before a used one
    // is accepted.
    for (int32_t g = kGroupFirst + lo; g < kGroupFirst + lo + w; g++)
        if (!marked(SP::OFF_GROUPS_USED, g)) {
            mark(SP::OFF_GROUPS_USED, g);
            return g;
        }
    return kGroupFirst + lo + rnd_mod(w);
}

int32_t tizu_pick_group_maou() {
    int32_t free[24];
    int32_t n = 0;
    for (int32_t g : kMaouGroups)
        if (!marked(SP::OFF_GROUPS_USED, g)) free[n++] = g;
    // While none of the 24 is used, the chapter decides: chapter 3 gives group 433.
    if (n == 24) {
        const int32_t chapter = sys_para ? plat::rd_i32(sys_para, SP::OFF_CHAPTER) : 0;
        const int32_t g = chapter + 430;
        mark(SP::OFF_GROUPS_USED, g);
        return g;
    }
    if (n == 0) return kMaouGroups[rnd_get() % 24];
    const int32_t g = free[rnd_get() % n];
    mark(SP::OFF_GROUPS_USED, g);
    return g;
}

uint8_t* tizu_create(int32_t kind, int32_t stage, int64_t plus, int32_t group, int32_t rank, int32_t special) {
    if (!tizu_limit_off && (kind ? tizu_count_maou() : tizu_count_normal()) >= tizu_max_count()) return nullptr;
    uint8_t* r = tizu_alloc();
    if (!r) return nullptr;
    bool big = false;
    if (kind == 0) {
        // Judged before the bonus below: rank 12 with plus 120 becomes 14 but skips the halving in
        // fill_classes.
        big = rank >= 13;
        if (plus >= 20) rank++;
        if (plus >= 100) rank++;
        rank = std::min(rank, 15);
    }
    std::memset(r + TIZU::OFF_GROUP, 0, TIZU::SIZE - TIZU::OFF_GROUP);
    plat::wr_i64(r, TIZU::OFF_PLUS, plus);
    r[TIZU::OFF_TURN_LIMIT] = kind ? 50 : 20;
    // The mask clears the demon-king bit and the stars but keeps the new mark set by tizu_alloc.
    r[TIZU::OFF_FLAGS] = static_cast<uint8_t>((r[TIZU::OFF_FLAGS] & 0x2F) | (kind ? TIZU::F_MAOU : 0));
    plat::wr_u16(r, TIZU::OFF_STAGE, static_cast<uint16_t>(stage));
    r[TIZU::OFF_PARTY_MAX] = 10;
    std::memset(r + TIZU::OFF_PREFIX, 0, 4);
    plat::wr_u16(r, TIZU::OFF_GROUP, static_cast<uint16_t>(group));

    int32_t prefix;
    if (kind == 1) {
        // Without a special row the group gives the prefix: 431..440 become 37..46 and 451..464
        // become 47..60.
        if (special >= 33 && special <= 36)
            prefix = special;
        else
            prefix = group < 450 ? group - 394 : group - 404;
        std::memset(r + TIZU::OFF_ENEMIES, 0, 2 * TIZU::ENEMY_SLOTS);
        // Rows 33 to 35 have a fixed boss; row 36 and the group rows keep the one picked from the
        // group.
        uint16_t boss = pick(group, 0);
        if (special == 33) boss = 1174;
        if (special == 34) boss = 1176;
        if (special == 35) boss = 1175;
        plat::wr_u16(r, TIZU::special(0), boss);
    } else {
        if (special >= 27 && special <= 36) {
            prefix = special;
        } else {
            // Generation always names at level 1.
            prefix = tizu_pick_prefix(1);
            r[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(tizu_pick_middle(1));
            r[TIZU::OFF_TERRAIN] = static_cast<uint8_t>(tizu_pick_terrain(stage));
        }
        if (prefix >= 27 && prefix <= 30) r[TIZU::OFF_TURN_LIMIT] = 10;
        if (prefix == 31 || prefix == 32) r[TIZU::OFF_TURN_LIMIT] = 5;
        fill_enemies(r, prefix, group);
    }
    r[TIZU::OFF_PREFIX] = static_cast<uint8_t>(prefix);

    // Sets the starting ranks and shares. The blocks below overwrite them for demon-king and metal
    // maps, and must do so before fill_prizes reads the class ranks.
    fill_classes(r, rank, big);
    if (kind == 1) {
        // From group 450 up, materials get a share of 25 and rares 75, the split a merge also
        // gives at zero stars. Lower groups keep the shuffled shares and redraw the ranks as
        // 13..15.
        if (group >= 450) {
            for (int32_t k = 0; k < 3; k++) set_class(r, k, 0, 0);
            set_class(r, TIZU::CLASS_MATERIAL, rank, 25);
            set_class(r, TIZU::CLASS_RARE, 0, 75);
        } else {
            for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) r[TIZU::class_rank(k)] = 13 + rnd_get() % 3;
        }
        if (special == 33) {
            for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++) r[TIZU::class_rank(k)] = 13 + rnd_get() % 3;
        } else if (special >= 34 && special <= 36) {
            for (int32_t k = 0; k < 3; k++) set_class(r, k, 0, 0);
            set_class(r, TIZU::CLASS_MATERIAL, rank, 100);
            set_class(r, TIZU::CLASS_RARE, 0, 0);
        }
    }
    if (prefix >= 27 && prefix <= 32) {
        constexpr int32_t kMetalRank[6] = {4, 8, 12, 15, 10, 6};
        const int32_t m = kMetalRank[prefix - 27];
        for (int32_t k = 0; k < 3; k++) set_class(r, k, 0, 0);
        set_class(r, TIZU::CLASS_MATERIAL, m, 75);
        set_class(r, TIZU::CLASS_RARE, m, 25);
    }
    fill_prizes(r, rank);
    draw_stats(r, TIZU::OFF_HAKEN_STATS, kHakenStats);
    draw_stats(r, TIZU::OFF_TANSAKU_STATS, kTansakuStats);
    return r;
}

int32_t tizu_create_reward() {
    const int64_t level = reward_level();
    const int64_t plus = reward_plus(level);
    const int32_t stage = tizu_pick_stage(level);
    const int32_t group = tizu_pick_group(level);
    return id_of(tizu_create(0, stage, plus, group, tizu_level_rank(level), 0));
}

int32_t tizu_create_special(int32_t n) {
    struct Special {
        int32_t stage, rank; // rank 0: from the level
    };
    constexpr Special kMaouSpecial[4] = {{221, 15}, {223, 16}, {222, 16}, {207, 16}};
    const bool metal = n >= 0 && n <= 5, maou = n >= 10 && n <= 13;
    // Numbers 6..9 and those outside 0..13 are refused before a random number is drawn.
    if (!metal && !maou) return 0;
    const int64_t level = reward_level();
    const int64_t plus = reward_plus(level);
    if (metal) return id_of(tizu_create(0, 1, plus, kMetalGroup, tizu_level_rank(level), 27 + n));
    const Special& s = kMaouSpecial[n - 10];
    // For example, n = 11 gives stage 223, rank 16 and prefix 34.
    return id_of(tizu_create(1, s.stage, plus, kMetalGroup, s.rank, 33 + (n - 10)));
}

int32_t tizu_create_maou() {
    const int64_t level = reward_level();
    const int64_t plus = reward_plus(level);
    const int32_t stage = tizu_pick_stage_maou(level);
    const int32_t group = tizu_pick_group_maou();
    return id_of(tizu_create(1, stage, plus, group, group < 450 ? 14 : 16, 0));
}
