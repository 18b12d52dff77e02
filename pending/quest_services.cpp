// Stand-ins for quests and the stage map: each records its call.
#include "quest/quest_services.hpp"
#include "pending/call_record.hpp"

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
