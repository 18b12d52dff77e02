// What the shell calls of the UI toolkit and story presentation: title, gallery, story events, ending, the
// message window and queue, and the small shared windows.
#pragma once
#include <cstdint>

#include "ui/event/event_driver.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/story/cgmode.hpp"
#include "ui/story/ending.hpp"
#include "ui/story/kaiwa.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/seen_merge.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

void event_fx_update();
void field_info_load();
void field_info_update();
void field_info_free();
int32_t title_mode_select();

// The held unit icon, the pop-up label and the drop-target board.
void chr_drag_clear();
void ita_reset();
void wdrop_release();
