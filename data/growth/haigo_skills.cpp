// Skills passed on by breeding: the skill groups (skills of one group replace each other) and adding a skill to
// a unit's special skill list.
#include <algorithm>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/growth/haigo.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

// Rows are numbered 16 apart although a row has only 8 columns, so a position divided by 16 gives
// the row. Skill 1517 sits in row 1, column 1, which makes position 17, and 17 / 16 is row 1
// again.
constexpr int32_t kGroupRows = 31, kGroupColumns = 8, kRowStride = 16;
// Each row is one group, padded with zeros that end the search in it. skill_group_index takes the
// first match, so a skill should stand in one row only.
constexpr int16_t kSkillGroups[kGroupRows][kGroupColumns] = {{1474, 1473},
                                                             {990, 1517, 1516, 1515, 989, 1514, 988},
                                                             {993, 1521, 1520, 1519, 992, 1518, 991},
                                                             {996, 1525, 1524, 1523, 995, 994, 1522},
                                                             {999, 1529, 1528, 1527, 998, 1526, 997},
                                                             {1002, 1533, 1532, 1531, 1001, 1530, 1000},
                                                             {1005, 1537, 1536, 1535, 1004, 1534, 1003},
                                                             {1008, 1541, 1540, 1539, 1007, 1538, 1006},
                                                             {1011, 1545, 1544, 1543, 1010, 1542, 1009},
                                                             {1024, 1565, 1564, 1563, 1025, 1562},
                                                             {1014, 1549, 1548, 1547, 1013, 1546, 1012},
                                                             {1017, 1553, 1552, 1551, 1016, 1550, 1015},
                                                             {1020, 1557, 1556, 1555, 1018, 1554, 1019},
                                                             {1023, 1561, 1560, 1559, 1022, 1558, 1021},
                                                             {1028, 1029, 1030},
                                                             {1031, 1032, 1033},
                                                             {1026, 1027},
                                                             {1034, 1035, 1036},
                                                             {1037, 1038, 1039},
                                                             {1040, 1041, 1042},
                                                             {1043, 1044, 1045},
                                                             {1568, 1055},
                                                             {1569, 1570, 1571},
                                                             {1572, 1573, 1574},
                                                             {1046, 1047, 1048},
                                                             {1049, 1050, 1051},
                                                             {1575, 1576},
                                                             {1577, 1578},
                                                             {1579, 1580},
                                                             {1581, 1582},
                                                             {961, 962}};

// Skills that never join a special skill list.
constexpr int32_t kNeverAdded[2] = {952, 1055};
// Only these entries are tested for being full and overwritten at random. Later entries change
// here only when a skill of the same group replaces theirs.
constexpr uint32_t kFirstFive = 5;

uint32_t entry_off(uint32_t e) {
    return CHR::OFF_SPECIAL_SKILLS + 4 * e;
}

} // namespace

// The column loop stops at the first zero, so skill 0, an empty entry, is never matched and gives
// -1.
int32_t skill_group_index(int32_t skill) {
    for (int32_t row = 0; row < kGroupRows; row++)
        for (int32_t col = 0; col < kGroupColumns && kSkillGroups[row][col] != 0; col++)
            if (kSkillGroups[row][col] == skill) return row * kRowStride + col;
    return -1;
}

// The checks run in a fixed order: seen flag, refusals, duplicate, group replacement, random
// overwrite, free entry. The first one that applies decides the result.
int32_t chr_skill_add(uint8_t* unit, int32_t skill) {
    // The skill is marked as seen before any refusal, so a skill that is then turned down still
    // counts as seen, even with a null unit.
    if (sys_para && skill >= 0 && skill < static_cast<int32_t>(CHR::SKILL_FLAG_IDS))
        sys_para[SP::OFF_SKILL_SEEN + skill] = 1;
    if (!unit || !skl_is_listed(skill) ||
        std::find(std::begin(kNeverAdded), std::end(kNeverAdded), skill) != std::end(kNeverAdded))
        return 0;
    // The whole list is searched for the skill itself before groups are compared. Otherwise a
    // skill outside the groups could be entered twice.
    for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
        if (plat::rd_i32(unit, entry_off(e)) == skill) return 0;
    int32_t group = skill_group_index(skill);
    // Rank within the group plays no part: 988 replaces 990 just as 990 replaces 988. Only the
    // first member found is overwritten. A held 1055 can be replaced by 1568 this way, although
    // 1055 itself is never added.
    if (group >= 0)
        for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++) {
            int32_t other = plat::rd_i32(unit, entry_off(e));
            int32_t g = other != 0 ? skill_group_index(other) : -1;
            // Dividing by the stride drops the column, so positions 17 and 22 both count as row 1.
            if (g >= 0 && g / kRowStride == group / kRowStride) {
                plat::wr_i32(unit, entry_off(e), skill);
                return 0;
            }
        }
    bool first_full = true;
    for (uint32_t e = 0; e < kFirstFive; e++) first_full = first_full && plat::rd_i32(unit, entry_off(e)) != 0;
    // With no gap in the first five entries, one of them is lost at random, even if a later entry
    // is free.
    if (first_full) {
        plat::wr_i32(unit, entry_off(rnd_get() % kFirstFive), skill);
        return 2;
    }
    // Getting here means one of the first five is empty, and the search from entry 0 takes the
    // lowest gap.
    for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
        if (plat::rd_i32(unit, entry_off(e)) == 0) {
            plat::wr_i32(unit, entry_off(e), skill);
            return 1;
        }
    return 0;
}
