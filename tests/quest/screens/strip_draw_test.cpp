// The strip drawn through the fog sprite's callback on the null device: the layers of a cell in their order, the
// units' fall stepped by their own drawing, the decorations, the fog and the field notices.
#include "data/chr_para_layout.hpp"
#include "strip_world.hpp"

#include "data/sys_para_layout.hpp"
#include "ui/notices/field_info.hpp"

namespace {

using namespace strip_test;

class StripDraw : public StripWorld {};

// A defeated enemy at cell (3, 2) fades for 16 ticks on its own picture as the strip draws it, is counted as
// defeated once, and the field turns quiet on the frame after: the phase handler's poll comes before the tick.
TEST_F(StripDraw, AFallFadesOnTheDrawnUnitAndCountsTheDefeatOnce) {
    uint8_t* enemy = BattleUnit(kEnemyKind).side(2).cell(3, 2).make();
    ASSERT_NE(btl_eff_start(kBtlEffRequestFall, id(enemy)), nullptr);
    std::vector<int32_t> alphas;
    int32_t quiet_frame = 0;
    for (int32_t f = 1; f <= 40 && !quiet_frame; f++) {
        if (btl_eff_idle()) quiet_frame = f;
        frame();
        const std::vector<Drawn> q = drawn();
        const int32_t i = find(q, unit_picture(kEnemyKind), 240, 160);
        if (i >= 0) alphas.push_back(static_cast<int32_t>(q[static_cast<size_t>(i)].colour >> 24));
        if (f < 16) {
            EXPECT_EQ(plat::rd_u64(sys_para, SP::OFF_DEFEAT_COUNTER), 0u) << f;
        }
    }
    ASSERT_EQ(alphas.size(), 15u); // the 16th step ends the fall instead of drawing
    for (size_t i = 0; i < alphas.size(); i++) EXPECT_EQ(alphas[i], 255 - 16 * static_cast<int32_t>(i + 1)) << i;
    EXPECT_EQ(plat::rd_u64(sys_para, SP::OFF_DEFEAT_COUNTER), 1u);
    EXPECT_EQ(quiet_frame, 17);
    frame();
    EXPECT_EQ(count(drawn(), unit_picture(kEnemyKind)), 0) << "a defeated unit leaves the strip";
}

// A party unit going into the castle turns round: standing, its picture is drawn as it is; once the unit has gone,
// the picture that slides off to the left is drawn mirrored left-right, upright.
TEST_F(StripDraw, AUnitGoingIntoTheCastleTurnsRound) {
    uint8_t* hero = BattleUnit(kHeroKind).side(1).cell(4, 2).make();
    frame();
    std::vector<Drawn> q = drawn();
    int32_t i = find(q, unit_picture(kHeroKind), 320, 160);
    ASSERT_GE(i, 0);
    EXPECT_LT(q[static_cast<size_t>(i)].u0, q[static_cast<size_t>(i)].u1);

    plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_HIDDEN);
    ASSERT_NE(btl_eff_start(kBtlEffSkip, id(hero)), nullptr);
    frame();
    q = drawn();
    EXPECT_EQ(find(q, unit_picture(kHeroKind), 320, 160), -1) << "gone from its cell";
    i = find(q, unit_picture(kHeroKind), 300, 160);
    ASSERT_GE(i, 0);
    EXPECT_GT(q[static_cast<size_t>(i)].u0, q[static_cast<size_t>(i)].u1);
    EXPECT_LT(q[static_cast<size_t>(i)].v0, q[static_cast<size_t>(i)].v1);
}

// The order of one cell: its column's back picture, then the unit standing in it, then the front picture's cell,
// which lies 20 pixels lower than the unit's box. A clear front cell is not drawn; a flyer stands over the front.
TEST_F(StripDraw, BackUnitAndFrontLayersInOrder) {
    set_kind(md, kFlyerKind, 1);
    BattleUnit(kEnemyKind).side(2).cell(3, 2).make();
    BattleUnit(kHeroKind).side(1).cell(4, 2).make();
    BattleUnit(kFlyerKind).side(2).cell(5, 2).make();
    frame();
    const std::vector<Drawn> q = drawn();
    const int32_t back = find(q, back_picture(), 240, -60);
    const int32_t unit = find(q, unit_picture(kEnemyKind), 240, 160);
    const int32_t front = find(q, front_picture_tex(), 240, 180);
    ASSERT_GE(back, 0);
    ASSERT_GE(unit, 0);
    ASSERT_GE(front, 0);
    EXPECT_LT(back, unit);
    EXPECT_LT(unit, front);
    EXPECT_EQ(q[static_cast<size_t>(back)].h, 800);

    // The hero's cell (4, 3) of the front picture is clear: nothing of the front picture there.
    EXPECT_GE(find(q, unit_picture(kHeroKind), 320, 160), 0);
    EXPECT_EQ(find(q, front_picture_tex(), 320, 180), -1);
    EXPECT_EQ(count(q, front_picture_tex()), 3); // the three cells that hold something

    const int32_t flyer = find(q, unit_picture(kFlyerKind), 400, 160);
    const int32_t over = find(q, front_picture_tex(), 400, 180);
    ASSERT_GE(flyer, 0);
    ASSERT_GE(over, 0);
    EXPECT_LT(over, flyer);
}

// Gauges: a unit whose maximum HP or MP is 0 shows a fill of 1 + 2 pixels while it has any, 2 pixels without;
// ordinary values fill value x 74 / maximum + 2. With the HUD flag off an enemy shows none.
TEST_F(StripDraw, GaugesWithAndWithoutAMaximum) {
    struct Case {
        int64_t max_hp, hp, max_mp, mp;
        float hp_fill, mp_fill;
    };
    const Case cases[] = {
        {0, 5, 0, 0, 3, 2},
        {100, 50, 10, 10, 39, 76},
        {100, 0, 0, 7, 2, 3},
    };
    map_detail_on = 1;
    for (const Case& c : cases) {
        battle_world_clear();
        uint8_t* u = BattleUnit(kEnemyKind).side(2).cell(3, 2).make();
        plat::wr_i64(u, CHR::OFF_FINAL, c.max_hp);
        plat::wr_i64(u, CHR::OFF_FINAL + 8, c.max_mp);
        plat::wr_i64(u, CHR::OFF_HP, c.hp);
        plat::wr_i64(u, CHR::OFF_MP, c.mp);
        frame();
        const std::vector<Drawn> q = drawn();
        const int32_t hp_frame = find(q, label_sheet(), 241, 224);
        const int32_t mp_frame = find(q, label_sheet(), 241, 232);
        ASSERT_GE(hp_frame, 0) << c.max_hp;
        ASSERT_GE(mp_frame, 0) << c.max_mp;
        EXPECT_EQ(q[static_cast<size_t>(hp_frame)].w, 78);
        EXPECT_EQ(q[static_cast<size_t>(hp_frame) + 1].w, c.hp_fill) << c.max_hp << " " << c.hp;
        EXPECT_EQ(q[static_cast<size_t>(mp_frame) + 1].w, c.mp_fill) << c.max_mp << " " << c.mp;
    }
    map_detail_on = 0;
    frame();
    EXPECT_EQ(find(drawn(), label_sheet(), 241, 224), -1);
}

// The name plate of a party unit shows while the pointer rests on it (or the HUD flag is on); the chosen unit also
// gets its marker frame.
TEST_F(StripDraw, ThePlateFollowsThePointerAndTheChosenUnitIsFramed) {
    uint8_t* hero = BattleUnit(kHeroKind).side(1).cell(2, 3).make();
    const plat::gpu::Texture* frame_sheet = gpu_of(btl_ui_tex[kBtlTexSelWaku]);
    frame();
    EXPECT_EQ(find(drawn(), label_sheet(), 160, 240), -1);
    btl_hover_unit = id(hero);
    frame();
    EXPECT_GE(find(drawn(), label_sheet(), 160, 240), 0);
    EXPECT_EQ(find(drawn(), frame_sheet, 160, 240), -1);
    btl_hover_unit = -100;
    btl_sel_unit = id(hero);
    frame();
    EXPECT_GE(find(drawn(), label_sheet(), 160, 240), 0);
    EXPECT_GE(find(drawn(), frame_sheet, 160, 240), 0);
    btl_sel_unit = -1;
    map_detail_on = 1;
    frame();
    EXPECT_GE(find(drawn(), label_sheet(), 160, 240), 0);
    map_detail_on = 0;
}

// An acted enemy is drawn reddened with its acted mark; a unit of the side-3 map stands 14 pixels lower.
TEST_F(StripDraw, ActedUnitsAndTheSideThreeUnit) {
    BattleUnit(kEnemyKind).side(2).cell(3, 2).state(CHR::STATE_ACTED).make();
    frame();
    const std::vector<Drawn> q = drawn();
    const int32_t i = find(q, unit_picture(kEnemyKind), 240, 160);
    ASSERT_GE(i, 0);
    EXPECT_EQ(q[static_cast<size_t>(i)].colour, 0xFFFF4040u);
    EXPECT_GE(find(q, label_sheet(), 241, 210), 0);

    battle_world_clear();
    deploy_list_add(BattleUnit(kEnemyKind).side(3).cell(6, 1).make());
    frame();
    EXPECT_GE(find(drawn(), unit_picture(kEnemyKind), 480, 94), 0);
}

// The fog drifts over the strip while a special encounter runs, white at half its strength, and the field
// notices are painted over both by the fog sprite's draw, outside a mission only.
TEST_F(StripDraw, FogAndFieldNotices) {
    const plat::gpu::Texture* fog = gpu_of(map_kiri.bg);
    frame();
    EXPECT_EQ(count(drawn(), fog), 0);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 1);
    map_kiri_update();
    for (int32_t f = 0; f < 64; f++) frame(); // 1,024 units: fully in
    std::vector<Drawn> q = drawn();
    ASSERT_EQ(count(q, fog), 3);
    const int32_t first = find(q, fog, -static_cast<float>(map_kiri_offset()), 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(q[static_cast<size_t>(first)].colour, 0x7FFFFFFFu); // 255 x 50 %

    field_info_tex[1] = tex_load("CID_BG_BTL_PARA"); // any picture stands for the notice's board
    field_info_list.notice[0] = FIELD_NOTICE{1, 12, 1, 26, 0, 0, 0, -1, 0};
    field_info_list.count = 1;
    frame();
    EXPECT_GE(find(drawn(), gpu_of(field_info_tex[1]), 2, 2), 0);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    frame();
    EXPECT_EQ(find(drawn(), gpu_of(field_info_tex[1]), 2, 2), -1);
    field_info_list.count = 0;
    field_info_list.notice[0] = FIELD_NOTICE{};
    tex_release(field_info_tex[1]);
    field_info_tex[1] = nullptr;
}

} // namespace
