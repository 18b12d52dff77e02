// Stand-ins for the withdraw marks of the advance's flows, not built yet: each records its call. The withdraw
// selection keeps the chosen bit of its members itself.
#include "battle/scene/btl_flow_services.hpp"
#include "pending/call_record.hpp"

void btl_withdraw_marks_on() {
    stand_in_record("btl_withdraw_marks_on");
}
void btl_withdraw_marks_off() {
    stand_in_record("btl_withdraw_marks_off");
}
