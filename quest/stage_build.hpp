// The stage builder: sets up a sortie's or a defence battle's stage (its parameters in SYS_PARA, the strip, the
// enemies and bosses, the party on its start cells) and takes it down again when the mission ends.
#pragma once
#include <cstdint>

// Builds the stage of the sortie target: 1 a treasure map, 2 a quest, any other kind a defence battle.
void quest_stage_build();
// Makes one enemy on the cell (a boss with boss set), with the changes the limit-break quests make; its unit id,
// -1 when none could be made.
int32_t stage_enemy_create(int32_t column, int32_t row, int32_t kind, int64_t level, int32_t boss);
// Marks the unit's kind seen, on the sortie's treasure map too.
void stage_enemy_seen(uint8_t* unit);
// Puts an existing unit on the cell, standing, as a defender.
int32_t stage_unit_place(int32_t column, int32_t row, int32_t unit_id);
// The next kind of the enemy sequence of the limit-break quest 114; 0 when it does not run or has run out.
int32_t stage_enemy_seq_next();

// Stage events of a quest record: one more (ignored past the 40th), and the fixed quest's own from its table.
void quest_event_add(uint8_t* quest, int32_t type, int32_t column, int32_t row, int32_t kind, int64_t level,
                     int32_t item);
void quest_events_fixed(uint8_t* quest);

// While the set-up screen is open on a fixed limit-break quest: the unit may not join it / holds its flag.
bool genkai_unit_blocked(const uint8_t* unit);
bool genkai_unit_done(const uint8_t* unit);

// Sends the mission's units home, restores the deploy list and lays the home field again.
void quest_mission_end();
// Developer mode: offers every fixed quest 1-106 that has no record and logs it.
void quest_check_dump();

// The definition of the sortie's quest when it is a fixed quest, else 0.
int32_t sortie_fixed_definition();
// The sortie's quest record (kind 2), or null.
uint8_t* sortie_quest();
// Unit i of the sortie list, or null.
uint8_t* sortie_unit(int32_t i);
int32_t sortie_count();
