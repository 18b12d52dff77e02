// Making enemy units.
#pragma once
#include <cstdint>

// Makes an enemy of the kind at the level in the probe slots, copies its whole unit record into out and frees the
// record again.
void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out);

// A new enemy of the kind at the level in the stage-unit bank (group 11, full HP and MP, its skill chosen); its
// unit id, -1 when no record could be made.
int32_t chr_make_enemy(int32_t kind, int64_t level);
