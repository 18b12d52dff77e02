// Stand-ins for quests and the stage map: each records its call.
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

int32_t quest_drop_kind(int32_t) {
    stand_in_record("quest_drop_kind");
    return 0;
}
int32_t quest_drop_rank(int32_t) {
    stand_in_record("quest_drop_rank");
    return 0;
}
int64_t siren_bonus_drop() {
    stand_in_record("siren_bonus_drop");
    return 0;
}
