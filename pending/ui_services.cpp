// Stand-ins for the UI toolkit and story presentation: each records its call.
#include "ui/ui_services.hpp"

#include <string>

#include "pending/call_record.hpp"

void field_info_load() {
    stand_in_record("field_info_load");
}
void field_info_update() {
    stand_in_record("field_info_update");
}
void field_info_free() {
    stand_in_record("field_info_free");
}
int32_t title_mode_select() {
    stand_in_record("title_mode_select");
    return 1;
}

// The held unit icon, the pop-up label and the drop-target board.
void chr_drag_clear() {
    stand_in_record("chr_drag_clear");
}
void ita_reset() {
    stand_in_record("ita_reset");
}
void wdrop_release() {
    stand_in_record("wdrop_release");
}
