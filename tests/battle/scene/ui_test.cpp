#include "scene_world.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "ui/bars/system_bar.hpp"

namespace {

using ScreenResources = SceneWorld;

TEST_F(ScreenResources, LoadSetsUpHiddenSpritesAndReleaseGivesEverythingBack) {
    const int32_t sprites = spr_count;
    plat::wr_i64(sys_para, SP::OFF_LEVEL_GAUGE, 77);
    btl_map_ofs_x = 40;
    btl_map_ofs_y = -8;
    btl_eff_reset_all();
    btl_ui_load();
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_LEVEL_GAUGE), 0);
    EXPECT_EQ(btl_map_ofs_x, 0);
    EXPECT_EQ(btl_map_ofs_y, 0);
    ASSERT_NE(btl_spr_turn_banner, nullptr);
    ASSERT_NE(btl_spr_result_veil, nullptr);
    EXPECT_EQ(btl_spr_turn_banner->priority, 55);
    EXPECT_EQ(btl_spr_result_veil->priority, 178);
    EXPECT_EQ(btl_spr_result_veil->a, 64);
    for (SPR_DATA* s : {btl_spr_turn_banner, btl_spr_result_veil, btl_spr_field, btl_spr_sysbar_cursor})
        EXPECT_EQ(s->visible, 0);

    // Effects, gauges and pop-ups live when the scene ends.
    uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
    btl_eff_start(5, id(u));
    btl_eff_bar_hp(id(u), 5);
    btl_eff_start(kBtlEffRequestFall, id(u));
    btl_popup_hp_damage(u, 123456789);
    btl_eff_update();
    btl_ui_tex[kBtlTexTurnBanner] = tex_alloc(0);
    EXPECT_GT(spr_count, sprites + 8);

    sysbar_close(); // the scene's end closes the bar first
    btl_ui_release();
    EXPECT_EQ(spr_count, sprites);
    EXPECT_EQ(tex_count, 0);
    EXPECT_EQ(live_effects(), 0);
    for (TEX_DATA* t : btl_ui_tex) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(btl_spr_turn_banner, nullptr);
}

// The banner is never shown while effects run: a banner shown during an effect goes at the next dispatch.
TEST_F(ScreenResources, TheTurnBannerHidesWhileEffectsRun) {
    btl_ui_load();
    uint8_t* u = BattleUnit(683).side(2).cell(3, 2).make();
    btl_spr_turn_banner->visible = 1;
    btl_ui_mark_clear();
    btl_eff_update();
    EXPECT_EQ(btl_spr_turn_banner->visible, 1) << "no effect: the banner stays";
    ASSERT_NE(btl_eff_start(5, id(u)), nullptr);
    btl_ui_mark_clear();
    btl_eff_update(); // the step raises the flag
    btl_spr_turn_banner->visible = 1;
    btl_ui_mark_clear();
    EXPECT_EQ(btl_spr_turn_banner->visible, 0);
    sysbar_close();
    btl_ui_release();
}

// The stage builder's image in the table goes when a stage begins or ends; the other slots stay.
TEST_F(ScreenResources, TheStageImageIsGivenBackAlone) {
    btl_ui_tex[kBtlTexStageMarker] = tex_alloc(0);
    btl_ui_tex[kBtlTexResult] = tex_alloc(0);
    const int32_t textures = tex_count;
    btl_ui_marker_release();
    EXPECT_EQ(btl_ui_tex[kBtlTexStageMarker], nullptr);
    EXPECT_NE(btl_ui_tex[kBtlTexResult], nullptr);
    EXPECT_EQ(tex_count, textures - 1);
    btl_ui_marker_release(); // nothing left to give back
    EXPECT_EQ(tex_count, textures - 1);
    tex_release(btl_ui_tex[kBtlTexResult]);
    btl_ui_tex[kBtlTexResult] = nullptr;
}

} // namespace
