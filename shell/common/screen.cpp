/*
 * Keeps the windows and picture sizes as plain globals and copies the sizes into engine_config. A
 * layout change sets the scale there at once, while SetScreenMetrics takes disp_width and
 * disp_height as they stand, so those must be set before it is called.
 */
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
int32_t layout_width = 1280, layout_height = 720;
float layout_scale = 1.0f;

void screen_layout_set(int32_t width, int32_t height) {
    // The fallback also keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0) width = 1280, height = 720;
    layout_width = width;
    layout_height = height;
    const float sx = 1280.0f / static_cast<float>(width), sy = 720.0f / static_cast<float>(height);
    // The smaller ratio lets the whole layout fit both ways: 1920 x 1120 gives 0.667 and 0.643, so
    // 0.643 is taken.
    layout_scale = sx < sy ? sx : sy;
    engine_config.scale_x = engine_config.scale_y = layout_scale;
}

void SetScreenMetrics(bool windowed) {
    engine_config.screen_width = engine_config.view_width = disp_width;
    engine_config.screen_height = engine_config.view_height = disp_height;
    engine_config.windowed = windowed ? 1 : 0;
    engine_config.scale_x = engine_config.scale_y = layout_scale;
    engine_config.scale2_x = engine_config.scale2_y = 1.0f;
}
