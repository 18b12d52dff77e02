// Byte layout of the layered paint files the map editor reads (big-endian throughout).
#pragma once
#include <cstdint>

constexpr char PSD_SIGNATURE[] = "8BPS";
constexpr uint32_t OFF_PSD_SIGNATURE = 0;       // 4 bytes
constexpr uint32_t OFF_PSD_CHANNELS = 12;       // u16: channels of the merged image
constexpr uint32_t OFF_PSD_HEIGHT = 14;         // u32
constexpr uint32_t OFF_PSD_WIDTH = 18;          // u32
constexpr uint32_t OFF_PSD_DEPTH = 22;          // u16: bits per channel
constexpr uint32_t OFF_PSD_MODE = 24;           // u16: colour mode, 3 = RGB
constexpr uint32_t OFF_PSD_MODE_DATA_SIZE = 26; // u32, the colour-mode data follows
constexpr uint32_t PSD_HEADER_SIZE = 30;
constexpr uint16_t PSD_MODE_RGB = 3;

// Each section begins with its u32 length. The layer section: its length, the layer-info length, the signed u16
// layer count, then the layer records.
constexpr uint32_t OFF_PSD_LAYERS_COUNT = 8; // from the start of the layer-and-mask section
constexpr uint32_t OFF_PSD_LAYERS_FIRST = 10;

// Layer record, fixed part.
constexpr uint32_t OFF_PSD_LAYER_TOP = 0;       // i32
constexpr uint32_t OFF_PSD_LAYER_LEFT = 4;      // i32
constexpr uint32_t OFF_PSD_LAYER_BOTTOM = 8;    // i32
constexpr uint32_t OFF_PSD_LAYER_RIGHT = 12;    // i32
constexpr uint32_t OFF_PSD_LAYER_CHANNELS = 16; // u16
constexpr uint32_t OFF_PSD_LAYER_CHANNEL_LIST = 18;
constexpr uint32_t PSD_CHANNEL_ENTRY_SIZE = 6; // u16 id, u32 data length
// Behind the channel list:
constexpr uint32_t OFF_PSD_BLEND_SIGNATURE = 0; // "8BIM"
constexpr uint32_t OFF_PSD_BLEND_KEY = 4;       // 4 characters
constexpr uint32_t OFF_PSD_OPACITY = 8;         // u8
constexpr uint32_t OFF_PSD_FLAGS = 10;          // u8, bit 1 = hidden
constexpr uint32_t OFF_PSD_EXTRA_SIZE = 12;     // u32, the extra data follows
constexpr uint32_t PSD_BLEND_PART_SIZE = 16;
constexpr uint8_t PSD_FLAG_HIDDEN = 0x02;

constexpr uint16_t PSD_CHANNEL_ALPHA = 65535;
constexpr uint16_t PSD_DATA_RAW = 0;
constexpr uint16_t PSD_DATA_PACKED = 1;
constexpr uint32_t PSD_CODE_SIZE = 2;
