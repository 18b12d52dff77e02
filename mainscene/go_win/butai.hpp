// The squad screen (MAIN_MODE_BUTAI, 4 and 22): the character selection window over the home field, from which
// units are dragged onto the field's deploy zone, moved or taken off it, and given a squad by a drop on one of the
// command bar's seven squad buttons.
#pragma once
#include <cstdint>

struct SPR_DATA;

extern int32_t butai_active;

void butai_init();
void butai_enter();
void butai_update();
void butai_draw();
void butai_leave();

// The deploy-zone cell (row x 22 + column) under the mouse, or -1.
int32_t go_win_deploy_cell_at();
// The custom draw of the window's second painter: the deploy marks and the placed units (purpose 4 only).
void go_win_deploy_overlay_draw(SPR_DATA* sprite);
// The squad drags of the window's input: from the list (state 3) and from the field (state 4).
void butai_drag_from_list();
void butai_drag_from_field();
// The squad a drop on a command-bar button gives (COM_ID 16-22), 0 for any other button.
int32_t butai_squad_of_button(int32_t com_id);
