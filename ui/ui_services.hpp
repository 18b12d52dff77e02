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
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/seen_merge.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

void cgmode_init();
void cgmode_enter();
void cgmode_update();
void cgmode_leave();
void ending_setup();
int32_t ending_update(); // non-zero when the ending has finished
void ending_release();
void event_fx_update();
void field_info_load();
void field_info_update();
void field_info_free();
void title_init();
int32_t title_mode_select();
void title_update();

// The held unit icon, the pop-up label and the drop-target board.
void chr_drag_clear();
void ita_reset();
void wdrop_release();
// The conversation test mode (MAIN_MODE_KAIWA_TEST) and the placement of its two halves.
void kais_test_enter();
void kais_test_update();
void kais_test_leave();
void kais_place(int32_t half);
// Every gallery picture and scene unlocked.
void cg_unlock_all();
