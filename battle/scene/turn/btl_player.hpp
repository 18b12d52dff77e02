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
    kPlayerInfo = 110,
    kPlayerNoticeWait = 10000,
    kPlayerTavernBack = 10010,
    kPlayerNoticeLines = 10100,
    kPlayerBonus = 10500,
    kPlayerJoinFade = 10600,
    kPlayerJoinBack = 10650,
    kPlayerSpecialDrop = 10700,
    kPlayerTrialBack = 11000,
    kPlayerDispatchBack = 11500,
    kPlayerExploreBack = 11600,
    kPlayerHatch = 12000,
    kPlayerMastery = 13000,
    kPlayerWarning = 20100,
    kPlayerAppear = 30000,
    kPlayerAppearWait = 30100,
};

// The notice being shown (0 none), whose lines follow its balloon; the columns the next advance walks.
extern int32_t btl_notice_id;
extern int32_t btl_advance_count;

void btl_player_phase();
// State 1: the chosen unit's action, and what follows its end.
void btl_player_unit_step();
// After a unit's action or a courage action: a defence battle, the stage or the chapter boss decided, and its phase.
void btl_after_action_checks();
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
// What shows before input, first that applies (1 when the phase waits or the frame is used): a trial's end, maps,
// eggs, notices, job and skill progress, rewards, expeditions home, warnings.
int32_t btl_notices();
// The job progress of the party and of the units at home: 1 when a report is shown (the phase then waits).
int32_t btl_job_progress();
// A skill that became a special move or a plain skill again, told: 1 when shown.
int32_t btl_mastery_notice();
// A warning of a limit crossed: 1 when shown.
int32_t btl_warnings();
// An expedition that has come home: 1 when its return is being told. Its result, balloons, banner and sound; then,
// once the balloons are read, its end (the map cleared or released, the rewards paid, the banner closed).
enum BtlTripKind : int32_t { kTripDispatch = 0, kTripExploration = 1 };
int32_t btl_trip_returned();
void btl_trip_return(int32_t kind, int32_t map_id);
void btl_trip_home(int32_t kind);
// The waits after something was shown (states 110 and 10000 up); the bars rebuilt and the hit areas resumed after
// a notice.
void btl_notice_wait();
void btl_notice_done();
// States 10, 20 and 30: the withdraw selection (opened with its command bar), the exit unit, the withdrawal of
// those who have not acted. A unit leaving the field: its fade begins; once it is over the unit goes home whole.
void btl_withdraw_open(int32_t state);
void btl_withdraw();
void btl_leave_begin(int32_t unit_id);
void btl_leave_end();

// The command bar built in one of the battle's own layouts; the button of the command bar or of the system bar
// confirmed this frame (-1 none); the panel of the unit under the pointer (-1 none) shown when it changes.
void btl_comk_layout(int32_t layout);
int32_t btl_comk_pressed();
int32_t btl_sysbar_pressed();
void btl_hover_show(int32_t unit_id);
