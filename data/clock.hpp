// Real-clock stamps: the local time as a file time (100 ns since 1601), taken when a game is entered and read by
// quests, treasure maps and expeditions; and the latest time ever seen, kept in the system file and in the save,
// so that a clock set back gains nothing.
#pragma once
#include <cstdint>

// Raises the latest time seen (system file and bound game) to now, and writes the system file when it changed.
void clock_latest_update();
void clock_stamp_now();
uint64_t clock_stamp_get();
// The stamp, or the latest time seen when the stamp lies 60 minutes or more behind it.
uint64_t clock_stamp_checked();
