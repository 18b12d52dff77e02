// Rule switches and difficulty rates, stat scaling, the shared sort buffer and the kana collation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/rules/kana_order.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/rules/sort_buf.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace {

void set_difficulty(uint32_t d) {
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, d);
}

TEST(RuleSwitches, RatesByDifficulty) {
    world_clear();
    struct Case {
        uint32_t difficulty;
        bool hard, very_hard, hard_any;
        int32_t rate, rate2, encounter, job_cap;
    } cases[] = {{3, false, false, false, 200, 200, 100, 100},
                 {4, true, false, true, 100, 100, 5, 10},
                 {6, false, true, true, 75, 100, 0, 10}};
    for (const Case& c : cases) {
        set_difficulty(c.difficulty);
        EXPECT_EQ(diff_is_hard(), c.hard) << c.difficulty;
        EXPECT_EQ(diff_is_very_hard(), c.very_hard) << c.difficulty;
        EXPECT_EQ(diff_is_very_hard2(), c.very_hard) << c.difficulty;
        EXPECT_EQ(diff_is_hard_any(), c.hard_any) << c.difficulty;
        EXPECT_EQ(diff_param_rate(), c.rate) << c.difficulty;
        EXPECT_EQ(diff_param_rate2(), c.rate2) << c.difficulty;
        EXPECT_EQ(diff_encounter_threshold(), c.encounter) << c.difficulty;
        EXPECT_EQ(diff_job_point_cap(), c.job_cap) << c.difficulty;
    }
}

TEST(RuleSwitches, SettingsAndFlags) {
    world_clear();
    EXPECT_EQ(rule_always_on(), 1);
    EXPECT_EQ(party_cap_get(), 500);
    plat::wr_u32(sys_para, SP::OFF_PARTY_LIMIT, 700);
    EXPECT_EQ(party_cap_get(), 500); // the value counts only with its flag
    plat::wr_u32(sys_para, SP::OFF_PARTY_LIMIT_SET, 1);
    EXPECT_EQ(party_cap_get(), 700);
    EXPECT_FALSE(cfg_click_equip());
    plat::wr_u32(sys_para, SP::OFF_CLICK_EQUIP, 2);
    EXPECT_TRUE(cfg_click_equip());
    sys_save[OFF_SYS_SAVE_OPT_CLICK_STRENGTHEN] = 1;
    EXPECT_TRUE(cfg_click_forge());
    sys_save[OFF_SYS_SAVE_OPT_CLICK_STRENGTHEN] = 0;
    EXPECT_FALSE(cfg_click_forge());
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 1);
    EXPECT_EQ(limit_break_mode_get(), 1);
    EXPECT_FALSE(limit_break_mode_is_100());
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 100);
    EXPECT_TRUE(limit_break_mode_is_100());
    enemy_make_flag_set();
    EXPECT_TRUE(enemy_make_flag_get());
    enemy_make_flag_clear();
    EXPECT_FALSE(enemy_make_flag_get());

    // Outside a game every switch reads as off and the difficulty as normal.
    sys_para = nullptr;
    EXPECT_FALSE(diff_is_hard_any());
    EXPECT_EQ(diff_param_rate(), 200);
    EXPECT_EQ(party_cap_get(), 500);
    EXPECT_EQ(limit_break_mode_get(), 0);
    world_clear();
}

TEST(StatScale, CurveBelowOneHundredLinearAboveCappedAtTheCeiling) {
    world_clear();
    struct Case {
        int64_t value, percent;
        uint32_t difficulty;
        int64_t want;
    } cases[] = {
        {1000, 50, 3, 476}, // curve[50] = 4,763 ten-thousandths
        {1000, 50, 4, 476},
        {1000, 50, 6, 500}, // very hard: plain percent
        {1000, 2, 3, 3},
        {1000, 1, 3, 0},
        {1000, 0, 3, 0},
        {1000, 80, 3, 800},
        {1000, 99, 3, 990},
        {1000, 100, 3, 1000},
        {1000, 150, 3, 1500},
        {0, 500, 3, 0},
        {-1000, 150, 3, -1500}, // a negative value scales; it does not jump to the ceiling
        {-1000, 50, 3, -476},
        {SAT_CAP / 2, 3, 3, SAT_CAP}, // the product would pass the ceiling
        {SAT_CAP, 1, 3, SAT_CAP},
        {SAT_CAP / 200, 150, 3, SAT_CAP / 200 * 3 / 2},
        {1'000'000'000'000'000LL, 1000, 3, 9'999'999'999'999'999LL},
    };
    for (const Case& c : cases) {
        set_difficulty(c.difficulty);
        EXPECT_EQ(stat_scale(c.value, c.percent), c.want)
            << c.value << " at " << c.percent << "% difficulty " << c.difficulty;
    }
}

// Below 100 % the curve is read at the percentage itself (curve[p]), not one entry earlier: the curve's entries from
// 79 on are p x 100 ten-thousandths, so 79 % to 99 % give exactly p % and the curve meets the plain rule of 100 %
// and above without a step; one entry earlier would give 98 % at 99 % and read before the table at 0 %. Hence 50 %
// of 1,000 is 476 (curve[50] = 4,763), not 463 (curve[49] = 4,632).
TEST(StatScale, TheCurveIsReadAtThePercentageItself) {
    world_clear();
    set_difficulty(3);
    struct Case {
        int64_t percent, want, one_earlier; // one_earlier: what curve[p - 1] would give, for the record
    } cases[] = {
        {0, 0, -1},     {1, 0, 0},      {2, 3, 0},      {3, 7, 3},      {49, 463, 449}, {50, 476, 463},
        {51, 489, 476}, {79, 790, 779}, {80, 800, 790}, {81, 810, 800}, {99, 990, 980}, {100, 1000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stat_scale(1000, c.percent), c.want) << c.percent << "% (one entry earlier: " << c.one_earlier << ")";
        // From 79 % the curve is the plain percentage, so the step into 100 % is no larger than any other.
        if (c.percent >= 79) {
            EXPECT_EQ(c.want, 10 * c.percent);
        }
    }
}

// The ids of the sorted chain, in order.
std::vector<uint32_t> chain() {
    std::vector<uint32_t> ids;
    for (SORT_ENTRY* e = sort_buf_nth(0); e; e = e->next) ids.push_back(e->id);
    return ids;
}

TEST(SortBuf, DescendingAndStableSignedAndUnsigned) {
    sort_buf_reset();
    int64_t keys[4] = {5, 9, 5, 1};
    for (uint32_t i = 0; i < 4; i++) EXPECT_TRUE(sort_buf_add(i + 1, static_cast<int32_t>(10 * i), keys[i]));
    EXPECT_EQ(sort_buf_count(), 4);
    ASSERT_NE(sort_buf_sort(), nullptr);
    EXPECT_EQ(chain(), (std::vector<uint32_t>{2, 1, 3, 4}));
    EXPECT_EQ(sort_buf_nth(1)->value, 0);
    EXPECT_EQ(sort_buf_nth(2)->value, 20);
    EXPECT_EQ(sort_buf_nth(4), nullptr);
    EXPECT_EQ(sort_buf_nth(-1), nullptr);

    sort_buf_reset();
    EXPECT_EQ(sort_buf_count(), 0);
    EXPECT_EQ(sort_buf_nth(0), nullptr);
    sort_buf_add2(1, -7, -1, 42);
    sort_buf_add(2, 0, 5);
    EXPECT_EQ(sort_buf_nth(0), nullptr); // not sorted yet
    sort_buf_sort_fwd();
    EXPECT_EQ(chain(), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(sort_buf_nth(1)->value, -7);
    EXPECT_EQ(sort_buf_nth(1)->value2, 42);
    sort_buf_sort_unsigned(); // -1 is the largest unsigned key
    EXPECT_EQ(chain(), (std::vector<uint32_t>{1, 2}));
}

TEST(SortBuf, AnEntryWithIdZeroNeverStopsTheWalk) {
    sort_buf_reset();
    sort_buf_add(0, 0, 5);
    sort_buf_add(7, 0, 9); // walks past the id-0 entry although its key is larger
    sort_buf_add(8, 0, 1);
    sort_buf_add(0, 0, 3); // id 0 itself goes in front of the first smaller key
    sort_buf_sort();
    std::vector<int64_t> keys;
    for (int32_t n = 0; SORT_ENTRY* e = sort_buf_nth(n); n++) keys.push_back(e->key);
    EXPECT_EQ(keys, (std::vector<int64_t>{5, 9, 3, 1}));
}

TEST(SortBuf, TwelveThousandEntriesThenRefused) {
    sort_buf_reset();
    std::vector<std::pair<int64_t, uint32_t>> want;
    for (uint32_t i = 0; i < static_cast<uint32_t>(kSortBufEntries); i++) {
        int64_t key = static_cast<int64_t>((i * 7919u) % 101) - 50;
        ASSERT_TRUE(sort_buf_add(i + 1, 0, key));
        want.emplace_back(key, i + 1);
    }
    EXPECT_FALSE(sort_buf_add(99999, 0, 1000)); // one past the buffer
    EXPECT_EQ(sort_buf_count(), kSortBufEntries);
    std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    sort_buf_sort();
    std::vector<uint32_t> ids = chain();
    ASSERT_EQ(ids.size(), want.size());
    for (size_t i = 0; i < ids.size(); i++) ASSERT_EQ(ids[i], want[i].second) << i;
    // Ascending keys, the walk's worst case, sort the same way.
    sort_buf_reset();
    for (uint32_t i = 0; i < static_cast<uint32_t>(kSortBufEntries); i++) sort_buf_add(i + 1, 0, i);
    sort_buf_sort();
    EXPECT_EQ(sort_buf_nth(0)->id, static_cast<uint32_t>(kSortBufEntries));
    EXPECT_EQ(sort_buf_nth(kSortBufEntries - 1)->id, 1u);
}

uint64_t name_key(const char* name) {
    return static_cast<uint64_t>(kana_sort_key_hi(name)) << 32 | kana_sort_key_lo(name);
}

TEST(KanaOrder, NamesSortInKanaOrderShortBeforeLonger) {
    kana_order_clear();
    kana_order_init();
    const std::vector<std::string> names = {"ねこ", "さかな",         "イルカ",  "あひる", "あ",
                                            "いぬ", "うさぎ",         "ぱんだ",  "ハム",   "バク",
                                            "ん",   "あひるのこども", "あひるの"};
    sort_buf_reset();
    for (uint32_t i = 0; i < names.size(); i++)
        sort_buf_add(i + 1, 0, static_cast<int64_t>(name_key(names[i].c_str())));
    sort_buf_sort_unsigned();
    std::vector<std::string> sorted;
    for (int32_t n = 0; SORT_ENTRY* e = sort_buf_nth(n); n++) sorted.push_back(names[e->id - 1]);
    EXPECT_EQ(sorted, (std::vector<std::string>{"あ", "あひる", "あひるの", "あひるのこども", "いぬ", "イルカ",
                                                "うさぎ", "さかな", "ねこ", "ハム", "バク", "ぱんだ", "ん"}));
}

TEST(KanaOrder, KeysAndTheTableOfUnknownCharacters) {
    kana_order_clear();
    // Before the order is loaded every character is appended as it is met.
    EXPECT_EQ(kana_order_code(0x8341), 255u); // ア
    EXPECT_EQ(kana_order_code(0x82A0), 254u); // あ: not yet its pair
    EXPECT_EQ(kana_order_code(0x8341), 255u);
    kana_order_init();
    const std::string a = "あ";
    const std::string katakana_a = "ア";
    EXPECT_EQ(kana_sort_key_hi(a.c_str()), 0xFEFFFFFFu); // position 1: code 254, then three missing characters
    EXPECT_EQ(kana_sort_key_hi(katakana_a.c_str()), 0xFEFFFFFFu);
    EXPECT_EQ(kana_sort_key_lo("あいう"), 0xFFFFFFFFu);     // shorter than 8 bytes
    EXPECT_EQ(kana_sort_key_lo("あいうえお"), 0xF5FFFFFFu); // お is position 10
    EXPECT_EQ(kana_sort_key_hi("あいうえお"), 0xFEFCFAF7u);
    // The ninth character on is not counted.
    EXPECT_EQ(kana_sort_key_lo("ああああいいいいう"), 0xFCFCFCFCu);
    // Unknown characters take the next places, up to 240, then 0.
    EXPECT_EQ(kana_order_code(0x889F), 255u - 90); // 亜
    for (uint16_t c = 0x88A0; c < 0x88A0 + 149; c++) kana_order_code(c);
    EXPECT_EQ(kana_order_code(0x8940), 0u);
    EXPECT_EQ(kana_order_code(0x88A0 + 148), 255u - 239);
}

} // namespace
