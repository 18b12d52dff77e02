// The editor screen's own pieces shared by its frame: the drag under way and the three scroll bars.
#pragma once
#include <cstdint>

// The drag of states 10 and 12: its origin in the view and its size.
struct MAPEDIT_DRAG {
    int32_t x, y, w, h;
};
extern MAPEDIT_DRAG mapedit_drag;

// The texture view's two bars and the map's bar set from the state (ranges and positions).
void mapedit_bars_update();
// A bar that moved takes its view with it (sound 0); true when one moved or a knob is held.
bool mapedit_bars_input();

// The editor's logical screen.
constexpr int32_t kEditScreenW = 1920, kEditScreenH = 1120;
