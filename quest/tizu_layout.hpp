// TIZU_DATA, one treasure map (216 bytes, saved as it stands), and TIZU_QUEST_BLOCK, the working block that holds
// every map and quest of the bound game. Little-endian byte images.
#pragma once
#include <cstdint>

#include "data/sys_para_layout.hpp"

namespace TIZU {
constexpr uint32_t SIZE = 216;
constexpr uint32_t OFF_PLUS = 0;         // i64, raises the map's level above the adventure level
constexpr uint32_t OFF_CLOCK_START = 24; // u64 local file time the regeneration or expedition began; 0 none
constexpr uint32_t OFF_LENGTH = 32;      // i32 minutes of that regeneration or expedition
constexpr uint32_t OFF_ID = 36;          // i32 256..1023
constexpr uint32_t OFF_CLEARS = 44;      // i32, at most 9,999
constexpr uint32_t OFF_PRIZES = 48;      // 4 x {u16 item id, u16 chance}
constexpr uint32_t PRIZE_COUNT = 4;
constexpr uint32_t OFF_ENEMIES = 64; // u16 x 8 unit kinds
constexpr uint32_t ENEMY_SLOTS = 8;
constexpr uint32_t OFF_SPECIALS = 80; // u16 x 8 boss kinds; only the first four are used
constexpr uint32_t SPECIAL_SLOTS = 8;
constexpr uint32_t SPECIAL_USED = 4;
constexpr uint32_t OFF_STAGE = 96;        // u16
constexpr uint32_t OFF_ENEMY_MET = 98;    // u8 x 8
constexpr uint32_t OFF_SPECIAL_MET = 106; // u8 x 8
constexpr uint32_t OFF_CLASSES = 114;     // 5 x {u8 rank, u8 chance}: weapon, armour, accessory, material, rare
constexpr uint32_t CLASS_COUNT = 5;
constexpr uint32_t OFF_TURN_LIMIT = 131;
constexpr uint32_t OFF_FLAGS = 133;
constexpr uint32_t OFF_PREFIX = 134;
constexpr uint32_t OFF_MIDDLE = 135;
constexpr uint32_t OFF_TERRAIN = 136; // map-graphic id x 10 + variant
constexpr uint32_t OFF_STATE = 138;
constexpr uint32_t OFF_PARTY_MAX = 139;
constexpr uint32_t OFF_STATUS = 140;     // i32
constexpr uint32_t OFF_TURNS = 144;      // i32 battle turns since the clock start
constexpr uint32_t OFF_ADVANCES = 148;   // i32 advances since the clock start
constexpr uint32_t OFF_PARTY_SIZE = 152; // i32 0..10
constexpr uint32_t OFF_PARTY = 156;      // i32 x 10 unit ids
constexpr uint32_t PARTY_MAX = 10;
constexpr uint32_t OFF_TRIP_TURNS = 196;    // i32 battle turns since the expedition began
constexpr uint32_t OFF_TRIP_ADVANCES = 200; // i32
constexpr uint32_t OFF_GROUP = 204;         // u16 pick-table record of the enemies
constexpr uint32_t OFF_HAKEN_STATS = 208;   // i8 x 3, ascending
constexpr uint32_t OFF_TANSAKU_STATS = 212; // i8 x 3, ascending
constexpr uint32_t STAT_PICKS = 3;

constexpr uint32_t prize_item(uint32_t i) {
    return OFF_PRIZES + 4 * i;
}
constexpr uint32_t prize_chance(uint32_t i) {
    return OFF_PRIZES + 4 * i + 2;
}
constexpr uint32_t enemy(uint32_t i) {
    return OFF_ENEMIES + 2 * i;
}
constexpr uint32_t special(uint32_t i) {
    return OFF_SPECIALS + 2 * i;
}
constexpr uint32_t class_rank(uint32_t k) {
    return OFF_CLASSES + 2 * k;
}
constexpr uint32_t class_chance(uint32_t k) {
    return OFF_CLASSES + 2 * k + 1;
}

// Flag bits (+133).
constexpr uint8_t F_CLEARED_BATTLE = 0x01;
constexpr uint8_t F_CLEARED_HAKEN = 0x02;
constexpr uint8_t F_CLEARED_TANSAKU = 0x04;
constexpr uint8_t F_NEW = 0x08;
constexpr uint8_t F_MAOU = 0x10;
constexpr uint8_t F_STARS_SHIFT = 6;
// State bits (+138).
constexpr uint8_t S_IN_USE_MASK = 0x0F;
constexpr uint8_t S_SALE = 0x10;
constexpr uint8_t S_LOCKED = 0x20;
constexpr uint8_t S_TRIP_OK = 0x40;
constexpr uint8_t S_REGENERATED = 0x80;
// Status (+140).
constexpr int32_t ST_IDLE = 0, ST_REGEN = 1, ST_HAKEN = 2, ST_TANSAKU = 3;

// Drop classes.
constexpr int32_t CLASS_WEAPON = 0, CLASS_ARMOUR = 1, CLASS_ACCESSORY = 2, CLASS_MATERIAL = 3, CLASS_RARE = 4;

constexpr int32_t ID_FIRST = 256, ID_LAST = 1023;

static_assert(OFF_PRIZES + 4 * PRIZE_COUNT == OFF_ENEMIES);
static_assert(OFF_ENEMIES + 2 * ENEMY_SLOTS == OFF_SPECIALS);
static_assert(OFF_SPECIALS + 2 * SPECIAL_SLOTS == OFF_STAGE);
static_assert(OFF_SPECIAL_MET + SPECIAL_SLOTS == OFF_CLASSES);
static_assert(OFF_PARTY + 4 * PARTY_MAX == OFF_TRIP_TURNS);
static_assert(OFF_TANSAKU_STATS + 4 == SIZE);
static_assert(SIZE == SP::TIZU_SIZE);
} // namespace TIZU

namespace TQB {
constexpr uint32_t OFF_MAP_COUNT = 0;
constexpr uint32_t OFF_QUEST_COUNT = 4;
constexpr uint32_t OFF_MAPS = 8;
constexpr uint32_t MAP_MAX = 512;
constexpr uint32_t OFF_QUESTS = 110600;
constexpr uint32_t QUEST_SIZE = 7384;
constexpr uint32_t QUEST_MAX = 360;
constexpr uint32_t SIZE = 2768840;
static_assert(OFF_MAPS + MAP_MAX * TIZU::SIZE == OFF_QUESTS);
static_assert(OFF_QUESTS + QUEST_MAX * QUEST_SIZE == SIZE);
static_assert(QUEST_SIZE == SP::QUEST_SIZE);
} // namespace TQB
