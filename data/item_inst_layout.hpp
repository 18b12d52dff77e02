// ITEM_INST: one item instance (68 bytes), stored in the world record and saved with it.
#pragma once
#include <cstdint>

namespace IINST {
constexpr uint32_t SIZE = 68;
constexpr uint32_t OFF_HANDLE = 0;  // u32 ITEM_HANDLE of the record itself, 0 = free
constexpr uint32_t OFF_ITEM_ID = 4; // u16, compared as signed
constexpr uint32_t OFF_WEARER = 6;  // u16 unit id, 0 = nobody
constexpr uint32_t OFF_ENTRIES = 8; // u32 x 11 enhancement entries
constexpr uint32_t ENTRY_MAX = 11;
constexpr uint32_t OFF_OWN_STATS = 40; // entries 8-10 hold the own base stats when the own-stats flag is set
constexpr uint32_t OFF_FORGE = 52;     // u16 word below
constexpr uint32_t OFF_CAP_COUNT = 54; // u16 word below
constexpr uint32_t OFF_FORGE_COUNT = 56;
constexpr uint32_t OFF_UNUSED = 57;

// Word at +52.
constexpr uint16_t FORGE_POINTS_MASK = 0x0FFF;
constexpr uint16_t FORGE_INIT_FLAG = 0x1000;
constexpr uint16_t FORGE_STAR_SHIFT = 13;
constexpr uint16_t FORGE_STAR_MASK = 0x6000;
constexpr uint16_t FORGE_OWN_STATS_FLAG = 0x8000;
// Word at +54.
constexpr uint16_t OWN_CAP_MASK = 0x07FF;
constexpr uint16_t ENTRY_COUNT_SHIFT = 11;
constexpr uint16_t ENTRY_COUNT_MASK = 0x7800;
constexpr uint16_t ALCHEMY_FLAG = 0x8000; // kept by every writer here; set by alchemy

constexpr uint8_t FORGE_COUNT_MAX = 99;

static_assert(OFF_ENTRIES + 4 * ENTRY_MAX == OFF_FORGE);
static_assert(OFF_UNUSED + 11 == SIZE);
} // namespace IINST
