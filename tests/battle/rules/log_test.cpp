// The action log: entries keyed by the pair, snapshots of the units listed, the fixed starts, and tables that take
// nothing beyond their capacity.
#include <gtest/gtest.h>

#include "battle/rules/btl_log.hpp"
#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace {

using Log = RulesWorld;

// Checks what the action log holds once pairs have been resolved. A begin call makes one of the
// two global logs current and empties it; btl_log_resolve_pair then files a result under the entry
// of its actor and target and lists both units. Listing a unit for the first time also touches its
// record, copying HP and MP into working fields and clearing marks, so some checks read the units
// instead of the log. Later tests fill the tables past their limits and try the small flag and
// enemy queries.
TEST_F(Log, TwoResolutionsOfOnePairFoldIntoOneEntry) {
    const int32_t a = unit_id(BattleUnit(8).make()), b = unit_id(BattleUnit(30).side(2).make());
    btl_log_begin_real();
    // Action 48 comes first and so names the entry. 16432 is 16384 + 48, the special move of 48,
    // and becomes a second result under the same pair.
    btl_log_resolve_pair(a, b, 48);
    btl_log_resolve_pair(a, b, 16432); // another skill, the same pair
    btl_log_resolve_pair(b, a, 1);     // the pair turned round is another entry
    const BTL_LOG& log = btl_log_real;
    ASSERT_EQ(log.entry_count, 2);
    const BTL_LOG_ENTRY* e = btl_log_find_entry(btl_log_cur, a, b);
    // Ends the test if the lookup found nothing, because e is dereferenced from here on.
    ASSERT_EQ(e, &log.entries[0]);
    EXPECT_EQ(e->skill, 48);
    ASSERT_EQ(e->result_count, 2);
    for (int32_t i = 0; i < 2; i++) {
        EXPECT_EQ(e->results[i].skill, 48) << "the result takes the entry's skill";
        EXPECT_EQ(e->results[i].actor, a);
        EXPECT_EQ(e->results[i].target, b);
        EXPECT_EQ(e->results[i].aimed, b);
        EXPECT_EQ(e->results[i].effect_chance, 100);
    }
    EXPECT_EQ(log.entries[1].result_count, 1) << "three resolutions, three results";
    // Unit a acted twice but is listed once; b joins the actors through the turned pair.
    EXPECT_EQ(log.actor_count, 2);
    EXPECT_EQ(log.target_count, 2);
    // Unit a is known both as actor and as target, but the lookup wants the two ids together in
    // one entry, and a was never resolved against itself.
    EXPECT_EQ(btl_log_find_entry(btl_log_cur, a, a), nullptr);
}

TEST_F(Log, AUnitIsSnapshotWhenItIsFirstListed) {
    // Maximum HP is 300 and current HP 250, so the 250 expected in the working field can only come
    // from the current value.
    uint8_t* actor = BattleUnit(8).stat(0, 300).stat(1, 40).hp(250).mp(30).make();
    uint8_t* target = BattleUnit(30).side(2).hp(90).mp(7).make();
    for (uint8_t* u : {actor, target}) {
        // Non-zero values go into the marks beforehand, so that a zero read after the resolution
        // proves the clearing.
        plat::wr_u32(u, CHR::OFF_REACTION, 4);
        plat::wr_u32(u, CHR::OFF_LAST_SKILL_ON, 48);
        plat::wr_u32(u, CHR::OFF_REFLECTED_MARK, 1);
        plat::wr_u32(u, CHR::OFF_CHARGE_HIT_MARK, 1);
    }
    btl_log_begin_real();
    btl_log_resolve_pair(unit_id(actor), unit_id(target), 1);
    EXPECT_EQ(plat::rd_i64(target, CHR::OFF_HP_WORK), 90);
    EXPECT_EQ(plat::rd_i64(target, CHR::OFF_MP_WORK), 7);
    for (uint32_t k = 0; k < 3; k++) {
        // The simulated HP and MP are each three 64-bit fields in a row, 8 bytes apart, and all
        // three start from the same snapshot.
        EXPECT_EQ(plat::rd_i64(target, CHR::OFF_SIM_HP + 8 * k), 90);
        EXPECT_EQ(plat::rd_i64(target, CHR::OFF_SIM_MP + 8 * k), 7);
    }
    EXPECT_EQ(plat::rd_i64(actor, CHR::OFF_HP_WORK), 250);
    for (uint8_t* u : {actor, target}) {
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_REACTION), 0u);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_LAST_SKILL_ON), 0u);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_REFLECTED_MARK), 0u);
    }
    EXPECT_EQ(plat::rd_u32(target, CHR::OFF_CHARGE_HIT_MARK), 0u);
    EXPECT_EQ(plat::rd_u32(actor, CHR::OFF_CHARGE_HIT_MARK), 1u) << "only a target's mark is cleared";

    // Hit again in the same action, the target keeps falling from its first snapshot.
    plat::wr_i64(target, CHR::OFF_HP_WORK, 60);
    // The target is already listed, so no second snapshot is taken; one would put the working HP
    // back from 60 to 90.
    btl_log_resolve_pair(unit_id(actor), unit_id(target), 1);
    EXPECT_EQ(plat::rd_i64(target, CHR::OFF_HP_WORK), 60);

    // An id without a record is listed all the same.
    btl_log_add_target(4000);
    // Two resolutions listed the target once, in slot 0, which leaves slot 1 for 4000.
    EXPECT_EQ(btl_log_cur->target_count, 2);
    EXPECT_EQ(btl_log_cur->targets[1], 4000);
    btl_log_add_affected(unit_id(target));
    btl_log_add_affected(unit_id(target));
    btl_log_add_other(unit_id(actor));
    // The same id was added twice and takes one place.
    EXPECT_EQ(btl_log_cur->affected_count, 1);
    EXPECT_EQ(btl_log_cur->other_count, 1);
}

// The first four starts share btl_log_real in mode 0 and differ in sub_mode (0, 1, 2, 4); the last
// two share btl_log_sim and differ in mode.
TEST_F(Log, TheFixedStarts) {
    struct Start {
        void (*begin)();
        const BTL_LOG* log;
        uint32_t mode, sub_mode;
    } starts[] = {
        {btl_log_begin_real, &btl_log_real, 0, 0},
        {btl_log_begin_counters, &btl_log_real, 0, 1},
        {btl_log_begin_second_counters, &btl_log_real, 0, 2},
        {btl_log_begin_followups, &btl_log_real, 0, 4},
        {btl_log_begin_sim, &btl_log_sim, 1, 0},
        {btl_log_begin_sim_all, &btl_log_sim, 2, 0},
    };
    const int32_t a = unit_id(BattleUnit(8).make());
    for (const Start& s : starts) {
        // From the second pass on, the current log is the one the row before started. The last
        // row, for example, has to empty a simulated log that holds an entry and outcome 2.
        btl_log_resolve_pair(a, a, 1); // something in whatever log is current
        btl_log_cur->outcome = 2;
        s.begin();
        EXPECT_EQ(btl_log_cur, s.log);
        EXPECT_EQ(btl_log_cur->mode, s.mode);
        EXPECT_EQ(btl_log_cur->sub_mode, s.sub_mode);
        EXPECT_EQ(btl_log_cur->entry_count, 0);
        EXPECT_EQ(btl_log_cur->outcome, 0u);
        // Resolving a against itself puts it in both lists, so the sum covers the two at once.
        EXPECT_EQ(btl_log_cur->actor_count + btl_log_cur->target_count, 0);
    }
    // The loop ends with btl_log_sim current, so the switch back to the real log is visible.
    btl_log_reset(nullptr, 0, 0);
    EXPECT_EQ(btl_log_cur, &btl_log_real) << "no buffer: the real log, whatever was current";
}

TEST_F(Log, AFreshStartReadsAsEmptyWhereTheLastOneWroteMost) {
    const int32_t a = unit_id(BattleUnit(8).make()), b = unit_id(BattleUnit(30).side(2).make());
    btl_log_begin_real();
    for (int32_t k = 0; k < 3; k++) btl_log_resolve_pair(a, b, 5);
    // Points straight into the global log. The next start uses this very slot again, which is
    // where a leftover 999 or 7 would show up.
    BTL_RESULT* dirty = &btl_log_real.entries[0].results[0];
    dirty->hp_dmg_max = 999;
    dirty->status_list.count = 7;
    btl_log_begin_real();
    // The turned pair shows that the key of entry 0 is written anew: its actor is now b, and its
    // count is 1 rather than 3 carried on.
    btl_log_resolve_pair(b, a, 6);
    const BTL_LOG_ENTRY& e = btl_log_real.entries[0];
    EXPECT_EQ(e.actor, b);
    EXPECT_EQ(e.result_count, 1);
    EXPECT_EQ(e.results[0].hp_dmg_max, 0);
    EXPECT_EQ(e.results[0].status_list.count, 0u);
    EXPECT_EQ(e.results[0].kind, 0u);
}

// Each table is offered one item more than it holds, and the surplus must be dropped without
// disturbing what is already there.
TEST_F(Log, EveryTableStopsAtItsCapacity) {
    btl_log_begin_real();
    // Entries: 300 pairs, the 301st is neither listed nor resolved.
    for (int32_t t = 0; t <= BTL_LOG_ENTRIES; t++) btl_log_resolve_pair(1, 5000 + t, 1);
    EXPECT_EQ(btl_log_real.entry_count, BTL_LOG_ENTRIES);
    // A count of 2 would mean that the pair that found no room had been filed under another pair's
    // entry.
    for (int32_t i = 0; i < BTL_LOG_ENTRIES; i++) ASSERT_EQ(btl_log_real.entries[i].result_count, 1) << i;
    EXPECT_EQ(btl_log_find_entry(btl_log_cur, 1, 5000 + BTL_LOG_ENTRIES), nullptr);

    // Results: 32 per entry.
    BTL_LOG_ENTRY* e = &btl_log_real.entries[0];
    while (e->result_count < BTL_LOG_RESULTS) ASSERT_NE(btl_log_result_add(e), nullptr);
    // A full entry answers with null, so whoever adds a result has to be ready for that.
    EXPECT_EQ(btl_log_result_add(e), nullptr);
    EXPECT_EQ(e->result_count, BTL_LOG_RESULTS);
    EXPECT_EQ(btl_log_real.entries[1].result_count, 1) << "the next entry is untouched";

    // Id lists: 768 each.
    btl_log_begin_real();
    // The fresh start above matters: the pairs had already listed an actor and many targets, and
    // slot 0 must hold 10000 for the last check to work. The loop runs 769 times, once more than a
    // list has places.
    for (int32_t id = 0; id <= BTL_LOG_IDS; id++) {
        btl_log_add_actor(10000 + id);
        btl_log_add_target(10000 + id);
        btl_log_add_affected(10000 + id);
        btl_log_add_other(10000 + id);
    }
    EXPECT_EQ(btl_log_real.actor_count, BTL_LOG_IDS);
    EXPECT_EQ(btl_log_real.target_count, BTL_LOG_IDS);
    EXPECT_EQ(btl_log_real.affected_count, BTL_LOG_IDS);
    EXPECT_EQ(btl_log_real.other_count, BTL_LOG_IDS);
    // Slot 767 still holds 10767, so the surplus id 10768 did not overwrite the last place.
    EXPECT_EQ(btl_log_real.targets[BTL_LOG_IDS - 1], 10000 + BTL_LOG_IDS - 1);

    // Simulation tallies: 1,024 each, and each id once.
    void (*const tallies[])(int32_t) = {btl_sim_tally_damaged,      btl_sim_tally_healed,    btl_sim_tally_status_own,
                                        btl_sim_tally_status_other, btl_sim_tally_inflicted, btl_sim_tally_revived,
                                        btl_sim_tally_stolen};
    // Ids 0 to 1,024 are 1,025 different ids, so the last one meets a full list.
    for (auto tally : tallies)
        for (int32_t id = 0; id <= BTL_TALLY_IDS; id++) {
            tally(id);
            tally(id);
        }
    for (const BTL_TALLY_LIST* l :
         {&btl_sim_tally.damaged, &btl_sim_tally.healed, &btl_sim_tally.status_own, &btl_sim_tally.status_other,
          &btl_sim_tally.inflicted, &btl_sim_tally.revived, &btl_sim_tally.stolen})
        EXPECT_EQ(l->count, BTL_TALLY_IDS);
    btl_sim_tally_clear();
    // The stolen list held 1,024 ids just before, so 0 here shows the clearing.
    EXPECT_EQ(btl_sim_tally.stolen.count, 0);
}

// Side 2 counts as the enemy and side 1 does not. An id without a record and a null record both
// answer false.
TEST_F(Log, TheUsedFlagAndTheEnemyTests) {
    btl_log_used_flag = 1;
    EXPECT_TRUE(btl_log_used());
    btl_log_used_clear();
    EXPECT_FALSE(btl_log_used());
    uint8_t* enemy = BattleUnit(30).side(2).make();
    uint8_t* party = BattleUnit(8).side(1).make();
    EXPECT_TRUE(btl_id_is_enemy(unit_id(enemy)));
    EXPECT_FALSE(btl_id_is_enemy(unit_id(party)));
    EXPECT_FALSE(btl_id_is_enemy(4000));
    EXPECT_TRUE(btl_unit_is_enemy(enemy));
    EXPECT_FALSE(btl_unit_is_enemy(nullptr));
}

} // namespace
