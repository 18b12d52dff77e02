// Dispatches and explorations: power and duration, the three clocks, the start, the bouts and the search, the
// balloons, the hand-out and the party's homecoming; a clock set back while a party is away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/scene/turn/btl_player.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/growth/unit_state.hpp"
#include "data/item.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "quest/haken_clock.hpp"
#include "quest/haken_party.hpp"
#include "quest/haken_power.hpp"
#include "quest/haken_result.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_regen.hpp"
#include "quest/tizu_special.hpp"
#include "quest/tizu_values.hpp"
#include "quest_world.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/message/serifu.hpp"

namespace {

using namespace quest_test;

constexpr int32_t kEnemy = 601, kBoss = 602;
constexpr int64_t kRequired = 1200; // four places of 100 for each of the three stats
constexpr int64_t kMinuteMs = 60'000;

class Haken : public QuestWorld {
protected:
    void SetUp() override {
        QuestWorld::SetUp();
        set_level(30);
        // Probes of both kinds have 100 in every stat the maps measure: at level 30 a stage unit keeps its kind's
        // base values, and the boss is measured with its boss's quarter more on 80.
        md.kind_of(kEnemy, "てき").base({50, 10, 100, 100, 100, 100, 100, 100, 100, 100});
        md.kind_of(kBoss, "てき").base({50, 10, 80, 80, 80, 80, 80, 80, 80, 80});
    }

    // A cleared, idle 0-star map with one enemy and one boss, measuring stats 2, 3 and 4 on both expeditions.
    uint8_t* idle_map(int32_t kind = 0) {
        uint8_t* r = blank_map(kind);
        r[TIZU::OFF_TURN_LIMIT] = 20;
        r[TIZU::OFF_FLAGS] |= TIZU::F_CLEARED_BATTLE;
        if (kind == 0) plat::wr_u16(r, TIZU::enemy(0), kEnemy);
        plat::wr_u16(r, TIZU::special(0), kBoss);
        for (uint32_t k = 0; k < 3; k++) r[TIZU::OFF_HAKEN_STATS + k] = r[TIZU::OFF_TANSAKU_STATS + k] = 2 + k;
        return r;
    }
    // A party member of unit id 300 + n in slot 245 + n, with its power in stat 2.
    uint8_t* member(uint8_t* map, int32_t n, int64_t power) {
        uint8_t* u = unit_make(300 + n, 1, "たいいん", 245 + n);
        plat::wr_i64(u, CHR::OFF_FINAL + 8 * 2, power);
        plat::wr_i64(u, CHR::OFF_HP, 50);
        plat::wr_i32(map, TIZU::OFF_PARTY + 4 * n, 300 + n);
        plat::wr_i32(map, TIZU::OFF_PARTY_SIZE, n + 1);
        return u;
    }
    uint8_t* map(int32_t id) { return tizu_find(id); }
    // The balloons queued, in order.
    std::vector<std::string> balloons() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < serifu_lines.count; i++) out.emplace_back(serifu_lines.text[i]);
        return out;
    }
    // A value of the probe the map's enemies are measured by.
    int64_t probe_value(int32_t kind, uint32_t off) {
        static uint8_t probe[CHR::SIZE];
        tizu_power_probe(kind, tizu_adventure_level(), probe);
        return plat::rd_i64(probe, off);
    }
    int32_t status(int32_t id) { return plat::rd_i32(map(id), TIZU::OFF_STATUS); }
    void tick_turns(int32_t n) {
        for (int32_t i = 0; i < n; i++) tizu_tick_turn();
    }
    void tick_advances(int32_t n) {
        for (int32_t i = 0; i < n; i++) tizu_tick_advance();
    }
    // The player phase's handling of a returned dispatch, once it has been found: told, then its balloons read.
    void bring_home(int32_t id) {
        btl_trip_return(kTripDispatch, id);
        serifu_close();
        btl_trip_home(kTripDispatch);
    }
};

TEST_F(Haken, DurationByPercentOfTheRequiredPower) {
    struct Case {
        int64_t power;
        int32_t pct, minutes, turns, advances;
    };
    const Case cases[] = {
        {kRequired, 100, 100, 20, 2},
        {kRequired * 999 / 100, 999, 10, 2, 1},
        {kRequired * 20, 999, 5, 1, 1},  // the duration goes on past the 999 % shown
        {kRequired * 101, 999, 1, 1, 1}, // 10,100 % leaves nothing, which counts as a minute
        {0, 0, 999, 200, 17},            // no power: 1 x 100 / 1,200 is 0, taken as 1 for the duration
        {INT64_MAX, 999, 1, 1, 1},
    };
    for (const Case& c : cases) {
        uint8_t* r = idle_map();
        member(r, 0, c.power);
        const int32_t id = id_of(r);
        EXPECT_EQ(tizu_required_power_haken(id), kRequired);
        EXPECT_EQ(tizu_party_power(r), c.power);
        EXPECT_EQ(haken_power_pct(r), c.pct) << c.power;
        EXPECT_EQ(haken_duration(r), c.minutes) << c.power;
        EXPECT_EQ(haken_minutes(id), c.minutes);
        EXPECT_EQ(haken_turns(id), c.turns);
        EXPECT_EQ(haken_advances(id), c.advances);
        tizu_remove(r);
    }
    EXPECT_EQ(haken_minutes(999), 1); // a missing map
    EXPECT_EQ(haken_turns_left(999), 1);
    EXPECT_EQ(tizu_unit_power(999, 0, 300), 0);
}

TEST_F(Haken, PowerSumsTheThreeStatsTheMapNamesForEachExpedition) {
    uint8_t* r = idle_map();
    uint8_t* u = member(r, 0, 5);
    plat::wr_i64(u, CHR::OFF_FINAL + 8 * 3, 7);
    plat::wr_i64(u, CHR::OFF_FINAL + 8 * 9, 1000); // not measured by a dispatch
    r[TIZU::OFF_TANSAKU_STATS + 2] = 9;
    const int32_t id = id_of(r);
    EXPECT_EQ(tizu_unit_power_haken(id, 300), 5 + 7);
    EXPECT_EQ(tizu_unit_power_tansaku(id, 300), 5 + 7 + 1000);
    member(r, 1, 3);
    EXPECT_EQ(tizu_party_power(r), 12 + 3);
    EXPECT_EQ(tizu_party_power_explore(r), 1012 + 3);
    EXPECT_EQ(tizu_unit_power_haken(id, 999), 0); // a missing unit
}

// A dispatch at full power on a 0-star map comes back after 100 minutes, 20 turns or 2 advances, whichever
// comes first, wins every bout, pays experience, gold and a new map, and its members come home resting.
TEST_F(Haken, FullPowerDispatchOnAZeroStarMapReturnsWinsAndPays) {
    enum Clock { kMinutes, kTurns, kAdvances };
    for (Clock run : {kMinutes, kTurns, kAdvances}) {
        uint8_t* r = idle_map();
        uint8_t* a = member(r, 0, kRequired / 2);
        uint8_t* b = member(r, 1, kRequired / 2);
        const int32_t id = id_of(r);
        const int32_t maps_before = tizu_count_normal();
        const int64_t clears_before = stat(SP::OFF_STAT_TIZU_HAKEN_CLEARS);
        haken_start(id);
        ASSERT_EQ(status(id), TIZU::ST_HAKEN);
        EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_LENGTH), 100);
        for (uint8_t* u : {a, b}) {
            EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_DISPATCHED);
            EXPECT_EQ(plat::rd_i64(u, CHR::OFF_TIZU_HAKEN), 1);
        }
        EXPECT_TRUE(haken_is_leader(300));
        EXPECT_FALSE(haken_is_leader(301));
        EXPECT_EQ(haken_map_of_unit(301), id);
        EXPECT_EQ(tansaku_map_of_unit(301), 0);

        // One short of each clock: still away.
        clock.advance_ms(99 * kMinuteMs);
        clock_stamp_now();
        tick_turns(19);
        tick_advances(1);
        EXPECT_EQ(haken_minutes_left(id), 1);
        EXPECT_EQ(haken_turns_left(id), 1);
        EXPECT_EQ(haken_advances_left(id), 1);
        EXPECT_EQ(haken_find_returned(), 0);
        if (run == kMinutes) clock.advance_ms(kMinuteMs), clock_stamp_now();
        if (run == kTurns) tick_turns(1);
        if (run == kAdvances) tick_advances(1);
        ASSERT_EQ(haken_find_returned(), id) << run;

        const int64_t gold_before = gold_paid(), pool_before = pool_paid();
        haken_cur_map = id;
        haken_result(id);
        EXPECT_EQ(tizu_result.success, 1);
        EXPECT_TRUE(r[TIZU::OFF_STATE] & TIZU::S_TRIP_OK);
        // Ten bouts against the enemy and one against the boss, then the map's own reward.
        const int64_t exp =
            tizu_exp_reward(id) + 10 * probe_value(kEnemy, CHR::OFF_STAGE_EXP) + probe_value(kBoss, CHR::OFF_STAGE_EXP);
        const int64_t gold = tizu_gold_reward(id) + 10 * probe_value(kEnemy, CHR::OFF_STAGE_GOLD) +
                             probe_value(kBoss, CHR::OFF_STAGE_GOLD);
        EXPECT_EQ(tizu_result.exp, exp);
        EXPECT_EQ(tizu_result.gold, gold);
        EXPECT_GT(tizu_result.exp, 0);
        EXPECT_GT(tizu_result.gold, 0);
        EXPECT_EQ(tizu_result.new_map_flag, 1);
        EXPECT_NE(tizu_result.new_map_id, 0);
        EXPECT_EQ(tizu_count_normal(), maps_before + 1);
        haken_clear();
        tizu_reward_commit();
        haken_unstick();
        EXPECT_EQ(pool_paid() - pool_before, exp);
        EXPECT_EQ(gold_paid() - gold_before, gold);

        // The map regenerates; its members rest as after a won battle.
        EXPECT_EQ(status(id), TIZU::ST_REGEN);
        EXPECT_TRUE(r[TIZU::OFF_FLAGS] & TIZU::F_CLEARED_HAKEN);
        EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_CLEARS), 1);
        EXPECT_EQ(stat(SP::OFF_STAT_TIZU_HAKEN_CLEARS), clears_before + 1);
        for (uint8_t* u : {a, b}) {
            EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_RESTING);
            EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), 0);
            EXPECT_EQ(plat::rd_u16(u, CHR::OFF_KO_MARK), 0);
            EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_PASSED), 0);
            EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_NEEDED), chr_ko_rest_turns(u, 0));
            EXPECT_EQ(plat::rd_i64(u, CHR::OFF_TIZU_HAKEN_WINS), 1);
        }
        EXPECT_EQ(plat::rd_i64(a, CHR::OFF_REST_NEEDED), 0); // code 0 on a rest base of 0: no turns more
        EXPECT_EQ(haken_find_returned(), 0);
        tizu_remove(r);
    }
}

TEST_F(Haken, AClockSetBackNeitherPaysTwiceNorLosesTheExpedition) {
    uint8_t* r = idle_map();
    uint8_t* u = member(r, 0, kRequired);
    const int32_t id = id_of(r);
    haken_start(id);
    stand_in_calls().clear();

    // Three hours back: the minute clock stops, the party stays away and nothing is paid.
    clock.advance_ms(-180 * kMinuteMs);
    clock_stamp_now();
    EXPECT_EQ(haken_minutes_left(id), 999);
    EXPECT_EQ(haken_find_returned(), 0);
    EXPECT_EQ(status(id), TIZU::ST_HAKEN);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_DISPATCHED);
    // Forward again, short of the hundred minutes: the time away counts as it did.
    clock.advance_ms((180 + 60) * kMinuteMs);
    clock_stamp_now();
    EXPECT_EQ(haken_minutes_left(id), 40);
    EXPECT_EQ(haken_find_returned(), 0);

    // Back once more; the turns still bring the party home, once.
    clock.advance_ms(-600 * kMinuteMs);
    clock_stamp_now();
    tick_turns(20);
    ASSERT_EQ(haken_find_returned(), id);
    bring_home(id);
    const int64_t gold = gold_paid(), pool = pool_paid();
    EXPECT_GT(gold, 0);
    EXPECT_GT(pool, 0);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_RESTING);

    // Whatever the clock does now, the expedition is over and paid: no return is found and a second hand-out
    // pays nothing.
    for (int64_t minutes : {-600, 6000, -6000, 60000}) {
        clock.advance_ms(minutes * kMinuteMs);
        clock_stamp_now();
        tick_turns(20);
        tick_advances(2);
        EXPECT_EQ(haken_find_returned(), 0);
    }
    tizu_reward_commit();
    EXPECT_EQ(gold_paid(), gold);
    EXPECT_EQ(pool_paid(), pool);
}

TEST_F(Haken, HalfPowerOnZeroStarsMustWinElevenBouts) {
    uint8_t* r = idle_map();
    member(r, 0, kRequired / 2);
    const int32_t id = id_of(r);
    haken_start(id);
    // Every enemy made rolls for its special form: the two probes the required power is measured by and the enemy
    // probe first, then ten normal bouts (each won below 50, then an item roll below 40 * 50 % = 20), the boss
    // probe, and the bout against the boss.
    next_rolls({99, 99, 99, 0, 99, 10, 99, 20, 99, 30, 99, 40, 99, 49, 99, 0, 99, 0, 99, 0, 99, 0, 99, 99, 49});
    haken_result(id);
    EXPECT_EQ(rand_table_pos, 26);
    EXPECT_EQ(tizu_result.success, 1);
    EXPECT_EQ(tizu_result.item_count, 1); // only the boss's find, which needs no item roll
    next_rolls({99, 99, 99, 0, 99, 10, 99, 20, 99, 30, 99, 40, 99, 49, 99, 0, 99, 0, 99, 0, 99, 0, 99, 99, 50});
    haken_result(id);
    EXPECT_EQ(tizu_result.success, 0);
    EXPECT_FALSE(r[TIZU::OFF_STATE] & TIZU::S_TRIP_OK);
    EXPECT_EQ(tizu_result.new_map_flag, 0);
    EXPECT_EQ(tizu_result.exp, 10 * probe_value(kEnemy, CHR::OFF_STAGE_EXP)); // the ten bouts won still pay
    EXPECT_GT(tizu_result.exp, 0);

    // A failed dispatch sends the party home knocked out, and the map regenerates without a clear.
    haken_cur_map = id;
    stand_in_calls().clear();
    haken_release();
    const uint8_t* u = chr_get_by_id(300);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_RESTING);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_KO_MARK), 1);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_NEEDED), chr_ko_rest_turns(u, 1));
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_NEEDED), 3); // code 1: three turns more on the normal difficulty
    EXPECT_EQ(status(id), TIZU::ST_REGEN);
    EXPECT_FALSE(r[TIZU::OFF_FLAGS] & TIZU::F_CLEARED_HAKEN);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_CLEARS), 0);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_TRIP_TURNS), 0);
}

TEST_F(Haken, EveryBoutWonWithAnItemRollFindsAnItem) {
    uint8_t* r = idle_map(0);
    r[TIZU::class_rank(0)] = 1;
    r[TIZU::class_chance(0)] = 100;
    r[TIZU::OFF_MIDDLE] = 17; // weapons
    member(r, 0, kRequired);
    const int32_t id = id_of(r);
    // Each bout: won, an item roll below 40, a drop within the map battle's rate, the map's weapon class. Ten band-1
    // weapons, then the boss's find from the rare list. Each of the four probes made (two for the required power, one
    // before the first bout, one before the boss's) rolls for its special form.
    for (int32_t i = 1; i <= 45; i++) rand_table[i] = 0;
    rand_table_pos = 1;
    haken_result(id);
    ASSERT_EQ(tizu_result.item_count, 11);
    for (int32_t i = 1; i <= 10; i++) {
        EXPECT_EQ(item_rank_band(tizu_result.items[i]), 1);
        EXPECT_EQ(item_equip_slot(tizu_result.items[i]), 0);
    }
    EXPECT_GT(tizu_result.items[11], kRare);
    EXPECT_LE(tizu_result.items[11], kRare + 15);
}

TEST_F(Haken, ADemonKingMapHasOnlyTheBossBouts) {
    uint8_t* r = idle_map(1);
    member(r, 0, kRequired);
    const int32_t id = id_of(r);
    EXPECT_EQ(haken_power_pct(r), 100);
    const int32_t maou_before = tizu_count_maou();
    haken_result(id);
    EXPECT_EQ(tizu_result.success, 1);
    EXPECT_NE(tizu_result.new_map_id, 0);
    EXPECT_EQ(tizu_count_maou(), maou_before + 1);
}

TEST_F(Haken, AnExplorationSearchesThePrizes) {
    uint8_t* r = idle_map();
    plat::wr_u16(r, TIZU::prize_item(0), kWeapon + 3);
    plat::wr_u16(r, TIZU::prize_chance(0), 100);
    plat::wr_u16(r, TIZU::prize_item(1), kArmour + 3);
    plat::wr_u16(r, TIZU::prize_chance(1), 1);
    member(r, 0, kRequired);
    const int32_t id = id_of(r);
    tansaku_start(id);
    EXPECT_EQ(status(id), TIZU::ST_TANSAKU);
    EXPECT_EQ(plat::rd_u32(chr_get_by_id(300), CHR::OFF_STATE), CHR::STATE_EXPLORING);
    EXPECT_TRUE(tansaku_is_leader(300));

    // At full power slot 0 (chance 100) is found on the first draw; slot 1 needs a draw of 0.
    next_rolls({99, 5, 99, 99, 99, 99, 99, 99});
    tansaku_result(id);
    ASSERT_GE(tizu_result.item_count, 1);
    EXPECT_EQ(tizu_result.items[1], kWeapon + 3);
    EXPECT_EQ(tizu_result.success, 1);
    const int32_t n = tizu_result.item_count;
    EXPECT_EQ(tizu_result.exp, tizu_exp_reward(id) * n / 10);
    EXPECT_EQ(tizu_result.gold, tizu_gold_reward(id) * n / 10);
    EXPECT_EQ(tizu_result.new_map_flag, 0);

    // Nothing found: a failure that pays nothing.
    plat::wr_u16(r, TIZU::prize_chance(0), 0);
    tansaku_result(id);
    EXPECT_EQ(tizu_result.success, 0);
    EXPECT_EQ(tizu_result.exp, 0);

    haken_cur_map = id;
    tansaku_clear();
    EXPECT_TRUE(r[TIZU::OFF_FLAGS] & TIZU::F_CLEARED_TANSAKU);
    EXPECT_EQ(stat(SP::OFF_STAT_TIZU_TANSAKU_CLEARS), 1);
    EXPECT_EQ(plat::rd_i64(chr_get_by_id(300), CHR::OFF_TANSAKU_WINS), 1);
}

TEST_F(Haken, ABrokenPartyReturnsAtOnce) {
    for (int32_t broken = 0; broken < 3; broken++) {
        uint8_t* r = idle_map();
        member(r, 0, kRequired);
        const int32_t id = id_of(r);
        haken_start(id);
        EXPECT_EQ(haken_find_returned(), 0);
        if (broken == 0) plat::wr_i32(r, TIZU::OFF_PARTY_SIZE, 0);
        if (broken == 1) plat::wr_i32(r, TIZU::OFF_PARTY_SIZE, 11);
        if (broken == 2) plat::wr_u32(chr_get_by_id(300), CHR::OFF_IN_USE, 0);
        EXPECT_EQ(haken_find_returned(), id) << broken;
        tizu_remove(r);
    }
}

TEST_F(Haken, UnitsLeftAwayComeHomeWhenNoExpeditionRuns) {
    uint8_t* r = idle_map();
    uint8_t* u = member(r, 0, kRequired);
    uint8_t* stray = unit_make(400, 1, "まいご", 260);
    plat::wr_u32(stray, CHR::OFF_STATE, CHR::STATE_DISPATCHED);
    plat::wr_u32(stray, CHR::OFF_TRIP_WORDS, 5);
    haken_start(id_of(r));
    haken_unstick(); // a dispatch still runs
    EXPECT_EQ(plat::rd_u32(stray, CHR::OFF_STATE), CHR::STATE_DISPATCHED);
    tick_turns(20);
    bring_home(id_of(r));
    EXPECT_EQ(plat::rd_u32(stray, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(stray, CHR::OFF_TRIP_WORDS), 0u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_RESTING);
}

TEST_F(Haken, BalloonsReportTheResultThreeItemsAtATime) {
    uint8_t* r = idle_map();
    member(r, 0, kRequired);
    const int32_t id = id_of(r);
    md.item(kWeapon + 5, "ながいながいながいながいなまえのけん", 1, 2);
    tizu_result = {};
    tizu_result.new_map_flag = 1;
    tizu_result.exp = 1234;
    tizu_result.gold = 56;
    const int32_t items[] = {kWeapon + 1, kWeapon + 2, kWeapon + 3, kWeapon + 4, kWeapon + 5, kWeapon + 5, kWeapon + 6};
    for (int32_t item : items) tizu_result.items[++tizu_result.item_count] = item;
    haken_result_message(id);

    auto line = [](int32_t item) {
        char text[256] = "";
        sjis_cat_pad(text, (std::string(item_name(item)) + "を手に入れた！").c_str(), 19);
        return std::string(text);
    };
    const std::vector<std::string> want = {
        "１２３４の経験値と５６ゴールドを手に入れた！",
        "宝の地図の所持数が限界です！！",
        line(kWeapon + 1) + line(kWeapon + 2) + line(kWeapon + 3),
        line(kWeapon + 4) + line(kWeapon + 5) + line(kWeapon + 5),
        line(kWeapon + 6),
    };
    EXPECT_EQ(balloons(), want);
    EXPECT_EQ(serifu_state.line_id, -1);      // spoken text, not one of the unit's lines
    EXPECT_EQ(line(kWeapon + 1).size(), 38u); // padded to 19 characters
    EXPECT_GT(line(kWeapon + 5).size(), 38u); // a long name is not cut

    // The map made is named; an exploration never speaks of one.
    tizu_result.new_map_id = id;
    tizu_result.item_count = 0;
    haken_result_message(id);
    EXPECT_EQ(balloons()[1], std::string(tizu_name_by_id(id)) + "を手に入れた！！");
    tansaku_result_message(id);
    EXPECT_EQ(balloons().size(), 1u);
}

// The first member speaks; when it is gone, the last member still there; with nobody, the hero. Only the player's
// units have a balloon, which tells the speakers apart here.
TEST_F(Haken, TheSpeakerOfTheBalloons) {
    uint8_t* r = idle_map();
    uint8_t* first = member(r, 0, 0);
    uint8_t* middle = member(r, 1, 0);
    uint8_t* last = member(r, 2, 0);
    unit_make(256, kKindHero, "ゆうしゃ", 290);
    const int32_t id = id_of(r);
    tizu_result = {};
    auto speaks = [&] {
        serifu_close();
        haken_result_message(id);
        return serifu_active() == 1;
    };
    EXPECT_TRUE(speaks());
    plat::wr_u32(first, CHR::OFF_ROLE, CHR::ROLE_STAGE); // there, so still the speaker
    EXPECT_FALSE(speaks());
    plat::wr_u32(first, CHR::OFF_IN_USE, 0);
    plat::wr_u32(last, CHR::OFF_ROLE, CHR::ROLE_STAGE); // the last one there speaks, not the middle one
    EXPECT_FALSE(speaks());
    plat::wr_u32(last, CHR::OFF_IN_USE, 0);
    EXPECT_TRUE(speaks()); // the middle one
    plat::wr_u32(middle, CHR::OFF_IN_USE, 0);
    EXPECT_TRUE(speaks()); // the hero
    plat::wr_u32(chr_get_by_id(256), CHR::OFF_ROLE, CHR::ROLE_STAGE);
    EXPECT_FALSE(speaks());
    serifu_close();
}

TEST_F(Haken, TheHandOutPaysMarkedItemsAsGold) {
    tizu_result = {};
    tizu_result.items[++tizu_result.item_count] = kWeapon + 1;
    tizu_result.items[++tizu_result.item_count] = kArmour + 1;
    tizu_result.exp = 40;
    tizu_result.gold = 15;
    md.item(kArmour + 1, "よろい", 2, 36);
    plat::wr_i32(const_cast<uint8_t*>(item_data_get(kArmour + 1)), ITEMD::OFF_SELL_PRICE, 70);
    sys_para[SP::OFF_ITEM_AUTO_SELL + kArmour + 1] = 1;
    const int64_t gold = gold_paid(), pool = pool_paid();
    tizu_reward_commit();
    EXPECT_EQ(bag_count_of(kWeapon + 1), 1);
    EXPECT_EQ(bag_count_of(kArmour + 1), 0);
    EXPECT_EQ(gold_paid() - gold, 70 + 15); // the sold armour and the gold
    EXPECT_EQ(pool_paid() - pool, 40);
}

TEST_F(Haken, SpecialMapsHeld) {
    EXPECT_FALSE(tizu_has_special(0));
    uint8_t* nest = blank_map();
    nest[TIZU::OFF_PREFIX] = 29;
    uint8_t* king = blank_map(1);
    king[TIZU::OFF_PREFIX] = 35;
    const struct {
        int32_t n;
        bool held;
    } cases[] = {{2, true}, {0, false}, {12, true}, {13, false}, {6, false}, {9, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(tizu_has_special(c.n), c.held) << c.n;
    EXPECT_TRUE(tizu_has_special_for_item(2358));  // kind 2
    EXPECT_TRUE(tizu_has_special_for_item(2360));  // kind 12
    EXPECT_FALSE(tizu_has_special_for_item(2355)); // kind 13
    EXPECT_FALSE(tizu_has_special_for_item(2354));
}

} // namespace
