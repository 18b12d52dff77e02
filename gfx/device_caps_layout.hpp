// Byte layouts of the device digest (184 bytes) and the adapter lists (7,184 bytes); the system file keeps both.
#pragma once
#include <cstdint>

// The capability digest: flag bytes (1 set, 0 clear) and little-endian copies of the device's numbers.
constexpr uint32_t OFF_CAPS_DEVCAPS_FLAGS = 0;    // 3: pure device, hardware T&L, hardware rasterisation
constexpr uint32_t OFF_CAPS_DEVICE_TYPE = 4;      // u32
constexpr uint32_t OFF_CAPS_ANISO_FLAGS = 8;      // 2: min, mag anisotropic
constexpr uint32_t OFF_CAPS_RASTER_FLAGS = 10;    // 3: dither, depth bias, W buffer
constexpr uint32_t OFF_CAPS_AUTOGEN_MIPMAP = 13;  // 1
constexpr uint32_t OFF_CAPS_ZCMP_FLAGS = 14;      // 8
constexpr uint32_t OFF_CAPS_SRCBLEND_FLAGS = 22;  // 14
constexpr uint32_t OFF_CAPS_DESTBLEND_FLAGS = 36; // 14
constexpr uint32_t OFF_CAPS_TEXTURE_FLAGS = 50;   // 5: cube map, mip map, perspective, pow2, square only
constexpr uint32_t OFF_CAPS_ADDRESS_FLAGS = 55;   // 6
constexpr uint32_t OFF_CAPS_MAX_ANISOTROPY = 64;  // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_WIDTH = 68;   // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_HEIGHT = 72;  // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_REPEAT = 76;  // u32
constexpr uint32_t OFF_CAPS_MAX_TEX_ASPECT = 80;  // u32
constexpr uint32_t OFF_CAPS_STENCIL_FLAGS = 84;   // 9
constexpr uint32_t OFF_CAPS_FILTER_FLAGS = 93;    // 12
constexpr uint32_t OFF_CAPS_STRETCH_FLAGS = 105;  // 4
constexpr uint32_t OFF_CAPS_FLOATS = 112;         // 6 floats: max W, guard band l/t/r/b, point size
constexpr uint32_t OFF_CAPS_MAX_POINT_SIZE = 132; // float
constexpr uint32_t OFF_CAPS_COUNTS = 136;         // 7 u32: primitives .. blend matrix index
constexpr uint32_t OFF_CAPS_VS_VERSION = 164;     // u32
constexpr uint32_t OFF_CAPS_PS_VERSION = 168;     // u32
constexpr uint32_t OFF_CAPS_MAX_VS_CONST = 172;   // u32
constexpr uint32_t OFF_CAPS_DYNAMIC_FLOW = 176;   // u32
constexpr uint32_t OFF_CAPS_STATIC_FLOW = 180;    // u32
constexpr uint32_t SIZE_DEVICE_CAPS = 184;

// The adapter lists: display modes (width, height, refresh rate, format) and the usable formats.
constexpr uint32_t OFF_LISTS_MODE_COUNT = 0;       // i32
constexpr uint32_t OFF_LISTS_MODES = 4;            // 256 x 16
constexpr uint32_t OFF_LISTS_DEPTH_COUNT = 4100;   // u32
constexpr uint32_t OFF_LISTS_DEPTH = 4104;         // 256 x u32
constexpr uint32_t OFF_LISTS_TEXTURE_COUNT = 5128; // u32
constexpr uint32_t OFF_LISTS_TEXTURE = 5132;       // 256 x u32
constexpr uint32_t OFF_LISTS_TARGET_COUNT = 6156;  // u32
constexpr uint32_t OFF_LISTS_TARGET = 6160;        // 256 x u32
constexpr uint32_t SIZE_ADAPTER_LISTS = 7184;
constexpr uint32_t kListCapacity = 256;
constexpr uint32_t SIZE_LISTS_MODE = 16;

static_assert(OFF_LISTS_MODES + kListCapacity * SIZE_LISTS_MODE == OFF_LISTS_DEPTH_COUNT);
static_assert(OFF_LISTS_DEPTH + kListCapacity * 4 == OFF_LISTS_TEXTURE_COUNT);
static_assert(OFF_LISTS_TEXTURE + kListCapacity * 4 == OFF_LISTS_TARGET_COUNT);
static_assert(OFF_LISTS_TARGET + kListCapacity * 4 == SIZE_ADAPTER_LISTS);
static_assert(OFF_CAPS_STATIC_FLOW + 4 == SIZE_DEVICE_CAPS);
