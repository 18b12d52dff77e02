/*
 * Holds the fixed data of the castle's rooms and the lookups over it. The room data, the kit items
 * and the picture labels are parallel tables indexed by room type, so a new type needs an entry at
 * the same index in each. A kit is resolved in steps: the unit's base kind is an item id, the item
 * gives the room type, and the type gives size, label and text. The lookups that take a type do
 * not check it, so callers must pass one from 0 to kRoomTypes - 1.
 */
#include "castle/room_table.hpp"

#include <algorithm>
#include <cstring>

#include "castle/castle_services.hpp"

#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"

// Types 3, 4, 26 and the fourth and later room of 27 are priced by rule (rooms.cpp), not by the table.
const SIRO_ROOM_DATA siro_room_tbl[kRoomTypes] = {
    {0, 0, 0, 0, {0, 0, 0, 0, 0}, "あきべや"},
    {2, 3, 0, 5, {100, 1000, 10000, 1000000, 10000000}, "勇気ゲージの最大値を１上げる"},
    {3, 3, 0, 5, {100, 10000, 1000000, 100000000, 10000000000}, "ターンごとの勇気のポイント値を増やす"},
    {1, 1, 0, 20, {0, 0, 0, 0, 0}, "出撃させる人数を１増やせる"},
    {1, 2, 0, 20, {0, 0, 0, 0, 0}, "オーブ（心臓）の耐久力を上げる　攻撃受ける度に消滅する"},
    {3, 3, 0, 3, {1000, 10000, 100000, 0, 0}, "勇気３Ｐで好きなキャラを再行動させる。設置するごとに必要な勇気が１減る"},
    {3,
     3,
     0,
     3,
     {1000, 10000, 100000, 0, 0},
     "勇気３Ｐで好きなキャラを自由な位置に動かせる。設置するごとに必要な勇気が１減る"},
    {2,
     2,
     0,
     4,
     {1000, 10000, 100000, 500000, 0},
     "前進する数の最大値を１増やす。勇気１Ｐ消費で前進１歩に、勇気２Ｐ消費で前進２歩が追加される"},
    {3, 3, 0, 1, {5000, 10000, 0, 0, 0}, "勇気３Ｐで３ターンの間、経験値・お金・ドロップが２倍になる"},
    {3,
     1,
     0,
     5,
     {1000, 50000, 10000, 15000, 20000},
     "その横ラインの敵キャラにダメージを与える（勇気１Ｐ消費）勇気２Ｐ消費で２ラインになる"},
    {2, 2, 0, 1, {1000, 0, 0, 0, 0}, "仲間を募集する場所"},
    {2, 2, 0, 1, {50, 0, 0, 0, 0}, "武器や防具の売買ができるようになる"},
    {2, 2, 0, 1, {1000, 0, 0, 0, 0}, "転職ができるようになる部屋"},
    {2, 2, 0, 1, {100, 0, 0, 0, 0}, "設置すると錬金してアイテムが作製できる　"},
    {2, 2, 0, 1, {500, 0, 0, 0, 0}, "設置するとアイテムを合成して強化できる　"},
    {2, 2, 0, 1, {100, 0, 0, 0, 0}, "強化したアイテムを元のアイテムと強化分の能力を持った玉に分離できる"},
    {4, 4, 0, 5, {1000, 5000, 10000, 50000, 100000}, "復活ターン１減る個人部屋"},
    {2, 2, 0, 5, {500, 2000, 5000, 10000, 20000}, "アイテムがドロップアップする個人部屋"},
    {2, 2, 0, 5, {500, 2000, 5000, 10000, 20000}, "お金が常に１．２５倍貰える個人部屋"},
    {2, 2, 0, 5, {500, 2000, 5000, 10000, 20000}, "ＥＸＰが常に１．２５倍貰える個人部屋"},
    {4, 2, 0, 5, {500, 2000, 5000, 10000, 20000}, "物理射程＋１される個人部屋"},
    {2, 4, 0, 5, {500, 2000, 5000, 10000, 20000}, "魔法射程＋１される個人部屋"},
    {3, 3, 0, 5, {500, 2000, 5000, 10000, 20000}, "移動＋１される個人部屋"},
    {2, 2, 0, 5, {500, 2000, 5000, 10000, 20000}, "再行動が出やすくなる個人部屋"},
    {2, 2, 0, 5, {500, 2000, 5000, 10000, 20000}, "死亡のペナルティターンが無くなる個人部屋"},
    {4,
     2,
     0,
     3,
     {10000, 100000, 1000000, 0, 0},
     "設置したキャラ（最大４人）が経験値を５％入手できる。熟練度も入る。出撃中は効果がない"},
    {2, 1, 0, 12, {0, 0, 0, 0, 0}, "素材を栽培できる部屋　同じアイテムを複製できるがレアなものほど時間がかかる"},
    {2, 2, 0, 8, {100, 500, 1000, 0, 0}, "配合して産まれた卵を温めることができる"},
    {2, 2, 0, 3, {100, 1000, 10000, 0, 0}, "防衛戦で優先して、配置される"},
    {1, 1, 0, 3, {1000, 10000, 100000, 0, 0}, "防衛戦で援軍にくる人数が増える"},
};

// The item that builds each room type: 634 stands at index 10 and so builds type 10. Entry 0 is
// never matched, because the search in siro_parts_room_type starts at 1.
const int32_t siro_parts_item_tbl[kRoomTypes] = {624, 625, 626, 627, 628, 629, 630, 631, 632, 633,
                                                 634, 635, 636, 637, 638, 639, 640, 641, 642, 643,
                                                 644, 645, 646, 647, 648, 649, 650, 651, 652, 653};

// Must stay in the same order as siro_room_tbl, since the type is the only link between a room and
// its picture. Type 0, the empty room, has no label.
const char* const siro_parts_cid_tbl[kRoomTypes] = {
    "",
    "CID_PARTS_SIRO_YUKI_MAX",
    "CID_PARTS_SIRO_YUKI_FUE",
    "CID_PARTS_SIRO_DERU",
    "CID_PARTS_SIRO_BARIA",
    "CID_PARTS_SIRO_SAIKO",
    "CID_PARTS_SIRO_HANDO",
    "CID_PARTS_SIRO_KASOKU",
    "CID_PARTS_SIRO_GENKI",
    "CID_PARTS_SIRO_HOGEKI",
    "CID_PARTS_SIRO_SAKABA",
    "CID_PARTS_SIRO_SHOP",
    "CID_PARTS_SIRO_JOB",
    "CID_PARTS_SIRO_RENKIN",
    "CID_PARTS_SIRO_GOUSEI",
    "CID_PARTS_SIRO_BUNRI",
    "CID_PARTS_SIRO_ROOM_FUKATU",
    "CID_PARTS_SIRO_ROOM_ITEM",
    "CID_PARTS_SIRO_ROOM_GOLD",
    "CID_PARTS_SIRO_ROOM_EXP",
    "CID_PARTS_SIRO_ROOM_SYA_B",
    "CID_PARTS_SIRO_ROOM_SYA_M",
    "CID_PARTS_SIRO_ROOM_MOV",
    "CID_PARTS_SIRO_ROOM_SAIKO",
    "CID_PARTS_SIRO_ROOM_DETHPENA",
    "CID_PARTS_SIRO_DOJYO",
    "CID_PARTS_SIRO_SOZAI",
    "CID_PARTS_SIRO_TAMAGO",
    "CID_PARTS_SIRO_TAIKI",
    "CID_PARTS_SIRO_ENGUN",
};

// Eleven rooms as type, column and row, closed by an entry of -1. The rooms must fit the grid of 8
// by 7 cells without overlapping: the two rooms of type 1, each 2 wide and 3 high, fill rows 0-2
// and 3-5 of columns 0 and 1, which leaves row 6 free for two rooms of type 3.
const SIRO_LAYOUT siro_default_layout[12] = {
    {1, 0, 0}, {1, 0, 3}, {2, 2, 0}, {4, 5, 0}, {4, 6, 0},  {4, 7, 0},
    {3, 5, 2}, {3, 6, 2}, {3, 0, 6}, {3, 1, 6}, {10, 2, 3}, {-1, -1, -1},
};

// Cell (c, r) lies at (160 + 80c, 12 + 80r).
const SIRO_CELL siro_cell_tbl[kSiroCells] = {
    {160, 12, 80, 80, 0, 0},  {240, 12, 80, 80, 1, 0},  {320, 12, 80, 80, 2, 0},  {400, 12, 80, 80, 3, 0},
    {480, 12, 80, 80, 4, 0},  {560, 12, 80, 80, 5, 0},  {640, 12, 80, 80, 6, 0},  {720, 12, 80, 80, 7, 0},
    {160, 92, 80, 80, 0, 1},  {240, 92, 80, 80, 1, 1},  {320, 92, 80, 80, 2, 1},  {400, 92, 80, 80, 3, 1},
    {480, 92, 80, 80, 4, 1},  {560, 92, 80, 80, 5, 1},  {640, 92, 80, 80, 6, 1},  {720, 92, 80, 80, 7, 1},
    {160, 172, 80, 80, 0, 2}, {240, 172, 80, 80, 1, 2}, {320, 172, 80, 80, 2, 2}, {400, 172, 80, 80, 3, 2},
    {480, 172, 80, 80, 4, 2}, {560, 172, 80, 80, 5, 2}, {640, 172, 80, 80, 6, 2}, {720, 172, 80, 80, 7, 2},
    {160, 252, 80, 80, 0, 3}, {240, 252, 80, 80, 1, 3}, {320, 252, 80, 80, 2, 3}, {400, 252, 80, 80, 3, 3},
    {480, 252, 80, 80, 4, 3}, {560, 252, 80, 80, 5, 3}, {640, 252, 80, 80, 6, 3}, {720, 252, 80, 80, 7, 3},
    {160, 332, 80, 80, 0, 4}, {240, 332, 80, 80, 1, 4}, {320, 332, 80, 80, 2, 4}, {400, 332, 80, 80, 3, 4},
    {480, 332, 80, 80, 4, 4}, {560, 332, 80, 80, 5, 4}, {640, 332, 80, 80, 6, 4}, {720, 332, 80, 80, 7, 4},
    {160, 412, 80, 80, 0, 5}, {240, 412, 80, 80, 1, 5}, {320, 412, 80, 80, 2, 5}, {400, 412, 80, 80, 3, 5},
    {480, 412, 80, 80, 4, 5}, {560, 412, 80, 80, 5, 5}, {640, 412, 80, 80, 6, 5}, {720, 412, 80, 80, 7, 5},
    {160, 492, 80, 80, 0, 6}, {240, 492, 80, 80, 1, 6}, {320, 492, 80, 80, 2, 6}, {400, 492, 80, 80, 3, 6},
    {480, 492, 80, 80, 4, 6}, {560, 492, 80, 80, 5, 6}, {640, 492, 80, 80, 6, 6}, {720, 492, 80, 80, 7, 6},
};

// One column of buttons left of the grid: they end at x 149, and the first cells begin at 160. The
// tops are 44 apart while each button is 46 high, so neighbours share a strip of 2 pixels and a
// point there lies in two buttons.
const SIRO_AREA_BTN siro_area_btn_tbl[kSiroAreas] = {
    {4, 12, 145, 46, {"", "", "", ""}},  {4, 56, 145, 46, {"", "", "", ""}},  {4, 100, 145, 46, {"", "", "", ""}},
    {4, 144, 145, 46, {"", "", "", ""}}, {4, 188, 145, 46, {"", "", "", ""}}, {4, 232, 145, 46, {"", "", "", ""}},
    {4, 276, 145, 46, {"", "", "", ""}}, {4, 320, 145, 46, {"", "", "", ""}},
};

// Size in cells. The value passes through a signed byte, so table entries have to stay at 127 or
// below to come out unchanged; the same holds for the height and the maximum.
int32_t siro_room_width(int32_t type) {
    return static_cast<int8_t>(siro_room_tbl[type].width);
}
int32_t siro_room_height(int32_t type) {
    return static_cast<int8_t>(siro_room_tbl[type].height);
}
// The table's limit on rooms of this type, for example 20 for type 3 and 1 for type 10; the empty
// type has 0.
int32_t siro_room_max(int32_t type) {
    return static_cast<int8_t>(siro_room_tbl[type].max);
}
const char* siro_room_desc(int32_t type) {
    return siro_room_tbl[type].description;
}

// Cuts the description into pieces of kRoomDescLine bytes, not characters, and returns how many
// lines are in use. Each of the four buffers must hold kRoomDescLine + 1 bytes for the closing
// zero. All four are written on every call, unused ones as empty text, and anything past the
// fourth piece is dropped.
int32_t siro_room_desc_lines(int32_t type, char* line1, char* line2, char* line3, char* line4) {
    const char* text = siro_room_desc(type);
    const size_t len = std::strlen(text);
    char* lines[4] = {line1, line2, line3, line4};
    int32_t used = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const size_t from = static_cast<size_t>(i) * kRoomDescLine;
        // The test comes before the subtraction because both values are unsigned: len - from would
        // wrap to a huge count once the text has ended.
        const size_t n = from < len ? std::min<size_t>(len - from, kRoomDescLine) : 0;
        std::memcpy(lines[i], text + from, n);
        lines[i][n] = 0;
        // The first line counts even for an empty text, so the result is 1 to 4. A text of exactly
        // kRoomDescLine bytes uses one line, and one byte more makes it two.
        if (i == 0 || len > from) used = i + 1;
    }
    return used;
}

// A linear search by item id that skips type 0, so item 624 answers -1 like any item that is no
// kit.
int32_t siro_parts_room_type(int32_t item) {
    for (int32_t t = 1; t < kRoomTypes; ++t)
        if (siro_parts_item_tbl[t] == item) return t;
    return -1;
}
// Needs a real type: the -1 that siro_parts_room_type gives for other items must be filtered out
// before it is used as an index here.
const char* siro_parts_cid(int32_t type) {
    return siro_parts_cid_tbl[type];
}
// On the room palette a unit record carries the kit's item id in its base kind field. A null unit
// is no kit.
bool siro_parts_is_kit(const uint8_t* unit) {
    return unit && siro_parts_room_type(plat::rd_i32(unit, CHR::OFF_BASE_KIND)) > 0;
}
// The kit test has to come first, because a type of -1 would read in front of the room table. Item
// 644 leads to type 20 and gives 4, while item 645 leads to type 21 and gives 2.
int32_t siro_parts_width(const uint8_t* unit) {
    return siro_parts_is_kit(unit) ? siro_room_width(siro_parts_room_type(plat::rd_i32(unit, CHR::OFF_BASE_KIND))) : 1;
}
// Works like the width, and the same two kits show the difference: 644 is 2 cells high and 645 is
// 4. A null or ordinary unit takes up one cell.
int32_t siro_parts_height(const uint8_t* unit) {
    return siro_parts_is_kit(unit) ? siro_room_height(siro_parts_room_type(plat::rd_i32(unit, CHR::OFF_BASE_KIND))) : 1;
}
