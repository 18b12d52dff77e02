// Stand-ins for quests and trials: each records its call; a quest is found in the bound block, and the current
// trial's kind is what the test scripts.
#include <string>

#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_services.hpp"
#include "quest/tizu_block.hpp"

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

// The records are scanned as the quest Part will: in-use records of the bound block.
uint8_t* quest_find(int32_t id) {
    if (!tizu_quest_block) return nullptr;
    uint32_t n = plat::rd_u32(tizu_quest_block, TQB::OFF_QUEST_COUNT);
    if (n > TQB::QUEST_MAX) n = TQB::QUEST_MAX;
    for (uint32_t i = 0; i < n; i++) {
        uint8_t* q = tizu_quest_block + TQB::OFF_QUESTS + i * TQB::QUEST_SIZE;
        if (q[QUEST::OFF_IN_USE] && plat::rd_i32(q, QUEST::OFF_ID) == id) return q;
    }
    return nullptr;
}
bool quest_has_fixed(int32_t definition) {
    stand_in_record(("quest_has_fixed " + std::to_string(definition)).c_str());
    return false;
}
int32_t quest_offer_fixed(int32_t definition) {
    stand_in_record(("quest_offer_fixed " + std::to_string(definition)).c_str());
    return 0;
}

// Trial kinds 12 and 13 forbid spells and healing, 15 halves the reach and 17 makes it 1.
bool siren_no_magic() {
    stand_in_record("siren_no_magic");
    return stand_in_script().trial_kind == 12;
}
bool siren_no_heal() {
    stand_in_record("siren_no_heal");
    return stand_in_script().trial_kind == 13;
}
bool siren_range_half() {
    stand_in_record("siren_range_half");
    return stand_in_script().trial_kind == 15;
}
bool siren_range_one() {
    stand_in_record("siren_range_one");
    return stand_in_script().trial_kind == 17;
}
