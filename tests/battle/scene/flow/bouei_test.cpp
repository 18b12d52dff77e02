// Castle-defence battles: the check that ends one, the level a lost defence falls back to, the start that builds
// the defence stage with the castle on it, and the results as the player reads them: a loss costs a day, half the
// gold, the levels back to the quarter marker and an orb room a point of the castle's lost HP (never more rooms
// than there are), and the field resumes at the allies' turn.
#include <vector>

#include "battle/rules/btl_occupancy.hpp"
#include "battle/scene/btl_effect.hpp"
#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "flow_world.hpp"
#include "quest/map_tables.hpp"
#include "ui/message/mes_queue.hpp"

namespace flow_test {
namespace {

constexpr int32_t kCastle = 656;
constexpr int32_t kOrbRoom = 4;
constexpr int32_t kMerchant = 35, kSage = 11;

class Bouei : public FlowWorld {
protected:
    void SetUp() override {
        FlowWorld::SetUp();
        md.kind_of(kCastle, "しろ").cls(3).curve({50, 0}).base({100, 0});
    }
    // A defence battle running on the field: its flags, its turn counter and limit.
    void defence(uint32_t flag = 1, int64_t turns = 1, int64_t limit = 99) {
        set_u32(SP::OFF_MISSION_FLAG, 1);
        set_u32(SP::OFF_DEFENCE_FLAG, flag);
        set_i64(SP::OFF_TURN_COUNTER, turns);
        set_i64(SP::OFF_TURN_LIMIT, limit);
    }
    static uint8_t* castle() { return chr_get(chr_id_of_kind(kCastle)); }
    static int64_t castle_max() { return plat::rd_i64(castle(), CHR::OFF_FINAL); }
    // The hero's field entered at level 176 with 1,001 gold, and a defence battle with its castle on it.
    void castle_at_176(uint32_t flag = 1, int64_t turns = 1, int64_t limit = 99) {
        new_field();
        hero_at(4, 3);
        enter_field();
        set_i64(SP::OFF_ADVENTURE_LEVEL, 176);
        set_i64(SP::OFF_GOLD, 1001);
        defence(flag, turns, limit);
        ASSERT_GT(bouei_castle_create(), 0);
    }
    // The defence battle started from the queue (the round's end reached, or the turn ended by the player) and
    // the field entered on its stage, built from the demo's placement table: its enemy cells are column 7 and on,
    // the first `enemy_cells` of them when given.
    void defence_from_the_queue(bool end_turn = false, int32_t enemy_cells = -1) {
        map_tables_init();
        if (enemy_cells >= 0) keep_enemy_cells(enemy_cells);
        if (end_turn)
            press_command(13);
        else
            btl_phase = kPhaseRoundEnd;
        ASSERT_TRUE(run_until([] { return btl_phase == kPhaseBouei; }, 2000));
        ASSERT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_FIELD && main_mode_entered && resting(); }, 400));
        ASSERT_EQ(u32(SP::OFF_DEFENCE_FLAG), 1u);
    }
    // The defence stage's enemy cells past the first n taken out of the placement table.
    static void keep_enemy_cells(int32_t n) {
        constexpr int32_t kDefenceStage = 211, kFirstEnemyCode = 740, kLastEnemyCode = 769;
        for (uint32_t column = 0; column < MAPTBL::MAP_COLUMNS; column++)
            for (uint32_t row = 0; row < MAPTBL::MAP_ROWS; row++) {
                const uint32_t at = 2 * ((kDefenceStage * MAPTBL::MAP_COLUMNS + column) * MAPTBL::MAP_ROWS + row);
                const int32_t code = plat::rd_u16(map_haiti_tbl, at);
                if (code >= kFirstEnemyCode + n && code <= kLastEnemyCode) plat::wr_u16(map_haiti_tbl, at, 0);
            }
    }
    static void queue(uint8_t* e) {
        const uint32_t n = u32(SP::OFF_DEFENCE_COUNT);
        set_u32(SP::OFF_DEFENCE_LIST + 4 * n, static_cast<uint32_t>(unit_id(e)));
        set_u32(SP::OFF_DEFENCE_COUNT, n + 1);
        plat::wr_u32(e, CHR::OFF_DEFENCE_MARK, 1);
    }
    // The result from its first step to the field's allies' turn, the lines read.
    void result() {
        btl_phase = kPhaseBoueiResultPrep;
        for (int i = 0; i < 400 && !(btl_phase == kPhaseBoueiResult && (btl_phase_step == 10 || btl_phase_step == 20));
             i++)
            frame();
        ASSERT_EQ(btl_phase, kPhaseBoueiResult);
        for (int i = 0; i < 300 && !mes_queue_done(); i++) frame(mes_queue.state == kQueueWaiting ? KEY_ENTER : 0);
        confirm();
        ASSERT_TRUE(run_until([] { return btl_phase == kPhaseAllyStart; }, 300)) << "entered again at the turn's reset";
        EXPECT_EQ(btl_phase_next, kPhasePlayer) << "taken over by the field's enter";
        ASSERT_TRUE(run_to_rest());
    }
};

TEST_F(Bouei, TheCheck) {
    new_field();
    const struct {
        const char* what;
        uint32_t flag;
        int64_t turns, limit;
        int64_t castle_hp; // -1 no castle
        bool enemy;
        int32_t want;
    } cases[] = {
        {"no defence battle", 0, 1, 99, 50, false, 0},
        {"the field cleared", 1, 1, 99, 50, false, 1},
        {"enemies left", 1, 1, 99, 50, true, 0},
        {"the castle fallen", 1, 1, 99, 0, true, 2},
        {"no castle, field cleared", 1, 1, 99, -1, false, 1},
        {"past the turn limit", 1, 100, 99, 50, false, 2},
        {"at the limit", 1, 99, 99, 50, true, 0},
        {"at the limit, its turn over", 10, 99, 99, 50, true, 2},
    };
    for (const auto& c : cases) {
        btl_enemies_clear();
        if (uint8_t* old = castle()) chr_delete(old);
        defence(c.flag, c.turns, c.limit);
        if (c.castle_hp >= 0) {
            ASSERT_GT(bouei_castle_create(), 0);
            plat::wr_i64(castle(), CHR::OFF_HP, c.castle_hp);
        }
        if (c.enemy) plat::wr_u32(enemy_at(10, 3), CHR::OFF_DEFENCE_MARK, 1); // an enemy of the defence stage
        EXPECT_EQ(bouei_check(), c.want) << c.what;
    }
}

TEST(BoueiFallback, TheQuarterMarkerAtOrBelow) {
    const struct {
        int64_t level, want;
    } cases[] = {{176, 151}, {200, 176}, {101, 101}, {125, 101}, {126, 126}, {176, 151}, {177, 176},
                 {1, 1},     {25, 1},    {26, 26},   {100, 76},  {0, 1},     {-5, 1}};
    for (const auto& c : cases) EXPECT_EQ(bouei_fallback_level(c.level), c.want) << c.level;
}

// The castle stands on its cell as a placed unit of the party, one level a placed orb room stronger.
TEST_F(Bouei, TheCastleOnTheField) {
    new_field();
    const int32_t rooms = siro_room_count(kOrbRoom);
    const int32_t id = bouei_castle_create();
    ASSERT_GT(id, 0);
    uint8_t* c = chr_get(id);
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_LEVEL), 1 + rooms);
    EXPECT_EQ(btl_unit::cell(c), btl_cell(1, 4));
    EXPECT_EQ(btl_unit::state(c), CHR::STATE_PLACED);
    EXPECT_EQ(c[CHR::OFF_GROUP], 15);
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_HP), plat::rd_i64(c, CHR::OFF_FINAL));
    EXPECT_TRUE(unit_list_has(deploy_list, id));
    // At full HP the repair breaks no room and takes the castle away.
    bouei_castle_repair();
    EXPECT_EQ(siro_room_count(kOrbRoom), rooms);
    EXPECT_EQ(castle(), nullptr);
}

// Lost on the turn limit at level 176 with the castle 2 HP down: back to 151, gold halved, 2 orb rooms broken, a
// day and a game over counted; the field resumes at the allies' turn.
TEST_F(Bouei, ALostDefence) {
    const int32_t rooms = 3; // the new castle's orb rooms
    castle_at_176(1, 100, 99);
    if (HasFatalFailure()) return;
    ASSERT_EQ(siro_room_count(kOrbRoom), rooms);
    plat::wr_i64(castle(), CHR::OFF_HP, castle_max() - 2);
    result();
    if (HasFatalFailure()) return;
    EXPECT_EQ(bouei_outcome, 2);
    EXPECT_EQ(level(), 151);
    EXPECT_EQ(i64(SP::OFF_GOLD), 500);
    EXPECT_EQ(siro_room_count(kOrbRoom), rooms - 2);
    EXPECT_EQ(castle(), nullptr);
    EXPECT_EQ(i64(SP::OFF_DAYS_PASSED), 1);
    EXPECT_EQ(i64(SP::OFF_STAT_GAMEOVERS), 1);
    EXPECT_EQ(u32(SP::OFF_MISSION_FLAG) + u32(SP::OFF_DEFENCE_FLAG), 0u);
    EXPECT_EQ(u32(SP::OFF_TURNS_PASSED), 1u) << "the allies' turn counted once";
}

// A castle of a billion HP that fell breaks every orb room there is, once each, and the result goes on at once.
TEST_F(Bouei, AHugeCastleFallsAtOnce) {
    castle_at_176();
    if (HasFatalFailure()) return;
    plat::wr_i64(castle(), CHR::OFF_FINAL, 1000000000);
    plat::wr_i64(castle(), CHR::OFF_HP, 0);
    result();
    if (HasFatalFailure()) return;
    EXPECT_EQ(bouei_outcome, 2);
    EXPECT_EQ(siro_room_count(kOrbRoom), 0);
}

// A won defence: no line, nothing lost, the flags cleared and the field back at the allies' turn.
TEST_F(Bouei, AWonDefence) {
    castle_at_176();
    if (HasFatalFailure()) return;
    const int32_t rooms = siro_room_count(kOrbRoom);
    result();
    if (HasFatalFailure()) return;
    EXPECT_EQ(bouei_outcome, 1);
    EXPECT_EQ(mes_queue.count, 0);
    EXPECT_EQ(level(), 176);
    EXPECT_EQ(i64(SP::OFF_GOLD), 1001);
    EXPECT_EQ(siro_room_count(kOrbRoom), rooms);
    EXPECT_EQ(u32(SP::OFF_MISSION_FLAG) + u32(SP::OFF_DEFENCE_FLAG), 0u);
}

// Every member placed in a defence leaves its stage as the defence ends. After a won one each rests, though it took
// no wound: the short rest of a member that leaves unhurt, which the round's end after the defence counts at once, so
// that it is back, whole, as the field resumes; the member standing on the home field stands there still. After a lost
// one every member is back, whole, with no rest at all.
TEST_F(Bouei, TheMembersPlacedInADefenceRestAfterAWinAndComeBackWholeAfterALoss) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        new_field();
        // The hero and the merchant kept back; the sage on the home field.
        uint8_t* placed[] = {hero_unit_get(), chr_get_by_id(chr_create_at_level(kMerchant, 3))};
        uint8_t* standing = chr_get_by_id(chr_create_at_level(kSage, 5));
        chr_place_on_cell(unit_id(standing), btl_cell(4, 3));
        uint8_t* e = enemy_at(1, 2);
        queue(e);
        enter_field();
        defence_from_the_queue();
        if (HasFatalFailure()) return;
        // Placed as the squad screen places them, on the defence stage's columns 0-3.
        chr_place_on_cell(unit_id(placed[0]), btl_cell(2, 1));
        chr_place_on_cell(unit_id(placed[1]), btl_cell(3, 5));
        if (won)
            chr_delete(e);
        else
            plat::wr_i64(castle(), CHR::OFF_HP, 0);
        ASSERT_EQ(bouei_check(), won ? 1 : 2);
        result();
        if (HasFatalFailure()) return;
        for (const uint8_t* u : placed) {
            EXPECT_FALSE(unit_list_has(deploy_list, unit_id(u)));
            EXPECT_EQ(btl_unit::state(u), CHR::STATE_READY);
            EXPECT_EQ(btl_unit::hp(u), plat::rd_i64(u, CHR::OFF_FINAL));
            if (won) {
                EXPECT_GT(plat::rd_i64(u, CHR::OFF_REST_NEEDED), 0) << "it rested";
                EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_PASSED), plat::rd_i64(u, CHR::OFF_REST_NEEDED))
                    << "its rest over at the round's end after the defence";
            } else {
                EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_NEEDED), 0) << "no rest";
            }
        }
        if (won) {
            EXPECT_TRUE(unit_list_has(deploy_list, unit_id(standing)));
            EXPECT_EQ(btl_unit::cell(standing), btl_cell(4, 3));
        } else {
            EXPECT_FALSE(unit_list_has(deploy_list, unit_id(standing))) << "the field cleared";
            EXPECT_EQ(btl_unit::state(standing), CHR::STATE_READY);
        }
        main_term();
    }
}

// Enemies queued for the castle start the defence battle at the round's end: the stage is built with them and the
// castle, and the field is entered again on it.
TEST_F(Bouei, TheStartFromTheQueue) {
    new_field();
    hero_at(4, 3);
    uint8_t* e = enemy_at(1, 2);
    queue(e);
    set_u32(SP::OFF_QUEST_EVENT, 163); // a quest's target left behind
    enter_field();
    defence_from_the_queue();
    if (HasFatalFailure()) return;
    EXPECT_EQ(u32(SP::OFF_QUEST_EVENT), 0u) << "the sortie target cleared";
    EXPECT_EQ(u32(SP::OFF_MISSION_FLAG), 1u);
    EXPECT_EQ(u32(SP::OFF_DEFENCE_FLAG), 1u);
    EXPECT_EQ(u32(SP::OFF_MUSIC_STAGE), 9u);
    ASSERT_NE(castle(), nullptr);
    EXPECT_EQ(btl_unit::cell(castle()), btl_cell(1, 4));
    EXPECT_EQ(u32(SP::OFF_DEFENCE_COUNT), 0u) << "the stage builder took the queue";
    EXPECT_EQ(btl_unit::cell(e), btl_cell(7, 0)) << "the queued enemy on the stage's first enemy cell";
    EXPECT_EQ(bouei_check(), 0) << "the queued enemy stands on the defence stage";
}

// An enemy that steps into the castle on its own turn (hidden, its picture sliding in, its turn spent) stands on
// the defence stage as one of its enemies: on a cell of the stage, standing, on the field's map of units, with no
// effect still drawing it in its place.
TEST_F(Bouei, AnEnemyThatWalkedInStandsOnTheDefenceField) {
    new_field();
    hero_at(8, 3);
    uint8_t* e = enemy_at(2, 2);
    e[CHR::OFF_AI_HOLD] = 1; // bound for the castle
    enter_field();
    defence_from_the_queue(true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(plat::rd_u32(e, CHR::OFF_DEFENCE_MARK), 2u) << "it went into the castle and was placed on the stage";
    EXPECT_EQ(btl_unit::cell(e), btl_cell(7, 0)) << "the stage's first enemy cell";
    EXPECT_EQ(plat::rd_u32(e, CHR::OFF_STATE), CHR::STATE_STANDING);
    btl_occupancy_build();
    EXPECT_EQ(btl_cell_enemy_first(btl_cell(7, 0)), unit_id(e)) << "drawn on its cell";
    EXPECT_EQ(btl_eff_find_on_unit(e), nullptr);
    EXPECT_EQ(btl_enemy_count(), 1);
    EXPECT_EQ(bouei_check(), 0) << "the battle goes on";
}

// More enemies queued than the stage has enemy cells: those left over are left out of the defence (state 2, no
// defence mark): they are no enemies of the stage, so that beating the placed ones wins it. The list's twenty on a
// stage of nineteen cells.
TEST_F(Bouei, EnemiesWithoutACellAreLeftOutOfTheDefence) {
    new_field();
    hero_at(8, 3);
    std::vector<uint8_t*> queued;
    for (uint32_t i = 0; i < SP::DEFENCE_LIST_MAX; i++) {
        queued.push_back(enemy_at(2, static_cast<int32_t>(i % 7)));
        queue(queued.back());
    }
    enter_field();
    defence_from_the_queue(false, 19);
    if (HasFatalFailure()) return;
    uint8_t* left = queued.back();
    EXPECT_EQ(plat::rd_u32(left, CHR::OFF_STATE), CHR::STATE_PLACED);
    EXPECT_EQ(plat::rd_u32(left, CHR::OFF_DEFENCE_MARK), 0u);
    EXPECT_EQ(btl_enemy_count(), 19) << "the nineteen cells taken, the one left over not counted";
    for (uint8_t* u : queued)
        if (u != left) chr_delete(u);
    EXPECT_EQ(bouei_check(), 1) << "the placed ones beaten: the defence is won";
}

// Nobody to fight: the party resting after a knock-out, the castle alone against an enemy on the defence stage. The
// enemy strikes the castle turn after turn, whether its blow covers the aimed cell or sweeps the three cells beyond
// it (which miss a castle right beside it), and wherever it stands; the castle falls, the defence is lost, and the
// party comes back from its rest.
TEST_F(Bouei, WithNobodyToFightTheCastleFallsAndThePartyComesBackRested) {
    constexpr int32_t kAimedCell = 5, kSweep = 2;
    const struct {
        const char* what;
        int32_t shape;
        int32_t col, row; // where the enemy stands once the defence has begun
    } cases[] = {
        {"a blow on the aimed cell, from afar", kAimedCell, 5, 3},
        {"a sweep, from afar", kSweep, 5, 3},
        {"a sweep, right beside the castle", kSweep, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::wr_i32(md.skill(kBlow), SKL::OFF_AREA_KIND, c.shape);
        md.skill(kBlow)[SKL::OFF_TARGET_KIND] = 2; // a reach of one cell
        new_field();
        uint8_t* hero = hero_unit_get();
        plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_RESTING);
        plat::wr_i64(hero, CHR::OFF_HP, 0);
        plat::wr_i64(hero, CHR::OFF_REST_NEEDED, 30);
        plat::wr_i64(hero, CHR::OFF_REST_PASSED, 0);
        uint8_t* e = enemy_at(1, 2);
        queue(e);
        enter_field();
        defence_from_the_queue();
        if (HasFatalFailure()) return;
        plat::wr_i32(e, CHR::OFF_CELL_X, c.col);
        plat::wr_i32(e, CHR::OFF_CELL_Y, c.row);
        plat::wr_i64(castle(), CHR::OFF_HP, 2); // two blows from its fall
        for (int turn = 0; turn < 6 && bouei_check() == 0; turn++) {
            ASSERT_TRUE(resting());
            // The field entered on the stage reads the bar once its fade is over: pressed again until it ends the turn.
            bool ended = false;
            for (int press = 0; press < 5 && !ended; press++) {
                press_command(13);
                ended = run_until([] { return btl_phase != kPhasePlayer; }, 60);
            }
            ASSERT_TRUE(ended);
            ASSERT_TRUE(run_until([] { return resting() || btl_phase == kPhaseBoueiResultPrep; }));
        }
        EXPECT_EQ(bouei_check(), 2) << "the castle at " << btl_unit::hp(castle()) << " HP";
        EXPECT_EQ(btl_unit::hp(e), 200) << "nobody struck the enemy";
        ASSERT_TRUE(run_until([] { return btl_phase == kPhaseBoueiResult && btl_phase_step == 10; }, 600));
        for (int i = 0; i < 300 && !mes_queue_done(); i++) frame(mes_queue.state == kQueueWaiting ? KEY_ENTER : 0);
        confirm();
        ASSERT_TRUE(run_until([] { return btl_phase == kPhaseAllyStart; }, 300));
        ASSERT_TRUE(run_to_rest());
        EXPECT_EQ(bouei_outcome, 2);
        EXPECT_EQ(btl_unit::state(hero), CHR::STATE_READY) << "back from its rest";
        EXPECT_EQ(btl_unit::hp(hero), plat::rd_i64(hero, CHR::OFF_FINAL));
        EXPECT_EQ(u32(SP::OFF_MISSION_FLAG) + u32(SP::OFF_DEFENCE_FLAG), 0u);
        main_term();
    }
}

} // namespace
} // namespace flow_test
