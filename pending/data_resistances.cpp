// Stand-ins for the resistance classes, the two percentage tables, the id maps and the slayer values of the unit
// battle values. The battle rules' factors are arithmetic over these answers, so each answers as the data model
// will (same abilities, same tables), and the tests of the factors stay valid when the real ones take over.
#include <algorithm>
#include <iterator>

#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/skill.hpp"
#include "data/units/battle_values.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

bool has(const uint8_t* unit, int32_t ability) {
    return chr_ability_count(unit, ability) != 0;
}

// Element abilities 988-1023 in triples of the classes 3, 2, 0.
int32_t class_a_of(int32_t ability) {
    // The remainder picks the class: 988 gives 3, 989 gives 2, 990 gives 0, and 991 starts again
    // at 3. The caller keeps the ability within 988-1023.
    constexpr int32_t kTriple[3] = {3, 2, 0};
    return kTriple[(ability - 988) % 3];
}
// Effect abilities 1024-1053 and 1082-1095 with their classes.
int32_t class_b_of(int32_t ability) {
    // The first four ids have their own classes; from 1028 to 1051 they run in triples, so 1028
    // gives 0, 1029 gives 2 and 1030 gives 3. The rest (1052, 1053 and 1082-1095) are class 3. An
    // id below 1024 must not come here, as it would index before the array.
    constexpr int32_t kFirst[4] = {0, 3, 2, 3};
    constexpr int32_t kTriple[3] = {0, 2, 3};
    if (ability < 1028) return kFirst[ability - 1024];
    if (ability < 1052) return kTriple[(ability - 1028) % 3];
    return 3;
}
constexpr int32_t kStoppedAll[] = {10, 11, 13, 15, 16, 18, 24, 25, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                   42, 43, 46, 47, 48, 49, 50, 51, 52, 58, 60, 61, 64, 66, 67, 74};
constexpr int32_t kStopped1054[] = {24, 25, 33, 34, 35, 36, 37, 39};

template <size_t N> bool listed(const int32_t (&ids)[N], int32_t id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

using PctTable = int32_t[15][8];
// Columns 0-4 hold percentages; columns 5-7 hold the numbers of other rows in the same table,
// which lookup follows when a flag is set. They must stay within 0-14.
constexpr PctTable kTableA = {
    {100, 100, 100, 100, 100, 0, 0, 0}, {100, 80, 50, 0, 65, 1, 1, 2},      {100, 70, 40, 0, 55, 1, 1, 3},
    {75, 50, 20, 0, 35, 2, 2, 3},       {130, 115, 75, 30, 100, 4, 4, 4},   {0, 0, 0, 0, 0, 9, 5, 6},
    {0, 0, 0, 0, 0, 5, 5, 7},           {0, 0, 0, 0, 0, 6, 6, 7},           {0, 0, 0, 0, 0, 8, 8, 8},
    {0, 0, 0, 0, 0, 5, 5, 6},           {100, 100, 100, 100, 100, 0, 0, 0}, {100, 100, 100, 100, 100, 0, 0, 0},
    {0, 0, 0, 0, 0, 5, 5, 6},           {0, 0, 0, 0, 0, 5, 5, 6},           {0, 0, 0, 0, 0, 5, 5, 6}};
constexpr PctTable kTableB = {
    {100, 100, 100, 100, 100, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 2},           {0, 0, 0, 0, 0, 1, 1, 3},
    {0, 0, 0, 0, 0, 2, 2, 3},           {0, 0, 0, 0, 0, 4, 4, 4},           {100, 100, 75, 0, 90, 9, 5, 6},
    {100, 85, 50, 0, 66, 5, 5, 7},      {50, 20, 10, 0, 15, 6, 6, 7},       {90, 60, 30, 0, 45, 8, 8, 8},
    {100, 100, 100, 20, 100, 5, 5, 6},  {100, 100, 100, 100, 100, 0, 0, 0}, {100, 100, 100, 100, 100, 0, 0, 0},
    {75, 25, 6, 0, 15, 12, 12, 12},     {100, 50, 6, 0, 25, 13, 13, 13},    {80, 50, 12, 0, 33, 14, 14, 14}};

// With f1 alone, column 7 names the row to read and f3 is not looked at. With f2 alone it is
// column 6; with both or neither the row stays. In the last two cases a set f3 overrides the
// choice and goes through column 5 of the original row. In table A, row 1, column 1 reads 80, but
// with f1 alone it leads to row 2 and reads 70. In table B, row 5, column 3 reads 0, but with f3
// alone it leads to row 9 and reads 20.
int32_t lookup(const PctTable& t, int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3) {
    // A row or column outside the table reads as 0, so callers may pass indices unchecked.
    auto at = [&](int32_t r, int32_t c) { return r >= 0 && r < 15 && c >= 0 && c < 8 ? t[r][c] : 0; };
    if (f1 && !f2) return at(at(row, 7), column);
    const int32_t r = !f1 && f2 ? at(row, 6) : row;
    return f3 ? at(at(row, 5), column) : at(r, column);
}

// Each value from 1 to 21 occurs exactly once, which is what makes the inverse search unambiguous.
constexpr int8_t kIdMap102[21] = {8, 2, 7, 1, 3, 4, 5, 6, 17, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21};

// The size of the counter does not matter: 1 and 5 both give 150. The counter is an index into
// 16-bit values, not a byte offset.
int64_t flag150(const uint8_t* unit, uint32_t counter) {
    return unit && plat::rd_u16(unit, CHR::OFF_ATTR_COUNTERS + 2 * counter) != 0 ? 150 : 0;
}

} // namespace

// The lowest-numbered matching ability decides, even if a later one has a higher class. Class 1 is
// the answer for a null unit or no match.
int32_t chr_resist_a(const uint8_t* unit, int32_t element) {
    if (!unit) return 1;
    for (int32_t a = 988; a <= 1023; a++)
        if (skl_stat_index(a) == element && has(unit, a)) return class_a_of(a);
    return 1;
}

// Checks run from strongest to weakest: the two blocks that give class 3 outright, then the best
// class among the single abilities, then 1 as the default.
int32_t chr_resist_b(uint8_t* unit, int32_t kind) {
    if (!unit) return 1;
    // Either status works like ability 1055. Returning at once loses nothing, since no later step
    // can give more than 3; kinds not in the list go on to the checks below.
    if ((has(unit, 1055) || btl_status_find(unit, 162) || btl_status_find(unit, 170)) && listed(kStoppedAll, kind))
        return 3;
    if (has(unit, 1054) && listed(kStopped1054, kind)) return 3;
    // Ability 987 sets a floor of 2 for the listed kinds except 10. The -1 means nothing found yet
    // and has to differ from 0, which is a real class.
    int32_t result = has(unit, 987) && kind != 10 && listed(kStoppedAll, kind) ? 2 : -1;
    auto raise = [&](int32_t a) {
        // The highest class wins: abilities of classes 0 and 2 for the same kind give 2, while
        // class 0 alone stays 0.
        if (skl_power_kind(a) == kind && has(unit, a)) result = std::max(result, class_b_of(a));
    };
    for (int32_t a = 1024; a <= 1053; a++) raise(a);
    for (int32_t a = 1082; a <= 1095; a++) raise(a);
    // Only the untouched -1 becomes 1; a found class 0 is returned as it is, below the default.
    return result < 0 ? 1 : result;
}

int32_t chr_tbl_lookup_a(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3) {
    return lookup(kTableA, row, column, f1, f2, f3);
}
int32_t chr_tbl_lookup_b(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3) {
    return lookup(kTableB, row, column, f1, f2, f3);
}

int32_t id_map_102(int32_t id) {
    // Id 102 gives 8 and 110 gives 17; ids outside 102-122 give 0, a value the map itself does not
    // hold.
    return id >= 102 && id <= 122 ? kIdMap102[id - 102] : 0;
}
// Undoes id_map_102 by searching its table: 17 is found at index 8 and gives 110. Ids outside 1-21
// give 0.
int32_t id_map_102_inv(int32_t id) {
    for (int32_t i = 0; i < 21; i++)
        if (id != 0 && kIdMap102[i] == id) return 102 + i;
    return 0;
}

// The equipment sum comes on top of the flat 150, so the result is not limited to 150. The null
// check is needed here because the sum is asked for before flag150 does its own.
int64_t chr_bonus150_a(const uint8_t* unit) {
    return unit ? soubi_feature_sum(unit, 1174) + flag150(unit, 10) : 0;
}
// The counter numbers do not follow the letters: this one reads 9, while chr_bonus150_a reads 10.
int64_t chr_bonus150_b(const uint8_t* unit) {
    return flag150(unit, 9);
}
int64_t chr_bonus150_c(const uint8_t* unit) {
    return flag150(unit, 11);
}
int64_t chr_bonus150_d(const uint8_t* unit) {
    return flag150(unit, 12);
}
int64_t chr_bonus150_e(const uint8_t* unit) {
    return flag150(unit, 13);
}
int64_t chr_bonus150_f(const uint8_t* unit) {
    return flag150(unit, 14);
}
// Built like chr_bonus150_a, with feature 1173 and counter 15.
int64_t chr_bonus150_g(const uint8_t* unit) {
    return unit ? soubi_feature_sum(unit, 1173) + flag150(unit, 15) : 0;
}
int64_t chr_bonus150_h(const uint8_t* unit) {
    return flag150(unit, 18);
}
