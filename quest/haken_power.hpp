// Expeditions with a treasure map: a dispatch (haken) fights the map's enemies off-screen, an exploration
// (tansaku) searches for its prizes. A party's strength against the map, and how long it stays away.
#pragma once
#include <cstdint>

// The sum of the unit's three stats that the map names for the mode (0 dispatch, 1 exploration); 0 for a
// missing map or unit.
int64_t tizu_unit_power(int32_t id, int32_t mode, int32_t unit_id);
int64_t tizu_unit_power_haken(int32_t id, int32_t unit_id);
int64_t tizu_unit_power_tansaku(int32_t id, int32_t unit_id);
// Over the party written into the map record.
int64_t tizu_party_power(const uint8_t* rec);
int64_t tizu_party_power_explore(const uint8_t* rec);
// The party's power in percent of the power the map asks, at most 999.
int32_t haken_power_pct(const uint8_t* rec);
int32_t tansaku_power_pct(const uint8_t* rec);
// Minutes away, 1..999: the map's turn limit x 500 over the uncapped percent.
int32_t haken_duration(const uint8_t* rec);
int32_t tansaku_duration(const uint8_t* rec);
