// The scene "main" on the null device: the demo's fonts, window and bar pictures, the slot layer set up as the boot
// sets it, master data with the hero's kind and the standard items, a new game made in a slot as the title makes
// it, and frames run as the in-game controller runs them (the mode update, the field tick, then the hit areas).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../ui/ui_fixture.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "call_record.hpp"
#include "data/save.hpp"
#include "data/screens/slot_screen.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "field_notices.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/fade.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/yesno.hpp"

namespace main_test {

inline std::string slot_name(int32_t slot) {
    char name[32];
    std::snprintf(name, sizeof(name), "SAV/QX_%03d.SAV", slot);
    return name;
}

// The system bar's button at a position of its row, and its centre on the screen.
inline int32_t sysbar_x(int32_t position) {
    return 4 + 84 * position + 40;
}
constexpr int32_t kSysbarY = 692 + 13;

class MainScene : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        if (HasFatalFailure()) return;
        stand_in_calls().clear();
        stand_in_script() = StandInScript{};
        slot_screen = SLOT_SCREEN{}; // the window pools start empty: no slot screen is open
        savefile_init();
        savefile_set_buffer(save_static_block());
        save_mode_set(1);
        save_unbind();
        entryfree_init();
        fade_work = FADE_WORK{};
        fade_work.default_duration = 240;
        ingame_state = kInGameMain;
        tutorial_reset();
        play_time_ms = 0;
        md.kind_of(8, "ヒーロー").cls(10).curve({40, 10}).base({35, 12}).dword(36, 100);
        items_standard(md);
    }
    void TearDown() override {
        main_term();
        entryfree_init();
        stand_in_script() = StandInScript{};
        UiFixture::TearDown();
        savefile_reset();
        save_unbind();
    }

    // The message window, its queue and fonts, and fades, for scenes that talk; one logic tick a frame.
    void talking_scene() {
        mes_data_init();
        mes_queue_init();
        mes_window_create();
        ASSERT_TRUE(CreateFontMgr());
        fade_init();
        measured_fps = 0; // 16 sixteenths, one tick a frame
        logic_ticks = 1;
    }
    // Its end: the balloon and the window closed, the fades and the scene gone, the fonts freed.
    void talking_scene_end() {
        serifu_close();
        mes_window_free();
        fade_clear();
        fade_work.primitive = nullptr; // deleted with its manager
        main_term();
        DeleteFontMgr();
        logic_ticks = 0;
    }
    // A new game in the slot as the title makes it, its opening played.
    void new_game(int32_t slot, int32_t difficulty = 3) {
        save_slot_set(slot);
        save_menu_slot = slot;
        save_mode_slot_from_menu();
        save_bind();
        save_new_game(9, difficulty, "テスト");
        field_notices_seen(); // the field's first-time notices read: its input waits at once
        save_game_started_set();
        save_slot_write();
    }
    // The in-game controller's start of the scene: its reset, then its first frame.
    void enter_scene() {
        main_reset();
        main_init();
    }
    // One frame: the keys of this frame, the scene's update and field tick, then the hit areas as the loop runs them.
    // With `whole_loop` the frame is the program's own once its input is read: the top-level machine (the title,
    // the in-game controller and through it the scene), the hit areas, the fade and the drawing (the windows only
    // stepped, nothing drawn, with `skip_drawing`).
    void frame(uint32_t trg = 0) {
        key_trg = trg;
        if (whole_loop && skip_drawing) {
            scene_frame_logic();
            win_tick_all();
            key_trg = 0;
        } else if (whole_loop) {
            scene_frame_run();
            key_trg = 0;
        } else {
            main_update();
            main_field_tick();
            key_trg = 0;
            hit_update();
        }
        frames++;
    }
    // The mouse on a point of the screen, taken up by the hit areas in a frame; then a click there.
    void point(int32_t x, int32_t y) {
        key_kbd_mode = 0;
        mouse_x = x, mouse_y = y;
        frame();
    }
    void click(int32_t x, int32_t y) {
        point(x, y);
        frame(KEY_LBUTTON);
    }
    // The command bar's button of a COM_ID (a tab of the screen shown) pressed.
    void press_tab(int32_t com) {
        ASSERT_NE(comk_bar.hit, nullptr);
        for (int32_t i = 0; i < comk_bar.hit->count; i++) {
            const HIT_DATA& it = comk_bar.hit->items[i];
            if (it.used && it.value1 == com) return click(it.x + it.w / 2, it.y + it.h / 2);
        }
        FAIL() << "no button " << com;
    }
    // Into the field: a new game in slot 2, the scene made, its first mode entered and faded in.
    void into_field(int32_t slot = 2) {
        new_game(slot);
        enter_scene();
        frame();
        ASSERT_EQ(main_mode_cur, MAIN_MODE_FIELD);
    }
    // Runs frames until the slot screen is up (at most `limit`), then chooses the slot's row with the keys.
    void pick_slot(int32_t slot, int limit = 4) {
        for (int i = 0; i < limit && !slot_screen.list; i++) frame();
        ASSERT_NE(slot_screen.list, nullptr);
        key_kbd_mode = 1;
        if (sysbar_win) sysbar_win->hit->current = -1; // a confirm on the system bar would be its click
        hit_select_by_value(slot_screen.list->hit, slot);
        frame(KEY_ENTER);
    }
    // Runs frames until the mode is current (at most `limit`).
    void run_until_mode(int32_t mode, int limit = 10) {
        for (int i = 0; i < limit && main_mode_cur != mode; i++) frame();
        ASSERT_EQ(main_mode_cur, mode);
    }

    static bool called(const char* name) {
        const auto& c = stand_in_calls();
        return std::find(c.begin(), c.end(), name) != c.end();
    }
    static int count_of(const std::string& name) {
        const auto& c = stand_in_calls();
        return static_cast<int>(std::count(c.begin(), c.end(), name));
    }
    // The recorded calls that are in `names`, in order.
    static std::vector<std::string> only(std::initializer_list<const char*> names) {
        std::vector<std::string> out;
        for (const std::string& c : stand_in_calls())
            for (const char* n : names)
                if (c == n) out.push_back(c);
        return out;
    }
    // The byte of the system file on disk.
    uint8_t sys_file_byte(uint32_t off) const {
        if (!folder.exists("QX_SYS.SAV")) return 0xEE;
        std::vector<unsigned char> b = folder.read("QX_SYS.SAV");
        return off < b.size() ? b[off] : 0xEE;
    }
    uint32_t world(uint32_t off) const { return plat::rd_u32(sys_para, off); }

    MasterData md;
    int frames = 0;
    bool whole_loop = false;
    bool skip_drawing = false; // with whole_loop: the loop's frame but its drawing, for long runs of play
};

} // namespace main_test
