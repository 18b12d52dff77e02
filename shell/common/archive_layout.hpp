// Byte layout of a data archive (QX_BASE.DAT ...): a 64-byte header, an entry table of 64-byte records and the
// entries' data. Little-endian; every offset counts from the start of the file. Shared with the archive packer.
#pragma once
#include <cstdint>

constexpr uint32_t SIZE_ARCHIVE_HEADER = 64;
constexpr uint32_t OFF_ARCHIVE_ENTRY_COUNT = 16;  // u32
constexpr uint32_t OFF_ARCHIVE_TABLE_OFFSET = 24; // u32: file offset of the entry table

// CLS_FILECTRL_ENTRY, one record of the entry table.
constexpr uint32_t SIZE_ARCHIVE_ENTRY = 64;
constexpr uint32_t OFF_ARCHIVE_ENTRY_LABEL = 0; // ASCII, NUL-terminated
constexpr uint32_t SIZE_ARCHIVE_ENTRY_LABEL = 39;
constexpr uint32_t OFF_ARCHIVE_ENTRY_KIND = 39;    // u8: ARCHIVE_KIND_LINK, any other value = the data itself
constexpr uint32_t OFF_ARCHIVE_ENTRY_ATTR_A = 40;  // u8, carried
constexpr uint32_t OFF_ARCHIVE_ENTRY_ATTR_B = 41;  // u8, carried
constexpr uint32_t OFF_ARCHIVE_ENTRY_VARIANT = 42; // u16, carried
constexpr uint32_t OFF_ARCHIVE_ENTRY_OFFSET = 44;  // u32: the data's file offset
constexpr uint32_t OFF_ARCHIVE_ENTRY_SIZE = 48;    // u32: the data's size
static_assert(OFF_ARCHIVE_ENTRY_SIZE + 4 <= SIZE_ARCHIVE_ENTRY);
static_assert(OFF_ARCHIVE_TABLE_OFFSET + 4 <= SIZE_ARCHIVE_HEADER);

constexpr uint8_t ARCHIVE_KIND_DATA = 0;
constexpr uint8_t ARCHIVE_KIND_LINK = 1;

// A link entry's data: the u32 at +20 points to a u32 that points to the NUL-terminated path of the outside
// file. The size query reads only the first 1,024 bytes, so the packer keeps everything within them.
constexpr uint32_t OFF_ARCHIVE_LINK_POINTER = 20;
constexpr uint32_t SIZE_ARCHIVE_LINK_PEEK = 1024;

// Labels: at most 38 characters; image labels (CID_) at most 31, so that they fit the seen-picture list.
constexpr int kArchiveLabelMax = 38;
constexpr int kArchiveImageLabelMax = 31;
