// Stand-ins for the battle set-up screen: closed, eight formation slots, and the ready count and the limit-break
// answer the test scripts.
#include "pending/call_record.hpp"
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
