// The player phase: the tests that end a stage, the field's cells and the bars' zone, where a blow lands shown before
// the click, and the three questions of ending the turn, advancing and giving up.
#include "act_world.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/units/deploy.hpp"
#include "drawn_quads.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace turn_test {
namespace {

constexpr int32_t kBoomerangSweep = 2; // the area shape of a boomerang's plain attack

class Player : public ActWorld {
protected:
    static void step(uint32_t trg = 0) {
        key_trg = trg;
        btl_player_phase();
        key_trg = 0;
        hit_update();
    }
    static void stage(uint32_t kind, int64_t turns, int64_t limit, uint32_t flag = 1) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, flag);
        plat::wr_u32(sys_para, SP::OFF_GOAL_KIND, kind);
        plat::wr_i64(sys_para, SP::OFF_TURN_COUNTER, turns);
        plat::wr_i64(sys_para, SP::OFF_TURN_LIMIT, limit);
    }
    // A unit of the stage that runs.
    static uint8_t* staged(uint8_t* u) {
        plat::wr_u32(u, CHR::OFF_MISSION_MARK, 1);
        return u;
    }
    // The unit chosen with a click on its cell, as the actor.
    void choose(const uint8_t* unit) {
        point_at(btl_unit::col(unit), btl_unit::row(unit));
        step();
        step(KEY_LBUTTON);
        ASSERT_EQ(btl_actor, unit_id(unit));
    }
    // A click where the pointer stands, every draw landing, and the frames until the unit's action is over; the
    // cell the click aimed at.
    int32_t strike_landing() {
        rand_table_fixed = [] { return 0; };
        rnd_get_fixed = [] { return static_cast<uint16_t>(0); };
        step(KEY_LBUTTON);
        const int32_t aim = btl_act_aim;
        for (int i = 0; i < 2000 && btl_player_state == kPlayerUnit; i++) frame([] { btl_player_phase(); });
        return aim;
    }
    // The overlay's frames of the area's band as it draws them now, by cell and alpha.
    std::vector<std::pair<int32_t, uint32_t>> area_frames() {
        CTexture* t = btl_ui_tex[kBtlTexSelWaku]->texture;
        plat::gpu::Texture* picture = t->GetTexture();
        picture->Release(); // the slot keeps it alive
        nd()->clear_draws();
        EXPECT_TRUE(Game3D::BeginScene());
        btl_overlay_draw(btl_overlay.sprite);
        Game3D::EndScene();
        std::vector<std::pair<int32_t, uint32_t>> area;
        for (const Drawn& d : drawn_quads(nd()->draws()))
            if (d.tex == picture && source_rect(d, static_cast<float>(t->GetWidth()),
                                                static_cast<float>(t->GetHeight())) == SourceRect{0, 320, 80, 80})
                area.push_back(
                    {btl_cell(static_cast<int32_t>(d.x) / 80, static_cast<int32_t>(d.y) / 80), d.colour >> 24});
        return area;
    }
};

// The frames' sheet for a test, and the random sources back to their own once it is over.
struct Sheet {
    Sheet() { btl_ui_tex[kBtlTexSelWaku] = tex_load("CID_SEL_WAKU"); }
    ~Sheet() {
        tex_release(btl_ui_tex[kBtlTexSelWaku]);
        btl_ui_tex[kBtlTexSelWaku] = nullptr;
        rand_table_fixed = nullptr;
        rnd_get_fixed = nullptr;
    }
};

TEST_F(Player, TheStagesEnd) {
    const struct {
        const char* what;
        bool stage, party, enemy, defence;
        uint32_t kind, flag, kills;
        int64_t turns, limit;
        int32_t want;
    } cases[] = {
        {"no stage", false, true, false, false, 0, 1, 0, 0, 9, 0},
        {"the party gone", true, false, true, false, 0, 1, 0, 0, 9, 2},
        {"past the turn limit", true, true, true, false, 0, 1, 0, 10, 9, 2},
        {"at the limit, failed on its turns", true, true, true, false, 0, 10, 0, 9, 9, 2},
        {"at the limit", true, true, true, false, 0, 1, 0, 9, 9, 0},
        {"kind 2, a hundred kills", true, true, true, false, 2, 1, 100, 0, 9, 1},
        {"kind 2, fewer", true, true, false, false, 2, 1, 99, 0, 9, 0},
        {"no enemy left", true, true, false, false, 0, 1, 0, 0, 9, 1},
        {"an enemy left", true, true, true, false, 0, 1, 0, 0, 9, 0},
        {"a defence battle", true, false, false, true, 0, 1, 0, 0, 9, 0},
    };
    for (const auto& c : cases) {
        battle_world_clear();
        if (c.stage) stage(c.kind, c.turns, c.limit, c.flag);
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, c.defence ? 1 : 0);
        plat::wr_u32(sys_para, SP::OFF_GOAL_DEFEATS, c.kills);
        if (c.party) staged(unit_at(2, 2));
        if (c.enemy) staged(unit_at(10, 2, 2, 30));
        EXPECT_EQ(btl_mission_check(), c.want) << c.what;
    }
    // A kind-2 stage whose field is empty brings its next group.
    battle_world_clear();
    stage(2, 0, 9);
    EXPECT_EQ(btl_no_enemy_left(), 1);
    staged(unit_at(10, 2, 2, 30));
    EXPECT_EQ(btl_no_enemy_left(), 0);
    stage(0, 0, 9);
    plat::wr_u32(sys_para, SP::OFF_GOAL_KIND, 1);
    EXPECT_EQ(btl_no_enemy_left(), 0);
}

// The unit under the pointer is shown; a confirm chooses a standing party member (its action begins), refuses one a
// status stops or one with nowhere to go and nobody to reach, and shows an enemy's ranges and name plate until the
// pointer moves on; a cancel on a party member takes its next skill.
TEST_F(Player, TheFieldsCells) {
    uint8_t* hero = unit_at(4, 3);
    uint8_t* asleep = unit_at(4, 5);
    btl_status_add(asleep, kStatusSleep, 3, 1, 0);
    uint8_t* stuck = unit_at(2, 0);
    plat::wr_i64(stuck, CHR::OFF_BATTLE + 8 * 12, 0); // no movement, nobody in reach
    plat::wr_i64(stuck, CHR::OFF_FINAL + 8 * 12, 0);
    unit_at(3, 0, 2, kKindChest); // a chest in the way: its cell and the hero's below fill the column
    uint8_t* enemy = unit_at(10, 3, 2, 30);
    grid();
    point_at(4, 3);
    step();
    EXPECT_EQ(btl_hover_unit, unit_id(hero));
    // A stopped unit: the error sound, nothing chosen.
    point_at(4, 5);
    step();
    stand_in_calls().clear();
    step(KEY_LBUTTON);
    EXPECT_EQ(calls("se_play 2"), 1);
    EXPECT_EQ(btl_player_state, kPlayerInput);
    // A unit with nowhere to go and nobody to reach: the click sound alone, no action begins.
    point_at(2, 0);
    step();
    ASSERT_EQ(btl_hover_unit, unit_id(stuck));
    stand_in_calls().clear();
    step(KEY_LBUTTON);
    EXPECT_EQ(calls("se_play 0"), 1);
    EXPECT_EQ(btl_player_state, kPlayerInput);
    EXPECT_NE(btl_sel_unit, unit_id(stuck));
    EXPECT_NE(btl_actor, unit_id(stuck));
    EXPECT_EQ(btl_overlay.move_on, 0u) << "no range shown for it";
    // An enemy: its ranges and its name plate until the pointer leaves its cell.
    point_at(10, 3);
    step();
    step(KEY_LBUTTON);
    EXPECT_EQ(btl_player_state, kPlayerEnemyRange);
    EXPECT_EQ(btl_overlay.targets_actor, unit_id(enemy));
    EXPECT_EQ(btl_overlay.move_on, 1u);
    EXPECT_EQ(btl_overlay.unit_info_on, 1u);
    EXPECT_EQ(btl_overlay.unit_info_id, unit_id(enemy));
    step();
    EXPECT_EQ(btl_player_state, kPlayerEnemyRange) << "the pointer rests";
    point_at(9, 3);
    step();
    EXPECT_EQ(btl_player_state, kPlayerInput);
    EXPECT_EQ(btl_overlay.move_on, 0u);
    EXPECT_EQ(btl_overlay.unit_info_on, 0u);
    // The hero's next skill on a cancel; then a confirm chooses him.
    plat::wr_i32(hero, CHR::skillset_entry(0, 1), 2);
    md.skill(2, "つぎ");
    point_at(4, 3);
    step();
    step(KEY_ESC);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_SEL_SKILL), 2);
    step(KEY_LBUTTON);
    EXPECT_EQ(btl_player_state, kPlayerUnit);
    EXPECT_EQ(btl_sel_unit, unit_id(hero));
    EXPECT_EQ(btl_actor, unit_id(hero));
    EXPECT_EQ(btl_act_state, kActCommand);
}

// A boomerang's plain attack sweeps the three cells beyond the aimed one, turned toward it. With the hero chosen, the
// pointer on a cell shows those cells, solid since the cell is in reach, before any click; the click strikes the
// unit they hold and not the one pointed at.
TEST_F(Player, WhereABlowLandsShowsBeforeTheClick) {
    mount_demo();
    ASSERT_FALSE(HasFatalFailure());
    Sheet sheet;
    ASSERT_NE(btl_ui_tex[kBtlTexSelWaku], nullptr);
    plat::wr_i32(md.record(para::TBL_SKILL, kStrike), SKL::OFF_AREA_KIND, kBoomerangSweep);
    uint8_t* hero = unit_at(4, 3);
    uint8_t* pointed = unit_at(5, 2, 2, 30);
    uint8_t* beyond = unit_at(6, 1, 2, 30);
    grid();
    choose(hero);
    ASSERT_FALSE(HasFatalFailure());
    point_at(5, 2);
    step();
    const std::vector<std::pair<int32_t, uint32_t>> want = {
        {btl_cell(4, 1), 255}, {btl_cell(5, 1), 255}, {btl_cell(6, 1), 255}};
    EXPECT_EQ(area_frames(), want);
    // Every draw lands: the blow falls where the frames stood.
    strike_landing();
    EXPECT_LT(hp(beyond), 300);
    EXPECT_EQ(hp(pointed), 300);
}

// A foe framed red three cells ahead, beyond the sweep's range, that the sweep aimed at a cell two ahead strikes: the
// pointer on it offers the blow from where the unit stands and lights the cells of that aim, and the click strikes
// the foe without a step.
TEST_F(Player, AFramedFoeBeyondTheRangeIsStruckFromWhereTheUnitStands) {
    mount_demo();
    ASSERT_FALSE(HasFatalFailure());
    Sheet sheet;
    plat::wr_i32(md.record(para::TBL_SKILL, kStrike), SKL::OFF_AREA_KIND, kBoomerangSweep);
    uint8_t* hero = unit_at(4, 3);
    uint8_t* framed = unit_at(7, 3, 2, 30);
    grid();
    choose(hero);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(btl_target_list.count, 1) << "the foe is framed";
    point_at(7, 3);
    step();
    ASSERT_EQ(btl_hover_options.count, 1);
    EXPECT_EQ(btl_hover_options.codes[0], static_cast<int32_t>(kActAttack)) << "a blow, not a walk first";
    // The first aim that strikes it, two ahead and one up, laid beyond itself toward the foe's column.
    const std::vector<std::pair<int32_t, uint32_t>> want = {
        {btl_cell(7, 1), 255}, {btl_cell(7, 2), 255}, {btl_cell(7, 3), 255}};
    EXPECT_EQ(area_frames(), want);
    EXPECT_EQ(strike_landing(), btl_cell(6, 2));
    EXPECT_LT(hp(framed), 300);
    EXPECT_EQ(btl_unit::cell(hero), btl_cell(4, 3)) << "struck from where it stood";
}

// The pointer below the field's last row line, or left of the picture off a stage, is over the bars.
TEST_F(Player, TheBarsZone) {
    const struct {
        int32_t x, y;
        uint32_t mission;
        int32_t focus;
    } cases[] = {{400, 552, 0, 0}, {400, 553, 0, 1}, {-1, 100, 0, 1}, {-1, 100, 1, 0}, {1279, 719, 1, 1}};
    // A stage that goes on: its party and an enemy.
    staged(unit_at(2, 2));
    staged(unit_at(10, 2, 2, 30));
    plat::wr_i64(sys_para, SP::OFF_TURN_LIMIT, 9);
    for (const auto& c : cases) {
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, c.mission);
        mouse_x = c.x, mouse_y = c.y;
        step();
        EXPECT_EQ(btl_bar_focus, c.focus) << c.x << "," << c.y;
    }
}

// The end of the turn: asked while its setting is on, the first answer ends it, the other or a cancel does not;
// with the setting off the turn ends at once.
TEST_F(Player, EndingTheTurn) {
    const struct {
        const char* what;
        uint32_t setting, answer_key;
        int32_t answer; // -1 none asked
        int32_t phase;
    } cases[] = {
        {"off", 0, 0, -1, kPhasePlayerEnd},
        {"yes", 1, KEY_LBUTTON, 0, kPhasePlayerEnd},
        {"no", 1, KEY_LBUTTON, 1, kPhasePlayer},
        {"cancelled", 1, KEY_ESC, 0, kPhasePlayer},
    };
    for (const auto& c : cases) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_TURN_END_CONFIRM, c.setting);
        btl_phase = kPhasePlayer;
        btl_player_state = kPlayerEndTurn;
        btl_phase_step = 0;
        step();
        if (c.answer >= 0) {
            ASSERT_NE(yesno_window, nullptr) << c.what;
            EXPECT_STREQ(yesno_window->title, "ターンを終了してよろしいですか？");
            EXPECT_EQ(hit_suspended, 1) << "the question is modal";
            hit_select_by_value(yesno_window->hit, c.answer);
            step(c.answer_key);
            EXPECT_EQ(yesno_window, nullptr);
            EXPECT_EQ(hit_suspended, 0);
        }
        for (int i = 0; i < 3 && btl_phase == kPhasePlayer && btl_player_state == kPlayerEndTurn; i++) step();
        EXPECT_EQ(btl_phase, c.phase) << c.what;
        EXPECT_EQ(btl_player_state, c.phase == kPhasePlayer ? kPlayerInput : kPlayerEndTurn) << c.what;
    }
}

// Giving up: every deployed unit fades and leaves the field whole; a stage without its party has failed.
TEST_F(Player, GivingUp) {
    stage(0, 0, 9);
    uint8_t* a = staged(unit_at(2, 2));
    uint8_t* b = staged(unit_at(3, 2));
    plat::wr_i64(a, CHR::OFF_HP, 5);
    btl_status_add(b, kStatusSleep, 3, 1, 0);
    staged(unit_at(10, 2, 2, 30));
    btl_player_state = kPlayerGiveUp;
    btl_phase_step = 0;
    step();
    ASSERT_NE(yesno_window, nullptr);
    hit_select_by_value(yesno_window->hit, 0);
    step(KEY_ENTER);
    for (int i = 0; i < 500 && btl_phase == kPhasePlayer; i++) frame([] { btl_player_phase(); });
    EXPECT_EQ(btl_phase, kPhaseResultPrep);
    EXPECT_EQ(unit_list_count(deploy_list), 0u);
    EXPECT_EQ(hp(a), 300);
    EXPECT_EQ(state(a), CHR::STATE_READY);
    EXPECT_EQ(btl_status_count(b, kStatusSleep), 0);
}

} // namespace
} // namespace turn_test
