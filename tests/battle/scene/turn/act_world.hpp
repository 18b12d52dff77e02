// The turn engine's parts on the null device without the scene "main": a bound world for the units, the field's
// grid window and bars, the panels and the overlay; a frame steps the part under test, then the effects as the
// field tick and the unit drawing step them, then the hit areas. Balloons are read as soon as they open.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../../../ui/ui_fixture.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "battle_fixtures.hpp"
#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"

namespace turn_test {

constexpr int32_t kStrike = 1;

class ActWorld : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        uint8_t* strike = md.skill(kStrike, "こうげき");
        strike[SKL::OFF_SFX_KIND] = 1;
        strike[SKL::OFF_TARGET_KIND] = 3;
        plat::wr_i32(strike, SKL::OFF_AREA_KIND, 5);
        ASSERT_TRUE(md.bind());
        battle_world_clear();
        se_play_seen = [](SE_ID id) { stand_in_record(("se_play " + std::to_string(id)).c_str()); };
        measured_fps = 0;
        logic_ticks = 1;
        btl_map_ofs_x = btl_map_ofs_y = 0;
        btl_phase = kPhasePlayer;
        btl_phase_step = btl_player_state = 0;
        btl_hover_unit = -1;
        btl_panels_reset();
        btl_overlay_create();
        serifu_close();
    }
    void TearDown() override {
        serifu_close();
        btl_skill_win_close();
        btl_panels_release();
        btl_overlay_release();
        btl_grid_win_close();
        sysbar_close();
        comk_destroy();
        btl_eff_clear_all();
        se_play_seen = nullptr;
        logic_ticks = 0;
        UiFixture::TearDown();
    }

    // A unit standing on the field with plain values, the strike selected: the party's by default.
    static uint8_t* unit_at(int32_t col, int32_t row, uint32_t side = 1, int32_t kind = 8) {
        BattleUnit b(kind);
        b.side(side).cell(col, row).skill(kStrike).skills({kStrike});
        for (const auto& [stat, v] : std::vector<std::pair<int32_t, int64_t>>{
                 {0, 300}, {1, 40}, {2, 40}, {3, 10}, {7, 10}, {8, 30}, {12, 3}, {13, 1}})
            b.stat(stat, v);
        if (side != 1) b.automatic();
        uint8_t* u = b.make();
        for (uint32_t i = 0; i < CHR::RESIST_ENTRIES; i++) plat::wr_u16(u, CHR::OFF_RESIST_PCT + 2 * i, 100);
        btl_occupancy_build();
        return u;
    }
    // The field's grid and the pointer on a cell (its middle unless told), taken up by the hit areas.
    static void grid() { btl_grid_win_build(); }
    static void point_at(int32_t col, int32_t row, int32_t dy = 50) {
        key_kbd_mode = 0;
        mouse_x = btl_map_ofs_x + 80 * col + 40;
        mouse_y = btl_map_ofs_y + 80 * row + dy;
        hit_update();
    }

    // One frame of `step` with the keys of the frame, then the effects and the hit areas.
    void frame(const std::function<void()>& step, uint32_t trg = 0) {
        key_trg = trg;
        step();
        key_trg = 0;
        battle_effects_frame();
        if (serifu_active()) serifu_close(); // read at once
        hit_update();
    }
    // The action ticked until it is over (at most `limit` frames); whether it ended.
    bool act_to_end(int limit = 2000) {
        for (int i = 0; i < limit; i++) {
            bool over = false;
            frame([&] { over = btl_act_tick() != 0; });
            if (over) return true;
        }
        return false;
    }
    static int64_t calls(const std::string& call) {
        const auto& c = stand_in_calls();
        return std::count(c.begin(), c.end(), call);
    }
    static int64_t hp(const uint8_t* u) { return plat::rd_i64(u, CHR::OFF_HP); }
    static uint32_t state(const uint8_t* u) { return plat::rd_u32(u, CHR::OFF_STATE); }

    MasterData md;
};

} // namespace turn_test
