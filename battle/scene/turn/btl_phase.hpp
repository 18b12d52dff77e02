// The battle phase machine of the home field: which part of a turn runs (btl_phase, with btl_enter, btl_update and
// btl_leave declared among the scene's services), the step and state its handlers share, and the bookkeeping of
// the turn's ends. A whole turn runs 0 → 1 → 2 → 10 → 11 → 14 → 15 → 0; when the enemies move first,
// 5 → 6 → 7 → 8 → 9 → 0.
#pragma once
#include <cstdint>

#include "battle/scene/btl_scene_services.hpp" // btl_phase, btl_phase_next, btl_enter, btl_update, btl_leave

enum BtlPhase : int32_t {
    kPhasePlayer = 0,
    kPhasePlayerEnd = 1,
    kPhaseEnemyTurn = 2,
    kPhaseEnemyFirstPrep = 5,
    kPhaseEnemyFirstTurn = 6,
    kPhaseEnemyFirstAct = 7,
    kPhaseAllyBannerLoad = 8,
    kPhaseAllyBanner = 9,
    kPhaseEnemiesAct = 10,
    kPhaseRoundEnd = 11,
    kPhaseTurnReset = 14,
    kPhaseAllyStart = 15,
    kPhaseDayEnd = 21,
    kPhaseWalkPrep = 30,
    kPhaseWalk = 31,
    kPhaseNextStagePrep = 40,
    kPhaseNextStage = 41,
    kPhaseResultPrep = 50,
    kPhaseResult = 51,
    kPhaseMaouPrep = 70,
    kPhaseMaou = 71,
    kPhaseBoueiPrep = 80,
    kPhaseBouei = 81,
    kPhaseBoueiResultPrep = 90,
    kPhaseBoueiResult = 91,
};

// The step inside the current phase's handler, the state of the player phase and of the enemies' acting phases
// (0 waits for input), the mouse over the bars' zone, and the player phase's arrival checks still to run.
extern int32_t btl_phase_step;
extern int32_t btl_player_state;
extern int32_t btl_bar_focus;
extern int32_t btl_recheck;

// Test seam: when set, btl_update first reports the phase it runs. Null in the game.
extern void (*btl_phase_seen)(int32_t phase);

// The field given back to the player: bars and grid on.
void btl_field_restore();
// The music of where the field stands: the stage's battle music, a special encounter's, or the field's own.
void btl_music_resume();

// 1 when the acting unit's skill needs no aim (the panel then shows the party member under the pointer).
int32_t btl_skill_no_aim();
// The party's side of a turn's end: the may-act marks cleared and the battles counted; at the round's end the
// turns on the map, a job point (two for some) and the training of those at home.
void btl_party_turn_end();
void btl_party_round_end();
// Units queued for a castle-defence battle that still exist (at most the list's 20).
int32_t bouei_list_count();

// The turn banner: its picture loaded and the timer reset; then one frame of it, 1 once its time is over (the
// sprite hidden and the picture released).
void btl_turn_banner_load(const char* label);
int32_t btl_turn_banner_step();
