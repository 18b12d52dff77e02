// The stand-ins of the set-up screen's and the placement tab's drag handlers end the character window's drag as
// their owners do after a refused drop, so that the window's input goes on.
#pragma once
#include "mainscene/go_win/go_win.hpp"
#include "pending/call_record.hpp"

inline void stand_in_drag_end(const char* name) {
    stand_in_record(name);
    go_win_drag_state = kGoDragRefused;
    go_win_step = 0;
}
