// The in-game controller: starts the scene "main", plays story events and the ending, reloads a slot.
#pragma once
#include <cstdint>

// The sub-states of ingame_update, by their numbers. Play loops in kInGameMain; story events, the ending and reloads
// leave it and come back through kInGameMainStart.
enum InGameState : int32_t {
    kInGameContinue = 0,     // a started game: the clock stamp, then the scene "main"
    kInGameRelease = 1,      // deferred releases, every frame
    kInGameNewGame = 2,      // a new game: the hero's name, the game-started flag and the opening event
    kInGameMainStart = 3,    // main_init
    kInGameMain = 4,         // main_update and the field notices, every frame
    kInGamePause = 5,        // on to kInGameEventHold
    kInGameEventHold = 6,    // nothing (an event script's end)
    kInGameEventRequest = 7, // event_begin
    kInGameEventRun = 8,     // event_run until the event returns
    kInGameEventHoldB = 9,   // nothing (an event script's end)
    kInGameEventCheck = 10,  // nothing (an event script's end check)
    kInGameEventDone = 11,   // back to the scene "main"
    kInGameEnding = 12,      // the ending's start
    kInGameEndingRun = 13,   // ending_update until it ends, then a restart
    kInGameReload = 14,      // every module reset and the current slot loaded again
};

extern int32_t ingame_state; // an InGameState

void ingame_init();
void ingame_update();
void ingame_reset_all();
// Reset every module and reload the current slot.
void ingame_req_reset();
