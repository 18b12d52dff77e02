// The pop-up number queue with its scaled form, and the wide random amount over fixed draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_rand64.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace {

using Numbers = RulesWorld;

std::vector<std::string> popups() {
    std::vector<std::string> out;
    for (const std::string& c : stand_in_calls())
        if (c.rfind("btl_popup_", 0) == 0) out.push_back(c);
    return out;
}

TEST_F(Numbers, SixHundredNumbersAreQueuedAndTheNextIsDropped) {
    uint8_t* u = BattleUnit().make();
    // Amounts run from 1 to 600, so each entry's amount is its index plus one and the last slot
    // shows whether the 601st call overwrote it.
    for (int32_t i = 0; i < BTL_NUM_MAX; i++) btl_num_add_hp_damage(u, i + 1);
    btl_num_add_mp_heal(u, 100000); // the 601st: dropped, and it marks nothing
    EXPECT_EQ(btl_num_count, BTL_NUM_MAX);
    EXPECT_EQ(btl_num_large, 0);
    EXPECT_EQ(btl_num_queue[BTL_NUM_MAX - 1].amount, BTL_NUM_MAX);
    EXPECT_EQ(btl_num_queue[BTL_NUM_MAX - 1].kind, BTL_NUM_HP_DAMAGE);
    btl_num_flush();
    const auto shown = popups();
    ASSERT_EQ(shown.size(), static_cast<size_t>(BTL_NUM_MAX));
    EXPECT_EQ(shown.back(), "btl_popup_hp_damage " + std::to_string(unit_id(u)) + " 600");
    btl_num_flush();
    EXPECT_EQ(popups().size(), 2u * BTL_NUM_MAX) << "a flush keeps the queue";
    btl_num_reset();
    EXPECT_EQ(btl_num_count, 0);
}

// The 500 is queued before either large amount and still comes out scaled, so the form is chosen
// at the flush for the whole batch and not when a number is added.
TEST_F(Numbers, OneLargeAmountScalesEveryHpNumberOfTheBatch) {
    uint8_t* h = BattleUnit().stat(0, 2000).make();
    uint8_t* f = BattleUnit(656).stat(0, 0).make();
    const std::string hero = std::to_string(unit_id(h)), fort = std::to_string(unit_id(f));
    btl_num_add_hp_damage(h, 500);
    btl_num_add_mp_damage(h, 300000);
    btl_num_add_hp_heal(h, 100000);
    btl_num_add_mp_heal(h, 7);
    btl_num_add_hp_damage(f, 250);
    EXPECT_EQ(btl_num_large, 1);
    btl_num_flush();
    EXPECT_EQ(popups(), (std::vector<std::string>{
                            "btl_popup_hp_damage_scaled " + hero + " 2500", // 500 x 10,000 / 2,000
                            "btl_popup_mp_damage " + hero + " 300000",      // MP stays raw
                            "btl_popup_hp_heal_scaled " + hero + " 99999",  // 500,000 capped
                            "btl_popup_mp_heal " + hero + " 7",
                            "btl_popup_hp_damage_scaled " + fort + " 0", // no maximum HP: 0
                        }));
}

// The scaled value is the amount in ten-thousandths of maximum HP, rounded down and capped at
// 99,999: 1 x 10,000 / 3 gives 3,333, while 30 x 10,000 / 3 gives 100,000 and is capped.
TEST_F(Numbers, TheScaledValue) {
    const int32_t id = unit_id(BattleUnit().stat(0, 3).make());
    const int32_t none = unit_id(BattleUnit().stat(0, 0).make());
    EXPECT_EQ(btl_num_scaled(id, 1), 3333);
    EXPECT_EQ(btl_num_scaled(id, 30), 99999);
    // Multiplying this amount by 10,000 would overflow 64 bits, so the cap has to be decided from
    // the quotient before the multiplication.
    EXPECT_EQ(btl_num_scaled(id, 9'000'000'000'000'000'000), 99999) << "amount / max HP alone reaches 100,000";
    EXPECT_EQ(btl_num_scaled(none, 500), 0);
    EXPECT_EQ(btl_num_scaled(4000, 500), 0) << "no such unit";
}

TEST_F(Numbers, WithTheDamageNumbersOffNothingIsQueued) {
    plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS, 0);
    uint8_t* u = BattleUnit().make();
    btl_num_add_hp_damage(u, 200000);
    btl_num_add_hp_heal(u, 5);
    EXPECT_EQ(btl_num_count, 0);
    EXPECT_EQ(btl_num_large, 0);
    btl_num_flush();
    EXPECT_TRUE(popups().empty());
    // The option goes back on so that the null unit, and not the setting, is what keeps the queue
    // empty.
    plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS, 1);
    btl_num_add_hp_damage(nullptr, 5);
    EXPECT_EQ(btl_num_count, 0);
}

TEST_F(Numbers, TheWideRandomAmountOverFixedDraws) {
    struct Case {
        int64_t n;
        std::vector<uint16_t> draws;
        std::vector<int64_t> values; // one per call, each taking its draws in turn
    } cases[] = {
        // Below 1,000: the draw modulo n, every value can come.
        {999, {998, 999, 65535}, {998, 0, 600}},
        // 1,000 up to 1,000,000,000: whole percent of n, so multiples of 10 for 1,000.
        {1000, {0, 5, 99, 100, 12345, 65535}, {0, 50, 990, 0, 450, 350}},
        {999'999'999, {50}, {499'999'999}},
        // From 1,000,000,000: n modulo 10, plus ten draws of a tenth each.
        {1'000'000'007, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {450'000'007}},
        {SAT_CAP, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {8'999'999'999'999'999}},
        // A negative bound: the remainder as C gives it.
        {-7, {10, 3}, {3, 3}},
    };
    // Traced for 1,000,000,007: the draws 1 to 10 count modulo 10, so they sum to 45 (the 10 gives
    // 0). Each point is worth 10,000,000, a tenth of a tenth of n, which makes 450,000,000, and
    // the remainder 7 is added.
    for (const Case& c : cases) {
        RandomScript script;
        for (uint16_t d : c.draws) script.rnd({d});
        for (int64_t want : c.values) EXPECT_EQ(btl_rand64_below(c.n), want) << "n = " << c.n;
        // No draw may be left over: this pins one draw per call below 1,000,000,000 and ten from
        // there on.
        EXPECT_EQ(script.rnd_left(), 0u) << "n = " << c.n;
    }
    RandomScript none;
    none.rnd({});
    // Zero must be answered before the modulo step, because a remainder by zero is undefined in
    // C++.
    EXPECT_EQ(btl_rand64_below(0), 0) << "an empty range draws nothing";
}

} // namespace
