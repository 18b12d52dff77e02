// A bound game for the stage map and the stage builder: master data with maps of every column count, the floors'
// segment maps, stages on them and kinds with movement classes; the map tables filled in memory; the random
// generators at their zero state and the stand-ins' record cleared.
//
// Maps: 1-22 have 16 columns (map kind 0), 30 has 5 (kind 2), 31 has 9 (kind 3); 27 is the boss room (16) and 198
// the antechamber (9); the floors' segments 38-196 have 5. Stage s shows map s for s 1-40 and 198; stage 228
// shows map 1. Every map cell's attribute is attr_of(map, column, row).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "adventure_level.hpp"
#include "call_record.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "quest/map_floor.hpp"
#include "quest/map_strip.hpp"
#include "quest/map_tables.hpp"
#include "quest/strip_layout.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace stage_test {

constexpr uint8_t attr_of(int32_t map, int32_t column, int32_t row) {
    return static_cast<uint8_t>((map * 7 + column * 3 + row) % 5);
}

inline para::TableCounts stage_counts() {
    para::TableCounts c = MasterData::default_counts();
    c.n[para::TBL_MAP] = 256;
    c.n[para::TBL_STAGE] = 460;
    c.n[para::TBL_QUEST] = 200;
    c.n[para::TBL_PICK] = 470;
    return c;
}

inline void set_map(MasterData& md, int32_t id, int32_t kind, int32_t back = 0, int32_t front = 0) {
    uint8_t* m = md.record(para::TBL_MAP, id);
    plat::wr_i32(m, MAPP::OFF_KIND, kind);
    plat::wr_i32(m, MAPP::OFF_LAYERS, back);
    plat::wr_i32(m, MAPP::OFF_LAYERS + 4, front);
}

inline void set_stage(MasterData& md, int32_t stage, int32_t map) {
    plat::wr_i32(md.record(para::TBL_STAGE, stage), STAGEP::OFF_MAP_ID, map);
}

// A kind whose template gives the movement class.
inline void set_kind(MasterData& md, int32_t kind, uint32_t move_class) {
    md.kind_of(kind, "てき").dword(KIND::TMPL_DW_MOVE_CLASS, move_class);
}

inline void stage_fill(MasterData& md) {
    for (int32_t m = 1; m <= 22; m++) set_map(md, m, 0);
    set_map(md, 30, 2);
    set_map(md, 31, 3);
    set_map(md, FLOOR::BOSS_ROOM_MAP, 0);
    set_map(md, FLOOR::ANTECHAMBER_MAP, 3);
    for (int32_t pattern = 0; pattern < 4; pattern++)
        for (int32_t position = 0; position < 5; position++)
            for (int32_t variant = 0; variant < 7; variant++)
                set_map(md, floor_segment_map(pattern, position, variant), 2);
    for (int32_t s = 1; s <= 40; s++) set_stage(md, s, s);
    set_stage(md, 198, 198);
    set_stage(md, 228, 1);
    for (int32_t k : {600, 601, 602, 650, 1330}) set_kind(md, k, 0);
    set_kind(md, 610, 1); // flies
    set_kind(md, 611, 2);
}

inline void fill_attributes() {
    for (int32_t m = 0; m < static_cast<int32_t>(MAPTBL::MAPS); m++)
        for (int32_t c = 0; c < static_cast<int32_t>(MAPTBL::MAP_COLUMNS); c++)
            for (int32_t r = 0; r < static_cast<int32_t>(MAPTBL::MAP_ROWS); r++)
                map_zoku_tbl[(m * MAPTBL::MAP_COLUMNS + c) * MAPTBL::MAP_ROWS + r] = attr_of(m, c, r);
    std::memset(map_haiti_tbl, 0, sizeof(map_haiti_tbl));
}

// A placement code at (column, map row) of the stage's slot.
inline void put_code(int32_t stage, int32_t column, int32_t map_row, uint16_t code) {
    plat::wr_u16(map_haiti_tbl, 2 * ((stage * MAPTBL::MAP_COLUMNS + column) * MAPTBL::MAP_ROWS + map_row), code);
}

inline uint8_t* strip() {
    return sys_para + SP::OFF_STAGE_STRIP;
}
inline uint32_t strip_word(uint32_t plane, uint32_t column, uint32_t row) {
    return plat::rd_u32(strip(), STRIP::cell(plane, column, row));
}

// The world of these tests bound on the master data; false when the master data is refused.
inline bool stage_world_bind(MasterData& md) {
    map_strip_active = 0;
    world_clear();
    stage_fill(md);
    if (!md.bind()) return false;
    save_tizu_unpack();
    fill_attributes();
    rnd_state = {};
    rand_table_pos = 0;
    stand_in_script() = StandInScript{};
    stand_in_calls().clear();
    set_level(1);
    return true;
}

class StageWorld : public ::testing::Test {
protected:
    StageWorld() : md(stage_counts()) {}
    void SetUp() override { ASSERT_TRUE(stage_world_bind(md)); }
    void TearDown() override {
        map_teardown();
        stand_in_script() = StandInScript{};
    }
    static bool called(const std::string& name) {
        for (const std::string& c : stand_in_calls())
            if (c == name) return true;
        return false;
    }

    MasterData md;
};

} // namespace stage_test
