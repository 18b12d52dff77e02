// The three clocks of an expedition (real minutes, battle turns, advances of the home field; the first to run
// out brings the party home), and the poll for expeditions that have come back. Every clock of a missing map is 1.
#pragma once
#include <cstdint>

int32_t haken_minutes(int32_t id);
int32_t haken_turns(int32_t id);
int32_t haken_advances(int32_t id);
int32_t haken_minutes_left(int32_t id);
int32_t haken_turns_left(int32_t id);
int32_t haken_advances_left(int32_t id);
int32_t tansaku_minutes(int32_t id);
int32_t tansaku_turns(int32_t id);
int32_t tansaku_advances(int32_t id);
int32_t tansaku_minutes_left(int32_t id);
int32_t tansaku_turns_left(int32_t id);
int32_t tansaku_advances_left(int32_t id);

// The first dispatch / exploration that has come back (or whose party no longer stands), 0 when none.
int32_t haken_find_returned();
int32_t tansaku_find_returned();
