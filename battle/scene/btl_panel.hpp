// The unit status panel of the battle screen, whose body the party screens draw too.
#pragma once
#include <cstdint>

// Draws the panel body of the unit (background, numbers, gauges) at (x, y) of the current render target; variant
// 0 an own unit, 1 an enemy, 2 another role; mode 1 the battle HUD, 2 the party screens' panel, 3 and 10 other
// screens' forms.
void btl_panel_body_draw(const uint8_t* unit, int32_t x, int32_t y, int32_t variant, int32_t mode);

// Panel requests the gauges make during a frame (served once a frame by the field tick): show the unit on the
// right or the left panel, or only clear the gauge mark of the unit a request replaces.
void btl_panel_requests_clear();
void btl_panel_request_right(int32_t unit_id);
void btl_panel_request_left(int32_t unit_id);
void btl_panel_request_none(int32_t unit_id);
// Both panels are drawn again (every gauge step asks).
void btl_panels_redraw();
