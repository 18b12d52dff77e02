// What the shell and the data model call of the stage map, the quests and the trials.
#pragma once
#include <cstdint>

#include "quest/formation.hpp"
#include "quest/map_kiri.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_random.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/siren.hpp"

// What the character selection window calls of the battle set-up screen: its click each frame, the handlers of a
// drag from the list and from a formation cell (they end the drag by setting the window's drag state to 0 or 2),
// and the request to close.
void btl_setup_click();
void btl_setup_drag_from_list();
void btl_setup_drag_from_cell();
void btl_setup_close_request();

// The quest board and the treasure-map screen, modes of the scene "main"; the map screen's current tab.
void quest_enter();
void quest_update();
void quest_leave();
void tizu_enter();
void tizu_update();
void tizu_leave();
extern int32_t tizu_tab;
