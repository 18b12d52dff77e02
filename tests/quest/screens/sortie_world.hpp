// The sortie screens played headless: a new game in the scene "main" on the null device with the demo's pictures,
// fonts and events, the program's whole frame each time (the top-level machine with its events, the hit areas,
// the fade and the drawing), and the pointer and buttons of a player. The game holds a few units of the player, the
// quests and the treasure maps a test puts on its board.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../mainscene/main_scene_fixture.hpp"
#include "../../mainscene/main_world.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_units.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "quest/formation.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_services.hpp"
#include "quest/screens/btl_setup.hpp"
#include "quest/screens/quest_board.hpp"
#include "quest/screens/tizu_screen.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_view.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/scene.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace sortie_test {

// The quest board's client (the village head) and the kinds of the companions.
constexpr int32_t kClient = 268, kCompanion = 600, kRewardItem = 10;
constexpr int32_t kQuestBoardSeen = 394, kMapsSeen = 398;
// The system bar's quest board and treasure-map buttons.
constexpr int32_t kSysbarQuest = 6, kSysbarTizu = 7;

inline para::TableCounts sortie_counts() {
    para::TableCounts c = MasterData::default_counts();
    c.n[para::TBL_QUEST] = QUESTP::COUNT;
    return c;
}

class SortieWorld : public main_test::MainScene {
protected:
    SortieWorld() : data(sortie_counts()) {}
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        // The boards' settings live for a run: each test starts from a new one.
        quest_board = QUEST_BOARD{};
        tizu_screen = TIZU_SCREEN{};
        tizu_tab = kTizuTabBattle;
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        sys_save_default();
        sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 1;
        talking_scene();
        if (HasFatalFailure()) return;
        // The scene's own master data, with room for every quest definition.
        data.kind_of(8, "ヒーロー").cls(10).curve({40, 10}).base({35, 12}).dword(36, 100);
        items_standard(data);
        data.kind_of(kClient, "むらのおさ");
        data.kind_of(kCompanion, "ぷるぷる").cls(1).curve({20, 5}).base({30, 8}).cost(10, 50);
        plat::wr_i32(data.record(para::TBL_STAGE, 1), STAGEP::OFF_MAP_ID, 1);
        plat::wr_i32(data.record(para::TBL_MAP, 1), MAPP::OFF_LAYERS, 1); // "E_D_01": its view is the demo's
        ASSERT_TRUE(data.bind());
    }
    void TearDown() override {
        talking_scene_end();
        chr_gfx_release_all();
        btl_setup_outer = kSetupEnter;
        MainScene::TearDown();
    }

    // A new game on the field with the quest board and the treasure maps unlocked; nothing on the boards yet.
    void new_field(int32_t slot = 2) {
        play_time_ms = 0;
        new_game(slot);
        enter_scene();
        btl_enemies_clear();
        sys_para[SP::OFF_EVENT_SEEN + kQuestBoardSeen] = 1;
        sys_para[SP::OFF_EVENT_SEEN + kMapsSeen] = 1;
        scene_state = kSceneInGame;
        ingame_state = kInGameMain;
        whole_loop = true;
        ASSERT_TRUE(run_until([] { return main_mode_cur == MAIN_MODE_FIELD && settled(); }, 200));
    }
    // `n` companions ready in the castle, ids 300 ... (the hero is the game's first unit).
    std::vector<int32_t> companions(int32_t n) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < n; i++) {
            uint8_t* u = UnitSpec(kCompanion).level(3).name("なかま").recalc().make();
            ids.push_back(plat::rd_i32(u, CHR::OFF_UNIT_ID));
        }
        chr_list_build();
        return ids;
    }
    // A generated extermination quest of the village head on stage 1; its id.
    int32_t generated_quest(int32_t level = 5) {
        uint8_t* q = quest_alloc();
        EXPECT_NE(q, nullptr);
        if (!q) return 0;
        q[QUEST::OFF_GENERATED] = 1;
        plat::wr_i32(q, QUEST::OFF_KIND, 12);
        plat::wr_i32(q, QUEST::OFF_AREA, kClient);
        plat::wr_i32(q, QUEST::OFF_PLACE, 6);
        plat::wr_i32(q, QUEST::OFF_STAGE, 1);
        plat::wr_i64(q, QUEST::OFF_LEVEL, level);
        plat::wr_i32(q, QUEST::OFF_REWARD, kRewardItem);
        plat::wr_i32(q, QUEST::OFF_TIME_LIMIT, 10);
        return plat::rd_i32(q, QUEST::OFF_ID);
    }

    // The scene runs again after its last fade.
    static bool settled() { return scene_state == kSceneInGame && fade_work.finished != 0; }
    // Frames until the condition holds (at most `limit`).
    bool run_until(const std::function<bool()>& until, int limit = 600) {
        for (int i = 0; i < limit; i++) {
            if (until()) return true;
            frame();
        }
        return until();
    }
    // A press of the left button at a point and its release, a frame each, as a player clicks.
    void tap(int32_t x, int32_t y) {
        point(x, y);
        key_hold = KEY_LBUTTON;
        frame(KEY_LBUTTON);
        key_hold = 0;
        frame();
    }
    // One notch of the wheel down under the pointer: a frame with it, then one without.
    void wheel_notch_down() {
        key_hold = KEY_WHEEL_DOWN;
        mouse_wheel_delta = -120;
        frame();
        key_hold = 0;
        mouse_wheel_delta = 0;
        frame();
    }
    // A unit dragged with the left button from one point to another.
    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        point(x0, y0);
        key_hold = KEY_LBUTTON;
        frame(KEY_LBUTTON);
        mouse_x = (x0 + x1) / 2, mouse_y = (y0 + y1) / 2;
        frame();
        mouse_x = x1, mouse_y = y1;
        frame();
        key_hold = 0;
        frame();
        frame();
    }
    // The screen's centre of a formation cell, of a row of the character window, of a row of a shared list.
    static int32_t cell_x(int32_t cell) { return 152 + 80 * (cell / 5) + 40; }
    static int32_t cell_y(int32_t cell) { return 80 + 80 * (cell % 5) + 40; }
    static int32_t go_row_y(int32_t row) { return kGoWinRowY + kGoWinRowH * row + 50; }
    static constexpr int32_t kGoRowX = kGoWinRowX + 100;
    static int32_t list_row_y(int32_t row) { return 51 + 24 * row + 12; }
    static constexpr int32_t kListRowX = 200;
    // The row a treasure map stands on in the map screen's shown list (its first row shown).
    static int32_t map_row_of(int32_t id) {
        const int32_t* begin = tizu_screen.shown;
        const int32_t* end = begin + tizu_screen.shown_count;
        const int32_t* at = std::find(begin, end, id);
        EXPECT_NE(at, end) << "map " << id;
        return static_cast<int32_t>(at - begin);
    }
    void click_map(int32_t id) { tap(kListRowX, list_row_y(map_row_of(id))); }
    // The system bar's button, clicked; then frames until the mode is current and faded in.
    void open_from_sysbar(int32_t position, int32_t mode) {
        tap(main_test::sysbar_x(position), main_test::kSysbarY);
        ASSERT_TRUE(run_until([mode] { return main_mode_cur == mode && settled(); }, 100));
    }
    // Confirms the message window's lines until a choice is open (or at most `limit` frames).
    bool read_until_choice(int limit = 400) {
        for (int i = 0; i < limit; i++) {
            if (event_choice_state != 0) return true;
            frame(i % 2 ? KEY_ENTER : 0);
        }
        return false;
    }
    // The open choice answered with its entry `index` from the keys.
    void answer(int32_t index) {
        ASSERT_NE(choice_window, nullptr);
        ASSERT_NE(choice_window->hit, nullptr);
        key_kbd_mode = 1;
        choice_window->hit->current = index;
        frame(KEY_ENTER);
    }
    // Frames, its lines confirmed, until the event driver has handed control back to the scene.
    bool event_over(int limit = 400) {
        for (int i = 0; i < limit; i++) {
            if (ingame_state == kInGameMain) return true;
            frame(i % 2 ? KEY_ENTER : 0);
        }
        return false;
    }
    MasterData data;

    std::vector<std::string> window_texts(const WAKU_WINDOW* w) {
        std::vector<std::string> out;
        for (const main_test::Entry& e : main_test::entries(w)) out.push_back(e.text);
        return out;
    }
};

} // namespace sortie_test
