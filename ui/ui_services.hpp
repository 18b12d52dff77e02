// What the shell calls of the UI toolkit and story presentation: title, gallery, story events, ending, the
// message window and queue, and the small shared windows.
#pragma once
#include <cstdint>

#include "ui/event/event_driver.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/notices/field_info.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/story/cgmode.hpp"
#include "ui/story/ending.hpp"
#include "ui/story/kaiwa.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/ita_label.hpp"
#include "ui/toolkit/seen_merge.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"
