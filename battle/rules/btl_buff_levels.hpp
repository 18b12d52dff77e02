// Net buff levels of the three stat pairs (defence 17/18, speed 12/13, attack 9/10) from the unit's stacked up and
// down statuses, and how many more levels a buff or debuff action may add.
#pragma once
#include <cstdint>

int32_t btl_buff_level(const uint8_t* unit); // the defence-up level
int32_t btl_defence_down_level(const uint8_t* unit);
int32_t btl_defence_room_up(const uint8_t* unit, int32_t n);
int32_t btl_defence_room_down(const uint8_t* unit, int32_t n);
int32_t btl_speed_up_level(const uint8_t* unit);
int32_t btl_speed_down_level(const uint8_t* unit);
int32_t btl_speed_room_up(const uint8_t* unit, int32_t n);
int32_t btl_speed_room_down(const uint8_t* unit, int32_t n);
int32_t btl_attack_up_level(const uint8_t* unit);
int32_t btl_attack_down_level(const uint8_t* unit);
int32_t btl_attack_room_up(const uint8_t* unit, int32_t n);
int32_t btl_attack_room_down(const uint8_t* unit, int32_t n);
