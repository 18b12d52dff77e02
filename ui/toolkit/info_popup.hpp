// The information pop-up: a titled list of up to 48 lines centred on the screen, used by the tutorial notices and
// by many screens to report results. Its window handle is shared with the event script's choice window, so
// opening either replaces the other.
#pragma once
#include <cstdint>

#include "data/ui_calls.hpp"

struct WAKU_WINDOW;

constexpr int32_t kInfoLines = 48;
constexpr int32_t kInfoTitleSize = 512;

struct INFO_POPUP {
    char title[kInfoTitleSize];
    char lines[kInfoLines][kInfoLineSize];
    int32_t count;
    int32_t widest; // bytes of the widest text, title included
};

extern WAKU_WINDOW* choice_window;
extern INFO_POPUP info_popup;
