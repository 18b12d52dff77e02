// The unit status panels: the two under the battle field (the acting unit and its target, or the unit under the
// pointer), composed in an off-screen window and shown by one sprite; the party screens' rows are panels too, and
// the tavern, breeding and party screens draw the panel body straight onto their own pictures.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct WIN_DATA;

struct BTL_PANEL {
    uint32_t active; // the window and the sprite exist
    uint32_t spare;
    uint32_t redraw; // cleared by the draw callback
    uint32_t spare_words[4];
    int32_t x, y;
    uint32_t variant; // BtlPanelVariant
    uint32_t shown;
    uint32_t mode; // BtlPanelMode
    uint8_t* unit;
    WIN_DATA* window;    // "ITA5", 1024 x 128, drawn by btl_panel_draw
    SPR_DATA* sprite;    // shows the window's picture
    uint32_t gauge_copy; // the shown HP and MP below stand in for the unit's own while drawing
    int64_t shown_hp, shown_mp;
};

enum BtlPanelVariant : uint32_t { kPanelOwn = 0, kPanelEnemy = 1, kPanelOther = 2 };
// Mode 1 the battle HUD, 2 the party screens' rows; 0, 3 and 10 are forms of the body other screens draw.
enum BtlPanelMode : uint32_t { kPanelBody = 0, kPanelBattle = 1, kPanelParty = 2, kPanelWide = 3, kPanelGauges = 10 };

extern BTL_PANEL btl_panel_left;
extern BTL_PANEL btl_panel_right;

// The battle panels at the scene's start and end.
void btl_panels_reset();
void btl_panels_release();
// A new window and sprite for the panel in the mode (nothing shown yet); its window and sprite let go.
void btl_panel_init(BTL_PANEL* panel, int32_t mode);
void btl_panel_clear(BTL_PANEL* panel);

// Shows the unit on the panel at (x, 586) in the variant; the same unit on a shown panel costs nothing.
void btl_panel_show(uint8_t* unit, BTL_PANEL* panel, int32_t x, int32_t variant);
void btl_panel_show_left(uint8_t* unit);
void btl_panel_show_left_other(uint8_t* unit);
void btl_panel_show_right(uint8_t* unit);
void btl_panel_show_right_other(uint8_t* unit);
void btl_panel_left_by_id(int32_t unit_id);
void btl_panel_right_own_by_id(int32_t unit_id);
void btl_panel_right_by_id(int32_t unit_id);
void btl_panel_left_enemy_by_id(int32_t unit_id);
void btl_panel_left_other_by_id(int32_t unit_id);
void btl_panel_right_other_by_id(int32_t unit_id);
// The unit by its role: an own unit on the left with its skill explanation, an enemy on the right, a side-12 unit on
// the left as another, anybody else on the right as another.
void btl_panel_show_unit(int32_t unit_id);
// The unit under the pointer on the right panel.
void btl_panel_show_hover();
// The acting unit and the target side by side.
void btl_panel_show_pair(int32_t target_id);
void btl_panel_hide(BTL_PANEL* panel);
void btl_panels_hide();
// Both panels are drawn again (every gauge step asks).
void btl_panels_redraw();
// Once a frame: the panels asked to redraw or shown redraw, the hidden ones' sprites hide; one panel alone (the
// party screens' rows, whose owner binds the unit and places the sprite).
void btl_panels_refresh();
void btl_panel_refresh(BTL_PANEL* panel);

// Panel requests the gauges make during a frame (served once a frame by the field tick): show the unit on the
// right or the left panel, or only clear the gauge mark of the unit a request replaces.
void btl_panel_requests_clear();
void btl_panel_request_right(int32_t unit_id);
void btl_panel_request_left(int32_t unit_id);
void btl_panel_request_none(int32_t unit_id);
void btl_panel_requests_flush();

// Draws the panel body of the unit (background, numbers, gauges) at (x, y) of the current render target.
void btl_panel_body_draw(const uint8_t* unit, int32_t x, int32_t y, int32_t variant, int32_t mode);
// The panel's window draw callback.
void btl_panel_draw(WIN_DATA* window);
// A number in the battle digits ("CID_PARA_KAZ", 8 x 14) ending at x + 8 (negative values in their own column, the
// magnitude shown).
void btl_num_draw(int64_t value, int32_t x, int32_t y);
