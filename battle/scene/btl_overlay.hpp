// The range overlay over the battle field: while the player chooses what a unit does, one full-screen sprite draws
// each frame where the unit can go, whom it can reach with the judgement of each hit and its chance, the area an
// action would cover, a band of rows, the units an action marked, and the one or two action buttons over the cell
// under the pointer; the stage strip draws two further layers under the units. Layers stay on until the overlay is
// reset.
#pragma once
#include <cstdint>

struct SPR_DATA;

// Codes of the action buttons: move, attack, open a chest, a target out of reach from here.
enum BtlActCode : uint32_t { kActMove = 0, kActAttack = 1, kActChest = 2, kActOutOfReach = 3 };

struct BTL_ACT_SEL {
    int32_t count;    // 0 none, 1 or 2
    uint32_t code[2]; // BtlActCode
    int32_t hovered;  // -1 none, 0 the first, 1 the second
    int32_t cell;     // -1 none
};
extern BTL_ACT_SEL btl_act_sel;

struct BTL_OVERLAY {
    SPR_DATA* sprite;
    uint32_t move_on;
    uint32_t unit_info_on;
    int32_t unit_info_id;
    uint32_t area_on;
    uint32_t targets_on;
    int32_t targets_actor;
    uint32_t marks_on;
    int32_t band_rows; // 0 off
};
extern BTL_OVERLAY btl_overlay;

void btl_overlay_create();
void btl_overlay_release();
void btl_overlay_reset();
void btl_act_sel_reset();
void btl_overlay_move_on();
void btl_overlay_unit_info_on(int32_t unit_id);
void btl_overlay_area_on();
void btl_overlay_targets_on(int32_t actor_id);
void btl_overlay_marks_on();
// The band over the given number of rows from the hovered one (the strike width the player chose).
void btl_overlay_band_on(int32_t rows);

// The overlay sprite's draw callback.
void btl_overlay_draw(SPR_DATA* sprite);
// Under the units, from the stage strip's drawing: the acting unit's range while the area layer is on, and the
// band's rows while it is on.
void btl_overlay_draw_range();
void btl_overlay_draw_enemies();
// Under a target: the hit chance, or its HP gauge for a healing or support action.
void btl_overlay_hit_preview(SPR_DATA* sprite, const uint8_t* actor, const uint8_t* target);
