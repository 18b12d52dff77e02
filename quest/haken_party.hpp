// An expedition's party: who is away on which map, the start that sends them, and their homecoming when the
// expedition of haken_cur_map ends (resting, as after a battle).
#pragma once
#include <cstdint>

bool haken_is_leader(int32_t unit_id);
bool tansaku_is_leader(int32_t unit_id);
// The map the unit is away with, 0 when none.
int32_t haken_map_of_unit(int32_t unit_id);
int32_t tansaku_map_of_unit(int32_t unit_id);

// The party is already written into the record (the set-up screen's registration).
void haken_start(int32_t id);
void tansaku_start(int32_t id);

// A successful dispatch / exploration of haken_cur_map ends; haken_release ends a failed one of either kind.
void haken_clear();
void tansaku_clear();
void haken_release();

// With no dispatch / exploration under way, units still marked away on one come home.
void haken_unstick();
void tansaku_unstick();
