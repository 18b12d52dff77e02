// Stand-in for the status panel of the battle scene: the body drawing records what it would show.
#include <string>

#include "battle/scene/btl_panel.hpp"
#include "data/chr_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"

// Writes panel calls to the call record as text lines, the name first and then the numbers,
// separated by spaces. Clearing the requests and redrawing leave no line, so the record shows body
// draws and the right, left and none requests.
void btl_panel_body_draw(const uint8_t* unit, int32_t x, int32_t y, int32_t variant, int32_t mode) {
    // A null unit is recorded with 0; otherwise the third 64-bit value from OFF_FINAL is read, 16
    // bytes in.
    const int64_t attack = unit ? plat::rd_i64(unit, CHR::OFF_FINAL + 8 * 2) : 0;
    stand_in_record(("btl_panel_body_draw " + std::to_string(x) + " " + std::to_string(y) + " " +
                     std::to_string(variant) + " " + std::to_string(mode) + " " + std::to_string(attack))
                        .c_str());
}

void btl_panel_requests_clear() {}
void btl_panel_request_right(int32_t unit_id) {
    stand_in_record(("btl_panel_request_right " + std::to_string(unit_id)).c_str());
}
void btl_panel_request_left(int32_t unit_id) {
    stand_in_record(("btl_panel_request_left " + std::to_string(unit_id)).c_str());
}
void btl_panel_request_none(int32_t unit_id) {
    stand_in_record(("btl_panel_request_none " + std::to_string(unit_id)).c_str());
}
void btl_panels_redraw() {}
