// What the shell and the screens call of the battle scene (the rules call battle/rules/btl_scene_calls.hpp).
#pragma once
#include <cstdint>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_ui.hpp"

struct SPR_DATA;
struct TEX_DATA;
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

// The field's parts the scene keeps: effects, the HUD timer and marker, the status panels, fonts, the overlay
// layer and the grid window.
void btl_ui_timer_tick();
void btl_panel_requests_flush();
void btl_panels_refresh();
void btl_panels_reset();
void btl_panels_release();
void btl_font_create();
void btl_font_release();
void btl_overlay_create();
void btl_overlay_release();
void btl_grid_win_close();
// Draws a text with the battle's size-20 outline font into the off-screen window, bold and dark brown.
void btl_text_draw(WIN_DATA* win, int32_t x, int32_t y, const char* text);
// A unit status panel; the character selection window's rows are panels of kind 2. Its owner binds a unit and
// places the sprite; the panel paints the unit through the sprite's draw when asked to repaint.
struct BTL_PANEL {
    int32_t kind;
    int32_t index;
    int32_t ofs_y;
    SPR_DATA* sprite;
    uint8_t* unit;
    int32_t repaint;
};
void btl_panel_init(BTL_PANEL* panel, int32_t kind);
void btl_panel_clear(BTL_PANEL* panel);
// The living party members able to recruit defeated monsters.
int32_t nakama_recruiter_count();
