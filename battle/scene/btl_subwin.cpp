/*
 * Keeps one window pointer, nulled on destroy so that a repeated close does nothing, and passes
 * the courage window's opening on to yuki_win_open.
 */
#include "battle/scene/btl_subwin.hpp"

#include "battle/scene/btl_scene_services.hpp"
#include "ui/toolkit/waku_window.hpp"

WAKU_WINDOW* btl_subwin = nullptr;

bool btl_subwin_open() {
    return btl_subwin != nullptr;
}

void btl_subwin_destroy() {
    if (btl_subwin) waku_destroy(btl_subwin);
    btl_subwin = nullptr;
}

void btl_subwin_close() {
    btl_subwin_destroy();
}

void btl_courage_win_open() {
    yuki_win_open();
}
