// Charge (tension, status 69): its level and the factors it gives the unit's status chances, the guard against it and
// the chances of statuses landing on it. Every function accepts a missing unit (charge level 0).
#pragma once
#include <cstdint>

// 0 without status 69, else the entry's level + 1 (1..4).
int32_t btl_charge_level(const uint8_t* unit);
int32_t btl_charge_factor(const uint8_t* unit);
int32_t btl_charge_guard_factor(const uint8_t* unit);
int32_t btl_charge_resist_factor(const uint8_t* unit);
