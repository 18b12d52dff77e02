// The steps of the playback of an action, each in the file of its concern; each returns the next state.
#pragma once
#include <cstdint>

// The start of the action (state 10) and the payment of its costs with the bonus skills (state 16).
int32_t btl_play_start();
int32_t btl_play_pay();
// The commit with its numbers, gauges and reactions (state 20).
int32_t btl_play_commit();
// Defeats, rewards, calls for help and second counters (state 30).
int32_t btl_play_defeats();
// The speaker's balloon announces each item, which goes into the bag or is sold at once (states 26 and 40).
void btl_play_hand_out(const int32_t* items, int32_t count);
// The castle strike's damage (state 1020) and its settling once the effects are done (state 1025).
int32_t btl_play_castle_damage();
void btl_play_castle_settle();
// The gauge under a unit whose HP or MP the commit changed; false when neither changed.
bool btl_play_gauge(const uint8_t* unit);
void btl_play_sound(int32_t id);
