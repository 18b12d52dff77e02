// The game's own start-up configuration and the engine tables made before the game's main function runs.
#include <cstring>

#include "gfx/engine_managers.hpp"
#include "gfx/light_table.hpp"
#include "model3d/model_tables.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "platform/menu.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/display/display_mode.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/services/engine_services.hpp"

namespace {

// The program's icon ICON_QX at the small-icon size: a blue shield with a gold star, as the version dialog shows it.
constexpr int kIconSize = 16;
constexpr const char* ICON_QX[kIconSize] = {
    "................", ".BBBBBBBBBBBBBB.", ".BBBBBBYYBBBBBB.", ".BBBBBBYYBBBBBB.",
    ".BBBBBYYYYBBBBB.", ".BYYYYYYYYYYYYB.", ".BBYYYYYYYYYYBB.", ".BBBYYYYYYYYBBB.",
    ".BBBBYYYYYYBBBB.", "..BBBYYYYYYBBB..", "..BBYYYBBYYYBB..", "...BYYBBBBYYB...",
    "....BBBBBBBB....", ".....BBBBBB.....", "......BBBB......", ".......BB.......",
};

void set_icon(plat::Window* w) {
    uint32_t pixels[kIconSize * kIconSize];
    for (int y = 0; y < kIconSize; y++)
        for (int x = 0; x < kIconSize; x++) {
            char c = ICON_QX[y][x];
            pixels[y * kIconSize + x] = c == 'B' ? 0xFF2846A0u : c == 'Y' ? 0xFFFAD23Cu : 0x00000000u;
        }
    // Both the small and the big icon are the small-size picture.
    plat::window_set_icon(w, pixels, kIconSize, kIconSize);
}

void error(const char* text) {
    ErrorBox(plat::BoxIcon::hand, "ERROR", "%s", text);
}

} // namespace

bool game_user_init() {
    std::strcpy(engine_config.window_title, kGameTitle);
    int32_t w = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_W);
    int32_t h = plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_H);
    // The window always opens windowed; a full-screen start switches a few frames later.
    fullscreen_delay = plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_FULLSCREEN) ? 1 : 0;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FULLSCREEN, 0);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_START_W, static_cast<uint32_t>(w));
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_START_H, static_cast<uint32_t>(h));

    disp_width = w;
    disp_height = h;
    virtual_width = 1280;
    virtual_height = 720;
    SetScreenMetrics(true);

    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_SCALED)) {
        bar_height = (h - plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_PICTURE_H)) / 2;
        bar_width = 0;
    } else if (h != 720) {
        engine_config.draw_offset_x = 0;
        engine_config.draw_offset_y = static_cast<float>(h - 720) * 0.5f;
        bar_height = (h - 720) / 2;
        bar_width = 0;
    }

    engine_config.target_fps = 60;
    engine_config.title_stats = 0;
    engine_config.show_cursor = 1;
    engine_config.services = kServiceInput | kServiceSound;
    FileSetRoot(""); // this program has no pack file and no root
    return true;
}

bool RegisterWindowClass() {
    plat::menu_destroy(static_cast<plat::Menu*>(main_menu)); // one left by an earlier start in this process
    main_menu = menu_sys_load();
    return plat::window_class_register(engine_config.window_title, WindowProc);
}

bool CreateMainWindow() {
    plat::WindowDesc d;
    d.title = engine_config.window_title;
    d.client_width = engine_config.screen_width;
    d.client_height = engine_config.screen_height;
    d.hidden_cursor = !engine_config.show_cursor;
    if (engine_config.windowed) {
        plat::FrameMetrics m = plat::window_frame_metrics();
        int outer_w = d.client_width + m.edge_w + m.frame_w + m.border_w;
        int outer_h = d.client_height + m.edge_h + m.frame_h + m.border_h + m.caption_h + (main_menu ? m.menu_h : 0);
        d.x = desktop_width > 0 ? (desktop_width - outer_w) / 2 : 0;
        d.y = desktop_height > 0 ? (desktop_height - outer_h) / 2 : 0;
    } else {
        d.fullscreen = true;
    }
    plat::Window* w = plat::window_create(d);
    if (!w) {
        log_txt_printf("WINDOW CREATE ERR!!\n");
        return false;
    }
    main_window = game_window = w;
    set_icon(w);
    if (engine_config.windowed && main_menu) menu_attach();
    return true;
}

// The game's own quit (the title's or the camp menu's) ends the frame loop with the window still open, where a close
// request has already taken it: it goes here, its drawing surfaces with it, so that a start again in this process
// opens its window beside no other.
void CloseMainWindow() {
    plat::Window* w = main_window;
    main_window = game_window = nullptr;
    if (w) plat::window_destroy(w);
}

bool InitEngine() {
    LogBold("Lib Ver");
    LogPrintf("　　　[ %s ]", "test game directx");
    if (!RegisterWindowClass() || !CreateMainWindow()) {
        error("ウィンドウ生成に失敗");
        return false;
    }
    engine_config.perf_frequency = plat::clock_perf_frequency();

    if (!FEP::Initialize(main_window)) {
        error("ＦＥＰクラス初期化の初期化に失敗\nメモリの割り当て量が少ないかもしれません");
        return false;
    }
    if (!AnimationTable::Initialize()) {
        error("アニメーションクラスの初期化に失敗\nメモリの割り当て量が少ないかもしれません");
        return false;
    }
    if (!GameNetwork::Initialize()) {
        error("ネットワーククラスの初期化に失敗");
        return false;
    }
    if (!MicroThread::Initialize()) {
        error("マイクロスレッドの初期化に失敗");
        return false;
    }
    if ((engine_config.services & kServiceFibers) && !GameFiber::Initialize()) {
        error("ファイバーの初期化に失敗");
        return false;
    }
    return CameraTable::Initialize() && light_table.Initialize() && ModelTable::Initialize() &&
           GridMeshTable::Initialize();
}
