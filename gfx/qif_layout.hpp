// Byte layout of the QIF font-sheet file, and of the glyph record that font sheets keep in memory the same way.
#pragma once
#include <cstdint>

constexpr uint32_t GLYPH_SLOT_COUNT = 12844; // entries of the glyph index
constexpr uint32_t FONT_SHEET_MAX = 32;      // sheet textures of one font sheet
constexpr uint16_t GLYPH_NONE = 0xFFFF;      // an index entry without a glyph
constexpr uint8_t GLYPH_NO_SHEET = 255;      // the sheet of a record that holds no glyph

// The glyph record: 12 bytes, little-endian.
constexpr uint32_t GLYPH_RECORD_SIZE = 12;
constexpr uint32_t OFF_GLYPH_SHEET = 0;         // u8
constexpr uint32_t OFF_GLYPH_LEFT_BEARING = 1;  // u8: the low byte of the character's A width
constexpr uint32_t OFF_GLYPH_CELL_WIDTH = 2;    // u8: black-box width + 2
constexpr uint32_t OFF_GLYPH_RIGHT_BEARING = 3; // u8: the low byte of the character's C width
constexpr uint32_t OFF_GLYPH_LEFT = 4;          // u16: the cell on its sheet, in pixels
constexpr uint32_t OFF_GLYPH_TOP = 6;           // u16
constexpr uint32_t OFF_GLYPH_RIGHT = 8;         // u16: left + cell width
constexpr uint32_t OFF_GLYPH_BOTTOM = 10;       // u16: top + font size + 2
static_assert(OFF_GLYPH_BOTTOM + 2 == GLYPH_RECORD_SIZE);

// The file: a 12-byte head, the glyph index, the sheet names, the glyph records. Nothing follows.
constexpr uint32_t OFF_QIF_MAGIC = 0;        // "QIF" and a NUL, letter case ignored
constexpr uint32_t OFF_QIF_FONT_SIZE = 4;    // u8
constexpr uint32_t OFF_QIF_SHEET_COUNT = 5;  // u8, 1-32
constexpr uint32_t OFF_QIF_SHEET_WIDTH = 6;  // u16
constexpr uint32_t OFF_QIF_SHEET_HEIGHT = 8; // u16
constexpr uint32_t OFF_QIF_GLYPH_COUNT = 10; // u16
constexpr uint32_t OFF_QIF_INDEX = 12;       // GLYPH_SLOT_COUNT u16 record numbers
constexpr uint32_t OFF_QIF_SHEET_NAMES = 25700;
constexpr uint32_t QIF_SHEET_NAME_SIZE = 32; // zero-padded; a name of 32 characters has no terminator
static_assert(OFF_QIF_INDEX + GLYPH_SLOT_COUNT * 2 == OFF_QIF_SHEET_NAMES);
