// Stand-in for the treasure-map screen's fourth tab-bar slot.
#include "quest/quest_services.hpp"
#include "ui/toolkit/waku_window.hpp"

WAKU_WINDOW* tizu_tabbar_win = nullptr;

void tizu_tabbar_close() {
    if (tizu_tabbar_win) {
        waku_hide(tizu_tabbar_win);
        waku_destroy(tizu_tabbar_win);
    }
    tizu_tabbar_win = nullptr;
}
