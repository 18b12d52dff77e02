// Byte layout of packed image data ("CLS_TEXFILE") and of the 32-bit TGA image it expands into.
#pragma once
#include <cstdint>

// The file: magic, then the offset of the item table, whose first word is the offset of the image header.
constexpr char TEXFILE_MAGIC[] = "CLS_TEXFILE"; // compared with its terminator
constexpr uint32_t TEXFILE_MAGIC_SIZE = 12;
constexpr uint32_t OFF_TEXFILE_ITEM_TABLE = 20; // u32
constexpr uint32_t TEXFILE_MIN_SIZE = 24;
static_assert(sizeof(TEXFILE_MAGIC) == TEXFILE_MAGIC_SIZE);

// The image header; it and every plane and palette offset count from its start.
constexpr uint32_t OFF_TEXHEAD_VERSION = 4;          // u16, 1
constexpr uint32_t OFF_TEXHEAD_WIDTH = 28;           // u32
constexpr uint32_t OFF_TEXHEAD_HEIGHT = 32;          // u32
constexpr uint32_t OFF_TEXHEAD_ORIGIN_X = 36;        // u32
constexpr uint32_t OFF_TEXHEAD_ORIGIN_Y = 40;        // u32
constexpr uint32_t OFF_TEXHEAD_STORAGE = 48;         // u8
constexpr uint32_t OFF_TEXHEAD_TYPE = 49;            // u8
constexpr uint32_t OFF_TEXHEAD_CHANNEL = 56;         // 4 x u32 channel ids of planes 0-3
constexpr uint32_t OFF_TEXHEAD_PLANE_OFFSET = 72;    // 4 x u32
constexpr uint32_t OFF_TEXHEAD_PLANE_SIZE = 88;      // 4 x u32
constexpr uint32_t OFF_TEXHEAD_PALETTE_OFFSET = 104; // u32
constexpr uint32_t OFF_TEXHEAD_PALETTE_SIZE = 108;   // u32
constexpr uint32_t TEXHEAD_SIZE = 112;               // the bytes read

constexpr uint16_t TEXFILE_VERSION = 1;
constexpr uint8_t TEXFILE_STORAGE_RAW = 0;
constexpr uint8_t TEXFILE_STORAGE_PLANES = 1;
constexpr uint8_t TEXFILE_TYPE_PALETTE = 2; // 256 colours and an index plane
constexpr uint8_t TEXFILE_TYPE_RGB = 4;
constexpr uint8_t TEXFILE_TYPE_RGBA = 5;
constexpr uint32_t TEXFILE_CHANNEL_RED = 0;
constexpr uint32_t TEXFILE_CHANNEL_GREEN = 1;
constexpr uint32_t TEXFILE_CHANNEL_BLUE = 2;
constexpr uint32_t TEXFILE_CHANNEL_ALPHA = 0xFFFF;
constexpr uint32_t TEXFILE_PALETTE_SIZE = 1024; // 256 entries of blue, green, red, alpha

// A plane of storage 1 opens with a big-endian u16 code; packed planes then hold one big-endian u16 byte count
// per row before the rows.
constexpr uint16_t TEXPLANE_RAW = 0;
constexpr uint16_t TEXPLANE_PACKED = 1;
constexpr uint32_t TEXPLANE_CODE_SIZE = 2;

constexpr uint32_t TEXFILE_MAX_CANVAS = 8192; // pixels in either direction

// The expanded image: an 18-byte TGA header, blue-green-red-alpha pixels top row first, a 28-byte footer.
constexpr uint32_t OFF_TGA_IMAGE_TYPE = 2;  // u8, 2 = uncompressed true colour
constexpr uint32_t OFF_TGA_WIDTH = 12;      // u16
constexpr uint32_t OFF_TGA_HEIGHT = 14;     // u16
constexpr uint32_t OFF_TGA_DEPTH = 16;      // u8, 32
constexpr uint32_t OFF_TGA_DESCRIPTOR = 17; // u8, 0x20 = rows from the top
constexpr uint32_t TGA_HEADER_SIZE = 18;
constexpr char TGA_SIGNATURE[] = "TRUEVISION-TARGA"; // 16 bytes, after 8 zero bytes, before 4 zero bytes
constexpr uint32_t TGA_FOOTER_SIZE = 28;
constexpr uint32_t TGA_EXTRA_SIZE = TGA_HEADER_SIZE + TGA_FOOTER_SIZE;
static_assert(sizeof(TGA_SIGNATURE) - 1 + 12 == TGA_FOOTER_SIZE);
static_assert(TGA_EXTRA_SIZE == 46);
