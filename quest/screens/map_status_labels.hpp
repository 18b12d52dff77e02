// The status labels the strip writes under a unit's name plate: two lists of the statuses that are shown (the good
// ones in light blue, the bad ones in red), each with a short, a middle and a long name for crowded, fuller and
// roomy layouts.
#pragma once
#include <cstdint>

struct MAP_STATUS_LABEL {
    int32_t status;
    const char* name[3]; // short (one character), middle (two), long (up to five)
};

extern const MAP_STATUS_LABEL map_status_good[];
extern const int32_t map_status_good_count;
extern const MAP_STATUS_LABEL map_status_bad[];
extern const int32_t map_status_bad_count;

// The strength the tension's label carries for its levels 1-4.
extern const char* const map_status_strength[4];
