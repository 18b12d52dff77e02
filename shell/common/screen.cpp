#include "shell/common/screen.hpp"

#include "shell/common/engine_config.hpp"

int32_t desktop_bpp = 0, desktop_width = 0, desktop_height = 0;
plat::Window* main_window = nullptr;
plat::Window* game_window = nullptr;
void* main_menu = nullptr;
uint8_t menu_hover = 0;

int32_t disp_width = 0, disp_height = 0;
int32_t virtual_width = 1280, virtual_height = 720;
int32_t bar_height = 0, bar_width = 0;

void SetScreenMetrics(bool windowed) {
    engine_config.screen_width = engine_config.view_width = disp_width;
    engine_config.screen_height = engine_config.view_height = disp_height;
    engine_config.windowed = windowed ? 1 : 0;
    engine_config.scale_x = engine_config.scale_y = 1.0f;
    engine_config.scale2_x = engine_config.scale2_y = 1.0f;
}
