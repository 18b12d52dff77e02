// The switch between window and full screen: the new client size, the bars around the picture, the display mode
// and the device reset for the new back-buffer size.
#include "gfx/fade.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/display.hpp"
#include "platform/menu.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/display/menu_strip_device.hpp"

namespace {

constexpr char kChangeCaption[] = "ChangeDisplaySettings";

// Ends the game through the window's own destroy message, sent after the error box has been
// closed.
void end_game() {
    plat::send_message(main_window, plat::kMsgDestroy, 0, 0);
}

uint32_t rd(uint32_t off) {
    return plat::rd_u32(sys_save, off);
}

void wr(uint32_t off, int32_t v) {
    plat::wr_u32(sys_save, off, static_cast<uint32_t>(v));
}

} // namespace

void disp_menu_rule() {
    // The item is greyed only in a window, with window kind 0 and the full-screen flag clear. In
    // full screen it stays enabled, so the player can still switch back.
    bool grey =
        rd(OFF_SYS_SAVE_DISP_WINDOW_KIND) == 0 && engine_config.windowed && !sys_save[OFF_SYS_SAVE_FULLSCREEN_B];
    menu_item_enable(kMenuDisplaySwitch, !grey);
}

void disp_switch() {
    // Both flags are read before ToggleFullScreen turns the mode over, so windowed here means the
    // state being left.
    bool full_b = sys_save[OFF_SYS_SAVE_FULLSCREEN_B] != 0;
    bool windowed = engine_config.windowed != 0;
    int32_t tw = static_cast<int32_t>(rd(OFF_SYS_SAVE_DISP_START_W));
    int32_t th = static_cast<int32_t>(rd(OFF_SYS_SAVE_DISP_START_H));
    // Going from window to full screen with the flag set takes the desktop's size; the other cases
    // take the start size from the save data.
    if (full_b && windowed) {
        tw = desktop_width;
        th = desktop_height;
    }
    wr(OFF_SYS_SAVE_DISP_WINDOW_W, tw);
    wr(OFF_SYS_SAVE_DISP_PICTURE_W, tw);
    wr(OFF_SYS_SAVE_DISP_WINDOW_H, th);
    disp_width = tw;
    disp_height = th;
    // The division comes first and drops the remainder: 1920 gives 1080, but 1366 gives 85 * 9 =
    // 765.
    int32_t ph = tw / 16 * 9;
    wr(OFF_SYS_SAVE_DISP_PICTURE_H, ph);
    // When full screen is left with the flag set, window kind 3 does not count, and only a width
    // above 1280 turns scaling on.
    bool kind_test = !(full_b && !windowed);
    bool scaled = tw > 1280 || (kind_test && rd(OFF_SYS_SAVE_DISP_WINDOW_KIND) == 3);
    wr(OFF_SYS_SAVE_DISP_SCALED, scaled ? 1 : 0);

    SetScreenMetrics(windowed);

    if (scaled) {
        engine_config.draw_offset_y = 0;
        // A 1920 x 1200 area has a picture 1080 high, so each bar is 60 high.
        bar_height = (th - ph) / 2;
    } else if (th != 720) {
        // Unscaled, the 720 lines are centred by moving the drawing down: a height of 1024 gives
        // an offset and a bar of 152 each.
        engine_config.draw_offset_y = static_cast<float>(th - 720) * 0.5f;
        bar_height = (th - 720) / 2;
    } else {
        engine_config.draw_offset_y = 0;
        bar_height = (720 - ph) / 2;
    }
    engine_config.draw_offset_x = 0;
    bar_width = 0;

    // The new size must already be in sys_save, because ChangeFullScreenMode looks up the display
    // mode by it.
    ToggleFullScreen();

    win_redraw_all = 2;
    win_suspended = 1;
    // This has to follow the toggle: the rule reads the new windowed state and must reach the
    // newly loaded menu.
    disp_menu_rule();
    fade_work.size_w = disp_width;
    fade_work.size_h = disp_height;
}

void ToggleFullScreen() {
    // The menu is made anew, so its greyed items come back enabled until the rule is applied again.
    void* old = main_menu;
    // The new menu is attached before the old one is destroyed, so the window is not left holding
    // a destroyed menu.
    main_menu = menu_sys_load();
    menu_attach();
    plat::menu_destroy(static_cast<plat::Menu*>(old));
    if (engine_config.windowed) {
        ChangeFullScreenMode();
        // The flag changes before ApplyWindowStyle, which reads it and here takes the menu off the
        // window.
        engine_config.windowed = 0;
        ApplyWindowStyle();
        Game3D::RestoreDevice(true);
        spr_frame_skip = 1;
    } else {
        spr_frame_skip = 0;
        plat::window_leave_fullscreen(main_window);
        engine_config.windowed = 1;
        Game3D::RestoreDevice(true);
        ApplyWindowStyle();
    }
    menu_strip_bind_device();
}

void ApplyWindowStyle() {
    if (!engine_config.windowed) {
        menu_detach();
        return;
    }
    plat::FrameMetrics m = plat::window_frame_metrics();
    // The client size goes to the window call as it is; the outer size serves only to centre the
    // frame. With a desktop 1920 wide, a client 1280 wide and 16 of borders, the left edge lies at
    // (1920 - 1296) / 2 = 312.
    int cw = engine_config.screen_width, ch = engine_config.screen_height;
    int outer_w = cw + m.edge_w + m.frame_w + m.border_w;
    int outer_h = ch + m.edge_h + m.frame_h + m.border_h + m.caption_h + (main_menu ? m.menu_h : 0);
    plat::window_set_rect(main_window, (desktop_width - outer_w) / 2, (desktop_height - outer_h) / 2, cw, ch);
}

void ChangeFullScreenMode() {
    plat::DisplayChange r;
    if (sys_save[OFF_SYS_SAVE_FULLSCREEN_B]) {
        r = plat::window_fullscreen_desktop(main_window);
    } else {
        int w = static_cast<int>(rd(OFF_SYS_SAVE_DISP_WINDOW_W)), h = static_cast<int>(rd(OFF_SYS_SAVE_DISP_WINDOW_H));
        plat::DisplayMode chosen{desktop_width, desktop_height, desktop_bpp, 0}; // the current mode when none fits
        // Only 32-bit modes of exactly the saved size match, and the last match in the list wins.
        for (const plat::DisplayMode& m : plat::display_modes())
            if (m.width == w && m.height == h && m.bpp == 32) chosen = m;
        r = plat::window_fullscreen_mode(main_window, chosen);
    }
    switch (r) {
    case plat::DisplayChange::ok:
        break;
    case plat::DisplayChange::restart_needed:
        ErrorBox(plat::BoxIcon::exclamation, kChangeCaption, "%s",
                 "再起動する必要があるため、選択できません　他の色数のフルスクリーン起動を試してみます。");
        ErrorBox(plat::BoxIcon::exclamation, kChangeCaption, "%s",
                 "どの色数でも、再起動する必要があるため、フルスクリーンでは遊べません。ゲームを終了します");
        end_game();
        break;
    case plat::DisplayChange::bad_mode:
    case plat::DisplayChange::failed:
        ErrorBox(plat::BoxIcon::exclamation, kChangeCaption, "%s", "不正なディスプレイモードです");
        end_game();
        break;
    }
}

void display_restore_desktop() {
    plat::window_leave_fullscreen(main_window);
}
