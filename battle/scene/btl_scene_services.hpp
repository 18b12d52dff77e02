// What the shell and the drops call of the battle scene.
#pragma once
#include <cstdint>

void btl_banner_release();
void btl_maou_banner_release();
void bouei_banner_release();
// Non-zero while the bonus turn runs.
int32_t bonus_turn_active();

// The unit id of the acting unit.
extern int32_t btl_actor;
// The unit selected in battle, and the second one a courage action moves.
extern int32_t btl_sel_unit;
extern int32_t btl_sel_unit2;
// Recomputes the courage maximum (the castle rooms of type 1), keeps it and returns it.
int32_t yuki_max_refresh();
// Starts battle effect `request` on the unit.
void btl_eff_start(int32_t request, int32_t unit_id);
// Releases the stage builder's image in the field's texture table.
void btl_ui_marker_release();
