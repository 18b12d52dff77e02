/*
 * Fits a stage unit to its level by raising its stats, drawing skills and abilities into its
 * entries and rolling three growth values. chr_stage_setup reads level and difficulty once, turns
 * them into a percentage, a skill count with a tier and a number of ability rows, and hands these
 * to the random fillers. All results go straight into the unit record, and the draws come from
 * rnd_get through rnd_mod. Level, kind and base stats must be in the record beforehand, because
 * everything else is derived from them.
 */
#include "data/units/chr_stage_setup.hpp"

#include <algorithm>

#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kSkillIds = static_cast<int32_t>(CHR::SKILL_FLAG_IDS);
constexpr uint32_t kSlots = CHR::SKILLSET_SLOTS;

// Abilities a strong stage unit may get; row r is open from the level tier r + 1 on.
constexpr int16_t kRow0[] = {855, 860, 865, 870, 875, 880, 885, 890, 895, 900, 953, 10, 955, 956};
constexpr int16_t kRow1[] = {856, 861, 866, 871, 876, 881, 886, 891, 896, 901, 915, 918,
                             937, 938, 939, 940, 941, 942, 943, 944, 945, 946, 947, 949};
constexpr int16_t kRow2[] = {857, 862, 867, 872, 877, 882,  887,  892,  897,  902,  916,  919,  913,  911,
                             905, 907, 909, 921, 924, 1026, 1029, 1032, 1035, 1038, 1041, 1044, 1047, 1050};
constexpr int16_t kRow3[] = {858,  863,  868,  873,  878,  883,  888,  893,  898,  903,  917,  920,  922,
                             925,  989,  992,  995,  998,  1001, 1004, 1007, 1010, 1013, 1016, 1019, 1022,
                             1025, 1027, 1030, 1033, 1036, 1039, 1042, 1045, 1048, 1051, 1052, 1053};
constexpr int16_t kRow4[] = {859, 864, 869, 874, 879, 884, 889,  894,  899,  904,  914,  912,  906,  908, 910,
                             923, 926, 988, 991, 994, 997, 1000, 1003, 1006, 1009, 1012, 1015, 1018, 1021};
struct Row {
    const int16_t* ids;
    size_t n;
};
// ability_rows returns at most 5, one per threshold, which keeps the walk over this table in
// bounds.
constexpr Row kRows[5] = {{kRow0, std::size(kRow0)},
                          {kRow1, std::size(kRow1)},
                          {kRow2, std::size(kRow2)},
                          {kRow3, std::size(kRow3)},
                          {kRow4, std::size(kRow4)}};

// The group of abilities that holding `id` closes: threes from 988 to 1023, the pairs 1024-1025 and 1026-1027,
// threes from 1028 to 1051; any other id closes only itself.
void exclusive_group(int32_t id, int32_t* first, int32_t* last) {
    // Integer division finds the start of the group: 995 gives 988 + 7 / 3 * 3 = 994, so 994 to
    // 996 close together.
    if (id >= 988 && id <= 1023) {
        *first = 988 + (id - 988) / 3 * 3;
        *last = *first + 2;
    } else if (id >= 1024 && id <= 1027) {
        *first = 1024 + (id - 1024) / 2 * 2;
        *last = *first + 1;
    } else if (id >= 1028 && id <= 1051) {
        *first = 1028 + (id - 1028) / 3 * 3;
        *last = *first + 2;
    } else {
        *first = *last = id;
    }
}

// Gives 0 to n - 1; for n = 0 it gives 0 without drawing, which avoids a division by zero.
uint32_t rnd_mod(uint32_t n) {
    return n ? rnd_get() % n : 0;
}

int64_t scaling_percent(int64_t level, bool hard) {
    int64_t p = 0;
    if (!hard) {
        // The curve runs on q, three quarters of the level: level 200 gives q 150 and 25 percent,
        // level 1000 gives q 750 and 208. Level 101 gives q 75 and a negative p, which the last
        // line turns into 0.
        if (level >= 101) {
            int64_t q = level / 100 * 75 + level % 100 * 75 / 100; // level x 75 / 100 without overflow
            if (q >= 10000)
                p = 300;
            else if (q <= 400)
                p = (q - 100) / 2;
            else if (q <= 1000)
                p = (q - 400) / 6 + 150;
            else if (q <= 3000)
                p = (q - 1000) / 40 + 250;
            else
                p = 300;
        }
    } else if (level >= 50) {
        // Level 150 gives 100 percent; the cap on the level holds the result to 9950.
        p = std::min<int64_t>(level, 10000) - 50;
    }
    // The flag replaces the result of either curve, even a larger one.
    if (sys_para && plat::rd_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG)) p = 500;
    return p < 1 ? 0 : p;
}

// How many random skills, and up to which skill tier.
void skill_tier(int64_t level, int32_t kind, bool hard, int32_t* n, int32_t* m) {
    *n = 0;
    *m = 0;
    struct Step {
        int64_t above;
        int32_t n, m;
    };
    constexpr Step kNormal[5] = {{100, 1, 2}, {300, 2, 3}, {500, 3, 4}, {700, 4, 5}, {900, 4, 10}};
    constexpr Step kHard[5] = {{25, 1, 2}, {50, 2, 3}, {75, 3, 4}, {100, 4, 5}, {125, 4, 10}};
    // The thresholds ascend, so the last one passed wins: normal level 600 ends with 3 skills up
    // to tier 4.
    for (const Step& s : hard ? kHard : kNormal)
        if (level > s.above) *n = s.n, *m = s.m;
    bool strong_kind = (kind >= 1156 && kind <= 1173) || kind == 1175 || kind == 1176 ||
                       (level > 100 && ((kind >= 1145 && kind <= 1151) || kind == 1155 || kind == 1174));
    // These kinds get the top step whatever the loop found.
    if (strong_kind) *n = 4, *m = 10;
}

int32_t ability_rows(int64_t level, bool hard) {
    constexpr int64_t kNormal[5] = {200, 400, 600, 1000, 2000};
    constexpr int64_t kHard[5] = {25, 50, 75, 100, 125};
    int32_t rows = 0;
    for (int64_t above : hard ? kHard : kNormal)
        if (level > above) rows++;
    return rows;
}

uint32_t entry_off(const uint8_t* u, uint32_t e) {
    return chr_skillset_entry_off(u, e);
}

bool in_entries(const uint8_t* u, int32_t id) {
    for (uint32_t e = 0; e < kSlots; e++)
        if (plat::rd_i32(u, entry_off(u, e)) == id) return true;
    return false;
}

// Draws up to n distinct candidates from the template's learnable list; a null template leaves no
// candidates, but entries holding 40 are still emptied first.
void random_skills(uint8_t* u, const uint8_t* t, int32_t n, int32_t m) {
    for (uint32_t e = 0; e < kSlots; e++)
        if (plat::rd_i32(u, entry_off(u, e)) == 40) plat::wr_u32(u, entry_off(u, e), 0);
    int32_t candidates[KIND::TMPL_LEARNABLE];
    bool taken[KIND::TMPL_LEARNABLE] = {};
    uint32_t count = 0;
    for (uint32_t i = 0; t && i < KIND::TMPL_LEARNABLE; i++) {
        int32_t id = plat::rd_i32(t, 4 * (KIND::TMPL_DW_LEARNABLE + i));
        if (!skl_is_listed(id) || id == 87 || id == 89 || in_entries(u, id) || skl_value_d(id) > m) continue;
        candidates[count++] = id;
    }
    uint32_t left = count;
    for (int32_t pick = 0; pick < n && left > 0; pick++) {
        // The loop condition on left keeps count above zero here, so the modulo is valid.
        uint32_t r = (rnd_mod(count) + 1) % count;
        // A candidate already drawn sends the search on to the next one, wrapping at the end; if
        // the steps run out, this pick is spent.
        for (int32_t step = 0; step < 27 && taken[r]; step++) r = (r + 1) % count;
        if (taken[r]) continue;
        taken[r] = true;
        left--;
        int32_t id = candidates[r];
        // The template may list an id twice, so an earlier pick can already have placed it.
        if (in_entries(u, id)) continue;
        int32_t empty = -1;
        for (uint32_t e = 0; e < kSlots && empty < 0; e++)
            if (plat::rd_i32(u, entry_off(u, e)) == 0) empty = static_cast<int32_t>(e);
        if (empty >= 0) {
            plat::wr_i32(u, entry_off(u, static_cast<uint32_t>(empty)), id);
            continue;
        }
        // With no empty entry left, a skill is overwritten from a random entry onward, passing
        // over entries that hold 1. A skill placed by an earlier pick can be replaced too.
        uint32_t start = (rnd_mod(kSlots) + 1) % kSlots;
        for (uint32_t k = 0; k < kSlots; k++) {
            uint32_t e = (start + k) % kSlots;
            if (plat::rd_i32(u, entry_off(u, e)) == 1) continue;
            plat::wr_i32(u, entry_off(u, e), id);
            break;
        }
    }
}

void random_abilities(uint8_t* u, int32_t rows) {
    if (rows < 1) return;
    // Static buffers are shared by all calls, so the flags must be cleared each time.
    static bool open[kSkillIds];
    std::fill(open, open + kSkillIds, false);
    for (int32_t r = 0; r < rows; r++)
        for (size_t i = 0; i < kRows[r].n; i++) open[kRows[r].ids[i]] = true;
    bool any_empty = false;
    for (uint32_t e = 0; e < kSlots; e++) {
        int32_t id = plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e);
        if (id == 0) {
            any_empty = true;
            continue;
        }
        int32_t first, last;
        exclusive_group(id, &first, &last);
        // Abilities the unit already holds close their whole group before the list is built.
        for (int32_t k = std::max(first, 0); k <= last && k < kSkillIds; k++) open[k] = false;
    }
    if (!any_empty) return;
    static int32_t list[kSkillIds];
    uint32_t len = 0;
    for (int32_t id = 0; id < kSkillIds; id++)
        if (open[id]) list[len++] = id;
    for (uint32_t e = 0; e < kSlots && len > 0; e++) {
        uint32_t off = CHR::OFF_SPECIAL_SKILLS + 4 * e;
        if (plat::rd_i32(u, off) != 0) continue;
        uint32_t i = rnd_mod(len);
        int32_t id = list[i];
        // The list does not shrink: a later draw that hits this zero leaves its entry empty.
        list[i] = 0;
        if (id != 0) plat::wr_i32(u, off, id);
    }
}

void random_growth(uint8_t* u, int64_t level, bool hard) {
    int64_t k;
    if (hard)
        k = 50;
    else if (level >= 1001)
        k = level / 500;
    else
        return;
    // Keeps k at 2 or more, so h below is at least 1 and the rolls have a range.
    if (k < 3) k = 2;
    if (k > 49) k = 50;
    int64_t a = rnd_mod(static_cast<uint32_t>(k));
    int64_t h = k / 2;
    uint32_t w = rnd_mod(3);
    auto roll = [&]() { return std::min<int64_t>(rnd_mod(static_cast<uint32_t>(h)), 20); };
    int64_t part[3];
    // Each part is held to what remains of a, so the three never sum to more than a. At normal
    // level 5000, k is 10, a is 0 to 9 and each roll is 0 to 4.
    int64_t first = std::min(roll(), a);
    a -= first;
    int64_t second = std::min(roll(), a);
    int64_t third = std::min(roll(), a - second);
    // The random start w decides which growth value gets the first share, since later shares can
    // only take what is left.
    part[w] = first;
    part[(w + 1) % 3] = second;
    part[(w + 2) % 3] = third;
    plat::wr_i64(u, CHR::OFF_GROWTH + 8 * 10, part[0]);
    plat::wr_i64(u, CHR::OFF_GROWTH + 8 * 15, part[1]);
    plat::wr_i64(u, CHR::OFF_GROWTH + 8 * 16, part[2]);
}

} // namespace

// The mark is set but not tested here; a second call would draw again on top of the first results.
void chr_stage_setup(uint8_t* u, const uint8_t* t) {
    plat::wr_u32(u, CHR::OFF_STAGE_SCALED, 1);
    int64_t level = plat::rd_i64(u, CHR::OFF_LEVEL);
    bool hard = diff_is_hard_any();
    int64_t p = scaling_percent(level, hard);
    for (uint32_t s = 0; s < 10; s++) {
        __int128 base = plat::rd_i64(u, CHR::OFF_BASE + 8 * s);
        // HP gets the full percentage and the others half, rounded down: with p = 25 a base of 200
        // gains 50 HP but 24 elsewhere. The product is formed in 128 bits so it cannot overflow
        // before the clamp.
        __int128 bonus = s == kStatHp ? base * p / 100 : base * (p / 2) / 100;
        plat::wr_i64(u, CHR::OFF_PERMANENT + 8 * s, clamp_i64(bonus));
    }
    int32_t n, m;
    skill_tier(level, plat::rd_i32(u, CHR::OFF_KIND), hard, &n, &m);
    random_skills(u, t, n, m);
    random_abilities(u, ability_rows(level, hard));
    random_growth(u, level, hard);
}
