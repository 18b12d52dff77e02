// The field moving on outside the turns: the day's end (phase 21), the party's advance (phases 30 and 31) and the
// next stage, with the parts of them that other code and the tests call. The phase handlers themselves are declared
// with the scene's flow services (battle/scene/btl_flow_services.hpp).
#pragma once
#include <cstdint>

// The day is over: the field cleared and filled again, a day counted, the reserve counter halved and the
// adventure level five lower (never below 1).
void btl_day_end();

// The columns walked in the running advance.
extern int32_t btl_walk_count;
// The walk's pictures given back: its sprite hidden, the four footstep pictures released, the first visible
// column set from the adventure level.
void btl_walk_release();
// A new enemy column at the spawn edge, before the field scrolls by one column.
void btl_advance_spawn();
// What each column walked brings: trials, the advance streaks, the treasure maps' and the quests' day, the trip
// counters of the player's units and the held special encounter.
void btl_advance_daily();

// A stage was just built (the next stage or a defence battle): the field's grid and bars made again for it, the
// timer reset and the music stopped until the field is entered.
void btl_stage_built();

// The field's flow hands the scene to a screen (the field, the quest board, the map): the scene's input lock set
// until the player phase reads input, the screen's fade-in pending and its mode asked for.
void btl_screen_request(int32_t mode);
