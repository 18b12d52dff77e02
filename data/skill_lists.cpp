/*
 * Holds the fixed id ranges that sort skills into categories and answers whether an id lies in one
 * of them. A caller fetches a list by number, or one of the two extra hidden lists, and passes it
 * to skl_in_ranges, which walks it up to the end marker. The tables are constant and the pointers
 * handed out lead straight into them, so nothing is allocated or freed. Ids are compared as given,
 * so a special-move id has to be reduced to its skill before the call.
 */
#include "data/skill_lists.hpp"

namespace {

// Each list must finish with this entry: the walk has no length to go by and would run past the
// array without it.
constexpr SKL_RANGE kEnd{-1, -1};
constexpr SKL_RANGE kEmpty[] = {kEnd};
constexpr SKL_RANGE kList1[] = {{48, 79}, {639, 639}, {646, 650}, kEnd};
constexpr SKL_RANGE kList2[] = {{84, 93}, {96, 100}, {640, 643}, kEnd};
constexpr SKL_RANGE kList3[] = {{80, 83}, {101, 131}, {133, 133}, {644, 644}, kEnd};
constexpr SKL_RANGE kList6[] = {{212, 246}, {271, 279}, {281, 283}, {295, 300}, {302, 306}, {309, 313}, {319, 323},
                                {325, 330}, {333, 333}, {335, 335}, {343, 347}, {349, 354}, {621, 630}, kEnd};
constexpr SKL_RANGE kList8[] = {{331, 332}, {334, 334}, kEnd};
constexpr SKL_RANGE kList11[] = {{1, 1},     {402, 407}, {412, 413}, {415, 416}, {418, 421}, {451, 451},
                                 {456, 456}, {475, 476}, {478, 480}, {502, 502}, {512, 513}, {534, 564},
                                 {566, 568}, {571, 576}, {617, 620}, {632, 637}, kEnd};
constexpr SKL_RANGE kList12[] = {{424, 425}, {434, 434}, {464, 464}, {521, 521}, {645, 645}, kEnd};
constexpr SKL_RANGE kList13[] = {{40, 40},   {422, 422}, {426, 426}, {428, 428}, {433, 433}, {439, 442}, {449, 450},
                                 {452, 455}, {496, 496}, {457, 461}, {463, 463}, {465, 474}, {477, 477}, {481, 487},
                                 {489, 494}, {497, 498}, {504, 509}, {517, 517}, {520, 520}, {522, 522}, {526, 533},
                                 {401, 401}, {631, 631}, {638, 638}, {591, 591}, kEnd};
constexpr SKL_RANGE kList15[] = {{660, 661}, {663, 679}, {682, 682}, {685, 685}, kEnd};
// Ranges may stand in any order, as here, because the walk tests each one; both bounds belong to
// the range.
constexpr SKL_RANGE kList16[] = {{937, 947}, {949, 949}, {952, 953}, {10, 10}, {955, 975}, {977, 985}, kEnd};
constexpr SKL_RANGE kList17[] = {{988, 1055}, {987, 987}, kEnd};
constexpr SKL_RANGE kList18[] = {{855, 926}, kEnd};
constexpr SKL_RANGE kList19[] = {{787, 844}, kEnd};
constexpr SKL_RANGE kList20[] = {{1056, 1072}, {1074, 1074}, {1076, 1093}, {1096, 1119}, {1146, 1161},
                                 {1163, 1165}, {1167, 1170}, {1173, 1174}, kEnd};
constexpr SKL_RANGE kHide2[] = {{1054, 1055}, {987, 987}, {984, 985}, {950, 952}, {963, 963}, kEnd};
constexpr SKL_RANGE kHide3[] = {{987, 987}, {984, 985}, {963, 963}, kEnd};

// Indexed by list number minus one, so a list without skills still needs its kEmpty place.
// Dropping one would shift the lists after it.
constexpr const SKL_RANGE* kLists[kSkillCategoryLists] = {kList1,  kList2,  kList3,  kEmpty,  kEmpty,  kList6,  kEmpty,
                                                          kList8,  kEmpty,  kEmpty,  kList11, kList12, kList13, kEmpty,
                                                          kList15, kList16, kList17, kList18, kList19, kList20};

} // namespace

// Also ended by its -1 row. Having a row of zeros differs from having no row: 684 has one, 685 has
// none.
const SKL_VALUE_ROW skl_value_tbl[] = {
    {660, {30, 40, 3}},  {661, {40, 60, 4}},       {662, {50, 70, 5}},       {663, {60, 80, 6}},
    {664, {90, 120, 9}}, {665, {9999, 9999, 100}}, {666, {9999, 9999, 100}}, {667, {10, 12, 1}},
    {668, {30, 36, 3}},  {669, {90, 100, 10}},     {670, {9999, 9999, 100}}, {671, {0, 0, 0}},
    {672, {0, 0, 0}},    {673, {0, 0, 0}},         {674, {40, 60, 4}},       {675, {90, 120, 9}},
    {676, {60, 80, 6}},  {677, {90, 120, 9}},      {678, {9999, 9999, 100}}, {679, {9999, 9999, 100}},
    {680, {0, 0, 0}},    {681, {0, 0, 0}},         {682, {0, 0, 0}},         {683, {0, 0, 0}},
    {684, {0, 0, 0}},    {-1, {0, 0, 0}}};

const SKL_RANGE* skl_category_list(int n) {
    // An unknown number gets an empty list and not null, so the result can go to skl_in_ranges
    // unchecked.
    if (n < 1 || n > kSkillCategoryLists) return kEmpty;
    return kLists[n - 1];
}
const SKL_RANGE* skl_hide_list2() {
    return kHide2;
}
const SKL_RANGE* skl_hide_list3() {
    return kHide3;
}

bool skl_in_ranges(const SKL_RANGE* list, int32_t id) {
    // Stops at the first negative lower bound, so ranges of negative ids cannot be expressed.
    for (; list->lo >= 0; list++)
        if (id >= list->lo && id <= list->hi) return true;
    return false;
}
