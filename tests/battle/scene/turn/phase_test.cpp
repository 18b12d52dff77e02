// The phase machine's own parts: entering and leaving the field, the grid window over its cells, the castle-defence
// queue read from the save, the party's bookkeeping at a turn's ends, and the allies' banner of the turn the
// enemies began.
#include "act_world.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/growth/jobs.hpp"
#include "data/save.hpp"
#include "gfx/hit_area.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace turn_test {
namespace {

class Phase : public ActWorld {
protected:
    static void queue(std::initializer_list<int32_t> ids, int32_t count) {
        uint32_t i = 0;
        for (int32_t id : ids) plat::wr_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * i++, id);
        plat::wr_i32(sys_para, SP::OFF_DEFENCE_COUNT, count);
    }
};

// The queue's count comes from the save: the units that still exist are counted, never past the list's 20.
TEST_F(Phase, TheDefenceQueueCountsItsUnitsThatStillExist) {
    const int32_t a = unit_id(unit_at(10, 1, 2, 30)), b = unit_id(unit_at(10, 2, 2, 30));
    const struct {
        const char* what;
        std::vector<int32_t> ids;
        int32_t count, want;
    } cases[] = {
        {"empty", {a}, 0, 0},         {"a negative count", {a}, -3, 0},           {"one gone", {a, 9999}, 2, 1},
        {"both there", {a, b}, 2, 2}, {"a count past the list", {}, 1000000, 20},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> ids = c.ids;
        if (ids.empty()) ids.assign(40, a); // the words past the twentieth are never read as units
        for (uint32_t i = 0; i < ids.size(); i++) plat::wr_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * i, ids[i]);
        plat::wr_i32(sys_para, SP::OFF_DEFENCE_COUNT, c.count);
        EXPECT_EQ(bouei_list_count(), c.want) << c.what;
    }
}

// At the round's end a queue of living units starts the defence battle; one whose units are all gone is emptied.
TEST_F(Phase, TheRoundsEndAndTheDefenceQueue) {
    const int32_t a = unit_id(unit_at(10, 1, 2, 30));
    const struct {
        const char* what;
        int32_t id;
        uint32_t defence;
        int32_t phase;
        uint32_t count_after;
    } cases[] = {
        {"a living unit waits", a, 0, kPhaseBoueiPrep, 1},
        {"its units are gone", 9999, 0, kPhaseTurnReset, 0},
        {"a defence battle runs", a, 1, kPhaseTurnReset, 1},
    };
    for (const auto& c : cases) {
        queue({c.id}, 1);
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, c.defence);
        btl_phase = kPhaseRoundEnd;
        btl_update();
        EXPECT_EQ(btl_phase, c.phase) << c.what;
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_DEFENCE_COUNT), c.count_after) << c.what;
    }
}

// A turn's end: the may-act marks cleared and the battles of the units that fought counted; the round's end: each
// living member's turns on the map, its per-turn word and a job point.
TEST_F(Phase, ThePartysBookkeepingAtTheTurnsEnds) {
    uint8_t* fought = unit_at(2, 1);
    uint8_t* idle = unit_at(2, 2);
    uint8_t* fallen = unit_at(2, 3);
    plat::wr_i64(fallen, CHR::OFF_HP, 0);
    for (uint8_t* u : {fought, idle, fallen}) {
        plat::wr_u32(u, CHR::OFF_LIFT_MARK, 1);
        plat::wr_u32(u, CHR::OFF_NO_REVIVAL, 7);
    }
    plat::wr_u16(fought, CHR::OFF_BATTLE_FLAG, 1);
    btl_party_turn_end();
    EXPECT_EQ(plat::rd_i64(fought, CHR::OFF_BATTLE_COUNT), 1);
    EXPECT_EQ(plat::rd_u16(fought, CHR::OFF_BATTLE_FLAG), 0);
    EXPECT_EQ(plat::rd_i64(idle, CHR::OFF_BATTLE_COUNT), 0);
    for (uint8_t* u : {fought, idle, fallen}) EXPECT_EQ(plat::rd_u32(u, CHR::OFF_LIFT_MARK), 0u);
    btl_party_round_end();
    for (uint8_t* u : {fought, idle}) {
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_TURN_COUNT), 1);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_NO_REVIVAL), 0u);
    }
    EXPECT_EQ(plat::rd_i64(fallen, CHR::OFF_TURN_COUNT), 0) << "a fallen member counts no turn";
    EXPECT_EQ(plat::rd_u32(fallen, CHR::OFF_NO_REVIVAL), 7u);
}

// Leaving the field in the middle of a phase and entering it again starts at the phase the next enter takes over
// (0, or the allies' turn start after a defence battle); the leave before any enter is harmless.
TEST_F(Phase, EnteringAndLeavingTheField) {
    btl_leave();
    btl_phase = kPhaseEnemiesAct;
    btl_phase_next = kPhasePlayer;
    btl_enter();
    EXPECT_EQ(btl_phase, kPhasePlayer);
    EXPECT_EQ(btl_recheck, 1);
    EXPECT_EQ(btl_hover_unit, -1);
    ASSERT_NE(btl_grid_win, nullptr);
    EXPECT_TRUE(btl_grid_win_input_is_on());
    btl_leave();
    EXPECT_FALSE(btl_grid_win_input_is_on());
    EXPECT_EQ(btl_grid_win->visible, 0);
    btl_phase_next = kPhaseTurnReset;
    btl_enter();
    EXPECT_EQ(btl_phase, kPhaseTurnReset);
    EXPECT_EQ(btl_phase_next, kPhasePlayer);
}

// The grid window: one item a visible cell, its value the cell; the home field's first two columns have none.
TEST_F(Phase, TheGridWindowsCells) {
    for (const uint32_t mission : {0u, 1u}) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, mission);
        btl_grid_win_build();
        ASSERT_NE(btl_grid_win, nullptr);
        const HIT_MAS* g = btl_grid_win->hit;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->count, mission ? 112 : 98);
        for (int32_t i = 0; i < g->count; i++) {
            const HIT_DATA& it = g->items[i];
            const int32_t col = it.x / 80, row = it.y / 80;
            EXPECT_EQ(it.value1, btl_cell(col, row));
            EXPECT_EQ(it.w, 80);
            EXPECT_GE(col, mission ? 0 : 2);
        }
    }
    // The pointer on a cell: the cell is hovered; with the input off nothing is.
    point_at(7, 2);
    EXPECT_EQ(btl_grid_hovered_cell(), btl_cell(7, 2));
    btl_grid_win_input_off();
    EXPECT_EQ(btl_grid_hovered_cell(), -1);
}

// The turn the enemies began ends with the allies' banner: 480 sixteenths, thirty frames; then the field is the
// player's and the enemies no longer move first.
TEST_F(Phase, TheAlliesBannerOfTheTurnTheEnemiesBegan) {
    btl_spr_turn_banner = spr_create();
    sys_para[SP::OFF_FIELD_PHASE5] = 1;
    btl_phase = kPhaseAllyBannerLoad;
    int frames = 0;
    while (btl_phase != kPhasePlayer && frames < 100) {
        btl_update();
        frames++;
    }
    EXPECT_EQ(frames, 1 + 30);
    EXPECT_EQ(sys_para[SP::OFF_FIELD_PHASE5], 0);
    EXPECT_EQ(btl_spr_turn_banner->visible, 0);
    EXPECT_TRUE(btl_grid_win_input_is_on());
    spr_release(btl_spr_turn_banner);
    btl_spr_turn_banner = nullptr;
}

} // namespace
} // namespace turn_test
