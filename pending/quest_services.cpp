// Stand-ins for quests and the stage map: each records its call.
#include "quest/quest_services.hpp"

#include <string>

#include "data/units/chr_create.hpp"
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
int64_t siren_bonus_exp() {
    return stand_in_script().siren_bonus_exp;
}
int64_t siren_bonus_gold() {
    return stand_in_script().siren_bonus_gold;
}
int32_t siren_no_male() {
    return stand_in_script().siren_no & 1;
}
int32_t siren_no_female() {
    return stand_in_script().siren_no & 2;
}
int32_t siren_no_monster() {
    return stand_in_script().siren_no & 4;
}
// A plain stage unit of the kind and level; the cell, the boss bonuses and the stage's marks come with the stage
// builder.
int32_t stage_enemy_create(int32_t, int32_t, int32_t kind, int64_t level, int32_t boss) {
    stand_in_record(
        ("stage_enemy_create " + std::to_string(kind) + " " + std::to_string(level) + " " + std::to_string(boss))
            .c_str());
    return chr_create_stage_unit(kind, 0, level);
}
