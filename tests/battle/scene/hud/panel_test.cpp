// The unit status panels: one window however often the same unit is asked for, the side each role takes, the values
// a running gauge shows, the gauges' least fills, the resting unit's stamp and turns, the battle digits, and the
// requests the gauges make during a frame.
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "hud_world.hpp"
#include "platform/bytes.hpp"

namespace panel_test {

using namespace hud_test;

class Panel : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        if (HasFatalFailure()) return;
        waku_init_all();
    }
    // The draws of the panel's picture with the given picture's name, among the whole list.
    static std::vector<Draw> of(const std::vector<Draw>& all, const std::string& sheet) {
        std::vector<Draw> out;
        for (const Draw& d : all)
            if (d.sheet == sheet) out.push_back(d);
        return out;
    }
    static const plat::gpu::Texture* picture(GoWinImage i) { return gpu_of(go_win.tex[i]); }
    static int32_t quads_of(const plat::gpu::Texture* tex) {
        int32_t n = 0;
        for (const Drawn& d : drawn_quads(nd()->draws())) n += d.tex == tex ? 1 : 0;
        return n;
    }
    // The battle digits (at most four) that end at x on the row y of the last drawing.
    static int64_t number_at(int32_t right, int32_t y) {
        CTexture* t = btl_ui_tex[kBtlTexParaKaz]->texture;
        return drawn_digits(drawn_quads(nd()->draws()), gpu_of(btl_ui_tex[kBtlTexParaKaz]),
                            static_cast<float>(t->GetHeight()), static_cast<float>(y), static_cast<float>(right - 32),
                            static_cast<float>(right));
    }
};

TEST_F(Panel, TheSameUnitAgainCostsNothingAnotherUnitTakesANewWindow) {
    uint8_t* hero = BattleUnit(8).side(1).make();
    uint8_t* other = BattleUnit(8).side(1).make();
    const int32_t before = win_count();
    btl_panel_show_left(hero);
    EXPECT_EQ(win_count(), before + 1);
    WIN_DATA* first = btl_panel_left.window;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(btl_panel_left.sprite->x, 188);
    EXPECT_EQ(btl_panel_left.sprite->y, 586);
    EXPECT_EQ(btl_panel_left.sprite->w, 448);
    EXPECT_EQ(btl_panel_left.sprite->h, 102);
    EXPECT_EQ(btl_panel_left.sprite->priority, 25);
    EXPECT_EQ(btl_panel_left.sprite->tex, first->target);
    btl_panels_refresh();
    draw_panel(); // the frame draws it: no redraw pending
    EXPECT_EQ(btl_panel_left.redraw, 0u);
    btl_panel_show_left(hero);
    btl_panel_left_by_id(unit_id(hero));
    EXPECT_EQ(btl_panel_left.window, first);
    EXPECT_EQ(win_count(), before + 1);
    btl_panel_left_by_id(98765); // nobody
    EXPECT_EQ(btl_panel_left.unit, hero);

    // Another unit: a new window; the old one goes two frames later.
    btl_panel_show_left(other);
    EXPECT_NE(btl_panel_left.window, first);
    EXPECT_EQ(win_count(), before + 2);
    draw_panel();
    draw_panel();
    EXPECT_EQ(win_count(), before + 1);
    btl_panels_release();
    draw_panel();
    draw_panel();
    EXPECT_EQ(win_count(), before);
}

// Each role has its side and form; an own unit on the left brings its skill line.
TEST_F(Panel, EachRoleTakesItsSideAndForm) {
    struct Case {
        uint32_t side;
        BTL_PANEL* panel;
        int32_t x;
        uint32_t variant;
        bool skill_line;
    };
    for (const Case& c :
         {Case{1, &btl_panel_left, 188, kPanelOwn, true}, Case{2, &btl_panel_right, 644, kPanelEnemy, false},
          Case{12, &btl_panel_left, 188, kPanelOther, false}, Case{3, &btl_panel_right, 644, kPanelOther, false}}) {
        SCOPED_TRACE(c.side);
        btl_panels_release();
        uint8_t* u = BattleUnit(8).side(c.side).make();
        btl_panel_show_unit(unit_id(u));
        EXPECT_EQ(c.panel->unit, u);
        EXPECT_EQ(c.panel->x, c.x);
        EXPECT_EQ(c.panel->variant, c.variant);
        EXPECT_EQ(c.panel->sprite->w, c.variant == kPanelOwn ? 448 : 640);
        EXPECT_EQ(btl_skill_win != nullptr, c.skill_line);
        btl_panels_hide();
        EXPECT_EQ(c.panel->shown, 0u);
        EXPECT_EQ(c.panel->sprite->visible, 0);
        EXPECT_EQ(btl_skill_win, nullptr);
    }
    // The unit under the pointer goes to the right panel: an own unit in its own form.
    uint8_t* own = BattleUnit(8).side(1).make();
    btl_hover_unit = unit_id(own);
    btl_panel_show_hover();
    EXPECT_EQ(btl_panel_right.unit, own);
    EXPECT_EQ(btl_panel_right.variant, kPanelOwn);
    EXPECT_EQ(btl_panel_right.x, 644);
    // An acting enemy and its target: the enemy on the right, an own target on the left.
    uint8_t* enemy = BattleUnit(683).side(2).make();
    btl_actor = unit_id(enemy);
    btl_panel_show_pair(unit_id(own));
    EXPECT_EQ(btl_panel_right.unit, enemy);
    EXPECT_EQ(btl_panel_right.variant, kPanelEnemy);
    EXPECT_EQ(btl_panel_left.unit, own);
    EXPECT_EQ(btl_panel_left.variant, kPanelOwn);
    // An own actor on the left with its skill line, an enemy target on the right.
    btl_actor = unit_id(own);
    btl_panel_show_pair(unit_id(enemy));
    EXPECT_EQ(btl_panel_left.unit, own);
    EXPECT_EQ(btl_panel_right.unit, enemy);
    EXPECT_NE(btl_skill_win, nullptr);
    // An enemy actor's enemy target on the left at x 2.
    uint8_t* second = BattleUnit(683).side(2).make();
    btl_actor = unit_id(enemy);
    btl_panel_show_pair(unit_id(second));
    EXPECT_EQ(btl_panel_left.unit, second);
    EXPECT_EQ(btl_panel_left.x, 2);
    EXPECT_EQ(btl_panel_left.variant, kPanelEnemy);
    btl_actor = -1;
    btl_hover_unit = -100;
}

// While a gauge runs on the unit, the panel shows the gauge's values, and the unit keeps its own.
TEST_F(Panel, ARunningGaugeShowsItsValuesNotTheUnits) {
    uint8_t* hero = BattleUnit(8).side(1).stat(0, 300).stat(1, 90).make();
    plat::wr_i64(hero, CHR::OFF_HP, 120);
    plat::wr_i64(hero, CHR::OFF_MP, 30);
    plat::wr_i64(hero, CHR::OFF_SHOWN_HP, 250);
    plat::wr_i64(hero, CHR::OFF_SHOWN_MP, 77);
    hero[CHR::OFF_GAUGE_MARK] = 1;
    btl_panel_show_left(hero);
    EXPECT_EQ(hero[CHR::OFF_GAUGE_MARK], 0) << "the panel took the mark";
    draw_panel();
    EXPECT_EQ(number_at(236, 82), 250);
    EXPECT_EQ(number_at(273, 82), 300);
    EXPECT_EQ(number_at(133, 82), 77);
    EXPECT_EQ(number_at(170, 82), 90);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_HP), 120);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_MP), 30);
    // Without the mark the unit's own values.
    btl_panels_release();
    btl_panel_show_left(hero);
    draw_panel();
    EXPECT_EQ(number_at(236, 82), 120);
    EXPECT_EQ(number_at(133, 82), 30);
}

// The gauge fill is 2 pixels and the length: a unit without maximum HP still shows 1 while it has HP.
TEST_F(Panel, GaugesKeepASliverWhileAnyValueIsLeft) {
    struct Case {
        int64_t hp, max;
        int32_t fill;
    };
    for (const Case& c : {Case{5, 0, 3}, Case{0, 0, 2}, Case{150, 300, 2 + 37}, Case{1, 1000, 3}, Case{300, 300, 76},
                          Case{-4, 300, 2}, Case{900, 300, 76}}) {
        SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.max));
        btl_panels_release();
        uint8_t* u = BattleUnit(8).side(1).stat(0, c.max).make();
        plat::wr_i64(u, CHR::OFF_HP, c.hp);
        btl_panel_show_left(u);
        draw_panel();
        const std::vector<Draw> bars = of(draws(), "CID_BG_BTL_PARA");
        ASSERT_EQ(bars.size(), 4u) << "frame and fill of HP, then of MP";
        EXPECT_EQ(bars[0], (Draw{"CID_BG_BTL_PARA", {0, 8, 78, 7}, 4, 85, 78, 7, 255}));
        EXPECT_EQ(bars[1], (Draw{"CID_BG_BTL_PARA", {0, 0, c.fill, 7}, 4, 85, c.fill, 7, 255}));
        EXPECT_EQ(bars[2].y, 93);
    }
}

// A resting unit shows no gauges, the rest stamp and the turns left in the digits of the rest label.
TEST_F(Panel, ARestingUnitShowsItsStampAndTurnsInsteadOfGauges) {
    uint8_t* u = BattleUnit(8).side(1).state(CHR::STATE_RESTING).make();
    plat::wr_i64(u, CHR::OFF_REST_NEEDED, 20);
    plat::wr_i64(u, CHR::OFF_REST_PASSED, 8);
    btl_panel_show_left(u);
    draw_panel();
    EXPECT_TRUE(of(draws(), "CID_BG_BTL_PARA").empty());
    EXPECT_EQ(quads_of(picture(kGoImgYasumi)), 1);
    const plat::gpu::Texture* label = picture(kGoImgFukatuName);
    std::vector<std::pair<SourceRect, std::pair<int32_t, int32_t>>> parts;
    CTexture* t = go_win.tex[kGoImgFukatuName]->texture;
    for (const Drawn& d : drawn_quads(nd()->draws()))
        if (d.tex == label)
            parts.push_back({source_rect(d, static_cast<float>(t->GetWidth()), static_cast<float>(t->GetHeight())),
                             {static_cast<int32_t>(d.x), static_cast<int32_t>(d.y)}});
    using P = std::pair<SourceRect, std::pair<int32_t, int32_t>>;
    EXPECT_EQ(parts,
              (std::vector<P>{{{0, 0, 80, 32}, {0, 66}}, {{96, 32, 12, 15}, {28, 84}}, {{96, 16, 12, 15}, {16, 84}}}));
    // Nine turns: no tens.
    plat::wr_i64(u, CHR::OFF_REST_PASSED, 11);
    btl_panel_left.redraw = 1;
    btl_panels_refresh();
    draw_panel();
    EXPECT_EQ(quads_of(label), 2);
}

// The other role's panel is its board alone; the enemy's panel adds the stage's rewards.
TEST_F(Panel, AnotherRolesPanelIsItsBoardAlone) {
    uint8_t* u = BattleUnit(8).side(3).make();
    btl_panel_show_right_other(u);
    draw_panel();
    EXPECT_EQ(quads_of(picture(kGoImgEtc)), 1);
    EXPECT_TRUE(of(draws(), "CID_PARA_KAZ").empty());
    uint8_t* enemy = BattleUnit(683).side(2).make();
    plat::wr_i64(enemy, CHR::OFF_STAGE_EXP, 345);
    plat::wr_i64(enemy, CHR::OFF_STAGE_GOLD, 67);
    btl_panel_show_right(enemy);
    draw_panel();
    EXPECT_EQ(quads_of(picture(kGoImgTeki)), 1);
    EXPECT_EQ(number_at(474, 64), 345);
    EXPECT_EQ(number_at(474, 83), 67);
}

// MP of four digits or more is squeezed into the 26 pixels three digits take; fewer keep their 8-pixel cells.
TEST_F(Panel, LargeMpIsSqueezedIntoItsRoom) {
    uint8_t* u = BattleUnit(8).side(1).stat(1, 1500).make();
    plat::wr_i64(u, CHR::OFF_MP, 999);
    btl_panel_show_left(u);
    draw_panel();
    std::vector<Draw> mp, max_mp;
    for (const Draw& d : of(draws(), "CID_PARA_KAZ"))
        if (d.y == 82 && d.x >= 107 && d.x < 133)
            mp.push_back(d);
        else if (d.y == 82 && d.x >= 144 && d.x < 170)
            max_mp.push_back(d);
    ASSERT_EQ(mp.size(), 3u);
    for (const Draw& d : mp) EXPECT_EQ(d.w, 8);
    ASSERT_EQ(max_mp.size(), 4u);
    int32_t left = 170, right = 0;
    for (const Draw& d : max_mp) left = std::min(left, d.x), right = std::max(right, d.x + d.w);
    EXPECT_EQ(left, 170 - 26);
    EXPECT_EQ(right, 170);
    EXPECT_EQ(number_at(170, 82), 1500);
}

// The battle digits: a negative value shows its magnitude from the second column.
TEST_F(Panel, NegativeNumbersTakeTheirOwnColumn) {
    record([] {
        btl_num_draw(-305, 100, 10);
        btl_num_draw(42, 200, 10);
    });
    EXPECT_EQ(draws(), (std::vector<Draw>{{"CID_PARA_KAZ", {32, 80, 8, 14}, 92, 10, 8, 14, 255},
                                          {"CID_PARA_KAZ", {32, 0, 8, 14}, 84, 10, 8, 14, 255},
                                          {"CID_PARA_KAZ", {32, 48, 8, 14}, 76, 10, 8, 14, 255},
                                          {"CID_PARA_KAZ", {0, 32, 8, 14}, 192, 10, 8, 14, 255},
                                          {"CID_PARA_KAZ", {0, 64, 8, 14}, 184, 10, 8, 14, 255}}));
}

// The requests of a frame: the right one shows its unit as an enemy, the left one as an own unit, the third only
// takes the gauge mark; a request replaced gives its unit's mark back.
TEST_F(Panel, TheFramesRequestsAreServedOnce) {
    uint8_t* a = BattleUnit(683).side(2).make();
    uint8_t* b = BattleUnit(8).side(1).make();
    uint8_t* c = BattleUnit(8).side(1).make();
    uint8_t* d = BattleUnit(8).side(1).make();
    for (uint8_t* u : {a, b, c, d}) u[CHR::OFF_GAUGE_MARK] = 1;
    btl_panel_request_right(unit_id(a));
    btl_panel_request_left(unit_id(d));
    btl_panel_request_left(unit_id(b)); // replaces d
    EXPECT_EQ(d[CHR::OFF_GAUGE_MARK], 0);
    btl_panel_request_none(unit_id(c));
    btl_panel_requests_flush();
    EXPECT_EQ(btl_panel_right.unit, a);
    EXPECT_EQ(btl_panel_right.variant, kPanelEnemy);
    EXPECT_EQ(btl_panel_left.unit, b);
    EXPECT_EQ(btl_panel_left.variant, kPanelOwn);
    for (uint8_t* u : {a, b, c}) EXPECT_EQ(u[CHR::OFF_GAUGE_MARK], 0);
    // Served: the next flush changes nothing.
    btl_panel_hide(&btl_panel_right);
    btl_panel_requests_flush();
    EXPECT_EQ(btl_panel_right.unit, nullptr);
}

// The skill column: the unit's five skills, a band behind the one it uses.
TEST_F(Panel, TheSkillInUseHasItsBand) {
    uint8_t* u = BattleUnit(8).side(1).skills({1, 10, 37, 40, 41}).make();
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 2);
    btl_panel_show_left(u);
    draw_panel();
    std::vector<Drawn> bands;
    for (const Drawn& q : drawn_quads(nd()->draws()))
        if (!q.tex && q.w == 66) bands.push_back(q);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].x, 378);
    EXPECT_EQ(bands[0].y, 5 + 19 * 2);
    EXPECT_EQ(bands[0].h, 16);
    EXPECT_EQ(bands[0].colour & 0xFFFFFF, 0xE0E040u);
}

} // namespace panel_test
