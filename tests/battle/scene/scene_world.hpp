// A bound world for the battle screen's effects and pop-ups: master data, an empty save block on the home field,
// empty sprite and texture pools, the map at the screen's corner, one tick a frame at 60 frames per second.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle_fixtures.hpp"
#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data_fixtures.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/device_test.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"

class SceneWorld : public ::testing::Test {
protected:
    // The unit drawing draws the units' pictures at once: the engine on the null device, made once, with the screen
    // quad that every sprite is drawn through (the device records the draws).
    static void SetUpTestSuite() {
        static bool started = false;
        if (started) return;
        started = true;
        plat::gpu::use_null_devices(true);
        engine_config.screen_width = 1280;
        engine_config.screen_height = 720;
        engine_config.windowed = 1;
        engine_config.scale_x = engine_config.scale_y = 1.0f;
        ASSERT_TRUE(Game3D::Initialize());
        ASSERT_TRUE(Game3D::Start());
        ASSERT_TRUE(CreateTextureMgr());
        ASSERT_TRUE(Game::RestoreVertexBuffer());
    }
    void SetUp() override {
        ASSERT_TRUE(md.bind());
        battle_world_clear();
        for (TEX_DATA*& t : btl_eff_tex) t = nullptr;
        for (TEX_DATA*& t : btl_ui_tex) t = nullptr;
        btl_panels_reset();
        spr_pool_clear();
        tex_pool_clear();
        win_pool_clear();
        btl_map_ofs_x = btl_map_ofs_y = 0;
        btl_ui_mark = 0;
        measured_fps = 0; // frame_step 16
        logic_ticks = 1;
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = 0;
        sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 0;
        serifu_state.active = 0;
        se_play_seen = [](SE_ID id) { stand_in_record(("se_play " + std::to_string(id)).c_str()); };
    }
    void TearDown() override {
        btl_panels_release();
        btl_eff_clear_all();
        se_play_seen = nullptr;
        logic_ticks = 0;
    }
    static int64_t calls(const std::string& call) {
        const auto& c = stand_in_calls();
        return std::count(c.begin(), c.end(), call);
    }
    static int32_t live_effects() {
        return static_cast<int32_t>(std::count_if(std::begin(btl_eff_pool), std::end(btl_eff_pool),
                                                  [](const BTL_EFFECT& e) { return e.in_use != 0; }));
    }
    static int32_t id(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_UNIT_ID); }
    // The stage-map drawing of one unit: its attached effect steps on the unit's picture.
    static void draw_unit(uint8_t* u, SPR_DATA* picture) {
        if (BTL_EFFECT* e = btl_eff_find_on_unit(u)) btl_eff_unit_overlay(u, e, picture);
    }
    MasterData md;
};
