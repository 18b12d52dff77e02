/*
 * Takes one run of the game from its setup through the frame loop to the release of its resources.
 * game_main prepares pools, sound and archives, starts the engine and enters run_loop, which
 * alternates PumpMessages with frame() until the pump reports the end or game_quit_req is set. A
 * frame presents the finished picture, reads keys and sounds, then lets scene_frame_run advance
 * the scene and draw the next picture. The loop follows engine_config.window_active, which the
 * window procedure changes, and turns it into inactive_mode.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/fade.hpp"
#include "gfx/game3d.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/archive_presence.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/random.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/input/game_input.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/engine_start.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "shell/sysinfo/sysinfo.hpp"
#include "ui/ui_services.hpp"

int32_t game_quit_req = 0;
int32_t fullscreen_delay = 0;
int32_t inactive_mode = 0;
// 1 while the menu is shown because the pointer is near the top of a fullscreen picture. It makes
// frame() attach and detach only on a change, not on each frame.
int32_t menu_attached = 0;

namespace {

constexpr uint32_t kMenuBandHeight = 8;
constexpr uint32_t kKeyFnF2 = 1u << 21;

void game_user_start() {}

// The part of the start that follows a successful StartEngine. It only requests the boot scene;
// the scene's own initialisation runs in the first frame of the loop.
void start_steps() {
    game_user_start();
    log_txt_printf("MSTART 1\n");
    fade_init();
    log_txt_printf("MSTART 2\n");
    key_map_init();
    log_txt_printf("MSTART 3\n");
    se_preload_sys();
    log_txt_printf("MSTART 4\n");
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND) == 0) {
        menu_item_enable(kMenuDisplaySwitch, sys_save[OFF_SYS_SAVE_FULLSCREEN_B] != 0);
        menu_attach();
        menu_redraw();
    }
    log_txt_printf("MSTART 5\n");
    log_txt_printf("MSTART 6\n");
    scene_req_boot();
    log_txt_printf("MSTART 7\n");
    log_txt_printf("MSTART 8\n");
    log_txt_printf("MSTART 9\n");
    log_txt_printf("MSTART 10\n");
    log_txt_printf("MSTART 11\n");
    font_clear_all();
    log_txt_printf("MSTART 12\n");
    font_register_all();
    log_txt_printf("MSTART 14\n");
    // Nonzero makes scene_frame_run tick the windows instead of redrawing them.
    win_draw_mode2 = sys_save[OFF_SYS_SAVE_DRAW_MODE2];
    log_txt_printf("MSTART 15\n");
    tex_m_overlay_off = 1;
    dat_dummy_check();
    log_txt_printf("MSTART 16\n");
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_LOG_ON)) log_txt_sysinfo();
    log_txt_printf("\r\nMSTART OK!\r\n");
}

// The small windows: the client area takes the picture size and the device scales the back buffer into it.
void size_small_window() {
    int w = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_W);
    int h = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H);
    plat::FrameMetrics m = plat::window_frame_metrics();
    // The outer size serves only to centre the window. On a desktop 1920 wide, a picture of 800
    // with 16 of frame is 816 outside, so the left edge is 960 - 408 = 552.
    int outer_w = w + m.edge_w + m.frame_w + m.border_w;
    int outer_h = h + m.edge_h + m.frame_h + m.border_h + m.caption_h;
    // The strip above the client area is the window layer's: the client area keeps the picture size.
    plat::window_set_rect(main_window, desktop_width / 2 - outer_w / 2, desktop_height / 2 - outer_h / 2, w, h);
}

// One iteration of the loop after the pump: false when the loop must end.
void frame() {
    bool attach_after_present = false;
    if (!engine_config.windowed) {
        int x, y;
        plat::cursor_client_pos(&x, &y);
        // The cast keeps the comparison signed. With bar_height 20, a pointer at y 3 gives -17 and
        // counts as inside the band; compared as unsigned it would be a huge number and lie
        // outside. At y 30 the result is 10, and the menu goes away.
        if (y - bar_height < static_cast<int>(kMenuBandHeight)) {
            menu_hover = 1;
            if (!menu_attached) {
                menu_attached = 1;
                attach_after_present = true;
            }
        } else if (menu_attached) {
            menu_detach();
            menu_attached = 0;
            menu_hover = 0;
        }
    }

    // Shows what the previous iteration drew, so input read below becomes visible one frame later.
    Game3D::Present();
    if (attach_after_present) menu_attach();

    if (!plat::clock_random_unstirred()) rnd_stir();
    // Keys come before the scene, which therefore acts on this frame's triggers.
    key_update(); // clears the trigger words itself while the window is inactive
    se_update();
    bgm_update();
    voice_update();
    scene_frame_run();

    // Zero means at rest. Set to 1, the counter reaches 4 in the third frame and sends the display
    // switch command once, through the window procedure like a menu choice.
    if (fullscreen_delay != 0 && ++fullscreen_delay >= 4) {
        fullscreen_delay = 0;
        plat::send_message(main_window, plat::kMsgCommand, kMenuDisplaySwitch, 0);
    }
    if (key_fn_trg & kKeyFnF2) log_txt_printf("F2 ATK\n");
}

void run_loop() {
    // No earlier state yet, so the first pass cannot count as a change of activity.
    int previous_active = -1;
    for (;;) {
        int active = engine_config.window_active;
        bool go_on;
        // A change of activity matters only while the setting to run inactive is off. Losing the
        // window gives mode 1 for a single pump, then 2; the next pass idles inside PumpMessages.
        // When that returns, one frame still runs in mode 2, and the pass after it sees the change
        // and sets 0.
        if (!sys_save[OFF_SYS_SAVE_RUN_INACTIVE] && previous_active != -1 && previous_active != active) {
            inactive_mode = active ? 0 : 1;
            go_on = PumpMessages(true);
            if (inactive_mode == 1) inactive_mode = 2;
        } else if (inactive_mode == 2) {
            go_on = PumpMessages(false);
        } else {
            go_on = PumpMessages(true);
        }
        previous_active = active;
        // A quit request raised inside frame() is noticed here, after one more pump.
        if (!go_on || game_quit_req) break;
        game_quit_req = 0;
        frame();
    }
}

// What the run made for itself and a start again in this process makes anew: given back at the end, so that an
// ended run leaves what the first one left (the work buffer of a look into the slots alone is 37 MB).
void release_run_blocks() {
    savefile_reset();
    mem_free(hit_mas_table);
    // Pointer and count are reset together, which is the same state game_main sets up when the
    // table cannot be allocated.
    hit_mas_table = nullptr;
    hit_mas_count = 0;
}

} // namespace

void scene_frame() {
    scene_update();
}

void scene_frame_logic() {
    hit_update_for_press();
    scene_frame();
    hit_update();
    // After the scene, so a fade the scene has just requested gets its first update in the same
    // frame.
    fade_update();
}

void scene_frame_run() {
    scene_frame_logic();

    Game3D::ClearTarget(0xFF000000u);
    // If the device refuses, only the drawing is lost: the logic above has already advanced.
    if (Game3D::BeginScene()) {
        if (!win_suspended && !win_draw_mode2)
            win_update_all();
        else
            win_tick_all();
        // Sprites go over the windows, and the fade comes last so that its layer covers both.
        spr_draw_all();
        fade_draw();
        Game3D::EndScene();
    }
}

bool game_main() {
    spr_pool_clear();
    tex_pool_clear();
    win_pool_clear();
    bgm_init();
    se_init();
    voice_init();
    std::snprintf(bgm_folder, sizeof(bgm_folder), "bgm");
    std::snprintf(se_folder, sizeof(se_folder), "se");

    std::string cur = plat::current_dir();
    std::strncpy(game_dir, cur.c_str(), sizeof(game_dir) - 1);
    // strncpy writes no terminator when the path fills the buffer; a longer path is cut here.
    game_dir[sizeof(game_dir) - 1] = 0;
    cls_filectrl_init();
    cls_filectrl_open_boot();

    hit_mas_table = static_cast<HIT_MAS*>(mem_alloc(kHitMasTableBytes, "hit_mas"));
    if (hit_mas_table) std::memset(static_cast<void*>(hit_mas_table), 0, kHitMasTableBytes);
    // A failed allocation is not fatal: the count of 0 describes an empty table.
    hit_mas_count = hit_mas_table ? kHitMasCount : 0;
    hit_state_clear();

    log_txt_printf("GAME START\n");
    if (dat_add_missing()) {
        // A missing archive must not end the start without a word.
        const char* name = dat_missing_name();
        ErrorBox(plat::BoxIcon::hand, "ERROR", "データファイル%sが見つかりません。", name ? name : "QX_ADD.DAT");
        release_run_blocks();
        return false;
    }

    // A failed start skips the loop but still passes through all the releases below.
    const bool started = StartEngine();
    if (started) {
        start_steps();
        // boot_init raises its quit request later, inside the loop, so this clearing does not lose
        // it.
        game_quit_req = 0;
        if (plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND) == 3) size_small_window();
        run_loop();
    }

    // Deferred releases such as logo_release free single sprites and textures, so they run before
    // the pools are emptied as a whole.
    entryfree_run();
    log_txt_printf("GAME END\n");
    mes_window_free();
    if (!engine_config.windowed) display_restore_desktop();
    se_release_all();
    bgm_release_all();
    voice_release_all();
    spr_release_all();
    tex_release_all();
    font_release_all();
    release_run_blocks();
    return started;
}
