// Byte layouts of the map editor: the map document (the image of map\sav\map_%03d.sav), its map objects, the
// attribute atlas (map\sav\map_zoku.sav), the stamp records and the undo snapshots. Little-endian images.
#pragma once
#include <cstdint>

// The map document: a 312-byte header, 160 tile columns, 1,024 map objects.
namespace MAPDOC {
constexpr uint32_t SIZE = 6421304;
constexpr uint32_t HEADER = 312;

// Header words.
constexpr uint32_t OFF_INIT = 0;      // 1 once the defaults are in
constexpr uint32_t OFF_OBJ_COUNT = 4; // objects in use, also the index a new object receives
constexpr uint32_t OFF_BACKGROUND = 12;
constexpr uint32_t OFF_COPY_16 = 16; // copied from the map record's move
constexpr uint32_t OFF_TYPE = 24;
constexpr uint32_t OFF_LEVEL = 28;
constexpr uint32_t OFF_ALLIES = 32;
constexpr uint32_t OFF_COPY_36 = 36;
constexpr uint32_t OFF_COPY_40 = 40;
constexpr uint32_t OFF_AREAS = 44;
constexpr uint32_t OFF_MOVE = 48;
constexpr uint32_t OFF_TURNS = 52;

// The map: 160 columns of 10 tiles of 80 x 80 pixels, each tile 4 x 4 sub-cells of 20 x 20 in 19 layers.
constexpr uint32_t OFF_COLUMNS = HEADER;
constexpr uint32_t COLUMNS = 160, ROWS = 10, LAYERS = 19, SUBCELLS = 16;
constexpr int32_t TILE_PX = 80, CELL_PX = 20;
constexpr int32_t MAP_W = COLUMNS * TILE_PX, MAP_H = ROWS * TILE_PX;
constexpr uint32_t PIECE_SIZE = 10; // u16 texture (0 empty), source x, source y, width, height
constexpr uint32_t PIECES_PER_COLUMN = ROWS * LAYERS * SUBCELLS;
constexpr uint32_t OFF_ROW_GROUPS = PIECES_PER_COLUMN * PIECE_SIZE; // inside a column
constexpr uint32_t ROW_GROUP = 8;
constexpr uint32_t FLOOR_BYTE = 7;  // of a row group: the tile's floor attribute
constexpr uint32_t NORMAL_BYTE = 6; // of a row group: a terrain class the normalised form takes over
constexpr uint32_t COLUMN_SIZE = OFF_ROW_GROUPS + ROWS * ROW_GROUP;

constexpr uint32_t OFF_OBJECTS = OFF_COLUMNS + COLUMNS * COLUMN_SIZE;
constexpr uint32_t OBJ_SIZE = 1508;
constexpr uint32_t OBJ_COUNT = 1024;

static_assert(COLUMN_SIZE == 30480 && OFF_OBJECTS == 4877112);
static_assert(OFF_OBJECTS + OBJ_COUNT * OBJ_SIZE == SIZE);

// The piece record at map pixel (x, y) of a layer (0 <= x < MAP_W, 0 <= y < MAP_H).
constexpr uint32_t piece(int32_t x, int32_t y, int32_t layer) {
    const uint32_t tx = static_cast<uint32_t>(x / TILE_PX), ty = static_cast<uint32_t>(y / TILE_PX);
    const uint32_t sx = static_cast<uint32_t>(x % TILE_PX / CELL_PX), sy = static_cast<uint32_t>(y % TILE_PX / CELL_PX);
    // A column is 3,048 records long: its 3,040 pieces and the row groups' 80 bytes.
    return OFF_COLUMNS + PIECE_SIZE * (COLUMN_SIZE / PIECE_SIZE * tx +
                                       SUBCELLS * (LAYERS * ty + static_cast<uint32_t>(layer)) + 4 * sy + sx);
}
// The row group of tile (column, row), and its floor byte.
constexpr uint32_t row_group(uint32_t column, uint32_t row) {
    return OFF_COLUMNS + COLUMN_SIZE * column + OFF_ROW_GROUPS + ROW_GROUP * row;
}
constexpr uint32_t floor_byte(uint32_t column, uint32_t row) {
    return row_group(column, row) + FLOOR_BYTE;
}
constexpr uint32_t object(uint32_t index) {
    return OFF_OBJECTS + OBJ_SIZE * index;
}
static_assert(piece(1330, 35, 3) == 488532 && floor_byte(16, 0) == 518399);
} // namespace MAPDOC

// A map object (1,508 bytes).
namespace MAPOBJ {
constexpr uint32_t OFF_TYPE = 0;
constexpr uint32_t OFF_AREA = 1;
constexpr uint32_t OFF_COLUMN = 2;
constexpr uint32_t OFF_ROW = 3;
constexpr uint32_t OFF_BOSS = 4;
constexpr uint32_t OFF_ITEM_TYPE = 5;
constexpr uint32_t OFF_SWITCH_STATE = 6;
constexpr uint32_t OFF_LOCK = 7;
constexpr uint32_t OFF_DEST_AREA = 8;
constexpr uint32_t OFF_DEST_ID = 9;
constexpr uint32_t OFF_DEST_COLUMN = 10;
constexpr uint32_t OFF_DEST_ROW = 11;
constexpr uint32_t OFF_CHARACTER = 12; // i16 unit-kind code
constexpr uint32_t OFF_ITEM = 14;      // i16 item id
constexpr uint32_t OFF_SWITCH_ID = 16;
constexpr uint32_t OFF_EVENT = 18;
constexpr uint32_t OFF_CONTROL_ID = 20;
constexpr uint32_t OFF_GOLD = 28;
constexpr uint32_t OFF_EXP = 32;
constexpr uint32_t SETS = 4, STAT_ROWS = 32, SKILLS = 16, RESIST_ROWS = 64;
constexpr uint32_t OFF_MULTIPLIERS = 36; // set s, row r: u32 at 36 + 128 s + 4 r
constexpr uint32_t OFF_ADDITIONS = 548;  // set s, row r: u32 at 548 + 128 s + 4 r
constexpr uint32_t OFF_SKILLS = 1060;    // set s, skill k: u16 at 1060 + 32 s + 2 k
constexpr uint32_t OFF_RESISTS = 1188;   // set s, row r: u8 at 1188 + 64 s + r
constexpr uint32_t OFF_SPARE = 1444;
constexpr uint32_t SIZE = 1508;

constexpr uint32_t multiplier(uint32_t set, uint32_t row) {
    return OFF_MULTIPLIERS + 128 * set + 4 * row;
}
constexpr uint32_t addition(uint32_t set, uint32_t row) {
    return OFF_ADDITIONS + 128 * set + 4 * row;
}
constexpr uint32_t skill(uint32_t set, uint32_t k) {
    return OFF_SKILLS + 32 * set + 2 * k;
}
constexpr uint32_t resist(uint32_t set, uint32_t row) {
    return OFF_RESISTS + 64 * set + row;
}
static_assert(multiplier(SETS, 0) == OFF_ADDITIONS && addition(SETS, 0) == OFF_SKILLS);
static_assert(skill(SETS, 0) == OFF_RESISTS && resist(SETS, 0) == OFF_SPARE && OFF_SPARE + 64 == SIZE);
} // namespace MAPOBJ

// The attribute atlas: one byte per 20 x 20 block of every map texture (up to 2,000 x 2,000 pixels).
namespace MAPZOKU {
constexpr uint32_t TEXTURES = 256, BLOCKS = 100;
constexpr int32_t BLOCK_PX = 20, TEXTURE_PX = BLOCKS * BLOCK_PX;
constexpr uint32_t SIZE = TEXTURES * BLOCKS * BLOCKS;
constexpr uint8_t CLASS_MASK = 0x07; // 0 ground, 1 waterside, 2 air, 3 wall
constexpr uint8_t MARK = 0x08;       // the draw-priority tool's mark
static_assert(SIZE == 2560000);
} // namespace MAPZOKU

// A stamp: 25 u32 words.
namespace STAMP {
constexpr uint32_t COUNT = 10, SIZE = 100;
constexpr uint32_t OFF_USED = 0, OFF_KIND = 4;
// Kind 0 (texture piece): texture, source x, source y, width, height. Kind 1 (map area): 0, source x, source y,
// width, height in map pixels, the document copy. Kinds 2 and 3 (enemy and ally placement): the code.
constexpr uint32_t OFF_TEXTURE = 8, OFF_CODE = 8;
constexpr uint32_t OFF_SRC_X = 12, OFF_SRC_Y = 16, OFF_W = 20, OFF_H = 24;
constexpr uint32_t OFF_COPY = 96; // kind 1: which copy the entry owns
constexpr uint32_t KIND_PIECE = 0, KIND_AREA = 1, KIND_ENEMY = 2, KIND_ALLY = 3;
} // namespace STAMP

// An undo snapshot: u32 valid, u32 the stage it was taken on, the attribute atlas, the current document.
namespace SNAP {
constexpr uint32_t OFF_VALID = 0, OFF_STAGE = 4, OFF_ATLAS = 8;
constexpr uint32_t OFF_DOCUMENT = OFF_ATLAS + MAPZOKU::SIZE;
constexpr uint32_t SIZE = OFF_DOCUMENT + MAPDOC::SIZE;
constexpr uint32_t RING = 4;
static_assert(SIZE == 8981312);
} // namespace SNAP

// The normalised form of a document (command "正規化"): the header, the objects in use, a flag per texture number
// used, and per tile its floor row group, one terrain class and references to its pieces, first those drawn under
// the units, then the marked pieces of the tile's lower half drawn over them.
namespace NORMAL {
constexpr uint32_t SIZE = 1769568;
constexpr uint32_t OFF_HEADER = 0;
constexpr uint32_t OFF_OBJECTS = MAPDOC::HEADER;
constexpr uint32_t OFF_TEXTURES_USED = OFF_OBJECTS + MAPDOC::OBJ_COUNT * MAPDOC::OBJ_SIZE;
constexpr uint32_t OFF_TILES = OFF_TEXTURES_USED + 256;
constexpr uint32_t TILE_SIZE = 140;
// A tile: its row group, its class, the lengths of the two lists, then u16 references (layer x 16 + sub-cell).
constexpr uint32_t TILE_ROW_GROUP = 0, TILE_CLASS = 8, TILE_UNDER = 9, TILE_OVER = 10, TILE_REFS = 12;
constexpr uint32_t TILE_REF_COUNT = (TILE_SIZE - TILE_REFS) / 2;
constexpr uint32_t tile(uint32_t column, uint32_t row) {
    return OFF_TILES + TILE_SIZE * (column * MAPDOC::ROWS + row);
}
static_assert(tile(MAPDOC::COLUMNS, 0) <= SIZE && TILE_REF_COUNT == 64);
} // namespace NORMAL
