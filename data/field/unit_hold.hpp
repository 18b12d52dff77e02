// The unit hold: the player lifts a unit and may put it back on the cell it came from, with the HP, MP, job
// points and courage it had then.
#pragma once
#include <cstdint>

// Keeps the unit's cell, HP, MP and map job points for a later restore.
void chr_snapshot(int32_t unit_id);
// Holds the battle's selected unit (not a stage unit); the second form holds the second selected unit with a
// courage value that the restore gives back.
void chr_hold_begin();
void chr_hold_begin2(uint32_t value);
// Puts the held unit back and ends the hold.
void chr_hold_restore();
void chr_hold_clear();
bool chr_hold_active();
// Ends the hold when it holds that unit.
void chr_hold_cancel(int32_t unit_id);
