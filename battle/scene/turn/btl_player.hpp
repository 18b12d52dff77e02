// The player phase (phase 0): each frame the checks that show something first, then the field's input (the bars,
// the cells, the confirmations), the chosen unit's action stepped to its end, and the tests after each action that
// decide which phase follows.
#pragma once
#include <cstdint>

enum BtlPlayerState : int32_t {
    kPlayerInput = 0,
    kPlayerUnit = 1,
    kPlayerEnemyRange = 2,
    kPlayerWithdraw = 10,
    kPlayerExitUnit = 20,
    kPlayerWithdrawAll = 30,
    kPlayerCommandMenu = 40,
    kPlayerEndTurn = 90,
    kPlayerAdvance = 91,
    kPlayerGiveUp = 92,
    kPlayerRestore = 100,
    kPlayerNoticeWait = 10000,
    kPlayerNoticeLines = 10100,
    kPlayerAppear = 30000,
    kPlayerAppearWait = 30100,
};

// The notice being shown (0 none), whose lines follow its balloon; the columns the next advance walks.
extern int32_t btl_notice_id;
extern int32_t btl_advance_count;

void btl_player_phase();
// State 1: the chosen unit's action, and what follows its end.
void btl_player_unit_step();
// 1 during a stage of kind 2 whose field is empty: its next group of enemies comes.
int32_t btl_no_enemy_left();
// 0 while the stage goes on (or none runs, or a defence battle does), 1 won, 2 failed.
int32_t btl_mission_check();

// --- the player phase's parts (one file each) ---
// State 0: the field's input.
void btl_player_input();
// State 2 begins: the enemy's ranges stay while the pointer rests on its cell.
void btl_enemy_range_begin(int32_t cell);
// States 90, 91 and 92: the end-turn, advance and give-up confirmations.
void btl_player_confirm();
// The job progress of the party and of the units at home: 1 when a report is shown (the phase then waits).
int32_t btl_job_progress();
// The bars rebuilt and the hit areas resumed after a notice.
void btl_notice_done();
