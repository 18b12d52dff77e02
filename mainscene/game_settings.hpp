// The game settings of the camp menu: a list of the play settings, each row its name and value; a click advances
// the value, stores it and writes the system file at once. Most settings live in the system file and apply to
// every save; the monster scout and click-equip settings live in the world record of the game.
#pragma once
#include <cstdint>

// The rows' setting ids, in their order (65 has no row).
constexpr int32_t kConfigRows = 13;
extern const int32_t etc_config_rows[kConfigRows];

// A setting's stored value and its value text ("ＯＮ", "ＯＦＦ", or the name of a report level).
int32_t etc_config_value(int32_t id);
const char* etc_config_value_text(int32_t id);
// Advances the setting by one click.
void etc_config_advance(int32_t id);

void etc_config_open();
void etc_config_update();
// Non-zero once the list has ended.
int32_t etc_config_done();
