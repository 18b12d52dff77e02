/*
 * Brings the main window up and down around a test. Opening resets the whole engine_config first,
 * so settings a test wants to keep must be made after it.
 */
#include "game_window.hpp"

#include <cstring>

#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/main/boot.hpp"

bool open_game_window(const char* title) {
    engine_config = {};
    std::strncpy(engine_config.window_title, title, sizeof(engine_config.window_title) - 1);
    engine_config.screen_width = 320;
    engine_config.screen_height = 180;
    engine_config.windowed = 1;
    engine_config.show_cursor = 1;
    engine_config.perf_frequency = 1000000000;
    if (!RegisterWindowClass() || !CreateMainWindow()) return false;
    plat::Msg m;
    while (plat::peek_message(&m)) plat::dispatch_message(m); // whatever the window system said at creation
    return true;
}

void close_game_window() {
    // A test may already have destroyed the window itself.
    if (plat::window_alive(main_window)) plat::window_destroy(main_window);
    plat::Msg m;
    // These messages are taken off without dispatch, since their window is gone.
    while (plat::peek_message(&m)) {}
    main_window = game_window = nullptr;
    plat::window_class_unregister();
}
