// Stand-ins for the stage map: each records its call.
#include "quest/quest_services.hpp"
#include "pending/call_record.hpp"

void map_tables_init() {
    stand_in_record("map_tables_init");
}
void map_kiri_update() {
    stand_in_record("map_kiri_update");
}
void map_kiri_reset() {
    stand_in_record("map_kiri_reset");
}
void map_teardown() {
    stand_in_record("map_teardown");
}
void tobira_close() {
    stand_in_record("tobira_close");
}
