// What the shell calls of the UI toolkit and story presentation: title, gallery, story events, ending, the
// message window and queue, and the small shared windows.
#pragma once
#include <cstdint>

#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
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
void event_begin();
void event_run();
void event_reset();
void event_request(int32_t unused, int32_t message_id);
void event_fx_update();
void event_release_textures();
void event_release_surfaces();
void field_info_load();
void field_info_update();
void field_info_free();
void mes_data_init();
void mes_data_load(int32_t set);
void title_init();
int32_t title_mode_select();
void title_update();
void tutorial_close();
void tutorial_reset();

// What the running event script has selected: its current speaker kind and its current item.
extern uint32_t event_sel_kind;
extern uint32_t event_sel_item;
