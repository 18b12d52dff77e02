// The ends of a stage: the mission's result with its rewards (phase 51), the demon king's clear (phase 71) and the
// castle-defence battles (phases 81 and 91), and what they share: a cut-in picture fading in over the field and the
// result lines of the system message queue. The phase handlers are declared with the scene's flow services.
#pragma once
#include <cstdint>

// --- the mission's result (btl_victory.cpp) ---
// 1 won, 2 failed: the mission check at the start of the result.
extern int32_t btl_result;

// --- the cut-ins (btl_result_show.cpp): loaded onto a sprite of their own, faded in over 480 time units (1 once
// opaque), released with the message window back in its picture layout ---
void btl_banner_load();
int32_t btl_banner_fade();
void btl_maou_cutin_load();
int32_t btl_maou_cutin_fade();
void bouei_banner_load();
int32_t bouei_banner_fade();

// --- result lines (btl_result_show.cpp) ---
// The system message queue emptied and set up for result lines: the last one waits for nothing.
void btl_result_lines_begin();
void btl_result_line(const char* text);
// The experience and gold a stage pays, each on its line and paid at once.
void btl_result_exp_gold(int64_t exp, int64_t gold);
// The line of a new treasure map (its name), or that no more maps can be held (map id 0).
void btl_result_map_line(int32_t map_id);
// The lines shown.
void btl_result_lines_end();

// --- castle-defence battles (bouei.cpp) ---
// 1 won, 2 lost: the defence check at the start of the result.
extern int32_t bouei_outcome;
// The castle as a unit on the field, as strong as its orb rooms; 0 when it could not be made.
int32_t bouei_castle_create();
// The castle's lost HP break as many orb rooms (never more than there are); the castle unit is deleted.
void bouei_castle_repair();
// The adventure level a lost defence falls back to: the quarter marker of its hundred at or below it.
int64_t bouei_fallback_level(int64_t level);
