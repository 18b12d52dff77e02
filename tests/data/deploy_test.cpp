// Deployment: placing units on the field's cells and taking them off, the lists, resting and recovering as turns
// pass, the strip's advance, the unit hold, and the rates and rolls of the stage's rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/rules/btl_grid.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "call_record.hpp"
#include "castle/castle_services.hpp"
#include "castle_rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/event_ids.hpp"
#include "data/field/field_rewards.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/field/unit_hold.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/unit_state.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/sakaba.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_services.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/rand_table.hpp"

namespace {

constexpr int32_t kHero = 256;

uint32_t state(int32_t id) {
    return plat::rd_u32(chr_get_by_id(id), CHR::OFF_STATE);
}
int64_t i64(int32_t id, uint32_t off) {
    return plat::rd_i64(chr_get_by_id(id), off);
}
uint32_t u32(int32_t id, uint32_t off) {
    return plat::rd_u32(chr_get_by_id(id), off);
}
void set_u32(int32_t id, uint32_t off, uint32_t v) {
    plat::wr_u32(chr_get_by_id(id), off, v);
}
int32_t cell(int32_t id) {
    return static_cast<int32_t>(u32(id, CHR::OFF_CELL_Y) * 22 + u32(id, CHR::OFF_CELL_X));
}
std::vector<int32_t> ids_of(const UNIT_LIST& list) {
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < unit_list_count(list); i++) ids.push_back(unit_list_id(list, i));
    return ids;
}
void set_list(const UNIT_LIST& list, std::initializer_list<int32_t> ids) {
    uint32_t n = 0;
    for (int32_t id : ids) plat::wr_i32(sys_para, list.ids + 4 * n++, id);
    plat::wr_u32(sys_para, list.count, n);
}
// Room for the limit-break quests' definitions (111-115).
para::TableCounts with_quests() {
    para::TableCounts c = MasterData::default_counts();
    c.n[para::TBL_QUEST] = QUESTP::COUNT;
    return c;
}
// The definitions the quest board's records were made from, in board order; 0 for a generated quest.
std::vector<int32_t> board() {
    std::vector<int32_t> defs;
    for (int32_t i = 0; i < quest_count(); i++)
        if (quest_in_use(quest_at(i))) defs.push_back(plat::rd_i32(quest_at(i), QUEST::OFF_DEFINITION));
    return defs;
}

class Deploy : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        save_tizu_unpack(); // an empty quest board
        stand_in_script() = StandInScript{};
        stand_in_calls().clear();
        btl_sel_unit = btl_sel_unit2 = -1;
        btl_setup_active = 0;
        // The hero's template: something to recompute to, and revival turns + 1 = 4.
        md.kind_of(8, "ヒーロー").cls(10).base({40, 12, 9, 7}).dword(26, 4);
        md.kind_of(600, "ぷるぷる").cls(1).base({20, 4}).dword(26, 2);
        md.bind();
    }
    void TearDown() override {
        stand_in_script() = StandInScript{};
        btl_setup_active = 0;
        tizu_quest_block = nullptr; // the other tests of this program start with no board
    }
    // A unit of the player standing (state 4) on a cell, with HP.
    static int32_t stand(int32_t id, int32_t x, int32_t y = 0, uint32_t st = 4, uint32_t role = 1) {
        UnitSpec(8).id(id).side(role).cell(x, y).state(st).stat(0, 50).stat(1, 10).make();
        return id;
    }
    // A quest definition that needs the level; offered to anyone unless it has no offer class.
    void definition(int32_t d, uint32_t level, bool any = true) {
        uint8_t* def = md.record(para::TBL_QUEST, static_cast<uint32_t>(d));
        plat::wr_u32(def, QUESTP::OFF_LEVEL, level);
        plat::wr_u32(def, QUESTP::OFF_OFFER_ANY, any ? 1 : 0);
    }
    MasterData md{with_quests()};
};

// What the field asks of a unit that leaves the map: with the plain rest of its kind, back after that many turns.
TEST_F(Deploy, TheHeroOnCell45LeavesAtTheNextAdvanceAndRestsItsTurns) {
    UnitSpec(8).id(kHero).make();
    chr_place_on_cell(kHero, 45);
    EXPECT_EQ(u32(kHero, CHR::OFF_CELL_X), 1u);
    EXPECT_EQ(u32(kHero, CHR::OFF_CELL_Y), 2u);
    EXPECT_EQ(state(kHero), CHR::STATE_PLACED);
    EXPECT_EQ(deploy_at_cell(45), kHero);
    EXPECT_EQ(deploy_at_cell(44), -1);
    EXPECT_EQ(ids_of(deploy_list), std::vector<int32_t>{kHero});
    const int64_t max_hp = i64(kHero, CHR::OFF_FINAL);
    EXPECT_GT(max_hp, 0); // recomputed from the kind and healed
    EXPECT_EQ(i64(kHero, CHR::OFF_HP), max_hp);
    EXPECT_EQ(i64(kHero, CHR::OFF_FINAL + 8 * 17), 3); // the kind's revival turns
    chr_place_on_cell(kHero, 45);
    EXPECT_EQ(unit_list_count(deploy_list), 1u); // listed once

    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 40);
    deploy_advance();
    EXPECT_EQ(state(kHero), CHR::STATE_RESTING);
    EXPECT_EQ(unit_list_count(deploy_list), 0u);
    EXPECT_EQ(u32(kHero, CHR::OFF_KO_MARK) & 0xFFFF, 0u); // it left standing
    EXPECT_EQ(i64(kHero, CHR::OFF_HP), 0);
    EXPECT_EQ(i64(kHero, CHR::OFF_LEAVE_LEVEL), 41);
    EXPECT_EQ(i64(kHero, CHR::OFF_REST_NEEDED), 3);
    EXPECT_EQ(i64(kHero, CHR::OFF_BATTLE_COUNT), 1); // its battle flag was up since it was placed

    for (int turn = 1; turn <= 2; turn++) {
        chr_turn_pass();
        EXPECT_EQ(state(kHero), CHR::STATE_RESTING) << turn;
        EXPECT_EQ(i64(kHero, CHR::OFF_REST_PASSED), turn);
    }
    chr_turn_pass();
    EXPECT_EQ(state(kHero), CHR::STATE_READY);
    EXPECT_EQ(i64(kHero, CHR::OFF_HP), max_hp);
    EXPECT_EQ(i64(kHero, CHR::OFF_MP), i64(kHero, CHR::OFF_FINAL + 8));
}

TEST_F(Deploy, AUnitKnockedOutGetsItsRestTurnsAndItsMark) {
    struct Case {
        int64_t hp;
        uint16_t mark_before;
        uint32_t trampled, withdrawn;
        uint16_t mark_after;
    } cases[] = {
        {0, 0, 0, 0, 1},                     // knocked out
        {-5, 0, 0, 0, 1},                    // below zero too
        {0, 10, 0, 0, 10},                   // a kept mark stays
        {0, 12, 0, 0, 12}, {30, 0, 0, 0, 0}, // left standing
        {30, 0, 1, 0, 2},                    // trampled: fled
        {0, 0, 1, 1, 0},                     // withdrawn: no mark at all
    };
    int32_t id = 300;
    for (const Case& c : cases) {
        stand(++id, 5, 1, 2);
        chr_place_on_cell(id, 27);
        plat::wr_i64(chr_get_by_id(id), CHR::OFF_HP, c.hp);
        plat::wr_u16(chr_get_by_id(id), CHR::OFF_KO_MARK, c.mark_before);
        set_u32(id, CHR::OFF_NO_TALLY, c.trampled);
        set_u32(id, CHR::OFF_WORD_5192, c.withdrawn);
        chr_leave_map(id);
        const uint8_t* u = chr_get_by_id(id);
        EXPECT_EQ(plat::rd_u16(u, CHR::OFF_KO_MARK), c.mark_after) << id;
        EXPECT_EQ(state(id), CHR::STATE_RESTING) << id;
        EXPECT_EQ(i64(id, CHR::OFF_REST_NEEDED), chr_ko_rest_turns(u, c.mark_after)) << id;
        EXPECT_FALSE(unit_list_has(deploy_list, id)) << id;
        EXPECT_EQ(u32(id, CHR::OFF_NO_TALLY) | u32(id, CHR::OFF_WORD_5192), 0u) << id;
    }
    // The knocked-out unit recovers after its own rest.
    const int64_t rest = i64(301, CHR::OFF_REST_NEEDED);
    ASSERT_GT(rest, 0);
    for (int64_t t = 1; t < rest; t++) chr_turn_pass();
    EXPECT_EQ(state(301), CHR::STATE_RESTING);
    chr_turn_pass();
    EXPECT_EQ(state(301), CHR::STATE_READY);
    EXPECT_EQ(u32(301, CHR::OFF_KO_MARK) & 0xFFFF, 0u);
    EXPECT_GT(i64(301, CHR::OFF_HP), 0);
}

TEST_F(Deploy, LeavingTheMapRecordsTheMapTurnsAndTheKnockOutVariantItsBits) {
    stand(301, 4);
    chr_place_on_cell(301, 4);
    plat::wr_i64(chr_get_by_id(301), CHR::OFF_TURN_COUNT, 9);
    plat::wr_i64(chr_get_by_id(301), CHR::OFF_TURN_COUNT_BEST, 5);
    chr_get_by_id(301)[CHR::OFF_SORTIE_MEMBER] = 1;
    chr_leave_map(301);
    EXPECT_EQ(i64(301, CHR::OFF_TURN_COUNT_BEST), 9);
    EXPECT_EQ(i64(301, CHR::OFF_TURN_COUNT), 0);
    EXPECT_EQ(chr_get_by_id(301)[CHR::OFF_SORTIE_MEMBER], 0);

    // A mission's unit keeps its best.
    stand(302, 4);
    set_u32(302, CHR::OFF_MISSION_MARK, 1);
    plat::wr_i64(chr_get_by_id(302), CHR::OFF_TURN_COUNT, 9);
    chr_leave_map(302);
    EXPECT_EQ(i64(302, CHR::OFF_TURN_COUNT_BEST), 0);
    EXPECT_EQ(u32(302, CHR::OFF_MISSION_MARK), 0u);

    // Knock-out variant: bit 0 for no HP, bit 1 for a mark; the rest is the plain one.
    stand(303, 4);
    plat::wr_i64(chr_get_by_id(303), CHR::OFF_HP, 0);
    chr_get_by_id(303)[CHR::OFF_KO_BITS] = 0x80;
    chr_leave_map_ko(303);
    EXPECT_EQ(chr_get_by_id(303)[CHR::OFF_KO_BITS], 3);
    EXPECT_EQ(i64(303, CHR::OFF_REST_NEEDED), chr_ko_rest_turns(chr_get_by_id(303), 0));
    stand(304, 4);
    chr_leave_map_ko(304);
    EXPECT_EQ(chr_get_by_id(304)[CHR::OFF_KO_BITS], 0);

    // A guest goes back to waiting; an unknown id changes nothing.
    stand(305, 6, 0, 4, 12);
    set_list(deploy_guest_list, {305});
    chr_leave_map(305);
    EXPECT_EQ(state(305), CHR::STATE_READY);
    EXPECT_EQ(unit_list_count(deploy_guest_list), 0u);
    chr_leave_map(999);
}

TEST_F(Deploy, TheAdvancePushesColumnsZeroToTwoOffThenRunsTheTavernsDay) {
    const int32_t a = stand(301, 0), ready = stand(302, 1, 1, 0), c = stand(303, 2, 3), d = stand(304, 3, 2, 2),
                  twice = stand(305, 6);
    const int32_t other = stand(306, 9, 0, 0);
    set_list(deploy_list, {a, twice, ready, c, d, twice});
    const int32_t g_near = stand(310, 1, 5, 4, 12), g_far = stand(311, 8, 5, 6, 12), g_idle = stand(312, 0, 6, 0, 12);
    set_list(deploy_guest_list, {g_near, g_far, g_idle});
    for (int32_t id : {a, ready, c, d, twice, other}) set_u32(id, CHR::OFF_JOB_POINTS, 7);
    for (int32_t id : {a, c, d, g_near}) { // a status effect each
        chr_get_by_id(id)[CHR::OFF_STATUS + STATUS::OFF_ID] = 33;
        set_u32(id, CHR::OFF_STATUS_COUNT, 1);
    }
    plat::wr_u64(sys_para, SP::OFF_RUN_712, 0x1234567812345678ull);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 201);
    // The quest board: four definitions offered from the first levels, one keyed to the level, the limit break.
    for (int32_t d = 1; d <= 4; d++) definition(d, static_cast<uint32_t>(d));
    definition(5, 201);
    definition(111, 0, false);
    // The tavern: open, one offer in its second day.
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1;
    md.kind_of(1, "せんし").cls(10);
    sakaba_offer_add(1);
    plat::wr_u32(sys_para + SP::OFF_TAVERN_OFFERS, SAKABA_OFFER::OFF_LIFETIME, 5);
    stand_in_calls().clear();

    deploy_advance();

    // The double id and the ready unit went first (dedupe), the pushed ones left.
    EXPECT_EQ(ids_of(deploy_list), std::vector<int32_t>{d});
    for (int32_t id : {a, c}) EXPECT_EQ(state(id), CHR::STATE_RESTING) << id;
    EXPECT_EQ(state(ready), CHR::STATE_READY);
    EXPECT_EQ(cell(ready), 23); // nor moved
    EXPECT_EQ(cell(d), 2 * 22 + 2);
    EXPECT_EQ(cell(twice), 6); // dropped before the move
    for (int32_t id : {a, ready, c, d, twice, other}) EXPECT_EQ(u32(id, CHR::OFF_JOB_POINTS), 0u) << id;
    EXPECT_EQ(plat::rd_u64(sys_para, SP::OFF_RUN_712), 0u);
    // Guests: the one shown standing on column 1 leaves, the far one moves, the idle one stays.
    EXPECT_EQ(ids_of(deploy_guest_list), (std::vector<int32_t>{g_far, g_idle}));
    EXPECT_EQ(state(g_near), CHR::STATE_READY);
    EXPECT_EQ(cell(g_far), 5 * 22 + 7);
    EXPECT_EQ(cell(g_idle), 6 * 22);
    EXPECT_EQ(sakaba_offer_days_left(1), 4);                                               // the tavern's day passed
    for (int32_t id : {a, c, g_near}) EXPECT_EQ(u32(id, CHR::OFF_STATUS_COUNT), 0u) << id; // their statuses went
    EXPECT_EQ(u32(d, CHR::OFF_STATUS_COUNT), 1u);
    // Then the quest board's day, in its order: a generated quest, the first offerable definitions, the one keyed
    // to the level (which the first four leave no room for), the limit break's first quest.
    EXPECT_EQ(board(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 111}));
    EXPECT_TRUE(quest_rec_generated(quest_at(0)));
}

TEST_F(Deploy, TheAdvanceOffersAtMostFourFixedQuestsADay) {
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 4); // too low for generated quests and the limit break
    for (int32_t d = 1; d <= 6; d++) definition(d, 1);
    deploy_advance();
    EXPECT_EQ(board(), (std::vector<int32_t>{1, 2, 3, 4}));
    deploy_advance();
    EXPECT_EQ(board(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

    // A full board takes no offer: the day still ends, with nothing lost or added.
    while (quest_alloc()) {}
    definition(7, 1);
    deploy_advance();
    EXPECT_EQ(quest_count(), kQuestStored);
    EXPECT_EQ(quest_id_of_fixed(7), 0);
}

TEST_F(Deploy, TheTavernsDayWaitsForTheCastle) {
    md.kind_of(1, "せんし").cls(10);
    sakaba_offer_add(1);
    plat::wr_u32(sys_para + SP::OFF_TAVERN_OFFERS, SAKABA_OFFER::OFF_LIFETIME, 5);
    deploy_advance();
    EXPECT_EQ(sakaba_offer_days_left(1), 5);
}

// The field's advance after a battle is the same advance under its other name: the unit on column 1 leaves, the
// one on column 6 moves to column 5.
TEST_F(Deploy, TheAdvanceAfterABattleIsTheSameAdvance) {
    const int32_t near = stand(301, 1), far = stand(302, 6, 2);
    set_list(deploy_list, {near, far});
    deploy_after_battle();
    EXPECT_EQ(ids_of(deploy_list), std::vector<int32_t>{far});
    EXPECT_EQ(state(near), CHR::STATE_RESTING);
    EXPECT_EQ(cell(far), 2 * 22 + 5);
}

TEST_F(Deploy, ListsRemovalDedupeRetreatCountsAndCap) {
    for (int32_t id : {5, 7, 9}) stand(id, id);
    set_list(deploy_list, {5, 7, 5, 9});
    deploy_remove(5); // the last one goes
    EXPECT_EQ(ids_of(deploy_list), (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(state(5), CHR::STATE_READY);
    set_u32(7, CHR::OFF_STATE, CHR::STATE_STANDING);
    deploy_remove(42); // not listed
    EXPECT_EQ(state(7), CHR::STATE_STANDING);

    set_list(deploy_list, {5, 7, 5});
    set_u32(5, CHR::OFF_STATE, CHR::STATE_STANDING);
    deploy_dedupe();
    EXPECT_EQ(ids_of(deploy_list), std::vector<int32_t>{7});
    set_list(deploy_list, {5, 7, 9, 77});
    set_u32(9, CHR::OFF_STATE, CHR::STATE_READY);
    deploy_dedupe(); // a ready unit and an id without a record go too
    EXPECT_EQ(ids_of(deploy_list), (std::vector<int32_t>{5, 7}));

    // Two rooms of type 3 allow two units; the castle and role 13 do not count.
    castle_rooms_set(3, 2);
    EXPECT_EQ(deploy_cap(), 2);
    EXPECT_EQ(deploy_count(), 2);
    EXPECT_EQ(deploy_is_full(), 1);
    plat::wr_i32(chr_get_by_id(7), CHR::OFF_KIND, 656);
    EXPECT_EQ(deploy_count(), 1);
    EXPECT_EQ(deploy_is_full(), 0);
    set_u32(5, CHR::OFF_ROLE, 13);
    EXPECT_EQ(deploy_count(), 0);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    EXPECT_EQ(deploy_cap(), 99);
    // The set-up screen's capacity and the ready units of its group count instead.
    btl_setup_active = 1;
    btl_setup_capacity = 8;
    btl_setup_area = btl_setup_group = 0;
    for (int32_t i = 0; i < 7; i++) {
        UnitSpec(8).id(20 + i).state(i == 6 ? 4 : 0).make();
        formation_slot_set(0, 0, i, 20 + i); // the seventh stands on the field, not ready
    }
    EXPECT_EQ(deploy_cap(), 8);
    EXPECT_EQ(deploy_count(), 6);
    EXPECT_EQ(deploy_is_full(), 0);
    btl_setup_active = 0;
    btl_setup_capacity = 0;

    // Retreat: the selected unit leaves the list for the retreat list.
    set_list(deploy_list, {5, 7, 9});
    btl_sel_unit = 7;
    deploy_retreat();
    EXPECT_EQ(ids_of(deploy_list), (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(ids_of(retreat_list), std::vector<int32_t>{7});
    EXPECT_EQ(retreat_count(), 1);
    EXPECT_EQ(state(7), CHR::STATE_RETREATED);
    // A damaged count reads as the list's room.
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 5000);
    EXPECT_EQ(unit_list_count(deploy_list), SP::DEPLOY_MAX);
}

TEST_F(Deploy, WhoStandsOnACell) {
    stand(5, 3, 2); // cell 47
    stand(6, 3, 2, 4, 12);
    stand(7, 4, 2, 4, 12);
    set_list(deploy_list, {5});
    set_list(deploy_guest_list, {6, 7});
    UnitSpec(600).id(3100).side(2).cell(3, 2).state(CHR::STATE_STANDING).make(); // an enemy standing there
    EXPECT_EQ(unit_at_cell(47), 5);                                              // a deployed unit first
    EXPECT_EQ(deploy_guest_at_cell(47), 6);
    EXPECT_EQ(unit_at_cell(48), 7);
    deploy_remove(5);
    EXPECT_EQ(unit_at_cell(47), 3100);  // then the enemy, before the guest
    EXPECT_EQ(unit_at_cell_any(47), 6); // the other looks at guests first
    UnitSpec(600).id(3200).side(2).cell(6, 2).state(CHR::STATE_STANDING).make();
    EXPECT_EQ(unit_at_cell_any(50), 3200);
    EXPECT_EQ(unit_at_cell(50), 3200);
    EXPECT_EQ(unit_at_cell(51), -1);

    // A listed id means the first record that bears it, as a look-up by id finds it; listed twice it is still one
    // unit. Ids no unit can have find nothing, unless a damaged record bears them.
    stand(9, 10, 1); // cell 32
    stand(9, 11, 1); // a later record with the same id, cell 33
    stand(77, 12, 1);
    plat::wr_i32(chr_get_by_id(77), CHR::OFF_UNIT_ID, -100); // an in-use record that means no unit
    stand(5000, 13, 1);
    set_list(deploy_list, {-100, 9, 9, 5000});
    EXPECT_EQ(deploy_at_cell(32), 9);
    EXPECT_EQ(deploy_at_cell(33), -1);
    EXPECT_EQ(deploy_at_cell(34), -1);
    EXPECT_EQ(deploy_at_cell(35), 5000);
    set_list(deploy_list, {9});
    EXPECT_EQ(deploy_at_cell(32), 9); // nothing of the last look-up is left over
    EXPECT_EQ(deploy_at_cell(35), -1);
}

// The rules that ask many cells freeze the look-ups: every cell answers as the live walk does (stacked units, a
// guest under a member, ids listed twice or bearing no unit, units off the view and off the strip), until the last
// freeze ends and a move is seen again.
TEST_F(Deploy, AFrozenLookUpAnswersAsTheLiveOne) {
    stand(5, 3, 2);
    stand(6, 3, 2); // a later member on the same cell
    stand(7, 3, 2, 4, 12);
    stand(8, 16, 6); // the spawn edge
    stand(9, 30, 1); // off the strip's width: cell 52 of row 1 by the numbering, as the live walk computes it
    stand(10, 2, 11);
    stand(11, -1, 0);
    set_list(deploy_list, {-100, 6, 5, 6, 8, 9, 10, 11, 4000});
    set_list(deploy_guest_list, {7});
    struct Answers {
        int32_t member, guest, any, unit;
    };
    auto answers = [](int32_t cell) {
        return Answers{deploy_at_cell(cell), deploy_guest_at_cell(cell), unit_at_cell_any(cell), unit_at_cell(cell)};
    };
    std::vector<Answers> live;
    for (int32_t cell = -2; cell < 300; cell++) live.push_back(answers(cell));
    {
        DeployCellFreeze outer;
        DeployCellFreeze inner;
        for (int32_t cell = -2; cell < 300; cell++) {
            const Answers& want = live[static_cast<size_t>(cell + 2)];
            const Answers got = answers(cell);
            EXPECT_EQ(got.member, want.member) << cell;
            EXPECT_EQ(got.guest, want.guest) << cell;
            EXPECT_EQ(got.any, want.any) << cell;
            EXPECT_EQ(got.unit, want.unit) << cell;
        }
        EXPECT_EQ(deploy_at_cell(btl_cell(3, 2)), 6);
        plat::wr_i32(chr_get_by_id(6), CHR::OFF_CELL_X, 9); // a move under a freeze is not seen
        EXPECT_EQ(deploy_at_cell(btl_cell(3, 2)), 6);
    }
    EXPECT_EQ(deploy_at_cell(btl_cell(3, 2)), 5);
    EXPECT_EQ(deploy_at_cell(btl_cell(9, 2)), 6);
}

TEST_F(Deploy, PlaceAndMembership) {
    struct Case {
        uint32_t mission, defence, unit_mission, unit_defence, place;
        bool here;
    } cases[] = {
        {0, 0, 0, 0, 0, true}, {0, 0, 1, 0, 0, false}, {0, 0, 0, 0, 3, false},
        {1, 0, 1, 0, 0, true}, {1, 0, 0, 0, 0, false}, {1, 0, 1, 2, 0, false},
        {0, 1, 0, 2, 0, true}, {1, 1, 1, 2, 0, true},  {0, 1, 0, 0, 0, false},
    };
    stand(5, 1);
    for (const Case& c : cases) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, c.mission);
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, c.defence);
        set_u32(5, CHR::OFF_MISSION_MARK, c.unit_mission);
        set_u32(5, CHR::OFF_DEFENCE_MARK, c.unit_defence);
        set_u32(5, CHR::OFF_PLACE_ID, c.place);
        EXPECT_EQ(chr_at_place(chr_get_by_id(5)), c.here)
            << c.mission << c.defence << c.unit_mission << c.unit_defence << c.place;
    }
    EXPECT_FALSE(chr_at_place(nullptr));

    set_u32(5, CHR::OFF_PLACE_ID, 0);
    EXPECT_FALSE(chr_deployed_here(chr_get_by_id(5)));
    set_list(deploy_list, {5});
    EXPECT_TRUE(chr_deployed_here(chr_get_by_id(5)));
    plat::wr_u32(sys_para, SP::OFF_PLACE_ID, 2);
    EXPECT_FALSE(chr_deployed_here(chr_get_by_id(5)));
    plat::wr_u32(sys_para, SP::OFF_PLACE_ID, 0);

    // Role 8: a marker at the current place; always there during a mission.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 0);
    EXPECT_FALSE(role8_is_here());
    stand(3300, 7, 0, 4, 8);
    EXPECT_TRUE(role8_is_here());
    EXPECT_EQ(role8_id_here(), 3300);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    EXPECT_TRUE(role8_is_here());
    EXPECT_EQ(role8_id_here(), -1);

    plat::wr_i64(chr_get_by_id(5), CHR::OFF_LEVEL, 33);
    EXPECT_EQ(chr_level_of_kind(8), 33);
    EXPECT_EQ(chr_level_of_kind(600), 0);
    plat::wr_u32(sys_para, SP::OFF_KIND_LIST, 2);
    plat::wr_u32(sys_para, SP::OFF_KIND_LIST + 4, 601);
    plat::wr_u32(sys_para, SP::OFF_KIND_LIST + 8, 603);
    EXPECT_TRUE(sys_kind_list_has(603));
    EXPECT_FALSE(sys_kind_list_has(602));
}

TEST_F(Deploy, TurnStartAndTicks) {
    const int32_t acted = stand(5, 1, 0, 6), waiting = stand(6, 2, 0, 4), loose = stand(7, 3, 0, 6);
    set_list(deploy_list, {acted, waiting});
    UnitSpec(600).id(3072).side(2).state(CHR::STATE_ACTED).make();
    UnitSpec(600).id(3073).side(2).state(CHR::STATE_STANDING).make();
    set_u32(3073, CHR::OFF_PLACE_ID, 9); // elsewhere
    set_u32(3073, CHR::OFF_STATE, CHR::STATE_ACTED);
    plat::wr_i64(chr_get_by_id(acted), CHR::OFF_TURN_REACTIONS, 3);
    plat::wr_u16(chr_get_by_id(acted), CHR::OFF_BATTLE_FLAG, 1);
    chr_turn_start();
    EXPECT_EQ(state(acted), CHR::STATE_STANDING);
    EXPECT_EQ(i64(acted, CHR::OFF_TURN_REACTIONS), 0);
    EXPECT_EQ(plat::rd_u16(chr_get_by_id(acted), CHR::OFF_BATTLE_FLAG), 0);
    EXPECT_EQ(state(loose), CHR::STATE_ACTED); // not deployed
    EXPECT_EQ(state(3072), CHR::STATE_STANDING);
    EXPECT_EQ(state(3073), CHR::STATE_ACTED);

    set_u32(waiting, CHR::OFF_WAIT_COUNT, 2);
    chr_turn_tick_role1();
    EXPECT_EQ(u32(waiting, CHR::OFF_WAIT_COUNT), 1u);
    EXPECT_EQ(state(waiting), CHR::STATE_ACTED);
    EXPECT_EQ(i64(waiting, CHR::OFF_COUNTDOWN_TURNS), 1);
    EXPECT_EQ(state(acted), CHR::STATE_STANDING); // no wait count
    set_u32(3072, CHR::OFF_WAIT_COUNT, 1);
    chr_turn_tick_role2();
    EXPECT_EQ(state(3072), CHR::STATE_ACTED);
    EXPECT_EQ(i64(3072, CHR::OFF_COUNTDOWN_TURNS), 1);
    EXPECT_EQ(i64(3073, CHR::OFF_COUNTDOWN_TURNS), 0); // elsewhere
}

TEST_F(Deploy, TheTurnPassPaysJobPointsWithinTheDailyCap) {
    const int32_t u = stand(5, 1, 0, 0);
    uint8_t* unit = chr_get_by_id(u);
    constexpr int32_t kJob = 512;
    plat::wr_i32(unit, CHR::OFF_JOB, kJob);
    job_entry_add(unit, kJob);
    set_u32(u, CHR::OFF_JOB_NEEDED, 2);
    set_u32(u, CHR::OFF_MAP_JOB_POINTS, 30);
    set_u32(u, CHR::OFF_LIFT_MARK, 1);
    chr_turn_pass();
    EXPECT_EQ(u32(u, CHR::OFF_JOB_NEEDED), 1u);
    EXPECT_EQ(job_points(unit, kJob), 1); // one owed point a turn
    EXPECT_EQ(u32(u, CHR::OFF_JOB_POINTS), 1u);
    EXPECT_EQ(u32(u, CHR::OFF_MAP_JOB_POINTS), 0u); // dropped: without counter 31 nothing pays them
    EXPECT_EQ(u32(u, CHR::OFF_LIFT_MARK), 0u);
    EXPECT_EQ(u32(u, CHR::OFF_EGG_TURNS), 1u);
    set_u32(u, CHR::OFF_JOB_POINTS, 100); // today's cap on the normal difficulty
    chr_turn_pass();
    EXPECT_EQ(u32(u, CHR::OFF_JOB_NEEDED), 1u);
    EXPECT_EQ(job_points(unit, kJob), 1);
    set_u32(u, CHR::OFF_JOB_POINTS, 99);
    chr_turn_pass();
    EXPECT_EQ(u32(u, CHR::OFF_JOB_NEEDED), 0u);
    EXPECT_EQ(job_points(unit, kJob), 2);
    EXPECT_EQ(u32(u, CHR::OFF_JOB_POINTS), 100u);
    chr_turn_pass();
    EXPECT_EQ(u32(u, CHR::OFF_JOB_NEEDED), 0u);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_TURN_COUNT), 4); // the play statistics count every turn

    // With counter 31 the points earned on the map are paid one by one, up to today's cap.
    plat::wr_u16(unit, CHR::OFF_ATTR_COUNTERS + 2 * 31, 1);
    set_u32(u, CHR::OFF_JOB_POINTS, 90);
    set_u32(u, CHR::OFF_MAP_JOB_POINTS, 30);
    chr_turn_pass();
    EXPECT_EQ(job_points(unit, kJob), 12);
    EXPECT_EQ(u32(u, CHR::OFF_JOB_POINTS), 100u);
    EXPECT_EQ(u32(u, CHR::OFF_MAP_JOB_POINTS), 0u);

    // During a mission only the statistics and the treasure maps count the turn.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    set_u32(u, CHR::OFF_STATE, CHR::STATE_RESTING);
    plat::wr_i64(chr_get_by_id(u), CHR::OFF_REST_NEEDED, 5);
    chr_turn_pass();
    EXPECT_EQ(i64(u, CHR::OFF_REST_PASSED), 0);
    EXPECT_EQ(u32(u, CHR::OFF_EGG_TURNS), 5u); // the five passes before the mission
}

TEST_F(Deploy, LiftAllAndTheMissionsEnd) {
    const int32_t placed = stand(5, 1, 0, 2), standing = stand(6, 2), guest = stand(7, 3, 0, 2, 12);
    set_list(deploy_list, {placed, standing});
    set_list(deploy_guest_list, {guest});
    plat::wr_u16(chr_get_by_id(placed), CHR::OFF_KO_MARK, 10);
    chr_get_by_id(placed)[CHR::OFF_ACTED] = 1;
    // A hold on the placed unit's cell ends when it is lifted.
    set_u32(placed, CHR::OFF_SAVED_X, 1);
    btl_sel_unit = placed;
    chr_hold_begin();
    ASSERT_TRUE(chr_hold_active());
    deploy_lift_all();
    for (int32_t id : {placed, guest}) {
        EXPECT_EQ(state(id), CHR::STATE_STANDING) << id;
        EXPECT_EQ(u32(id, CHR::OFF_LIFT_MARK), 1u) << id;
    }
    EXPECT_EQ(plat::rd_u16(chr_get_by_id(placed), CHR::OFF_KO_MARK), 0);
    EXPECT_EQ(chr_get_by_id(placed)[CHR::OFF_ACTED], 0);
    EXPECT_EQ(u32(standing, CHR::OFF_LIFT_MARK), 0u);
    EXPECT_FALSE(chr_hold_active());
    EXPECT_TRUE(deploy_has_lifted());

    // The mission ends: the list's units and the resting ones are free and healed, the lists empty.
    const int32_t resting = stand(8, 9, 0, 3);
    plat::wr_i64(chr_get_by_id(resting), CHR::OFF_HP, 0);
    plat::wr_i64(chr_get_by_id(resting), CHR::OFF_REST_NEEDED, 9);
    plat::wr_i64(chr_get_by_id(placed), CHR::OFF_HP, 1);
    set_u32(placed, CHR::OFF_MISSION_MARK, 1);
    set_u32(placed, CHR::OFF_JOB_POINTS, 6);
    set_list(retreat_list, {9});
    plat::wr_u32(sys_para, SP::OFF_DEPLOY_SAVED_COUNT, 3);
    plat::wr_u32(sys_para, SP::OFF_GUEST_COUNT_SAVED, 2);
    deploy_mission_end();
    for (int32_t id : {placed, standing, resting}) {
        EXPECT_EQ(state(id), CHR::STATE_READY) << id;
        EXPECT_EQ(i64(id, CHR::OFF_HP), 50) << id;
        EXPECT_EQ(i64(id, CHR::OFF_REST_NEEDED), 0) << id;
    }
    EXPECT_EQ(u32(placed, CHR::OFF_MISSION_MARK), 0u);
    EXPECT_EQ(u32(placed, CHR::OFF_JOB_POINTS), 0u);
    EXPECT_EQ(state(guest), CHR::STATE_STANDING); // the guest list is only emptied
    for (uint32_t off : {SP::OFF_DEPLOY_COUNT, SP::OFF_RETREAT_COUNT, SP::OFF_DEPLOY_SAVED_COUNT, SP::OFF_GUEST_COUNT,
                         SP::OFF_GUEST_COUNT_SAVED})
        EXPECT_EQ(plat::rd_u32(sys_para, off), 0u) << off;
}

TEST_F(Deploy, TheHoldPutsAUnitBackWithItsCourage) {
    struct Case {
        uint32_t mode; // 0 restores the courage, 1 leaves it, 2 adds the value up to the maximum
        uint32_t value, max, points_after;
        uint32_t state_after;
    } cases[] = {{0, 0, 0, 5, 4}, {1, 0, 0, 9, 4}, {2, 3, 20, 12, 2}, {2, 30, 20, 20, 2}};
    for (const Case& c : cases) {
        world_clear();
        stand(5, 4, 1, 2);
        plat::wr_i64(chr_get_by_id(5), CHR::OFF_HP, 33);
        set_u32(5, CHR::OFF_MAP_JOB_POINTS, 3);
        chr_snapshot(5);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, 5);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_PROGRESS, 70);
        btl_sel_unit = btl_sel_unit2 = 5;
        if (c.mode == 2)
            chr_hold_begin2(c.value);
        else
            chr_hold_begin();
        plat::wr_u32(sys_para, SP::OFF_HOLD_MODE, c.mode);
        castle_rooms_set(1, static_cast<int32_t>(c.max));
        // The unit moves on, is hurt and earns, courage is spent.
        set_u32(5, CHR::OFF_CELL_X, 9);
        plat::wr_i64(chr_get_by_id(5), CHR::OFF_HP, 1);
        set_u32(5, CHR::OFF_MAP_JOB_POINTS, 8);
        chr_get_by_id(5)[CHR::OFF_MOVED] = 1;
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, 9);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_PROGRESS, 10);

        chr_hold_restore();
        EXPECT_EQ(cell(5), 26) << c.mode;
        EXPECT_EQ(i64(5, CHR::OFF_HP), 33) << c.mode;
        EXPECT_EQ(u32(5, CHR::OFF_MAP_JOB_POINTS), 3u) << c.mode;
        EXPECT_EQ(chr_get_by_id(5)[CHR::OFF_MOVED], 0) << c.mode;
        EXPECT_EQ(state(5), c.state_after) << c.mode;
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS), c.points_after) << c.mode;
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_COURAGE_PROGRESS), c.mode == 0 ? 70u : 10u) << c.mode;
        EXPECT_FALSE(chr_hold_active());
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_HOLD_MODE), 0u);
    }

    // No hold for a stage unit; a hold ends when cancelled for its own unit only.
    UnitSpec(600).id(3072).side(2).make();
    btl_sel_unit = 3072;
    chr_hold_begin();
    EXPECT_FALSE(chr_hold_active());
    btl_sel_unit = 5;
    chr_hold_begin();
    chr_hold_cancel(6);
    EXPECT_TRUE(chr_hold_active());
    chr_hold_cancel(5);
    EXPECT_FALSE(chr_hold_active());
}

TEST_F(Deploy, RatedRewardsByTheStageRank) {
    const int64_t pool_rate[] = {1, 2, 4, 3, 4, 5}, point_rate[] = {1, 2, 4, 1, 1, 1};
    for (uint32_t rank = 0; rank < 6; rank++) {
        world_clear();
        plat::wr_u32(sys_para, SP::OFF_STAGE_RANK, rank);
        exp_pool_add_rated(10);
        points_add_rated(10);
        chr_turn_hook();
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_EXP_POOL), 10 * pool_rate[rank]) << rank;
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LIFETIME_POOL_RATED), 10 * pool_rate[rank]) << rank;
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_RATED_POINTS), 11 * point_rate[rank]) << rank;
        EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LIFETIME_POINTS_RATED), 11 * point_rate[rank]) << rank;
    }
    plat::wr_i64(sys_para, SP::OFF_EXP_POOL, SAT_CAP - 1);
    exp_pool_add_rated(INT64_MAX); // capped, not wrapped
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_EXP_POOL), SAT_CAP);
    plat::wr_u32(sys_para, SP::OFF_STAGE_RANK, 77); // a damaged rank counts as rank 0
    points_add_rated(1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_RATED_POINTS), 12);
}

TEST_F(Deploy, TheCourageBonusIsDueBetweenTheQuarterMarks) {
    struct Case {
        int64_t level;
        uint32_t marker25, points;
        int aura, trial; // the current trial's kind; 3 forbids advancing
        bool due;
    } cases[] = {
        {100, 1, 5, 0, 0, false}, {125, 0, 5, 0, 0, false}, {125, 1, 5, 0, 0, true},  {126, 0, 5, 0, 0, true},
        {126, 0, 0, 0, 0, false}, {126, 0, 5, 1, 0, false}, {126, 0, 5, 2, 0, false}, {126, 0, 5, 0, 3, false},
        {126, 0, 5, 0, 4, true},  {200, 1, 5, 0, 0, false}, {1, 0, 5, 0, 0, true},
    };
    UnitSpec(691).id(3300).side(2).make(); // enemies of the aura kinds that stop the bonus
    UnitSpec(693).id(3301).side(2).make();
    uint8_t* trial = quest_alloc();
    plat::wr_i32(trial, QUEST::OFF_KIND, 19);
    for (const Case& c : cases) {
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, c.level);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_MARKERS, c.marker25);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, c.points);
        set_u32(3300, CHR::OFF_STATE, c.aura == 1 ? CHR::STATE_STANDING : CHR::STATE_HIDDEN); // or fallen
        set_u32(3301, CHR::OFF_STATE, c.aura == 2 ? CHR::STATE_STANDING : CHR::STATE_HIDDEN);
        plat::wr_i32(trial, QUEST::OFF_TRIAL_KIND, c.trial);
        plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, c.trial ? plat::rd_i32(trial, QUEST::OFF_ID) : 0);
        EXPECT_EQ(courage_bonus_due(), c.due) << c.level << " " << c.marker25 << " " << c.aura << " " << c.trial;
    }
    // The 50 and 75 marks have their own markers.
    plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, 0);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 275);
    EXPECT_FALSE(courage_bonus_due());
    plat::wr_u32(sys_para, SP::OFF_COURAGE_MARKERS + 8, 1);
    EXPECT_TRUE(courage_bonus_due());
}

TEST_F(Deploy, TheSpecialMoveRollsChance) {
    struct Case {
        uint32_t rank_index, mission;
        int64_t level, missions;
        int32_t chance; // the roll that is just too high
    } cases[] = {
        {0, 0, 1200, 0, 35},  {2, 0, 1200, 0, 50}, {0, 0, 150, 0, 25},  {0, 0, 300, 0, 26},
        {0, 0, 99999, 0, 50}, {5, 0, 150, 0, 50},  {0, 1, 9999, 0, 25}, {2, 1, 9999, 0, 50},
    };
    for (const Case& c : cases) {
        plat::wr_u32(sys_para, SP::OFF_STAGE_RANK, c.rank_index);
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, c.mission);
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, c.level);
        rand_table[10] = c.chance - 1;
        rand_table[11] = c.chance;
        rand_table_pos = 10;
        EXPECT_TRUE(enemy_special_roll()) << c.level << " rank " << c.rank_index;
        EXPECT_FALSE(enemy_special_roll()) << c.level << " rank " << c.rank_index;
    }
    plat::wr_u32(sys_para, SP::OFF_FORCE_SPECIAL, 1);
    rand_table[10] = 99;
    rand_table_pos = 10;
    EXPECT_TRUE(enemy_special_roll());
    EXPECT_EQ(rand_table_pos, 10); // no roll drawn
}

TEST_F(Deploy, TheRetreatMarkerIsDueByItsCountdown) {
    EXPECT_EQ(retreat_ready_check(), 0);
    UnitSpec(600).id(3072).side(8).make();
    plat::wr_i64(chr_get_by_id(3072), CHR::OFF_COUNTDOWN_END, 5);
    plat::wr_i64(chr_get_by_id(3072), CHR::OFF_COUNTDOWN_TURNS, 2);
    EXPECT_EQ(retreat_ready_check(), 0); // three turns to go, nobody waiting
    set_list(retreat_list, {5, 6});
    EXPECT_EQ(retreat_ready_check(), 0);
    set_list(retreat_list, {5, 6, 7});
    EXPECT_EQ(retreat_ready_check(), 2);
    set_list(retreat_list, {});
    plat::wr_i64(chr_get_by_id(3072), CHR::OFF_COUNTDOWN_TURNS, 9); // past due counts as 0
    EXPECT_EQ(retreat_ready_check(), 1);
}

} // namespace
