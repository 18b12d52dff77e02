// The range overlay: the exact draws of the move and target layers over a small field, the hit figure and the
// judgement icons that a real action's playback hides, the action buttons' four placements, and the layers that
// need the grid window's hovered cell.
#include <cstring>

#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/para_layout.hpp"
#include "hud_world.hpp"
#include "quest/screens/map_draw.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"

namespace overlay_test {

using namespace hud_test;

constexpr int32_t kSpell = 500, kStrike = 501;
constexpr uint8_t kClassSpell = 3, kClassStrike = 1;

class Overlay : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        if (HasFatalFailure()) return;
        md.skill(kSpell, "ほのお", 1)[SKL::OFF_SFX_KIND] = kClassSpell;
        md.skill(kStrike, "こうげき", 0)[SKL::OFF_SFX_KIND] = kClassStrike;
        ASSERT_TRUE(md.bind());
        std::fill(std::begin(btl_move_map), std::end(btl_move_map), 0);
        std::fill(std::begin(btl_mark_map), std::end(btl_mark_map), 0);
        btl_target_list.count = btl_chest_list.count = 0;
        btl_marked_count = 0;
    }
    static int32_t cell(int32_t c, int32_t r) { return btl_cell(c, r); }
    // The hero at (3, 2) acting with the skill, an enemy in reach at (5, 2), another that could be reached from
    // elsewhere at (7, 3), a treasure chest at (4, 4).
    void field(int32_t skill) {
        hero = BattleUnit(8).side(1).cell(3, 2).skill(skill).make();
        near = BattleUnit(683).side(2).cell(5, 2).make();
        far = BattleUnit(683).side(2).cell(7, 3).make();
        chest = BattleUnit(661).side(2).cell(4, 4).make();
        btl_occupancy_build();
    }
    static void list(BTL_UNIT_LIST& l, std::initializer_list<const uint8_t*> units) {
        l.count = 0;
        for (const uint8_t* u : units) l.ids[l.count++] = unit_id(u);
    }
    static int32_t judged(const uint8_t* actor, const uint8_t* target) {
        return btl_ai_simulate_fwd(unit_id(actor), unit_id(target));
    }
    static void draw_overlay() {
        record([] { btl_overlay_draw(btl_overlay.sprite); });
    }
    uint8_t *hero = nullptr, *near = nullptr, *far = nullptr, *chest = nullptr;
};

// The move layer, then the targets: the one in reach with its judgement, the chest, the marked cells (half seen
// where the unit can only be reached from elsewhere, a marked empty cell with its frame alone), and the two action
// buttons over the hovered cell, the hovered one lit.
TEST_F(Overlay, TheMoveAndTargetLayersDrawExactlyTheseMarks) {
    field(kSpell);
    for (int32_t c : {cell(3, 1), cell(2, 2), cell(4, 2), cell(3, 3)}) btl_move_map[c] = 1;
    list(btl_target_list, {near});
    list(btl_chest_list, {chest});
    btl_mark_map[cell(5, 2)] = 1; // the target in reach, already framed
    btl_mark_map[cell(7, 3)] = 2;
    btl_mark_map[cell(6, 5)] = 1; // nobody there
    btl_overlay_reset();
    btl_act_sel = BTL_ACT_SEL{2, {kActMove, kActAttack}, 1, cell(4, 2)};
    btl_overlay_move_on();
    btl_overlay_targets_on(unit_id(hero));
    const int32_t j_near = judged(hero, near), j_far = judged(hero, far);
    draw_overlay();
    const std::vector<Draw> want = {
        {"CID_SEL_WAKU", {0, 160, 80, 80}, 240, 80, 80, 80, 255},
        {"CID_SEL_WAKU", {0, 160, 80, 80}, 160, 160, 80, 80, 255},
        {"CID_SEL_WAKU", {0, 160, 80, 80}, 320, 160, 80, 80, 255},
        {"CID_SEL_WAKU", {0, 160, 80, 80}, 240, 240, 80, 80, 255},
        {"CID_SEL_WAKU", {0, 80, 80, 80}, 400, 160, 80, 80, 255},
        {"CID_HANTEI", {0, 16 * j_near, 11, 11}, 406, 166, 11, 11, 255},
        {"CID_SEL_WAKU", {0, 80, 80, 80}, 320, 320, 80, 80, 255},
        {"CID_SEL_WAKU", {0, 80, 80, 80}, 560, 240, 80, 80, 128},
        {"CID_HANTEI", {0, 16 * j_far, 11, 11}, 566, 246, 11, 11, 255},
        {"CID_SEL_WAKU", {0, 80, 80, 80}, 480, 400, 80, 80, 255},
        {"CID_BTL_ACT_SEL_OFF", {0, 180, 80, 44}, 320, 180, 80, 44, 255},
        {"CID_BTL_ACT_SEL_ON", {0, 160, 80, 20}, 320, 160, 80, 20, 255},
    };
    EXPECT_EQ(draws(), want);

    // The map offsets move every mark; a reset leaves nothing to draw.
    btl_map_ofs_x = -80;
    draw_overlay();
    ASSERT_FALSE(draws().empty());
    EXPECT_EQ(draws()[0].x, 160);
    btl_map_ofs_x = 0;
    btl_overlay_reset();
    draw_overlay();
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(btl_act_sel.count, 0);
    EXPECT_EQ(btl_act_sel.cell, -1);
    EXPECT_EQ(btl_act_sel.hovered, -1);
}

// A striking skill writes its chance under the target: "命", the number in three full-width places and "％", in
// the 14-pixel font at (cell + 8, cell + 33). While a real action plays, the frames stay and the figures go.
TEST_F(Overlay, TheHitFigureAndTheJudgementGoWhileARealActionPlays) {
    field(kStrike);
    list(btl_target_list, {near});
    btl_overlay_reset();
    btl_overlay_targets_on(unit_id(hero));
    const int64_t chance = btl_hit_chance(hero, near, kStrike);
    char figure[32] = "命";
    sjis_cat_num64(figure, chance, 3);
    std::strcat(figure, "％");
    // The figure's glyphs as the font draws them, one 14 apart from the cell's corner + (8, 33).
    std::vector<Draw> glyphs;
    font_set_load(font_set_14);
    record([&] { font_draw_text_fit(font_set_14, 408, 193, 255, 255, 255, 14, 14, 100, 100, 80, figure); });
    glyphs = draws();
    ASSERT_FALSE(glyphs.empty());

    draw_overlay();
    std::vector<Draw> got = draws();
    ASSERT_EQ(got.size(), 2 + glyphs.size());
    EXPECT_EQ(got[0].sheet, "CID_SEL_WAKU");
    EXPECT_EQ(got[1].sheet, "CID_HANTEI");
    EXPECT_EQ(std::vector<Draw>(got.begin() + 2, got.end()), glyphs);

    btl_log_used_flag = 1;
    draw_overlay();
    got = draws();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sheet, "CID_SEL_WAKU");
    btl_log_used_flag = 0;
}

// The action buttons: one of them, by its code, or two with the move under the attack.
TEST_F(Overlay, TheActionButtonsStandWhereTheirCountAndCodesSay) {
    field(kSpell);
    struct Case {
        const char* what;
        BTL_ACT_SEL sel;
        std::vector<Draw> want;
    };
    const Case cases[] = {
        {"a move alone, 28 below the top",
         {1, {kActMove, 0}, 0, cell(2, 1)},
         {{"CID_BTL_ACT_SEL_ON", {0, 0, 80, 24}, 160, 108, 80, 24, 255}}},
        {"a chest alone",
         {1, {kActChest, 0}, 0, cell(2, 1)},
         {{"CID_BTL_ACT_SEL_ON", {0, 64, 80, 24}, 160, 108, 80, 24, 255}}},
        {"out of reach: the tall picture, 16 below the top",
         {1, {kActOutOfReach, 0}, 0, cell(2, 1)},
         {{"CID_BTL_ACT_SEL_ON", {0, 96, 80, 48}, 160, 96, 80, 48, 255}}},
        {"a move under an attack, nothing hovered",
         {2, {kActMove, kActAttack}, -1, cell(2, 1)},
         {{"CID_BTL_ACT_SEL_OFF", {0, 180, 80, 44}, 160, 100, 80, 44, 255},
          {"CID_BTL_ACT_SEL_OFF", {0, 160, 80, 20}, 160, 80, 80, 20, 255}}},
        {"a chest under an attack, the chest hovered",
         {2, {kActChest, kActAttack}, 0, cell(2, 1)},
         {{"CID_BTL_ACT_SEL_ON", {0, 64, 80, 24}, 160, 100, 80, 24, 255},
          {"CID_BTL_ACT_SEL_OFF", {0, 160, 80, 20}, 160, 80, 80, 20, 255}}},
        {"a move under a chest",
         {2, {kActMove, kActChest}, 1, cell(2, 1)},
         {{"CID_BTL_ACT_SEL_OFF", {0, 180, 80, 44}, 160, 100, 80, 44, 255},
          {"CID_BTL_ACT_SEL_ON", {0, 64, 80, 24}, 160, 80, 80, 24, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        btl_overlay_reset();
        btl_overlay_targets_on(unit_id(hero));
        btl_act_sel = c.sel;
        draw_overlay();
        EXPECT_EQ(draws(), c.want);
    }
}

// The marked units (the targets of the running action) get a frame each; the unit-info layer shows a unit's name
// plate, bars and statuses as the strip does.
TEST_F(Overlay, MarkedUnitsAndOneUnitsInformation) {
    field(kSpell);
    btl_overlay_reset();
    btl_marked_list[0] = unit_id(near);
    btl_marked_list[1] = unit_id(far);
    btl_marked_list[2] = 12345; // nobody: nothing
    btl_marked_count = 3;
    btl_overlay_marks_on();
    draw_overlay();
    EXPECT_EQ(draws(), (std::vector<Draw>{{"CID_SEL_WAKU", {0, 80, 80, 80}, 400, 160, 80, 80, 255},
                                          {"CID_SEL_WAKU", {0, 80, 80, 80}, 560, 240, 80, 80, 255}}));

    btl_overlay_reset();
    btl_overlay_unit_info_on(unit_id(near));
    draw_overlay();
    const std::vector<Draw> info = draws();
    record([&] {
        map_draw_name_plate(near, nullptr);
        map_draw_hp_gauge(near, nullptr);
        map_draw_status_icons(near, nullptr);
    });
    EXPECT_FALSE(info.empty());
    EXPECT_EQ(info, draws());
    btl_overlay_unit_info_on(99999);
    draw_overlay();
    EXPECT_TRUE(draws().empty()) << "a unit id that names nobody draws nothing";
}

// The area, the band and the two layers under the units need the grid window's hovered cell: without the window
// they draw nothing.
TEST_F(Overlay, WithoutTheGridWindowTheAreaBandAndUnderLayersDrawNothing) {
    field(kSpell);
    ASSERT_EQ(btl_grid_win, nullptr);
    btl_actor = unit_id(hero);
    btl_overlay_reset();
    btl_overlay_area_on();
    btl_overlay_band_on(2);
    draw_overlay();
    EXPECT_TRUE(draws().empty());
    record([] {
        btl_overlay_draw_range();
        btl_overlay_draw_enemies();
    });
    EXPECT_TRUE(draws().empty());
    btl_actor = -1;
}

// The sprite lives from the start of the scene to its end, under everything of the field but the strip.
TEST_F(Overlay, TheOverlaySpriteIsMadeOnceAndGivenBack) {
    ASSERT_NE(btl_overlay.sprite, nullptr);
    EXPECT_EQ(btl_overlay.sprite->priority, 6);
    EXPECT_EQ(btl_overlay.sprite->visible, 1);
    EXPECT_EQ(btl_overlay.sprite->draw_proc, btl_overlay_draw);
    EXPECT_EQ(btl_overlay.unit_info_id, -1);
    EXPECT_EQ(btl_overlay.targets_actor, -1);
    const int32_t used = spr_count;
    btl_overlay_release();
    EXPECT_EQ(btl_overlay.sprite, nullptr);
    EXPECT_EQ(spr_count, used - 1);
}

} // namespace overlay_test
