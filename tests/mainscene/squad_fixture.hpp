// The squad screen on the null device: a new game in the field, the squad mode entered from the system bar as the
// player enters it, the mouse moved, pressed, held and let go frame by frame as the input layer would, and every
// sound effect asked for recorded in order.
#pragma once
#include <string>
#include <vector>

#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "main_scene_fixture.hpp"
#include "mainscene/go_win/butai.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/held_icon.hpp"

namespace main_test {

inline std::vector<SE_ID>& heard_sounds() {
    static std::vector<SE_ID> heard;
    return heard;
}

class SquadScreen : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        heard_sounds().clear();
        se_play_seen = [](SE_ID id) { heard_sounds().push_back(id); };
    }
    void TearDown() override {
        se_play_seen = nullptr;
        key_hold = key_rep = 0;
        MainScene::TearDown();
    }

    // The field, then the squad mode; its first visit's explanation counted as seen unless asked for.
    void into_squad(bool first_visit_seen = true) {
        into_field();
        if (HasFatalFailure()) return;
        if (first_visit_seen) sys_para[SP::OFF_EVENT_SEEN + 155] = 1;
        main_mode_request(MAIN_MODE_BUTAI);
        frame();
        ASSERT_EQ(main_mode_cur, MAIN_MODE_BUTAI);
        ASSERT_EQ(go_win.open, 1);
    }
    uint8_t* hero() const { return go_win_unit_at(0); }

    // --- the mouse, one frame each (point() of the scene's fixture moves it) ---
    void move_to(int32_t x, int32_t y) { point(x, y); }
    void press_at(int32_t x, int32_t y) {
        point(x, y);
        mouse_x = x, mouse_y = y;
        key_hold |= KEY_LBUTTON;
        frame(KEY_LBUTTON);
    }
    void release_at(int32_t x, int32_t y) {
        mouse_x = x, mouse_y = y;
        key_hold &= ~KEY_LBUTTON;
        frame();
    }
    // Picks at one point, moves over the other for two frames and lets go there.
    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        press_at(x0, y0);
        mouse_x = x1, mouse_y = y1;
        frame();
        frame();
        release_at(x1, y1);
    }
    // A point inside list row `row` and the screen point of a battle cell.
    static int32_t row_x() { return kGoWinRowX + 100; }
    static int32_t row_y(int32_t row) { return kGoWinRowY + kGoWinRowH * row + 50; }
    static int32_t cell_x(int32_t column) { return btl_map_ofs_x + 80 * column + 40; }
    static int32_t cell_y(int32_t row) { return btl_map_ofs_y + 80 * row + 20; }

    static std::vector<SE_ID> sounds() {
        std::vector<SE_ID> s = heard_sounds();
        heard_sounds().clear();
        return s;
    }
};

} // namespace main_test
