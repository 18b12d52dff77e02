// Resistance classes, the attribute table and its two percentage tables, and the id maps between attributes,
// resistance indexes and effect ids.
#include <algorithm>
#include <array>
#include <cstring>

#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

// Tables A and B hold only classes 0, 2 and 3, so a 1 from chr_resist_a or chr_resist_b means no
// match or no unit. Table C holds 1 to 4, and there 0 means no match.
struct AbilityClass {
    int16_t id;
    int8_t cls;
};

// Each size must equal what its builder fills: table B is 4 ids from 1024, 24 from 1028, 2 from
// 1052 and 14 from 1082, 44 in all.
constexpr int kTableA = 36, kTableB = 4 + 24 + 2 + 14, kTableC = 48;

// Each run of three ids goes from class 3 through 2 to 0: 988 gives 3, 989 gives 2, 990 gives 0,
// and 991 starts again at 3.
constexpr auto make_table_a() {
    std::array<AbilityClass, kTableA> t{};
    constexpr int8_t kTriple[3] = {3, 2, 0};
    for (int i = 0; i < kTableA; i++) t[i] = {static_cast<int16_t>(988 + i), kTriple[i % 3]};
    return t;
}
// Classes rise within each run of three here, 1028 giving 0 and 1030 giving 3. The order has no
// effect on the result, since chr_resist_b takes the highest class among the matches.
constexpr auto make_table_b() {
    std::array<AbilityClass, kTableB> t{};
    int n = 0;
    for (AbilityClass a : {AbilityClass{1024, 0}, {1025, 3}, {1026, 2}, {1027, 3}}) t[n++] = a;
    constexpr int8_t kTriple[3] = {0, 2, 3};
    for (int i = 0; i < 24; i++) t[n++] = {static_cast<int16_t>(1028 + i), kTriple[i % 3]};
    for (int16_t id : {1052, 1053}) t[n++] = {id, 3};
    for (int16_t id = 1082; id <= 1095; id++) t[n++] = {id, 3};
    return t;
}
// Worn element abilities, the strongest searched first.
constexpr auto make_table_c() {
    std::array<AbilityClass, kTableC> t{};
    int n = 0;
    // Counting down puts class 4, ids 1132-1143, first and class 1, ids 1096-1107, last;
    // chr_resist_c stops at the first hit and depends on it.
    for (int8_t cls = 4; cls >= 1; cls--)
        for (int i = 0; i < 12; i++) t[n++] = {static_cast<int16_t>(1096 + 12 * (cls - 1) + i), cls};
    return t;
}
constexpr auto kResistA = make_table_a();
constexpr auto kResistB = make_table_b();
constexpr auto kResistC = make_table_c();
static_assert(kResistB[27].id == 1051 && kResistB[27].cls == 3 && kResistB[kTableB - 1].id == 1095);
static_assert(kResistC[0].id == 1132 && kResistC[kTableC - 1].id == 1107);

// Effect kinds that ability 1055 and statuses 162 and 170 stop, and the ones ability 1054 stops.
constexpr int16_t kStoppedAll[] = {10, 11, 13, 15, 16, 18, 24, 25, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                   42, 43, 46, 47, 48, 49, 50, 51, 52, 58, 60, 61, 64, 66, 67, 74};
constexpr int16_t kStopped1054[] = {24, 25, 33, 34, 35, 36, 37, 39};

// Attributes that start with a column of their own in the attribute table.
constexpr int16_t kMarkedAttributes[] = {10, 11, 13, 16, 17, 18, 24, 25, 33, 34, 35,
                                         36, 37, 38, 39, 40, 41, 42, 43, 61, 74, 79};
constexpr int32_t kAttribute54 = 54;

// Attribute id to resistance index; every other attribute gives 0.
constexpr int8_t kAttrToResist[][2] = {{1, 6},   {2, 8},   {3, 9},   {4, 10},  {5, 7},   {6, 11},  {7, 12},  {10, 26},
                                       {11, 13}, {13, 28}, {16, 30}, {61, 30}, {18, 27}, {19, 32}, {20, 33}, {24, 21},
                                       {26, 1},  {27, 2},  {28, 4},  {29, 3},  {33, 18}, {34, 19}, {35, 20}, {36, 20},
                                       {37, 17}, {38, 22}, {39, 29}, {40, 24}, {41, 23}, {42, 23}, {43, 23}, {74, 23},
                                       {44, 5},  {53, 15}, {54, 14}, {62, 25}, {79, 16}};
// Resistance index 0-33 to its attribute.
constexpr int8_t kResistToAttr[34] = {0,  26, 27, 29, 28, 44, 1,  5,  2,  3,  4,  6,  7,  11, 54, 53, 79,
                                      37, 33, 34, 35, 24, 38, 43, 40, 62, 10, 18, 13, 39, 16, 0,  19, 20};
// Ids 102-122 and what they map to.
constexpr int8_t kIdMap102[21] = {8, 2, 7, 1, 3, 4, 5, 6, 17, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21};

// Percentages by attribute column 0-4, then the rows used instead under the three conditions.
using PctTable = int32_t[15][8];
// Columns 5, 6 and 7 are row numbers, not percentages: lookup follows column 5 for f3, column 6
// for f2 and column 7 for f1.
constexpr PctTable kTableAPct = {
    {100, 100, 100, 100, 100, 0, 0, 0}, {100, 80, 50, 0, 65, 1, 1, 2},      {100, 70, 40, 0, 55, 1, 1, 3},
    {75, 50, 20, 0, 35, 2, 2, 3},       {130, 115, 75, 30, 100, 4, 4, 4},   {0, 0, 0, 0, 0, 9, 5, 6},
    {0, 0, 0, 0, 0, 5, 5, 7},           {0, 0, 0, 0, 0, 6, 6, 7},           {0, 0, 0, 0, 0, 8, 8, 8},
    {0, 0, 0, 0, 0, 5, 5, 6},           {100, 100, 100, 100, 100, 0, 0, 0}, {100, 100, 100, 100, 100, 0, 0, 0},
    {0, 0, 0, 0, 0, 5, 5, 6},           {0, 0, 0, 0, 0, 5, 5, 6},           {0, 0, 0, 0, 0, 5, 5, 6}};
constexpr PctTable kTableBPct = {
    {100, 100, 100, 100, 100, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 1, 2},           {0, 0, 0, 0, 0, 1, 1, 3},
    {0, 0, 0, 0, 0, 2, 2, 3},           {0, 0, 0, 0, 0, 4, 4, 4},           {100, 100, 75, 0, 90, 9, 5, 6},
    {100, 85, 50, 0, 66, 5, 5, 7},      {50, 20, 10, 0, 15, 6, 6, 7},       {90, 60, 30, 0, 45, 8, 8, 8},
    {100, 100, 100, 20, 100, 5, 5, 6},  {100, 100, 100, 100, 100, 0, 0, 0}, {100, 100, 100, 100, 100, 0, 0, 0},
    {75, 25, 6, 0, 15, 12, 12, 12},     {100, 50, 6, 0, 25, 13, 13, 13},    {80, 50, 12, 0, 33, 14, 14, 14}};

template <typename T, size_t N> bool contains(const T (&list)[N], int32_t v) {
    return std::find(list, list + N, v) != list + N;
}

bool has(const uint8_t* unit, int32_t ability) {
    return chr_ability_count(unit, ability) != 0;
}

// Without conditions the percentage comes straight from the row. In table A, row 1 column 1 gives
// 80, but with f1 alone column 7 sends it to row 2, which gives 70.
int32_t lookup(const PctTable& t, int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3) {
    // Anything out of range reads as 0. When a redirect starts from a bad row, that 0 is then used
    // as row 0.
    auto at = [&](int32_t r, int32_t c) { return r >= 0 && r < 15 && c >= 0 && c < 8 ? t[r][c] : 0; };
    // f1 without f2 ignores f3; f1 and f2 together cancel each other, leaving the plain row or the
    // redirect of f3.
    if (f1 && !f2) return at(at(row, 7), column);
    int32_t r = !f1 && f2 ? at(row, 6) : row;
    // f3 redirects from the original row, so it overrides the redirect of f2.
    return f3 ? at(at(row, 5), column) : at(r, column);
}

} // namespace

int32_t chr_resist_a(const uint8_t* unit, int32_t element) {
    if (!unit) return 1;
    for (const AbilityClass& a : kResistA)
        if (skl_stat_index(a.id) == element && has(unit, a.id)) return a.cls;
    return 1;
}

int32_t chr_resist_b(uint8_t* unit, int32_t kind) {
    if (!unit) return 1;
    if ((has(unit, 1055) || btl_status_find(unit, 162) || btl_status_find(unit, kStatusDecoy)) &&
        contains(kStoppedAll, kind))
        return 3;
    if (has(unit, 1054) && contains(kStopped1054, kind)) return 3;
    // Starts at -1 so that a matching class 0 ability can be told from no match, which gives 1.
    // Ability 987 sets a floor of 2 for the stopped kinds other than 10.
    int32_t result = has(unit, 987) && kind != 10 && contains(kStoppedAll, kind) ? 2 : -1;
    for (const AbilityClass& a : kResistB)
        if (skl_power_kind(a.id) == kind && has(unit, a.id)) result = std::max<int32_t>(result, a.cls);
    return result < 0 ? 1 : result;
}

int32_t chr_resist_c(const uint8_t* unit, int32_t element) {
    if (!unit) return 0;
    for (const AbilityClass& a : kResistC)
        if (skl_stat_index(a.id) == element && soubi_feature_count(unit, a.id) != 0) return a.cls;
    return 0;
}

// Several attributes share an index, so the way back through resist_to_attr may end elsewhere: 36
// gives index 20, and 20 gives attribute 35.
int32_t attr_to_resist(int32_t attribute) {
    for (const auto& m : kAttrToResist)
        if (m[0] == attribute) return m[1];
    return 0;
}

int32_t resist_to_attr(int32_t index) {
    return index >= 0 && index < 34 ? kResistToAttr[index] : 0;
}

void chr_resist_init(uint8_t* unit) {
    if (!unit) return;
    // Clears every byte between the two offsets, so whatever the unit layout places there is reset
    // as well. It has to come before the writes below, or it could wipe them.
    std::memset(unit + CHR::OFF_ATTR_PCT_A, 0, CHR::OFF_STATUS_COUNT - CHR::OFF_ATTR_PCT_A);
    const uint8_t* k = kind_data_get(plat::rd_i32(unit, CHR::OFF_KIND));
    unit[CHR::OFF_KIND_BYTE29] = k ? k[KIND::OFF_BYTE29] : 0;
    unit[CHR::OFF_KIND_BYTE30] = k ? k[KIND::OFF_BYTE30] : 0;
    uint8_t* table = unit + CHR::OFF_ATTR_TABLE;
    if (plat::rd_u32(unit, CHR::OFF_STAGE_UNIT)) {
        for (int16_t a : kMarkedAttributes) table[a] = 4;
        table[kAttribute54] = 4;
        return;
    }
    uint8_t cls = k ? k[KIND::OFF_CLASS] : 0;
    // These two classes replace the byte just copied from the kind data, so the order matters;
    // units that returned above keep the copied byte.
    if (cls == 10) unit[CHR::OFF_KIND_BYTE29] = 18;
    if (cls == 11) unit[CHR::OFF_KIND_BYTE29] = 19;
    for (int16_t a : kMarkedAttributes) table[a] = 2;
    table[kAttribute54] = 3;
}

int32_t chr_tbl_lookup_a(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3) {
    return lookup(kTableAPct, row, column, f1, f2, f3);
}

int32_t chr_tbl_lookup_b(int32_t row, int32_t column, int32_t f1, int32_t f2, int32_t f3) {
    return lookup(kTableBPct, row, column, f1, f2, f3);
}

int32_t id_map_102(int32_t id) {
    return id >= 102 && id <= 122 ? kIdMap102[id - 102] : 0;
}

int32_t id_map_102_inv(int32_t id) {
    // The map holds each of 1-21 once, so the way back is unique: 110 maps to 17, and 17 gives 110
    // again.
    for (int32_t i = 0; i < 21; i++)
        if (kIdMap102[i] == id && id != 0) return 102 + i;
    return 0;
}
