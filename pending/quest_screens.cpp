// Stand-ins for the quest board and the treasure-map screen as modes of the scene "main": each records its call.
#include "pending/call_record.hpp"
#include "quest/quest_services.hpp"

int32_t tizu_tab = 54;

void quest_enter() {
    stand_in_record("quest_enter");
}
void quest_update() {
    stand_in_record("quest_update");
}
void quest_leave() {
    stand_in_record("quest_leave");
}
void tizu_enter() {
    stand_in_record("tizu_enter");
}
void tizu_update() {
    stand_in_record("tizu_update");
}
void tizu_leave() {
    stand_in_record("tizu_leave");
}
