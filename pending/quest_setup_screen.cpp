// Stand-ins for the battle set-up screen: closed, eight formation slots, and the ready count and the limit-break
// answer the test scripts.
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "pending/call_record.hpp"
#include "pending/go_win_drag_end.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"

uint32_t btl_setup_active = 0;
int32_t btl_setup_capacity() {
    return 8;
}
int32_t btl_setup_ready_count_get() {
    return stand_in_script().setup_ready;
}
bool btl_setup_limit_break_active() {
    return stand_in_script().limit_break != 0;
}
// No formation holds anybody yet.
bool btl_setup_in_party(const uint8_t*) {
    return false;
}

// The character selection window's calls: recorded; the drag handlers end the drag as a refused drop would.
void btl_setup_click() {
    stand_in_record("btl_setup_click");
}
void btl_setup_scroll_up() {
    stand_in_drag_end("btl_setup_scroll_up");
}
void btl_setup_scroll_down() {
    stand_in_drag_end("btl_setup_scroll_down");
}
bool btl_setup_is_open() {
    return btl_setup_active != 0;
}
void btl_setup_close_request() {
    stand_in_record("btl_setup_close_request");
}
void btl_setup_info_refresh() {
    stand_in_record("btl_setup_info_refresh");
}

// The target's kind, stage and quest cleared, so that the stage builder lays out a defence battle; the texts the
// set-up screen would fill are left alone.
void btl_setup_target_clear() {
    stand_in_record("btl_setup_target_clear");
    if (!sys_para) return;
    for (uint32_t off : {SP::OFF_RUN_KIND, SP::OFF_RUN_MAP, SP::OFF_RUN_QUEST}) plat::wr_u32(sys_para, off, 0);
}
