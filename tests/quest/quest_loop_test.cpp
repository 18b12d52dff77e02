// A headless run of the steps that offer quests as the field's walk runs them for each column it advances: the
// data model's column step (deploy_advance, which offers the quests) and the walk's daily step (btl_advance_daily:
// trial, maps, ageing), over adventure levels 1..120 on a fake wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "battle/scene/flow/btl_advance.hpp"
#include "data/clock.hpp"
#include "data/field/turn_hooks.hpp"
#include "platform/clock.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_random.hpp"
#include "quest/siren.hpp"
#include "quest_world.hpp"

namespace {

using namespace quest_test;

class QuestLoop : public QuestWorld {
protected:
    // The board accepts a trial on offer; the battle side meets its goal and the player phase finishes it.
    int32_t play_trial() {
        for (int32_t i = 0; i < quest_count(); i++) {
            const uint8_t* r = quest_at(i);
            if (quest_rec_kind(r) != 19 || r[QUEST::OFF_ACCEPTED]) continue;
            const int32_t kind = plat::rd_i32(r, QUEST::OFF_TRIAL_KIND);
            select(plat::rd_i32(r, QUEST::OFF_ID));
            quest_accept();
            const uint32_t goal = static_cast<uint32_t>(siren_goal());
            if (kind == 2)
                deploy_units(static_cast<int32_t>(goal));
            else
                plat::wr_u32(sys_para, SP::OFF_QUEST_CURRENT + 4 * kind, goal);
            EXPECT_TRUE(siren_is_done()) << kind;
            siren_finish();
            return kind;
        }
        return 0;
    }
};

// The generated quests on offer stay within their limits, and trial k appears at level 40 + 5k.
TEST_F(QuestLoop, OffersStayWithinTheirLimitsAndTrialsComeEveryFiveLevels) {
    for (int32_t d = 1; d <= 12; d++) def(d).level(static_cast<uint32_t>(d * 10)).any().kind(1);
    std::map<int32_t, int64_t> trial_at; // trial entry -> level it appeared at
    int32_t trials = 0, most_low = 0, most = 0, battles = 0;
    for (int64_t level = 1; level <= 120; level++) {
        set_level(level);
        clock.advance_ms(3'600'000); // an hour of play per level
        clock_stamp_now();
        deploy_advance();
        const int32_t n = quest_offered_count();
        if (level < 5) {
            EXPECT_EQ(n, 0) << level;
        }
        if (level < 100) most_low = std::max(most_low, n);
        most = std::max(most, n);
        ASSERT_LE(n, level < 100 ? 5 : 10) << level;
        btl_advance_daily();
        if (play_trial()) trial_at[trials++] = level;
        for (int32_t i = 0; i < quest_count(); i++) {
            const int32_t kind = quest_rec_kind(quest_at(i));
            const bool battle = kind == 12 || (kind >= 16 && kind <= 18);
            EXPECT_FALSE(level < 100 && battle) << level;
            battles += battle;
        }
    }
    // The cap of 5 below level 100 is reached; above it more are offered, though with one column step a day and a
    // day's ageing each the list stays under the cap of 10 (RandomQuests.WhatIsMadeAfterABattle fills it).
    EXPECT_EQ(most_low, 5);
    EXPECT_GT(most, 5);
    EXPECT_GT(battles, 0);
    ASSERT_EQ(trials, 17); // levels 40, 45, ..., 120
    for (const auto& [k, level] : trial_at) EXPECT_EQ(level, 40 + 5 * k) << k;
    EXPECT_EQ(stat(SP::OFF_STAT_TRIALS), 17);
    // The fixed quests keyed up to level 120 were offered on the way.
    for (int32_t d = 1; d <= 12; d++) EXPECT_TRUE(quest_has_fixed(d) || sys_para[SP::OFF_QUESTS_DONE + d]) << d;
    // Offers carry the stamp of the wall clock's local time.
    const uint64_t now = plat::filetime_to_local(plat::clock_filetime_now());
    bool stamped = false;
    for (int32_t i = 0; i < quest_count(); i++) stamped |= plat::rd_u64(quest_at(i), QUEST::OFF_CREATED) == now;
    EXPECT_TRUE(stamped);
}

} // namespace
