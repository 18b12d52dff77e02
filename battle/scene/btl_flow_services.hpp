// The flows around the turns that the phase machine and the action states hand over to: the end of the day, the
// party's advance and the next stage, the results of a stage and of the demon king, the castle-defence battles,
// courage, the automatic choice of special stage units and the monsters that join.
#pragma once
#include <cstdint>

// --- the day's end, the advance (phases 21, 30, 31) ---
void btl_day_end_update();
void btl_walk_prep();
void btl_walk_update();

// --- results (phases 51, 71) ---
void btl_victory();
void btl_maou_clear_update();

// --- castle-defence battles (phases 81, 91) ---
// 0 while no defence battle runs or it goes on, 1 won, 2 lost.
int32_t bouei_check();
void bouei_start();
void bouei_result();

// --- courage ---
// The progress an action of the unit gives; the points of a new turn; the courage window closed; the command menu
// of the player phase (its state 40).
void yuki_action_gain(uint8_t* unit);
void yuki_turn_gain();
void yuki_win_close();
void btl_command_menu();

// --- the automatic choice of special stage units: 1 when it set the acting unit's action state ---
int32_t btl_ai_choose_action();

// --- monsters that join ---
// The offer of the risen monster (its record in btl_recruit_buf), one frame of it (1 when it is over), and the
// recruitment window closed.
void nakama_offer(uint8_t* unit);
int32_t nakama_offer_update();
void nakama_win_close();
// A companion kind that joins at the start of the allies' turn, 0 when none.
int32_t nakama_special_pick();

// --- the withdraw marks of the deployed members (the field's withdraw selection) ---
void btl_withdraw_marks_on();
void btl_withdraw_marks_off();
