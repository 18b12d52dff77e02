// MES_FILE: a message file of the archives (DID_MES_00_DAT, DID_MES_01_DAT). Offsets are bytes from the file's
// start, little-endian. The header names the script table; the line-offset array follows the header, and each
// script's lines are consecutive entries of it. Lines and names are NUL-terminated Shift-JIS.
#pragma once
#include <cstdint>

namespace MESF {
constexpr uint32_t OFF_MAGIC = 0;        // not read by the game; the compiler writes "MES0"
constexpr uint32_t OFF_SCRIPT_COUNT = 4; // i32
constexpr uint32_t OFF_LINE_COUNT = 8;   // not read by the game; the compiler writes the total line count
constexpr uint32_t OFF_SCRIPT_TABLE = 12;
constexpr uint32_t OFF_LINES = 16; // u32 per line: the line's offset
constexpr uint32_t HEADER_SIZE = 16;
constexpr uint32_t LINE_ENTRY_SIZE = 4;
constexpr uint32_t MAGIC = 0x3053454D; // "MES0"
} // namespace MESF

// MES_SCRIPT: one entry of the script table.
namespace MESS {
constexpr uint32_t OFF_FIRST_LINE = 0; // u32: index of the first line in the line-offset array
constexpr uint32_t OFF_LINE_COUNT = 4; // i32
constexpr uint32_t OFF_NAME = 8;       // u32: offset of the script's name
constexpr uint32_t SIZE = 12;
} // namespace MESS
static_assert(MESS::OFF_NAME + 4 == MESS::SIZE);
static_assert(MESF::OFF_LINES == MESF::HEADER_SIZE);
