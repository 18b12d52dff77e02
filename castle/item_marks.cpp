/*
 * Builds the list of icon marks for a category by copying fixed groups behind the "any" mark; a
 * category without a group gets "any" alone.
 */
#include "castle/item_marks.hpp"

#include <iterator>

namespace {

constexpr int32_t kAny = 54, kAlchemyOnly = 41, kAll = 12;

constexpr int32_t kMarks1[] = {1, 2, 5, 14, 8, 9, 10, 17, 12, 16, 15, 18};
constexpr int32_t kMarks2[] = {20, 21, 22, 23, 24, 28};
constexpr int32_t kMarks3[] = {29, 30};
constexpr int32_t kMarks4[] = {33, 34, 35, 36};
constexpr int32_t kMarks5[] = {39};
constexpr int32_t kMarks6[] = {40, 42};

struct Marks {
    const int32_t* begin;
    const int32_t* end;
};
// Indexed directly by category; the empty entry 0 keeps categories 1 to 6 in step with their
// groups.
constexpr Marks kByCategory[] = {
    {nullptr, nullptr},
    {std::begin(kMarks1), std::end(kMarks1)},
    {std::begin(kMarks2), std::end(kMarks2)},
    {std::begin(kMarks3), std::end(kMarks3)},
    {std::begin(kMarks4), std::end(kMarks4)},
    {std::begin(kMarks5), std::end(kMarks5)},
    {std::begin(kMarks6), std::end(kMarks6)},
};

void append(const Marks& m, int32_t* out, int32_t& n) {
    for (const int32_t* p = m.begin; p != m.end && n < kItemMarksMax; ++p) out[n++] = *p;
}

} // namespace

int32_t item_mark_list(int32_t category, bool alchemy, int32_t* out) {
    int32_t n = 0;
    out[n++] = kAny;
    if (category >= 1 && category <= 6) {
        append(kByCategory[category], out, n);
    } else if (category == 7) {
        if (alchemy) out[n++] = kAlchemyOnly;
    } else if (category == kAll) {
        // The six groups hold 27 marks, so with "any" and the alchemy mark the longest list is 29,
        // within kItemMarksMax. New marks must keep it there, as append drops the excess silently.
        for (int32_t c = 1; c <= 6; c++) append(kByCategory[c], out, n);
        if (alchemy && n < kItemMarksMax) out[n++] = kAlchemyOnly;
    }
    return n;
}
