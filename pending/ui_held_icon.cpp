// Stand-ins for the held unit icon: the record is kept (the walk places the icon), the calls are recorded.
#include <string>

#include "pending/call_record.hpp"
#include "ui/toolkit/held_icon.hpp"

CHR_DRAG chr_drag;

void chr_drag_begin_icon(int32_t unit_id) {
    stand_in_record(("chr_drag_begin_icon " + std::to_string(unit_id)).c_str());
    chr_drag = CHR_DRAG{};
    chr_drag.active = 1;
    chr_drag.icon = 1;
    chr_drag.unit_id = unit_id;
}
void chr_drag_release() {
    stand_in_record("chr_drag_release");
    chr_drag = CHR_DRAG{};
}
void chr_drag_draw() {
    stand_in_record("chr_drag_draw");
}
