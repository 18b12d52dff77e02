// What the shell and the screens call of the battle scene (the rules call battle/rules/btl_scene_calls.hpp).
#pragma once
#include <cstdint>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_font.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_ui.hpp"

struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;
struct WIN_DATA;

void btl_banner_release();
void btl_maou_banner_release();
void bouei_banner_release();
// The story event played when a companion of the kind joins; 0 when the kind has none.
int32_t nakama_join_event_id(int32_t kind);

// Opens the courage window: the fourteen courage actions on their boards.
void yuki_win_open();

// While set, the field HUD's blinking indicator stays hidden (the screen modes set it).
extern int32_t btl_ui_hide_indicator;

// The home field with its battles: the mode's enter, per-frame update and leave; the battle phase and the phase
// the next enter takes over.
void btl_enter();
void btl_update();
void btl_leave();
extern int32_t btl_phase;
extern int32_t btl_phase_next;
// The unit under the pointer on the field (-100 or -1 none), which the panels and the strip show.
extern int32_t btl_hover_unit;
// The next quest stage: its enter steps and its update.
void btl_stage_flag_clear();
void btl_result_prep();
void btl_next_stage();

// The field's parts the scene keeps: effects, the HUD timer and marker, the status panels (btl_panel.hpp), fonts
// (btl_font.hpp), the overlay layer (btl_overlay.hpp) and the grid window.
void btl_ui_timer_tick();
void btl_grid_win_close();
// The field's grid window: one item a visible cell, its value the cell; null while the field has none.
extern WAKU_WINDOW* btl_grid_win;
// The units the running action marked (its targets as it executes), framed by the overlay.
extern int32_t btl_marked_list[BTL_ACT_LIST_MAX];
extern int32_t btl_marked_count;
// The living party members able to recruit defeated monsters.
int32_t nakama_recruiter_count();
