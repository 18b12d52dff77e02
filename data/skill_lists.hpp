// The fixed skill category lists: which skill ids are spells, techniques, attacks, heals, support, passives and
// hidden. Each list is a run of id ranges ended by {-1, -1}; lists 1-20 also decide the listed flag at load.
#pragma once
#include <cstdint>

struct SKL_RANGE {
    int16_t lo, hi;
};

constexpr int kSkillCategoryLists = 20;
// List n (1-20), or the second and third hidden lists.
const SKL_RANGE* skl_category_list(int n);
const SKL_RANGE* skl_hide_list2();
const SKL_RANGE* skl_hide_list3();
bool skl_in_ranges(const SKL_RANGE* list, int32_t id);

// The skills whose three effect values the loader sets: id, then the three values; ended by id -1.
struct SKL_VALUE_ROW {
    int16_t id;
    int32_t v[3];
};
extern const SKL_VALUE_ROW skl_value_tbl[];
