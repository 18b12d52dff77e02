/*
 * Checks the saturating 64-bit arithmetic, the digit counters and the shuffled table of the values
 * 0 to 99. The arithmetic tests walk through tables of operands and expected results, mostly at
 * the edges of the ranges. The table tests share rand_table and its position: a fill shuffles the
 * values and sets the position to 0, and each roll moves it on until a new fill is due. Both set
 * that state themselves, so they do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "shell/common/numbers.hpp"
#include "shell/common/rand_table.hpp"

namespace {

// A negative sum counts as an overflow too: 5 + -10 gives SAT_CAP, not -5. A negative operand is
// fine as long as the sum is not negative, as in -5 + 10 = 5.
TEST(Numbers, AddCap64SaturatesOnEveryOverflow) {
    const struct {
        int64_t a, b, sum;
    } cases[] = {
        {SAT_CAP, 1, SAT_CAP},
        {5, -10, SAT_CAP},
        {1, 2, 3},
        {SAT_CAP, 0, SAT_CAP},
        {-5, 10, 5},
        {SAT_CAP - 1, 1, SAT_CAP},
        {INT64_MAX, 1, SAT_CAP},
        {INT64_MIN, -1, SAT_CAP},
        {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(add_cap64(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// The widened sums, differences and products stop at the ends of the signed 64-bit range, values read from a file
// (INT64_MIN's negation among them) included.
TEST(Numbers, ClampedArithmeticStopsAtTheEndsOfTheRange) {
    // 0 - INT64_MIN would be one more than INT64_MAX, so it stops there. In the last row the
    // doubled value lies below INT64_MIN; plain wrapping would turn it positive.
    const struct {
        int64_t a, b, sum, difference, product;
    } cases[] = {
        {1, 2, 3, -1, 2},
        {INT64_MAX, 1, INT64_MAX, INT64_MAX - 1, INT64_MAX},
        {INT64_MIN, -1, INT64_MIN, INT64_MIN + 1, INT64_MAX},
        {0, INT64_MIN, INT64_MIN, INT64_MAX, 0},
        {-1, INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX},
        {5, INT64_MIN, INT64_MIN + 5, INT64_MAX, INT64_MIN},
        {INT64_MIN, INT64_MAX, -1, INT64_MIN, INT64_MIN},
        {INT64_MAX, INT64_MAX, INT64_MAX, 0, INT64_MAX},
        {2, -6907360784370586912, -6907360784370586910, 6907360784370586914, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(add_clamp64(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(sub_clamp64(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(mul_clamp64(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

// Unlike add_cap64, negative values pass through unchanged.
TEST(Numbers, Cap64ClampsOnlyFromAbove) {
    EXPECT_EQ(cap64(-10), -10);
    EXPECT_EQ(cap64(SAT_CAP + 1), SAT_CAP);
    EXPECT_EQ(cap64(SAT_CAP), SAT_CAP);
    EXPECT_EQ(cap64(INT64_MIN), INT64_MIN);
}

// The minus sign counts as a digit, so -5 gives 2 and INT64_MIN gives 19 + 1 = 20; zero has one
// digit.
TEST(Numbers, DigitCounts) {
    const struct {
        int64_t v;
        int32_t n;
    } cases[] = {{0, 1},          {-1, 2},         {-5, 2},       {9, 1},          {10, 2},        {100, 3},
                 {INT32_MAX, 10}, {INT32_MIN, 11}, {SAT_CAP, 16}, {INT64_MAX, 19}, {INT64_MIN, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(digits_i64(c.v), c.n) << c.v;
        // Larger values would be changed by the cast.
        if (c.v >= INT32_MIN && c.v <= INT32_MAX) {
            EXPECT_EQ(digit_count(static_cast<int32_t>(c.v)), c.n) << c.v;
        }
    }
}

// Every seed the generator can give makes a permutation whose first ten values lie in ten decades.
TEST(RandTable, EverySeedGivesAPermutation) {
    // The counter is wider than the seed: a 16-bit one would wrap to 0 and never end the loop.
    for (uint32_t seed = 0; seed <= 0xFFFF; seed++) {
        rand_table_fill(static_cast<uint16_t>(seed));
        bool seen[100] = {};
        for (int32_t v : rand_table) {
            // Must come before the lookup, as v is the index into seen.
            ASSERT_TRUE(v >= 0 && v < 100) << seed;
            ASSERT_FALSE(seen[v]) << seed;
            seen[v] = true;
        }
        std::set<int32_t> decades;
        // 47 falls in decade 4; ten different decades mean one value from each.
        for (int i = 0; i < 10; i++) decades.insert(rand_table[i] / 10);
        ASSERT_EQ(decades.size(), 10u) << seed;
        ASSERT_EQ(rand_table_pos, 0);
    }
}

TEST(RandTable, TheFirstRollFillsAndAHundredRollsUseEachValueOnce) {
    rand_table_pos = 0;
    std::set<int32_t> rolls;
    for (int i = 0; i < 100; i++) rolls.insert(rand_table_next());
    EXPECT_EQ(rolls.size(), 100u);
    EXPECT_EQ(rand_table_pos, 100);
    // The 101st roll takes the first value of a new table.
    int32_t first_of_next = rand_table_next(); // refills
    EXPECT_EQ(rand_table_pos, 1);
    EXPECT_EQ(first_of_next, rand_table[0]);
}

} // namespace
