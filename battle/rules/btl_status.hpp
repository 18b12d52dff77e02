// The status effects of a unit (STATUS_ENTRY, 128 in the unit record): adding, removing and finding them, the
// countdowns at turn and action boundaries, the statuses that stop a unit from acting and the two group removals.
// Every operation accepts a missing unit and then does nothing or answers 0.
#pragma once
#include <cstdint>

// Status ids with a fixed meaning in the battle rules; other ids are data of the actions.
// The raises and lowerings of the three stat pairs, stacked by level.
constexpr int32_t kStatusAttackUp = 9, kStatusAttackDown = 10;
constexpr int32_t kStatusSpeedUp = 12, kStatusSpeedDown = 13;
constexpr int32_t kStatusDefenceUp = 17, kStatusDefenceDown = 18;
constexpr int32_t kStatusKill = 11;     // applied from a result: HP 0
constexpr int32_t kStatusBlind = 24;    // the hit chance halved
constexpr int32_t kStatusConfused = 33; // no counters or follow-ups; its actions may strike either side
constexpr int32_t kStatusParalysed = 34;
constexpr int32_t kStatusPoison = 35;       // lasting: the unit's level in HP lost every turn
constexpr int32_t kStatusDeadlyPoison = 36; // lasting: a tenth of the maximum HP lost every turn
constexpr int32_t kStatusSleep = 37;
constexpr int32_t kStatusNoSpells = 39; // spells refused
constexpr int32_t kStatusCharmed = 40;
constexpr int32_t kStatusTenth = 52;        // damage taken cut to a tenth
constexpr int32_t kStatusWard = 55;         // every amount 1, and sleep has no effect
constexpr int32_t kStatusReflect = 56;      // spells reflected; 200 turns or more: a lasting one from equipment
constexpr int32_t kStatusRobe = 59;         // breath-like attacks weakened
constexpr int32_t kStatusTension = 69;      // the charge: its level 0..3 is charge level 1..4
constexpr int32_t kStatusEvasion = 71;      // blows evaded half the time
constexpr int32_t kStatusNoHp = 72;         // what stops a unit with no HP left
constexpr int32_t kStatusArmourBroken = 74; // stops the unit; from level 3 its defence counts 0
constexpr int32_t kStatusExposed = 75;      // physical damage taken doubled
constexpr int32_t kStatusProtector = 78;    // takes the blows aimed at the units beside it
constexpr int32_t kStatusChargeOnHit = 81;  // a hit taken raises the tension
constexpr int32_t kStatusDoubleHeal = 85;   // the unit's recoveries count double
constexpr int32_t kStatusHalve = 88;        // damage taken halved
constexpr int32_t kStatusDoubleSpell = 89;  // spells cast twice
constexpr int32_t kStatusCureGroup = 153;   // a command: runs the cure group
constexpr int32_t kStatusDispelGroup = 154; // a command: runs the dispel group
constexpr int32_t kStatusPlayback = 159;    // counts down at an action's playback only
constexpr int32_t kStatusErase = 163;       // applied from a result: HP 0 and the rewards gone
constexpr int32_t kStatusFreeStep = 165;    // moves on a rooted action; its blows draw no counters
constexpr int32_t kStatusGuardOnce = 166;   // guards the first blow of an action
constexpr int32_t kStatusDodge = 167;       // blows dodged half the time, counters more often
constexpr int32_t kStatusDecoy = 170;       // draws the foes near it; every damaging hit on it deals 1
constexpr int32_t kStatusBorrow = 173;      // applied from a result: borrows the aimed unit's skill set
// Turns of 100 or more never count down.
constexpr int32_t kStatusPermanentTurns = 100;

void btl_status_clear_all(uint8_t* unit);
// Merge add: the first active entry of the id is refreshed and further ones emptied, else a new entry.
void btl_status_add(uint8_t* unit, int32_t id, int32_t turns, int32_t level, int32_t value);
// Stacking add: reuses the first empty entry, else a new one; 153 and 154 run their groups instead.
void btl_status_add_stack(uint8_t* unit, int32_t id, int32_t turns, int32_t level, int32_t value);
void btl_status_remove(uint8_t* unit, int32_t id);
// The unit's first active entry with that id, or null.
uint8_t* btl_status_find(uint8_t* unit, int32_t id);
int32_t btl_status_count(const uint8_t* unit, int32_t id);
int32_t btl_status_level_count(const uint8_t* unit, int32_t id, int32_t level);
void btl_status_compact(uint8_t* unit);
bool btl_status_has_35(const uint8_t* unit);
bool btl_status_has_36(const uint8_t* unit);

// The status that stops the unit from acting (72 when it has no HP left), 0 when none.
int32_t btl_unit_block_status(const uint8_t* unit);
int32_t btl_status_harmful_count(const uint8_t* unit);
// Both return how many entries they emptied.
int32_t btl_status_dispel_group(uint8_t* unit);
int32_t btl_status_cure_group(uint8_t* unit);

void btl_status_tick_action(uint8_t* unit);
void btl_status_tick_turn(uint8_t* unit);
void btl_status_tick_159(uint8_t* unit);
