// What the battle runs as turns pass and the strip advances: units stand again at the start of a turn, wait
// counts tick, resting units recover, job points are paid, and each advance of the strip pushes the units off its
// first three columns and brings the tavern's and the quest board's day.
#pragma once
#include <cstdint>

// The units of the current place that acted stand again.
void chr_turn_start();
// Wait counts of the standing units: the stage's units at the current place / all the player's units.
void chr_turn_tick_role2();
void chr_turn_tick_role1();
// The allies' turn begins: statistics and treasure maps; outside a mission also encounters, job points, eggs and
// the rest of resting units.
void chr_turn_pass();
// Every placed unit of the lists stands up, lifted.
void deploy_lift_all();
// The mission is over: its units are healed and free, the lists emptied, resting units recovered.
void deploy_mission_end();
// The strip moves one column: units on columns 0-2 leave the map, the others move left; then the day passes. The
// field's advance after a battle calls it by its other name, deploy_after_battle.
void deploy_advance();
void deploy_after_battle();
// 2 when a retreat marker is due with units waiting to retreat, 1 when a marker is ready, else 0.
int32_t retreat_ready_check();
