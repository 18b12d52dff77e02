// Byte layout of the QIM image container and of the 32-bit DDS block its images are presented as.
#pragma once
#include <cstdint>

// The file: "QIM" and a NUL, four unread bytes, then entries of a 32-byte header and the data.
constexpr uint32_t QIM_FILE_HEAD_SIZE = 8;
constexpr uint32_t QIM_ENTRY_SIZE = 32;
constexpr uint32_t OFF_QIM_ENTRY_NAME = 0; // 16 bytes, NUL-terminated
constexpr uint32_t QIM_NAME_SIZE = 16;
constexpr uint32_t OFF_QIM_ENTRY_WIDTH = 16;     // u32
constexpr uint32_t OFF_QIM_ENTRY_HEIGHT = 20;    // u32
constexpr uint32_t OFF_QIM_ENTRY_FORMAT = 24;    // u32, 0-7
constexpr uint32_t OFF_QIM_ENTRY_DATA_SIZE = 28; // u32, bytes that follow the header
static_assert(OFF_QIM_ENTRY_DATA_SIZE + 4 == QIM_ENTRY_SIZE);

// Formats: the low two bits give the pixel class; 4-7 are 0-3 stored as a header-less LZSS stream.
constexpr uint32_t QIM_CLASS_16 = 0;  // four 4-bit components, component 0 in the top bits
constexpr uint32_t QIM_CLASS_32 = 1;  // four bytes: blue, green, red, alpha
constexpr uint32_t QIM_CLASS_64 = 2;  // four u16
constexpr uint32_t QIM_CLASS_128 = 3; // four floats
constexpr uint32_t QIM_FORMAT_MAX = 7;
constexpr uint32_t QIM_MAX_SIDE = 8192; // larger sides are taken for damage

// The DDS block: a 128-byte header, then width x height 32-bit pixels, rows top first.
constexpr uint32_t DDS_HEADER_SIZE = 128;
constexpr uint32_t OFF_DDS_MAGIC = 0;      // "DDS "
constexpr uint32_t OFF_DDS_SIZE = 4;       // u32 124
constexpr uint32_t OFF_DDS_FLAGS = 8;      // u32 0x1007: caps, height, width, pixel format
constexpr uint32_t OFF_DDS_HEIGHT = 12;    // u32
constexpr uint32_t OFF_DDS_WIDTH = 16;     // u32
constexpr uint32_t OFF_DDS_PF_SIZE = 76;   // u32 32
constexpr uint32_t OFF_DDS_PF_FLAGS = 80;  // u32 0x41: RGB with alpha
constexpr uint32_t OFF_DDS_PF_BITS = 88;   // u32 32
constexpr uint32_t OFF_DDS_PF_RED = 92;    // u32 mask
constexpr uint32_t OFF_DDS_PF_GREEN = 96;  // u32 mask
constexpr uint32_t OFF_DDS_PF_BLUE = 100;  // u32 mask
constexpr uint32_t OFF_DDS_PF_ALPHA = 104; // u32 mask
constexpr uint32_t DDS_HEADER_FIELD_SIZE = 124;
constexpr uint32_t DDS_FLAGS = 0x1007;
constexpr uint32_t DDS_PF_FIELD_SIZE = 32;
constexpr uint32_t DDS_PF_RGBA = 0x41;
static_assert(OFF_DDS_PF_SIZE + DDS_PF_FIELD_SIZE <= DDS_HEADER_SIZE);
static_assert(OFF_DDS_SIZE + DDS_HEADER_FIELD_SIZE == DDS_HEADER_SIZE);

// Destination formats of the surface copies (the device's format numbers).
constexpr uint32_t QIM_DEST_A8R8G8B8 = 21;
constexpr uint32_t QIM_DEST_X8R8G8B8 = 22;
constexpr uint32_t QIM_DEST_R5G6B5 = 23;
constexpr uint32_t QIM_DEST_X1R5G5B5 = 24;
constexpr uint32_t QIM_DEST_A1R5G5B5 = 25;
constexpr uint32_t QIM_DEST_A4R4G4B4 = 26;
constexpr uint32_t QIM_DEST_X4R4G4B4 = 30;
