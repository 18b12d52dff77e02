// The unit records of this frame's strip drawing by unit id, found in one walk over the records instead of one
// walk per cell; outside the strip's drawing a lookup walks the records as usual.
#pragma once
#include <cstdint>

// Built at the start of the strip's drawing, dropped at its end.
void map_unit_index_build();
void map_unit_index_drop();
// The in-use record of the unit id, null when none (or for a negative id).
uint8_t* map_unit_record(int32_t unit_id);
// The HP the next aura drain takes from each party member, worked out once a drawing (it walks every unit).
int64_t map_aura_drain();
