// Byte layout of AdapterLists, the display modes and usable formats the adapter survey found (7,184 bytes; the
// system file keeps a copy). All values little-endian u32.
#pragma once
#include <cstdint>

constexpr uint32_t ADAPTER_LISTS_SIZE = 7184;
constexpr uint32_t ADAPTER_LIST_CAPACITY = 256;

constexpr uint32_t OFF_LISTS_MODE_COUNT = 0; // i32
constexpr uint32_t OFF_LISTS_MODES = 4;      // 16 bytes each: width, height, refresh rate, format
constexpr uint32_t LISTS_MODE_SIZE = 16;
constexpr uint32_t OFF_LISTS_DEPTH_COUNT = 4100;
constexpr uint32_t OFF_LISTS_DEPTH = 4104; // u32 formats
constexpr uint32_t OFF_LISTS_TEXTURE_COUNT = 5128;
constexpr uint32_t OFF_LISTS_TEXTURE = 5132;
constexpr uint32_t OFF_LISTS_TARGET_COUNT = 6156;
constexpr uint32_t OFF_LISTS_TARGET = 6160;
static_assert(OFF_LISTS_MODES + ADAPTER_LIST_CAPACITY * LISTS_MODE_SIZE == OFF_LISTS_DEPTH_COUNT);
static_assert(OFF_LISTS_TARGET + ADAPTER_LIST_CAPACITY * 4 == ADAPTER_LISTS_SIZE);
