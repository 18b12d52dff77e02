// The obstacles of a generated floor's end room, laid out when the floor is reset.
#pragma once

// Picks the pattern set by the floors cleared (at random above adventure level 1,000), writes the end-room layout
// into SYS_PARA and blocks the strip cells of the end room where an object stands.
void map_floor_events();
