#include "scene_world.hpp"

#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"

namespace {

class Effects : public SceneWorld {
protected:
    // A picture that draws nothing (its texture slot is free), so that only its colour is looked at.
    TEX_DATA free_slot{};
    SPR_DATA picture{};
    void SetUp() override {
        SceneWorld::SetUp();
        spr_reset(&picture);
        picture.tex = &free_slot;
    }
    static uint64_t defeats() { return plat::rd_u64(sys_para, SP::OFF_DEFEAT_COUNTER); }
};

// A defeated enemy fades out over 16 ticks on its own picture, is counted as defeated once, and the field turns
// quiet on the next poll.
TEST_F(Effects, AFallFadesForSixteenTicksThenCountsTheDefeatOnce) {
    uint8_t* enemy = BattleUnit(683).side(2).cell(3, 2).make();
    BTL_EFFECT* e = btl_eff_start(kBtlEffRequestFall, id(enemy));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, kBtlEffFall);
    EXPECT_EQ(e->attached, 1u);
    EXPECT_EQ(e->x, 240);
    EXPECT_EQ(e->y, 160);
    std::vector<int32_t> alphas;
    int32_t quiet_frame = 0;
    for (int32_t frame = 1; frame <= 40 && !quiet_frame; frame++) {
        if (btl_eff_idle()) quiet_frame = frame; // the phase handler polls before the field tick
        btl_ui_mark_clear();
        btl_eff_update();
        draw_unit(enemy, &picture);
        if (btl_eff_find_on_unit(enemy)) alphas.push_back(picture.a);
        if (frame < 16) {
            EXPECT_EQ(defeats(), 0u) << frame;
        }
    }
    EXPECT_EQ(alphas.size(), 15u);
    for (size_t i = 0; i < alphas.size(); i++) EXPECT_EQ(alphas[i], 255 - 16 * static_cast<int32_t>(i + 1));
    EXPECT_EQ(defeats(), 1u);
    EXPECT_EQ(plat::rd_u32(enemy, CHR::OFF_BATTLE_MARK), 1u);
    EXPECT_EQ(quiet_frame, 17);
    EXPECT_EQ(calls("se_play 108"), 1);
    EXPECT_EQ(live_effects(), 0);
}

// A chest opened plays the treasure sound: a unit born a chest, whatever it shows now; a chest swept off by the walk,
// or any other unit, the fall sound.
TEST_F(Effects, TheFallOfAChestPlaysTheTreasureSound) {
    const std::string treasure = "se_play " + std::to_string(SEID_PF_TAKARA);
    struct Case {
        uint32_t base_kind, kind, swept;
        bool treasure;
    };
    for (const Case& c : {Case{661, 661, 0, true}, Case{661, 683, 0, true}, Case{661, 661, 1, false},
                          Case{683, 661, 0, false}, Case{683, 683, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.base_kind) + " showing " + std::to_string(c.kind) + " swept " +
                     std::to_string(c.swept));
        battle_world_clear();
        se_play_seen = [](SE_ID id) { stand_in_record(("se_play " + std::to_string(id)).c_str()); };
        uint8_t* u = BattleUnit(static_cast<int32_t>(c.base_kind)).side(2).cell(1, 1).make();
        plat::wr_u32(u, CHR::OFF_BASE_KIND, c.base_kind);
        plat::wr_u32(u, CHR::OFF_KIND, c.kind);
        plat::wr_u32(u, CHR::OFF_NO_TALLY, c.swept);
        ASSERT_NE(btl_eff_start(kBtlEffRequestFall, id(u)), nullptr);
        draw_unit(u, &picture);
        EXPECT_EQ(calls(treasure), c.treasure ? 1 : 0);
        EXPECT_EQ(calls("se_play 108"), c.treasure ? 0 : 1);
    }
}

// Starts that are refused: a second of the same kind, anything on a falling unit, a fall on a resting or leaving
// unit.
TEST_F(Effects, RefusedStarts) {
    struct Case {
        const char* name;
        uint32_t state;
        bool away;
        int32_t first, second;
    };
    const Case cases[] = {
        {"the same kind twice", 4, false, 5, 5},        {"a second fall", 4, false, 6, 6},
        {"a label on a falling unit", 4, false, 6, 30}, {"a fall on a resting unit", 3, false, -1, 6},
        {"a fall on a leaving unit", 5, false, -1, 6},  {"a fall on a unit marked away", 4, true, -1, 6},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        BattleUnit maker = BattleUnit(683).side(2).cell(2, 2).state(c.state);
        if (c.away) maker.away();
        uint8_t* u = maker.make();
        if (c.first >= 0) {
            ASSERT_NE(btl_eff_start(c.first, id(u)), nullptr) << c.name;
        }
        EXPECT_EQ(btl_eff_start(c.second, id(u)), nullptr) << c.name;
    }
    // Another kind on the same unit is fine.
    battle_world_clear();
    uint8_t* u = BattleUnit(683).side(2).cell(2, 2).make();
    EXPECT_NE(btl_eff_start(5, id(u)), nullptr);
    EXPECT_NE(btl_eff_start(30, id(u)), nullptr);
}

// With 600 live records the next start is refused and the ring stays; nothing live is stolen.
TEST_F(Effects, TheSixHundredAndFirstStartIsRefused) {
    const int32_t kinds[10] = {5, 41, 42, 9, 10, 11, 28, 29, 30, 31};
    std::vector<uint8_t*> units;
    for (int32_t i = 0; i < 60; i++) units.push_back(BattleUnit(683).side(2).cell(i % 16, i / 16).make());
    for (uint8_t* u : units)
        for (int32_t k : kinds) ASSERT_NE(btl_eff_start(k, id(u)), nullptr);
    EXPECT_EQ(live_effects(), 600);
    EXPECT_EQ(btl_eff_ring, 0);
    uint8_t* extra = BattleUnit(683).side(2).cell(15, 6).make();
    EXPECT_EQ(btl_eff_start(5, id(extra)), nullptr);
    EXPECT_EQ(btl_eff_start_kind19(id(extra), 0), nullptr);
    EXPECT_EQ(btl_eff_ring, 0);
    btl_eff_free(&btl_eff_pool[10]);
    BTL_EFFECT* e = btl_eff_start(5, id(extra));
    EXPECT_EQ(e, &btl_eff_pool[10]);
    EXPECT_EQ(btl_eff_ring, 11);
    EXPECT_EQ(btl_eff_start(41, id(extra)), nullptr);
    EXPECT_EQ(btl_eff_ring, 11);
}

// An attached record whose unit is never drawn: a blink goes after 180 polls; a fall goes then too, with its
// defeat counted. One whose drawing stopped is forced to its end 60 polls after its last step.
TEST_F(Effects, AttachedRecordsOfUnitsNotDrawn) {
    uint8_t* a = BattleUnit(683).side(2).cell(1, 1).make();
    uint8_t* b = BattleUnit(683).side(2).cell(2, 1).make();
    ASSERT_NE(btl_eff_start_kind19(id(a), 0), nullptr);
    ASSERT_NE(btl_eff_start(kBtlEffRequestFall, id(b)), nullptr);
    for (int32_t i = 0; i < 179; i++) EXPECT_EQ(btl_eff_idle(), 0);
    EXPECT_EQ(live_effects(), 2);
    EXPECT_EQ(btl_eff_idle(), 0); // the 180th poll frees both
    EXPECT_EQ(live_effects(), 0);
    EXPECT_EQ(defeats(), 1u);
    EXPECT_EQ(btl_eff_idle(), 1);

    uint8_t* c = BattleUnit(683).side(2).cell(3, 1).make();
    ASSERT_NE(btl_eff_start(kBtlEffRequestFall, id(c)), nullptr);
    for (int32_t frame = 0; frame < 3; frame++) {
        btl_eff_idle();
        draw_unit(c, &picture);
    }
    for (int32_t i = 0; i < 60; i++) btl_eff_idle();
    EXPECT_EQ(defeats(), 1u);
    EXPECT_EQ(btl_eff_idle(), 0); // the 61st poll since the last step forces the end
    EXPECT_EQ(defeats(), 2u);
    EXPECT_EQ(btl_eff_idle(), 1);
}

TEST_F(Effects, FastActionsStepAttachedKindsFourTimesPerDrawing) {
    sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = 1;
    uint8_t* u = BattleUnit(683).side(2).cell(1, 1).make();
    ASSERT_NE(btl_eff_start(kBtlEffRequestFall, id(u)), nullptr);
    draw_unit(u, &picture);
    EXPECT_EQ(picture.a, 255 - 64);
    for (int32_t i = 0; i < 3; i++) draw_unit(u, &picture);
    EXPECT_EQ(defeats(), 1u);
    EXPECT_EQ(live_effects(), 0);
}

// The blink: alpha 0 while bit 1 of its step is set, back to 255 at the eighth step.
TEST_F(Effects, TheBlinkClosesTheBalloonAndEndsVisible) {
    uint8_t* u = BattleUnit(8).side(1).cell(1, 1).make();
    ASSERT_NE(btl_eff_start_kind19(id(u), 0), nullptr);
    std::vector<int32_t> alphas;
    for (int32_t i = 0; i < 8; i++) {
        draw_unit(u, &picture);
        alphas.push_back(picture.a);
    }
    EXPECT_EQ(alphas, (std::vector<int32_t>{255, 0, 0, 255, 255, 0, 0, 255}));
    EXPECT_EQ(live_effects(), 0);
}

// The blink of a struck unit sounds, once, the action of the actor its starter names: a blow by whom it lands on, a
// spell and a healing spell by their effect class; a blow nobody dealt (the castle's) is silent.
TEST_F(Effects, TheBlinkSoundsOnlyForAnActor) {
    struct Case {
        const char* what;
        uint8_t type;
        uint8_t effect_class;
        bool actor, on_enemy;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"a blow on an enemy", 1, 0, true, true, {"se_play 95"}},
        {"a blow on a party unit", 1, 0, true, false, {"se_play 94"}},
        {"a spell of class 6", 2, 6, true, true, {"se_play 52"}},
        {"a healing spell", 2, 2, true, false, {"se_play 57"}},
        {"a skill of type 6", 6, 0, true, true, {}},
        {"no actor", 1, 0, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        battle_world_clear();
        se_play_seen = [](SE_ID id) { stand_in_record(("se_play " + std::to_string(id)).c_str()); };
        md.skill(500, "ためし", c.type)[SKL::OFF_SFX_KIND] = c.effect_class;
        ASSERT_TRUE(md.bind());
        uint8_t* actor = BattleUnit(8).side(1).cell(2, 1).skill(500).make();
        uint8_t* u = BattleUnit(c.on_enemy ? 683 : 8).side(c.on_enemy ? 2 : 1).cell(1, 1).make();
        stand_in_calls().clear();
        ASSERT_NE(btl_eff_start_kind19(id(u), c.actor ? id(actor) : 0), nullptr);
        for (int32_t i = 0; i < 8; i++) draw_unit(u, &picture);
        std::vector<std::string> sounds;
        for (const std::string& call : stand_in_calls())
            if (call.rfind("se_play", 0) == 0) sounds.push_back(call);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(live_effects(), 0);
    }
}

// Labels that wait for the speech balloon stay, unseen, until it closes; talk-auto does not wait.
TEST_F(Effects, LabelsWaitForTheBalloon) {
    uint8_t* u = BattleUnit(8).side(1).cell(1, 1).make();
    for (uint8_t talk_auto : {0, 1}) {
        sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = talk_auto;
        BTL_EFFECT* e = btl_eff_start(10, id(u));
        ASSERT_NE(e, nullptr);
        serifu_state.active = 1;
        for (int32_t i = 0; i < 40; i++) btl_eff_update();
        EXPECT_EQ(e->in_use, talk_auto ? 0u : 1u);
        if (e->in_use) {
            EXPECT_EQ(e->sprite->visible, 0);
        }
        serifu_state.active = 0;
        btl_eff_update();
        EXPECT_EQ(e->in_use, 0u);
    }
}

// A sinking label: alpha 255 - 8t, 28 pixels down plus a sixteenth of the fade; gone after 32 ticks.
TEST_F(Effects, ALabelFadesAndSinks) {
    uint8_t* u = BattleUnit(683).side(2).cell(2, 3).make();
    BTL_EFFECT* e = btl_eff_start(5, id(u));
    ASSERT_NE(e, nullptr);
    for (int32_t t = 1; t <= 31; t++) {
        btl_eff_update();
        ASSERT_EQ(e->in_use, 1u) << t;
        EXPECT_EQ(e->sprite->a, 255 - 8 * t);
        EXPECT_EQ(e->sprite->y, 240 + 28 + 8 * t / 16);
        EXPECT_EQ(e->sprite->x, 161);
        EXPECT_EQ(e->sprite->src_y, 96);
        EXPECT_EQ(btl_ui_mark, 1u);
    }
    btl_eff_update();
    EXPECT_EQ(e->in_use, 0u);
}

// The boss swoops in along its draw offsets, then the map shakes and ends at 0.
TEST_F(Effects, TheBossArrivalShakesTheMapAndEndsAtZero) {
    uint8_t* boss = BattleUnit(683).side(2).cell(12, 3).make();
    BTL_EFFECT* e = btl_eff_start(kBtlEffArrival, id(boss));
    ASSERT_NE(e, nullptr);
    btl_eff_update();
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_DRAW_OFS_X), 512 - 16);
    EXPECT_LT(plat::rd_i32(boss, CHR::OFF_DRAW_OFS_Y), 0);
    std::vector<int32_t> shake;
    for (int32_t i = 0; i < 100 && e->in_use; i++) {
        btl_eff_update();
        if (e->phase == 10 && e->in_use) shake.push_back(btl_map_ofs_y);
    }
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_DRAW_OFS_X), 0);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_DRAW_OFS_Y), 0);
    EXPECT_EQ(btl_map_ofs_y, 0);
    const std::vector<int32_t> want = {0, 32, 32, 32, -32, -32, -32, 16, 16, 16, -16, -16, -16,
                                       8, 8,  8,  -8, -8,  -8,  4,   4,  4,  -4, -4,  -4};
    EXPECT_EQ(shake, want); // the step that reached the cell, then 8 offsets of 3 steps
}

// Frame sequences in frame_step: the picture of each dispatch, one per tick at 60 frames per second.
TEST_F(Effects, FrameSequences) {
    TEX_DATA pictures[kBtlEffTexCount]{};
    auto expand = [](std::vector<int32_t> entries, int32_t ticks) {
        std::vector<int32_t> out;
        for (int32_t e : entries)
            for (int32_t t = 0; t < ticks; t++) out.push_back(e);
        return out;
    };
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {
        {8, expand({47, 48, 49, 50, 51, 52, 53, 54}, 2)},
        {35, expand({28, 29, 30, 31, 32, 33}, 4)},
        {37, expand({16, 17, 17, 18, 18, 19, 19}, 2)},
        {38, expand({20, 21, 21, 22, 22, 23, 23}, 2)},
    };
    for (const auto& [kind, want] : cases) {
        battle_world_clear();
        for (int32_t i = 0; i < kBtlEffTexCount; i++) btl_eff_tex[i] = &pictures[i];
        uint8_t* u = BattleUnit(683).side(2).cell(4, 4).make();
        BTL_EFFECT* e = btl_eff_start(kind, id(u));
        ASSERT_NE(e, nullptr);
        std::vector<int32_t> shown;
        for (int32_t f = 0; f < 100 && e->in_use; f++) {
            btl_eff_update();
            if (e->in_use) shown.push_back(static_cast<int32_t>(e->sprite->tex - pictures));
        }
        EXPECT_EQ(shown, want) << kind;
        for (TEX_DATA*& t : btl_eff_tex) t = nullptr;
    }
}

// The unit's own picture slides left 20 pixels every 4 ticks, 14 places.
TEST_F(Effects, TheSkipPictureSlidesLeft) {
    uint8_t* u = BattleUnit(683).side(2).cell(5, 1).make();
    BTL_EFFECT* e = btl_eff_start(kBtlEffSkip, id(u));
    ASSERT_NE(e, nullptr);
    std::vector<int32_t> xs;
    for (int32_t i = 0; i < 100 && e->in_use; i++) {
        btl_eff_update();
        if (e->in_use && (xs.empty() || xs.back() != e->sprite->x)) xs.push_back(e->sprite->x);
    }
    ASSERT_EQ(xs.size(), 14u);
    EXPECT_EQ(xs.front(), 400 - 20);
    EXPECT_EQ(xs.back(), 400 - 280);
    EXPECT_EQ(calls("se_play 0"), 1);
}
} // namespace

namespace {

class Gauges : public SceneWorld {
protected:
    static uint8_t* unit(int64_t hp, int64_t hp_max, int64_t hp_to, int64_t mp, int64_t mp_max, int64_t mp_to) {
        uint8_t* u = BattleUnit(8).side(1).cell(2, 1).make();
        plat::wr_i64(u, CHR::OFF_FINAL, hp_max);
        plat::wr_i64(u, CHR::OFF_FINAL + 8, mp_max);
        plat::wr_i64(u, CHR::OFF_HP, hp);
        plat::wr_i64(u, CHR::OFF_MP, mp);
        plat::wr_i64(u, CHR::OFF_HP_WORK, hp_to);
        plat::wr_i64(u, CHR::OFF_MP_WORK, mp_to);
        return u;
    }
};

// The HP gauge runs from the current HP to the resolved HP in 15 ticks; the record goes after the 16th.
TEST_F(Gauges, TheGaugeRunsToTheResolvedValueInFifteenTicks) {
    uint8_t* u = unit(100, 100, 40, 10, 10, 10);
    BTL_EFFECT* e = btl_eff_bar_hp(id(u), -60);
    ASSERT_NE(e, nullptr);
    btl_eff_update();
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_SHOWN_HP), 96);
    EXPECT_EQ(e->sprite2->w, 2 + 71); // 74 toward 29 by 45 / 15
    EXPECT_EQ(e->sprite2->y, 80 + 64);
    EXPECT_EQ(e->sprite4->w, 2 + 74); // the MP bar stands full
    EXPECT_EQ(e->sprite4->y, 80 + 72);
    EXPECT_EQ(u[CHR::OFF_GAUGE_MARK], 1);
    // The HP form of a party unit asks for no panel: the frame's requests only take its gauge mark away.
    btl_panel_requests_flush();
    EXPECT_EQ(u[CHR::OFF_GAUGE_MARK], 0);
    EXPECT_EQ(btl_panel_left.unit, nullptr);
    EXPECT_EQ(btl_panel_right.unit, nullptr);
    for (int32_t t = 2; t <= 15; t++) btl_eff_update();
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_SHOWN_HP), 40);
    EXPECT_EQ(e->sprite2->w, 2 + 29);
    EXPECT_EQ(e->in_use, 1u);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), 100) << "the gauge never changes the unit's HP";
    btl_eff_update();
    EXPECT_EQ(e->in_use, 0u);
}

// Edge cases of the bars: no maximum (an MP-less monster), values already at their targets, the cost gauge, and
// the panel each form asks for.
TEST_F(Gauges, NoMaximumCostsAndPanelRequests) {
    uint8_t* u = unit(5, 0, 5, 0, 0, 0);
    plat::wr_u32(u, CHR::OFF_STAGE_UNIT, 1);
    BTL_EFFECT* e = btl_eff_bar_mp(id(u), 0);
    ASSERT_NE(e, nullptr);
    btl_eff_update();
    btl_panel_requests_flush();
    EXPECT_EQ(btl_panel_right.unit, u) << "a stage unit's gauge shows it on the right panel";
    EXPECT_EQ(btl_panel_right.variant, kPanelEnemy);
    EXPECT_EQ(e->in_use, 0u) << "nothing to run: gone after one step";

    uint8_t* v = unit(50, 100, 50, 30, 40, 30);
    plat::wr_i64(v, CHR::OFF_COST_HP, 80); // more than it has: the target stops at 0
    plat::wr_i64(v, CHR::OFF_COST_MP, 10);
    e = btl_eff_kind26(id(v));
    ASSERT_NE(e, nullptr);
    for (int32_t t = 0; t < 15; t++) {
        btl_eff_update();
        btl_panel_requests_flush();
        // Each step shows the party unit on the left panel with the values the gauge has reached.
        ASSERT_EQ(btl_panel_left.unit, v) << "tick " << t;
        EXPECT_EQ(btl_panel_left.variant, kPanelOwn);
        EXPECT_EQ(btl_panel_left.gauge_copy, 1u);
        EXPECT_EQ(btl_panel_left.shown_hp, plat::rd_i64(v, CHR::OFF_SHOWN_HP));
        EXPECT_EQ(v[CHR::OFF_GAUGE_MARK], 0) << "the panel took the mark";
    }
    EXPECT_EQ(plat::rd_i64(v, CHR::OFF_SHOWN_HP), 0);
    EXPECT_EQ(plat::rd_i64(v, CHR::OFF_SHOWN_MP), 20);
    EXPECT_EQ(btl_panel_left.shown_mp, 20);
    EXPECT_EQ(e->sprite2->w, 2 + 0) << "run down to the target: no fill";
}

} // namespace
