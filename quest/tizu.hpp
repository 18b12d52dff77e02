// Treasure maps made by field items.
#pragma once
#include <cstdint>

// While non-zero, making a map is not blocked by the map limit.
extern uint32_t tizu_limit_off;
int32_t tizu_create_reward();
int32_t tizu_create_maou();
int32_t tizu_create_special(int32_t special_kind);
