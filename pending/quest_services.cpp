// Stand-ins for quests and the stage map: each records its call. The strip's cell attributes and the current
// trial's kind are what the test scripts; a cell with any attribute admits nobody.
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

namespace {
uint32_t scripted_attr(int32_t cell) {
    const auto& attrs = stand_in_script().cell_attrs;
    auto it = attrs.find(cell);
    return it == attrs.end() ? 0 : it->second;
}
} // namespace

uint32_t map_cell_attr(int32_t cell) {
    stand_in_record("map_cell_attr");
    return scripted_attr(cell);
}
bool map_unit_can_enter(uint8_t*, int32_t cell) {
    stand_in_record("map_unit_can_enter");
    return scripted_attr(cell) == 0;
}
bool map_unit_id_can_enter(int32_t, int32_t cell) {
    stand_in_record("map_unit_id_can_enter");
    return scripted_attr(cell) == 0;
}

// Trial kinds 12 and 13 forbid spells and healing.
bool siren_no_magic() {
    stand_in_record("siren_no_magic");
    return stand_in_script().trial_kind == 12;
}
bool siren_no_heal() {
    stand_in_record("siren_no_heal");
    return stand_in_script().trial_kind == 13;
}
