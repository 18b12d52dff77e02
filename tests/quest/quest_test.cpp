// Quests: the records and their ids, the offers of fixed quests, ageing, the purge, acceptance and completion,
// the delivery check and the rewards, and what the sortie reads of a quest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "data/item.hpp"
#include "data/units/chr_records.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_random.hpp"
#include "quest/quest_rewards.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/siren.hpp"
#include "quest_world.hpp"
#include "shell/common/sys_save.hpp"

namespace {

using namespace quest_test;

// Drives quests by writing record, definition and save fields at their byte offsets, calling the
// quest functions and reading the same memory back. A quest gets on the board in two ways:
// generated() fills a fresh record by hand, while def(n) prepares a definition that an offer
// function turns into a record. select() and then quest_accept make a quest current, and
// quest_complete takes it off the board. Gold, counters and done marks lie in sys_para, so the
// steps of a test build on the ones before them. Where records may be removed, tests keep ids and
// look the record up again, with a null result meaning that it is gone.
class Quests : public QuestWorld {
protected:
    // A record made directly, as a generated quest of the kind.
    uint8_t* generated(int32_t kind, int32_t client = 268) {
        // Call this only while quest_count() is below kQuestStored: at the limit quest_alloc gives
        // null, and the writes below need a record.
        uint8_t* r = quest_alloc();
        r[QUEST::OFF_GENERATED] = 1;
        plat::wr_i32(r, QUEST::OFF_KIND, kind);
        plat::wr_i32(r, QUEST::OFF_AREA, client);
        // The sortie test relies on this level when it adds the adventure level 300 and expects
        // values for 310.
        plat::wr_i64(r, QUEST::OFF_LEVEL, 10);
        return r;
    }
    int32_t id(const uint8_t* r) { return plat::rd_i32(r, QUEST::OFF_ID); }
    // Gives 0 when the definition has no quest on the board, so the tests compare with 0 to see
    // whether an offer exists.
    int32_t offered(int32_t d) { return quest_id_of_fixed(d); }
    // One byte per definition number. A set byte keeps an ordinary definition from being offered
    // again.
    void done(int32_t d) { sys_para[SP::OFF_QUESTS_DONE + d] = 1; }
    uint32_t counter(int32_t n) { return quest_counter(n); }
};

TEST_F(Quests, RecordsKeepTheirOrderAndTakeTheLowestFreeId) {
    uint8_t* a = generated(12);
    uint8_t* b = generated(13);
    uint8_t* c = generated(14);
    EXPECT_EQ(id(a), 256);
    EXPECT_EQ(id(c), 258);
    // generated() writes nothing but the record, so this mark is set by quest_alloc itself.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_NEW_QUEST_MARK), 1u);
    // Removing the middle record closes the gap: the kind 14 quest moves from index 2 to index 1
    // but keeps its id 258. An index is therefore no lasting handle to a quest.
    quest_compact(b);
    EXPECT_EQ(quest_count(), 2);
    EXPECT_EQ(quest_rec_kind(quest_at(0)), 12);
    EXPECT_EQ(quest_rec_kind(quest_at(1)), 14);
    EXPECT_EQ(quest_find(257), nullptr);
    // The freed id 257 is taken before the next unused one, 259.
    EXPECT_EQ(id(generated(15)), 257);

    // The save keeps 180 records, so no more are made.
    while (quest_count() < kQuestStored) ASSERT_NE(generated(12), nullptr);
    EXPECT_EQ(quest_alloc(), nullptr);
    // With no record to be had, the offer reports 0 in place of an id.
    EXPECT_EQ(quest_offer_random(268, 13), 0);
    quest_compact(quest_at(5));
    EXPECT_EQ(quest_count(), kQuestStored - 1);
    EXPECT_NE(quest_alloc(), nullptr);
}

TEST_F(Quests, WhichDefinitionsMayBeOffered) {
    // Definitions 6 and 7 share offer class A, 8 is alone in class B, and 9 has a level but no
    // class. That lets each refusal below be traced to one cause.
    def(5).level(1).any();
    def(6).level(1).set(QUESTP::OFF_OFFER_ONE_A, 1);
    def(7).level(1).set(QUESTP::OFF_OFFER_ONE_A, 1);
    def(8).level(1).set(QUESTP::OFF_OFFER_ONE_B, 1);
    def(9).level(1);
    // Filled in like definition 5, so that its refusal comes from the number 0 and not from an
    // empty record.
    def(0).level(1).any();
    EXPECT_TRUE(quest_can_offer(5));
    EXPECT_FALSE(quest_can_offer(9)); // no offer class
    EXPECT_FALSE(quest_can_offer(0)); // outside 1..199
    EXPECT_FALSE(quest_can_offer(200));
    EXPECT_TRUE(quest_can_offer(6));
    EXPECT_TRUE(quest_can_offer(7));
    ASSERT_EQ(quest_offer_fixed(6), 1);
    EXPECT_FALSE(quest_can_offer(6)); // already on offer
    EXPECT_FALSE(quest_can_offer(7)); // one of its class at a time
    EXPECT_TRUE(quest_can_offer(8));  // the other class is free
    EXPECT_EQ(quest_offer_fixed(7), 0);
    // Definition 5 was offerable above, so the done mark alone now makes the difference.
    done(5);
    EXPECT_FALSE(quest_can_offer(5));

    // The developer test mode looks at nothing but the record and the offer classes.
    sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] = 1;
    // Definition 5 is done, 7 shares its class with the offered 6, and 0 is out of range; test
    // mode lets all three through. Definition 6 stays refused because it is on the board itself,
    // and 9 because it has no class.
    EXPECT_TRUE(quest_can_offer(5));
    EXPECT_TRUE(quest_can_offer(7));
    EXPECT_TRUE(quest_can_offer(0));
    EXPECT_FALSE(quest_can_offer(6));
    EXPECT_FALSE(quest_can_offer(9));
    sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] = 0;
}

TEST_F(Quests, AFixedOfferCopiesItsDefinition) {
    set_level(500);
    set_hard(true);
    def(20)
        .level(30)
        .any()
        .kind(2)
        .set(QUESTP::OFF_STAGE_COPY, 44)
        .set(QUESTP::OFF_AREA, 270)
        .set(QUESTP::OFF_PLACE, 3)
        .set(QUESTP::OFF_CLIENT, 6)
        .set(QUESTP::OFF_REWARD_GOLD, 900)
        .set(QUESTP::OFF_REWARD_ITEM, kArmour + 2)
        .set(QUESTP::OFF_GOLD_DEMANDED, 50)
        .set(QUESTP::OFF_WANTED, kWeapon + 2);
    ASSERT_EQ(quest_offer_fixed(20), 1);
    const uint8_t* r = quest(offered(20));
    EXPECT_EQ(plat::rd_i64(r, QUEST::OFF_LEVEL), 26); // 4 less on the hard difficulties
    EXPECT_EQ(plat::rd_u64(r, QUEST::OFF_CREATED), clock_stamp_get());
    // Without this check the comparison above would also pass if both the clock and the field were
    // 0.
    EXPECT_NE(clock_stamp_get(), 0u);
    // The definition above sets no turn limit; 10 is what the offer fills in. The limit break
    // quests 111 and 114 get 5 and 99 instead.
    EXPECT_EQ(plat::rd_i32(r, QUEST::OFF_TURN_LIMIT), 10);
    EXPECT_EQ(quest_rec_kind(r), 2);
    EXPECT_EQ(plat::rd_i32(r, QUEST::OFF_STAGE), 44);
    EXPECT_EQ(quest_area_of(offered(20)), 270);
    EXPECT_EQ(quest_place_of(offered(20)), 3);
    EXPECT_EQ(quest_client_of(offered(20)), 6);
    EXPECT_EQ(plat::rd_i64(r, QUEST::OFF_GOLD_PAID), 900);
    EXPECT_EQ(plat::rd_i32(r, QUEST::OFF_REWARD), kArmour + 2);
    EXPECT_EQ(plat::rd_i64(r, QUEST::OFF_GOLD_DEMANDED), 50);
    EXPECT_EQ(plat::rd_i32(r, QUEST::OFF_WANTED), kWeapon + 2);
    EXPECT_TRUE(quest_is_deliverable_kind(offered(20)));

    // A definition below level 4 does not go below 0.
    def(21).level(2).any();
    // The hard difficulty is still on, so 2 - 4 would give -2; the level is held at 0.
    quest_offer_fixed(21);
    EXPECT_EQ(plat::rd_i64(quest(offered(21)), QUEST::OFF_LEVEL), 0);
    set_hard(false);

    // Trials and medal quests of the definitions get their own rewards.
    def(22).level(1).any().kind(9);
    quest_offer_fixed(22);
    EXPECT_EQ(plat::rd_i32(quest(offered(22)), QUEST::OFF_REWARD), 3);
    def(120).level(1).kind(10);
    def(121).level(1).kind(20);
    // The medal counter is a position counted from 0: at 7 it skips the seven entries 1 to 7 and
    // picks the eighth, 2303.
    md.list(20, "アリスのメダル数", {1, 2, 3, 4, 5, 6, 7, 2303});
    plat::wr_u32(sys_para, SP::OFF_MEDAL_COUNTER, 7);
    // Definitions 120 and 121 differ only in their number here, so it is the number that lets one
    // through and holds the other back. Neither has an offer class, which ordinary definitions
    // need.
    EXPECT_EQ(quest_offer_fixed(121), 0); // while the card is not full, only the first medal quest
    ASSERT_EQ(quest_offer_fixed(120), 1);
    EXPECT_EQ(plat::rd_i32(quest(offered(120)), QUEST::OFF_REWARD), 2303); // the reward of the counter's place
}

TEST_F(Quests, OffersAfterABattle) {
    for (int32_t d = 1; d <= 6; d++) def(d).level(static_cast<uint32_t>(d * 10)).any();
    // Has a level but no offer class, so it should not come up in any of the searches below.
    def(7).level(45);
    set_level(35);
    EXPECT_EQ(quest_first_offerable(), 1);
    // Levels 10, 20 and 30 are within 35, so three rounds make an offer. The fourth finds nothing
    // and the if skips it, because 0 means that no definition is left.
    for (int32_t n = 0; n < 4; n++)
        if (const int32_t d = quest_first_offerable()) quest_offer_fixed(d);
    EXPECT_NE(offered(3), 0);
    EXPECT_EQ(quest_first_offerable(), 0); // level 40 is beyond 35
    // The level has to match exactly: 44 lies between definition 4 at 40 and definition 7 at 45
    // and offers neither.
    EXPECT_EQ(quest_offer_by_level(44), 0);
    // The adventure level is still 35, so the level passed in decides here, not the player's own.
    EXPECT_EQ(quest_offer_by_level(40), 1); // the definition keyed to level 40
    EXPECT_NE(offered(4), 0);
    EXPECT_EQ(quest_offer_by_level(0), 0);
    def(8).level(3000).any();
    EXPECT_EQ(quest_offer_by_level(50000), 1); // keyed to 3,000 from there on
}

// A quest of 110-115 keyed to a level comes back after completion, but the turns at its level never put it on the
// board twice.
TEST_F(Quests, AQuestThatComesBackIsOnTheBoardOnceAtATime) {
    def(110).level(30).any();
    set_level(30);
    EXPECT_EQ(quest_offer_by_level(30), 1);
    // Refused because the first offer is still on the board. After completion the same call works
    // again, where the done mark would stop a definition such as 5.
    EXPECT_EQ(quest_offer_by_level(30), 0);
    EXPECT_EQ(in_use(), 1);
    quest_complete(offered(110));
    EXPECT_EQ(in_use(), 0);
    EXPECT_EQ(quest_offer_by_level(30), 1);
}

TEST_F(Quests, TheLimitBreakChainFromLevel201) {
    // These have no offer class, so they reach the board through quest_offer_limit_break and not
    // through the ordinary search.
    for (int32_t d = 111; d <= 115; d++) def(d).level(201);
    set_level(200);
    quest_offer_limit_break();
    EXPECT_EQ(in_use(), 0);
    set_level(201);
    quest_offer_limit_break();
    EXPECT_NE(offered(111), 0);
    // Each step waits for the one before it: 112 appears only in a call made after 111 was
    // completed.
    EXPECT_EQ(offered(112), 0);
    EXPECT_EQ(plat::rd_i32(quest(offered(111)), QUEST::OFF_TURN_LIMIT), 5);
    quest_complete(offered(111));
    quest_offer_limit_break();
    EXPECT_NE(offered(111), 0); // again after completion
    EXPECT_NE(offered(112), 0);
    // Both are on the board at this point. Completing 112 is what opens 113 in the next call.
    quest_complete(offered(112));
    quest_complete(offered(111));
    quest_offer_limit_break();
    EXPECT_NE(offered(113), 0);
    quest_complete(offered(113));
    quest_offer_limit_break();
    EXPECT_EQ(plat::rd_i32(quest(offered(114)), QUEST::OFF_TURN_LIMIT), 99);
    // 114 has only just been offered, so 115 must wait until 114 is completed and the function is
    // called again.
    EXPECT_EQ(offered(115), 0);
    quest_complete(offered(114));
    quest_offer_limit_break();
    EXPECT_NE(offered(115), 0);
}

TEST_F(Quests, OffersAgeOncePerAdvanceOutsideMissions) {
    uint8_t* a = generated(13);
    plat::wr_u32(a, QUEST::OFF_TIME_LIMIT, 3);
    uint8_t* trial = generated(19);
    // A limit of 1 would end this offer at the first advance. Accepting the trial clears its limit
    // to 0, which means no limit, so it has to be accepted before the days pass.
    plat::wr_u32(trial, QUEST::OFF_TIME_LIMIT, 1);
    // Ids are read now because a record pointer is of no use once ageing has removed its quest.
    const int32_t trial_id = id(trial);
    const int32_t lasting = id(generated(12)); // no limit
    const int32_t a_id = id(a);
    select(trial_id);
    quest_accept();
    for (int32_t day = 1; day <= 2; day++) quest_age_daily();
    EXPECT_NE(quest(a_id), nullptr);
    // While the mission flag is set the advance does not count. The offer with limit 3 outlives
    // two counted advances and this one, and ends at the third counted advance below.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    quest_age_daily();
    EXPECT_NE(quest(a_id), nullptr);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    quest_age_daily();
    EXPECT_EQ(quest(a_id), nullptr);
    EXPECT_NE(quest(trial_id), nullptr); // an accepted trial never ages out
    EXPECT_NE(quest(lasting), nullptr);
    EXPECT_EQ(quest_count(), 2);
    // Removing the first record moves the trial from index 1 to index 0.
    EXPECT_EQ(id(quest_at(0)), trial_id);
}

TEST_F(Quests, BrokenBattleOffersArePurged) {
    struct Case {
        int32_t kind, stage;
        int64_t level;
        int32_t reward;
        bool kept;
    };
    // Each row that is dropped breaks one rule and is valid otherwise: stage 0, stage 229, level
    // 0, no reward, reward 4000. Reward 3999 shows where the item range ends. The last row breaks
    // three of the rules and still stays, because kind 13 is not checked.
    const Case cases[] = {
        {12, 5, 10, kWeapon + 1, true},
        {12, 0, 10, kWeapon + 1, false},
        {16, 229, 10, kWeapon + 1, false},
        {17, 5, 0, kWeapon + 1, false},
        {18, 5, 10, 0, false},
        {12, 5, 10, 4000, false},
        {12, 5, 10, 3999, true},
        {13, 0, 0, 0, true}, // errands are not looked at
    };
    // Filled in the order of the cases, so that index i means the same quest in both lists after
    // the purge has removed some.
    std::vector<int32_t> ids;
    for (const Case& c : cases) {
        uint8_t* r = generated(c.kind);
        plat::wr_i32(r, QUEST::OFF_STAGE, c.stage);
        plat::wr_i64(r, QUEST::OFF_LEVEL, c.level);
        plat::wr_i32(r, QUEST::OFF_REWARD, c.reward);
        ids.push_back(id(r));
    }
    uint8_t* accepted = generated(12);
    // This battle quest is given neither a stage nor a reward, and yet it has to stay: accepted
    // quests are exempt from the purge.
    accepted[QUEST::OFF_ACCEPTED] = 1;
    quest_purge_invalid();
    for (size_t i = 0; i < ids.size(); i++) EXPECT_EQ(quest(ids[i]) != nullptr, cases[i].kept) << i;
    EXPECT_EQ(in_use(), quest_count());
    // Rows 0, 6 and 7 are kept, and the accepted quest makes four.
    EXPECT_EQ(quest_count(), 4);
}

TEST_F(Quests, CompletionCountsByKind) {
    def(30).level(1).any().kind(1);
    quest_offer_fixed(30);
    // All three ids are taken up front, since completing a quest removes its record while the
    // others are still needed.
    const int32_t fixed = offered(30);
    const int32_t trial = id(generated(19));
    const int32_t medal = id(generated(20));
    select(trial);
    quest_accept();
    EXPECT_EQ(quest_current_id(), trial);
    quest_complete(trial);
    EXPECT_EQ(stat(SP::OFF_STAT_QUESTS), 1);
    EXPECT_EQ(stat(SP::OFF_STAT_QUESTS_CLEARED), 1);
    EXPECT_EQ(stat(SP::OFF_STAT_TRIALS), 1);
    EXPECT_EQ(counter(6), 0u); // a trial is not a quest cleared
    quest_complete(medal);
    // A medal quest leaves the board without adding to the total, which stays at the 1 that came
    // from the trial.
    EXPECT_EQ(stat(SP::OFF_STAT_QUESTS), 1);
    quest_complete(fixed);
    EXPECT_EQ(stat(SP::OFF_STAT_QUESTS), 2);
    EXPECT_EQ(stat(SP::OFF_STAT_QUESTS_CLEARED), 2);
    EXPECT_EQ(stat(SP::OFF_STAT_TRIALS), 1);
    // Counter 6 was 0 after the trial and moves only with the fixed quest, while the two quest
    // totals count both.
    EXPECT_EQ(counter(6), 1u);
    // The done mark is indexed by definition number, not by quest id.
    EXPECT_EQ(sys_para[SP::OFF_QUESTS_DONE + 30], 1);
    EXPECT_EQ(in_use(), 0);
    // Raises the quest total from 2 to 3 without any quest being completed.
    quest_count_up();
    EXPECT_EQ(stat(SP::OFF_STAT_QUESTS), 3);
}

TEST_F(Quests, AcceptingMakesTheSelectedQuestCurrent) {
    uint8_t* r = generated(19);
    plat::wr_u32(r, QUEST::OFF_TIME_LIMIT, 5);
    // The nine counters are the 32-bit words after the current quest. They start at 7 so that a
    // reset to 0 by quest_accept can be seen.
    for (uint32_t n = 1; n <= 9; n++) plat::wr_u32(sys_para, SP::OFF_QUEST_CURRENT + 4 * n, 7);
    select(id(r));
    quest_accept();
    EXPECT_EQ(plat::rd_u32(r, QUEST::OFF_TIME_LIMIT), 0u);
    EXPECT_EQ(r[QUEST::OFF_ACCEPTED], 1);
    EXPECT_EQ(quest_current_id(), id(r));
    for (int32_t n = 1; n <= 9; n++) EXPECT_EQ(counter(n), 0u);
}

TEST_F(Quests, DeliveryCheckOfTheSortieQuest) {
    EXPECT_TRUE(quest_can_complete()); // none
    uint8_t* r = generated(13);
    plat::wr_i32(r, QUEST::OFF_WANTED, kWeapon + 4);
    select(id(r));
    EXPECT_FALSE(quest_can_complete());
    bag_add(kWeapon + 4);
    EXPECT_TRUE(quest_can_complete());
    // The same record changes its kind and stays selected, so each kind's condition is tried on
    // one quest: an item for 13, gold for 14, nothing for 12.
    plat::wr_i32(r, QUEST::OFF_KIND, 14);
    plat::wr_i64(r, QUEST::OFF_GOLD_DEMANDED, 500);
    // One below the demand fails and exactly 500 passes, so the demanded sum itself is enough.
    plat::wr_i64(sys_para, SP::OFF_GOLD, 499);
    EXPECT_FALSE(quest_can_complete());
    plat::wr_i64(sys_para, SP::OFF_GOLD, 500);
    EXPECT_TRUE(quest_can_complete());
    // The demand of 500 is still in the record and the gold is 0, yet a battle quest passes
    // because its kind asks for nothing.
    plat::wr_i32(r, QUEST::OFF_KIND, 12);
    plat::wr_i64(sys_para, SP::OFF_GOLD, 0);
    EXPECT_TRUE(quest_can_complete());
}

TEST_F(Quests, RewardsOfTheSortieQuestByKind) {
    // Unit 300 in slot 245 is the one that receives personal rewards. Unit 301 in slot 246 only
    // takes part in the sortie, which shows what reaches the whole party.
    uint8_t* unit = unit_make(300, 1, "ほうび", 245);
    unit_make(301, 1, "なかま", 246);
    plat::wr_i32(sys_para, SP::OFF_QUEST_REWARD_UNIT, 300);
    plat::wr_u32(sys_para, SP::OFF_SORTIE_COUNT, 2);
    plat::wr_i32(sys_para, SP::OFF_SORTIE_LIST, 300);
    plat::wr_i32(sys_para, SP::OFF_SORTIE_LIST + 4, 301);

    // What a grant changes the gold by.
    auto grant = [&](uint8_t* r) {
        // The grant works on the selected quest, so it has to be selected first. Returning the
        // difference keeps each check independent of the gold left by earlier grants.
        select(id(r));
        const int64_t before = stat(SP::OFF_GOLD);
        quest_reward_grant();
        return stat(SP::OFF_GOLD) - before;
    };
    plat::wr_i64(sys_para, SP::OFF_GOLD, 1000);

    uint8_t* battle = generated(12);
    plat::wr_i32(battle, QUEST::OFF_REWARD, kArmour + 3);
    plat::wr_i64(battle, QUEST::OFF_GOLD_PAID, 40);
    // A battle quest pays both: 40 gold and the reward item.
    EXPECT_EQ(grant(battle), 40);
    EXPECT_EQ(bag_count_of(kArmour + 3), 1);

    uint8_t* procure = generated(13);
    plat::wr_i32(procure, QUEST::OFF_WANTED, kWeapon + 4);
    plat::wr_i32(procure, QUEST::OFF_REWARD, kMaterial + 2);
    // The wanted item must be in the bag before the grant, which takes it out and puts the reward
    // in.
    bag_add(kWeapon + 4);
    grant(procure);
    EXPECT_EQ(bag_count_of(kWeapon + 4), 0);
    EXPECT_EQ(bag_count_of(kMaterial + 2), 1);

    uint8_t* funds = generated(14);
    plat::wr_i64(funds, QUEST::OFF_GOLD_DEMANDED, 150);
    plat::wr_i32(funds, QUEST::OFF_REWARD, kRare + 1);
    // The demanded gold is taken from the 1000 set above, so the change is negative.
    EXPECT_EQ(grant(funds), -150);
    EXPECT_EQ(bag_count_of(kRare + 1), 1);

    uint8_t* trade = generated(15);
    plat::wr_i32(trade, QUEST::OFF_WANTED, kAccessory + 1);
    plat::wr_i64(trade, QUEST::OFF_GOLD_PAID, 70);
    bag_add(kAccessory + 1);
    EXPECT_EQ(grant(trade), 70);
    EXPECT_EQ(bag_count_of(kAccessory + 1), 0);

    // A fixed quest pays its gold, else its item; item 2337 also makes a treasure map; an item marked for
    // buy-back is paid as its sale price.
    def(40).level(1).any().kind(1).set(QUESTP::OFF_REWARD_GOLD, 300).set(QUESTP::OFF_REWARD_ITEM, kArmour + 5);
    def(41).level(1).any().kind(7).set(QUESTP::OFF_REWARD_ITEM, 2337);
    def(42).level(1).any().kind(8).set(QUESTP::OFF_REWARD_ITEM, kArmour + 6);
    md.item(2337, "ちず", 6, 40);
    for (int32_t d : {40, 41, 42}) quest_offer_fixed(d);
    EXPECT_EQ(grant(quest(offered(40))), 300);
    // Definition 40 names both gold and an item. The gold wins and the item is not handed out.
    EXPECT_EQ(bag_count_of(kArmour + 5), 0);
    const int32_t maps = tizu_count_normal();
    grant(quest(offered(41)));
    EXPECT_EQ(bag_count_of(2337), 1);
    EXPECT_EQ(tizu_count_normal(), maps + 1);
    // The mark is one byte per item number. With it set, the item never reaches the bag and the
    // gold grows by its sale price instead.
    sys_para[SP::OFF_ITEM_AUTO_SELL + kArmour + 6] = 1;
    EXPECT_EQ(grant(quest(offered(42))), item_sell_price(kArmour + 6));
    EXPECT_EQ(bag_count_of(kArmour + 6), 0);

    grant(generated(22));
    EXPECT_EQ(sys_para[SP::OFF_MASTERY_RELEASE], 1);
    grant(generated(25));
    // Kind 25 sets entry 2 of the marks on the reward unit and leaves entry 1 alone.
    EXPECT_EQ(unit[CHR::OFF_LIMIT_BREAK_MARKS + 2], 1);
    EXPECT_EQ(unit[CHR::OFF_LIMIT_BREAK_MARKS + 1], 0);
    grant(generated(27));
    EXPECT_EQ(sys_para[SP::OFF_COST_LIMIT_FIXED], 1);
    // Slot 246 is the second unit of the sortie list, so kind 27 reaches more than the reward
    // unit.
    EXPECT_EQ(chr_get_by_slot(246)[CHR::OFF_COST_MAX_MARK], 1);
    EXPECT_EQ(grant(generated(21)), 0); // a kind that pays nothing
}

TEST_F(Quests, CompanionsAFixedQuestBrings) {
    // List number 507 draws from the first list and turns to the second when the first is used up.
    // 508 uses the second.
    const std::vector<int32_t> first = {17, 157, 220, 258, 259, 163, 30, 205, 126};
    const std::vector<int32_t> second = {25, 140, 41, 196, 221, 260, 164, 155};
    auto in = [](const std::vector<int32_t>& list, int32_t k) {
        return std::find(list.begin(), list.end(), k) != list.end();
    };
    // The pick is random, so the repeated draws check only that it belongs to the list.
    for (int32_t n = 0; n < 20; n++) EXPECT_TRUE(in(first, quest_pick_free_kind(507)));
    // Every kind of the first list hired but 126: that one; then none left of it, so the second list.
    int32_t slot = 245;
    for (int32_t k : first)
        if (k != 126) unit_make(1000 + k, k, "なかま", slot++);
    for (int32_t n = 0; n < 5; n++) EXPECT_EQ(quest_pick_free_kind(507), 126);
    unit_make(1126, 126, "なかま", slot++);
    for (int32_t n = 0; n < 5; n++) EXPECT_TRUE(in(second, quest_pick_free_kind(507)));
    for (int32_t k : second) unit_make(1000 + k, k, "なかま", slot++);
    // Every kind in both lists is hired now, and 0 says that nobody is left to join.
    EXPECT_EQ(quest_pick_free_kind(508), 0);

    def(50).level(1).any().kind(1).set(QUESTP::OFF_REWARD_KIND, 4).set(QUESTP::OFF_JOIN_LIST, 508);
    quest_offer_fixed(50);
    EXPECT_EQ(quest_join_kind(offered(50)), 0);
    // Slots run on from 245: eight units, then kind 126 in 253, then the second list in 254 to
    // 261. So slot - 1 is 261, which holds 155, the last kind of that list.
    plat::wr_u32(chr_get_by_slot(slot - 1), CHR::OFF_IN_USE, 0); // kind 155 free again
    EXPECT_EQ(quest_join_kind(offered(50)), 155);
    EXPECT_EQ(quest_join_kind(id(generated(12))), 0);
}

TEST_F(Quests, WhatTheSortieReads) {
    set_level(300);
    def(60).level(1).any().kind(2);
    // Calling def(60) again adds to the same definition, so all the fields have to be set before
    // quest_offer_fixed runs below.
    def(60).set(QUESTP::OFF_STAGE, 33).set(QUESTP::OFF_MAX_SORTIE, 6).set(QUESTP::OFF_DROP_KIND, 2);
    def(60).set(QUESTP::OFF_DROP_RANK, 5).set(QUESTP::OFF_EVENT_ACCEPT, 900).set(QUESTP::OFF_EVENT_WIN, 901);
    def(61).level(120).any().kind(2);
    quest_offer_fixed(60);
    quest_offer_fixed(61);
    const int32_t fixed = offered(60), high = offered(61);
    uint8_t* gen = generated(16, 271);
    plat::wr_i32(gen, QUEST::OFF_STAGE, 199);
    const int32_t trial = id(generated(19));
    plat::wr_i32(quest(trial), QUEST::OFF_TRIAL_KIND, 12);

    // The stage of a fixed quest is read from its definition, where it was set to 33; a generated
    // quest has its stage in its own record.
    EXPECT_EQ(quest_stage_of(fixed), 33);
    EXPECT_EQ(quest_stage_of(id(gen)), 199);
    EXPECT_EQ(quest_max_sortie(fixed), 6);
    EXPECT_EQ(quest_max_sortie(id(gen)), 4);
    // This record was filled by hand and never got the limit of 10 that an offer writes.
    EXPECT_EQ(quest_turn_limit(id(gen)), 0);
    EXPECT_EQ(quest_turn_limit(fixed), 10);
    EXPECT_EQ(quest_drop_kind(fixed), 2);
    EXPECT_EQ(quest_drop_rank(fixed), 5);
    EXPECT_EQ(quest_drop_kind(id(gen)), 0);
    EXPECT_EQ(quest_target_value(fixed), 900);
    EXPECT_EQ(quest_target_value2(fixed), 901);
    EXPECT_EQ(quest_target_value(id(gen)), 186); // client 271's defence events
    EXPECT_EQ(quest_target_value2(id(gen)), 187);
    EXPECT_EQ(quest_target_value(high), 0); // no events of its own, and no listed client
    // A trial takes its events from the trial kind in its record, 12 here, and not from a client.
    EXPECT_EQ(quest_target_value(trial), 444);
    EXPECT_EQ(quest_target_value2(trial), 433);
    EXPECT_EQ(quest_enemy_level(fixed), 200);
    // The quest level is 120 but counts as 100, so the result is 100 * 200 = 20000. Level 1 above
    // gives 200.
    EXPECT_EQ(quest_enemy_level(high), 100 * 200);
    EXPECT_EQ(quest_enemy_curve(fixed), 2 * 2); // twice the level curve at the quest's level 1
    set_hard(true);                             // the adventure level joins the quest's
    // 10 + 300 = 310 is again held at 100. The curve in the next line is not: it uses 310, where
    // 30148 + 105500 = 135648 is doubled to 271296.
    EXPECT_EQ(quest_enemy_level(id(gen)), 100 * 200);
    EXPECT_EQ(quest_enemy_curve(id(gen)), 2 * (30148 + 211 * 500)); // at 10 + the adventure level 300

    // A missing quest.
    EXPECT_EQ(quest_stage_of(999), 0);
    // For an unknown id the enemy values fall back to 1 and the sortie and turn limits to 99,
    // while the stage and the events give 0.
    EXPECT_EQ(quest_enemy_level(999), 1);
    EXPECT_EQ(quest_enemy_curve(999), 1);
    EXPECT_EQ(quest_max_sortie(999), 99);
    EXPECT_EQ(quest_turn_limit(999), 99);
    EXPECT_EQ(quest_target_value(999), 0);
    EXPECT_FALSE(quest_is_deliverable_kind(999));
}

} // namespace
