/*
 * Builds the catalogue of kinds from the family table and answers questions about it: how many
 * kinds a range of groups holds, how many of them are flagged owned or seen in the world record,
 * and which lists a kind is in. roster_build has to run first, because the counts and group
 * searches read roster_tbl, which is empty until then. The pair, guest and heroine lookups use the
 * fixed tables here and don't need the build. The heroine lookups give 0 without a world record.
 */
#include "data/units/roster.hpp"

#include <algorithm>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster_families.hpp"
#include "platform/bytes.hpp"

ROSTER_TBL roster_tbl;

// Slot, character id, and the story's two values (the heroine's event message and her gallery column).
const YOME_ROW yome_rows[] = {
    {1, 2, 1001, 0},    {3, 9, 1003, 1},    {4, 11, 1004, 2},   {5, 13, 1005, 3},   {6, 15, 1006, 0},
    {7, 17, 1007, 1},   {8, 19, 1008, 2},   {9, 21, 1009, 3},   {10, 23, 1010, 0},  {11, 25, 1011, 1},
    {12, 30, 1012, 2},  {14, 36, 1014, 3},  {15, 37, 1015, 0},  {17, 54, 1017, 1},  {18, 96, 1018, 2},
    {19, 97, 1019, 3},  {21, 112, 1021, 0}, {22, 120, 1022, 1}, {23, 123, 1023, 2}, {24, 63, 1024, 3},
    {25, 230, 1025, 0}, {26, 178, 1026, 1}, {27, 205, 1027, 2}, {29, 55, 1029, 3},  {30, 233, 1030, 0},
    {31, 141, 1031, 1}, {32, 142, 1032, 2}, {33, 70, 1033, 3},  {34, 38, 1034, 0},  {35, 41, 1035, 1},
    {36, 42, 1036, 2},  {37, 43, 1037, 3},  {38, 86, 1038, 0},  {39, 87, 1039, 1},  {40, 102, 1040, 2},
    {41, 7, 1041, 3},   {42, 124, 1042, 0}, {43, 125, 1043, 1}, {44, 193, 1044, 2}, {45, 0, 1045, 3},
    {46, 216, 1046, 0}, {47, 0, 1047, 1},   {48, 211, 1048, 2}, {49, 213, 1049, 3}, {50, 202, 1050, 0},
    {51, 0, 1051, 1},   {53, 78, 1053, 2},  {-1, 0, 0, 0}};

namespace {

// These are the same 15 kinds that stand first in the rows of kPairs, so the two tables have to
// change together.
constexpr int32_t kSpecialKinds[15] = {956, 1089, 1135, 1097, 964, 940, 904, 957, 1065, 926, 921, 907, 864, 1009, 866};
// (special kind, partner kind), ended by -1.
constexpr int32_t kPairs[][2] = {{864, 829},   {866, 830},   {904, 885},   {907, 807}, {921, 897},  {926, 855},
                                 {940, 910},   {956, 878},   {957, 918},   {964, 912}, {1009, 898}, {1065, 995},
                                 {1089, 1076}, {1097, 1046}, {1135, 1102}, {-1, -1}};
// The character table: entries 9-15 are the guest kinds.
constexpr int32_t kCharacters[16] = {0, 63, 205, 147, 178, 102, 140, 149, 111, 403, 471, 369, 297, 298, 299, 300};
constexpr int32_t kGuestFirst = 9;

bool in_groups(int32_t kind, int32_t first, int32_t last) {
    for (int32_t g = first; g <= last; g++) {
        const int32_t* k = roster_tbl.kinds[g];
        if (std::find(k, k + roster_tbl.count[g], kind) != k + roster_tbl.count[g]) return true;
    }
    return false;
}

// Counts the kinds of groups first..last whose world flag at off + kind is set (every kind without a flag
// table).
int32_t count_groups(int32_t first, int32_t last, uint32_t flags) {
    int32_t n = 0;
    for (int32_t g = first; g <= last; g++)
        for (int32_t i = 0; i < roster_tbl.count[g]; i++) {
            int32_t kind = roster_tbl.kinds[g][i];
            if (flags == 0) {
                n++;
            } else if (sys_para && kind >= 0 && kind < static_cast<int32_t>(SP::KIND_FLAGS) && sys_para[flags + kind]) {
                n++;
            }
        }
    return n;
}

bool kind_seen(int32_t kind) {
    return sys_para && kind >= 0 && kind < static_cast<int32_t>(SP::KIND_FLAGS) && sys_para[SP::OFF_KIND_SEEN + kind];
}

} // namespace

void roster_build() {
    for (int32_t g = 0; g < kRosterGroups; g++) {
        // Starting from 0 lets the build run again; entries left beyond the new count are not
        // read.
        roster_tbl.count[g] = 0;
        for (const int16_t* k = roster_families[g]; *k >= 0; k++) {
            if (roster_is_guest(*k) && !roster_guest_available(*k)) continue;
            // Kinds beyond kRosterGroupMax are dropped rather than written past the row.
            if (roster_tbl.count[g] < kRosterGroupMax) roster_tbl.kinds[g][roster_tbl.count[g]++] = *k;
        }
    }
}

int32_t roster_count_chr() {
    return count_groups(10, 11, 0);
}
int32_t roster_count_mon() {
    return count_groups(1, 8, 0);
}
int32_t roster_count_owned_chr() {
    return count_groups(10, 11, SP::OFF_KIND_OWNED);
}
// Not a pure query: it first flags the kind of each in-use pool unit as owned. Flags are added
// here and not taken back, so the result can count kinds that no pool unit has any more.
int32_t roster_count_owned_mon() {
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0) continue;
        uint32_t kind = plat::rd_u32(u, CHR::OFF_KIND);
        // The kind is read unsigned, so a negative one is out of range as well.
        if (kind < SP::KIND_FLAGS) sys_para[SP::OFF_KIND_OWNED + kind] = 1;
    }
    // Leaves out group 8, unlike roster_count_mon: the family table gives at most 16 kinds here,
    // against 60 there.
    return count_groups(1, 7, SP::OFF_KIND_OWNED);
}
int32_t roster_count_seen_mon() {
    return count_groups(1, 8, SP::OFF_KIND_SEEN);
}

bool roster_has_mon(int32_t kind) {
    return in_groups(kind, 1, 7);
}
bool roster_in_special_list(int32_t kind) {
    return std::find(std::begin(kSpecialKinds), std::end(kSpecialKinds), kind) != std::end(kSpecialKinds);
}
bool roster_is_plain_mon(int32_t kind) {
    return roster_has_mon(kind) && !roster_in_special_list(kind);
}
bool roster_is_guest(int32_t kind) {
    return std::find(kCharacters + kGuestFirst, std::end(kCharacters), kind) != std::end(kCharacters);
}
bool roster_guest_available(int32_t kind) {
    return roster_is_guest(kind);
}

// Goes by the first kind of a pair; seeing the partner adds nothing.
int32_t chr_pair_seen_count() {
    int32_t n = 0;
    for (int32_t i = 0; kPairs[i][0] >= 0; i++)
        if (kind_seen(kPairs[i][0])) n++;
    return n;
}
bool chr_pair_is_first(int32_t kind) {
    for (int32_t i = 0; kPairs[i][0] >= 0; i++)
        if (kPairs[i][0] == kind) return true;
    return false;
}
// For example, 829 gives 864. The 0 for no match is unambiguous, as no pair holds kind 0.
int32_t chr_pair_first_of(int32_t partner) {
    for (int32_t i = 0; kPairs[i][0] >= 0; i++)
        if (kPairs[i][1] == partner) return kPairs[i][0];
    return 0;
}

bool kind_count_reached_100(int32_t kind) {
    if (!sys_para || kind < 0 || kind >= static_cast<int32_t>(SP::KIND_FLAGS)) return false;
    return plat::rd_i64(sys_para, SP::OFF_KIND_TALLIES + 8 * kind) >= 100;
}

uint8_t* hero_unit_get() {
    return chr_get_by_kind(kKindHero);
}

uint32_t yome_record(int32_t slot) {
    // The 0 for a slot out of range reads the same as a word that isn't set.
    if (!sys_para || slot < 0 || slot > 90) return 0;
    return plat::rd_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * slot);
}

// The rows run in rising slot order, so the lowest slot with a non-zero word decides. A row whose
// character is 0 gives the same answer as no heroine.
int32_t yome_current_id() {
    for (const YOME_ROW* r = yome_rows; r->slot >= 0; r++)
        if (yome_record(r->slot)) return r->character;
    return 0;
}
