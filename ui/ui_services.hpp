// What the shell calls of the UI toolkit and story presentation: title, gallery, story events, ending, the
// message window and queue, and the small shared windows.
#pragma once
#include <cstdint>

#include "ui/event/event_driver.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/notices/field_info.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/story/cgmode.hpp"
#include "ui/story/ending.hpp"
#include "ui/story/kaiwa.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/ita_label.hpp"
#include "ui/toolkit/seen_merge.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

void event_fx_update();
void title_init();
int32_t title_mode_select();
void title_update();

// The name entry (its own screen): opened on a caller's buffer, run each frame until its state is no longer 0 (1
// accepted, 2 cancelled), then closed, which hands the name back into the buffer.
void name_input_open(char* buffer, int32_t max_chars, int32_t cancel_allowed, int32_t layout, const char* prompt);
void name_input_update();
int32_t name_input_state();
void name_input_close();
// The shared name buffer that the name entry edits for the story, recruitment, hatching and renaming screens.
constexpr int32_t kNameEditSize = 64;
extern char name_edit_buf[kNameEditSize];
