// What the shell and the data model call of the stage map, the quests and the trials.
#pragma once
#include <cstdint>

#include "quest/map_kiri.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_random.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/siren.hpp"

// The battle set-up screen: non-zero while it is open; its usable formation slots and ready units.
extern uint32_t btl_setup_active;
int32_t btl_setup_capacity();
int32_t btl_setup_ready_count_get();
// What the character selection window calls of the set-up screen: its click each frame, the handlers of a drag
// from the list and from a formation slot (they end the drag by setting the window's drag state to 0 or 2),
// whether it has a target, the request to close, and the rebuild of its information box.
void btl_setup_click();
void btl_setup_scroll_up();
void btl_setup_scroll_down();
bool btl_setup_is_open();
void btl_setup_close_request();
void btl_setup_info_refresh();

// The sortie target and its block cleared (a castle-defence battle has none).
void btl_setup_target_clear();

// The quest board and the treasure-map screen, modes of the scene "main"; the map screen's current tab.
void quest_enter();
void quest_update();
void quest_leave();
void tizu_enter();
void tizu_update();
void tizu_leave();
extern int32_t tizu_tab;
struct WAKU_WINDOW;
// The fourth tab-bar slot the treasure-map screen shares (the equipment page keeps its skill sort bar there), and
// its close operation, which destroys the window in it.
extern WAKU_WINDOW* tizu_tabbar_win;
void tizu_tabbar_close();

// The battle set-up screen is open for a limit-break quest (the fixed quests 111-115).
bool btl_setup_limit_break_active();
// The unit stands in one of the current formation's slots.
bool btl_setup_in_party(const uint8_t* unit);
