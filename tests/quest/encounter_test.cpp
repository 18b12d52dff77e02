// Special encounters: arming on the hard difficulties, their start and end, the chapter boss and its area, and the
// obstacles of a floor's end room.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "quest/encounter.hpp"
#include "quest/floor_events.hpp"
#include "quest/map_cells.hpp"
#include "stage_world.hpp"

namespace {

using namespace stage_test;

class Encounters : public StageWorld {
protected:
    uint32_t get(uint32_t off) { return plat::rd_u32(sys_para, off); }
    void set_difficulty(uint32_t d) { plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, d); }
    void set_hold(int64_t turns) { plat::wr_i64(sys_para, SP::OFF_ENCOUNTER_HOLD, turns); }
    // A stage unit of the home field's bank carrying the encounter kind.
    uint8_t* encounter_unit(int32_t id, uint32_t kind, int64_t hp, int32_t slot) {
        uint8_t* u = unit_make(id, 650, "てき", slot);
        plat::wr_u32(u, CHR::OFF_ROLE, 2);
        plat::wr_u32(u, CHR::OFF_STAGE_MARKER, kind);
        plat::wr_i64(u, CHR::OFF_HP, hp);
        return u;
    }
};

TEST_F(Encounters, ArmingByDifficultyAndTurnsHeld) {
    struct Case {
        uint32_t difficulty;
        int64_t held;
        uint32_t phase, arming;
    };
    const Case cases[] = {
        {3, 1000, 0, 0}, // the normal difficulty never arms
        {4, 4, 0, 0},    {4, 5, 1, 1}, {4, 9, 1, 1}, {6, 0, 1, 2},
    };
    for (const Case& c : cases) {
        plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 0);
        plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_ARMING, 0);
        set_difficulty(c.difficulty);
        set_hold(c.held);
        encounter_arm();
        EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), c.phase) << c.difficulty << " " << c.held;
        EXPECT_EQ(get(SP::OFF_ENCOUNTER_ARMING), c.arming) << c.difficulty << " " << c.held;
    }

    // On difficulty 4 the next advance ends the phase; on 6 it does not.
    set_difficulty(4);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 1);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_ARMING, 1);
    encounter_tick();
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 2u);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_ARMING), 0u);
    set_difficulty(6);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 1);
    encounter_tick();
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 1u);

    // Nothing arms during a mission, while a phase runs or while an encounter is on.
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 0);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    encounter_arm();
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 0u);
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    encounter_start(2);
    plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 0);
    encounter_arm();
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 0u);
}

TEST_F(Encounters, AGroupIsWonWhenItsLastUnitFallsAndEndsOnlyThen) {
    encounter_start(2);
    EXPECT_EQ(encounter_kind(), 2);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 1u);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_ARMING), 2u);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_MUSIC), 8u);
    EXPECT_FALSE(encounter_is_boss());
    EXPECT_EQ(encounter_active(), 0);

    // Without a win the end changes nothing.
    encounter_end();
    EXPECT_EQ(encounter_kind(), 2);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 1u);

    uint8_t* first = encounter_unit(3100, 2, 0, 1);
    uint8_t* second = encounter_unit(3101, 2, 50, 2);
    encounter_on_unit(first); // the second still stands
    EXPECT_EQ(encounter_active(), 0);
    plat::wr_i64(second, CHR::OFF_HP, 0);
    encounter_on_unit(encounter_unit(3102, 0, 0, 3)); // an ordinary unit wins nothing
    EXPECT_EQ(encounter_active(), 0);
    encounter_on_unit(second);
    EXPECT_EQ(encounter_active(), 1);

    encounter_end();
    EXPECT_EQ(encounter_kind(), 0);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_WON), 0u);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_PHASE), 2u);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_DONE + 4 * 2), 1u);
    encounter_start(2);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_DONE + 4 * 2), 0u);
}

TEST_F(Encounters, TheChapterBossStandsOnItsPatternsCell) {
    set_level(40);
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 1);
    encounter_start(kEncounterBoss);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_MUSIC), 7u);
    encounter_boss_spawn();
    const int32_t id = plat::rd_i32(sys_para, SP::OFF_ENCOUNTER_BOSS_ID);
    uint8_t* boss = chr_get_by_id(id);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_KIND), 1197);
    EXPECT_EQ(plat::rd_i64(boss, CHR::OFF_LEVEL), 40);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_BOSS_STATE), 1u);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_CELL_X), 12);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_CELL_Y), 3);
    EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_STAGE_MARKER), 4u);
    EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_STATE), CHR::STATE_STANDING);
    EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_FIXED_FLAG), 1u);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_PIXEL_X), 784 - 12 * 80);
    EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_PIXEL_Y), -21 - 3 * 80);
    const uint32_t specials[4] = {984, 957, 963, 987};
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_SPECIAL_SKILLS + 4 * i), specials[i]);
    const bool arrives = std::any_of(std::begin(btl_eff_pool), std::end(btl_eff_pool), [&](const BTL_EFFECT& e) {
        return e.in_use && e.kind == kBtlEffArrival && e.unit_id == static_cast<uint32_t>(id);
    }); // the boss swoops in
    EXPECT_TRUE(arrives);

    // Eleven '1' cells and the boss's own: twelve cells of the area are blocked.
    int32_t blocked = 0;
    for (uint32_t c = 110; c < 116; c++)
        for (uint32_t r = 1; r <= 7; r++) blocked += strip_word(STRIP::OFF_ATTR, c, r) == kAttrWall;
    EXPECT_EQ(blocked, 12);
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 112, 4), kAttrWall); // 'H' at row 3, position 2
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 110, 2), 0u);        // '0'
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 111, 2), 0u);        // '8'

    btl_actor = id;
    EXPECT_TRUE(encounter_is_boss_unit());
    btl_actor = id + 1;
    EXPECT_FALSE(encounter_is_boss_unit());
    btl_actor = -1;

    plat::wr_i64(boss, CHR::OFF_HP, 0); // the boss has fallen
    encounter_on_unit(boss);
    EXPECT_EQ(get(SP::OFF_ENCOUNTER_BOSS_STATE), 3u);
    EXPECT_TRUE(encounter_boss_active());
}

TEST_F(Encounters, BossKindsPatternsAndSkillsByChapter) {
    struct Case {
        int32_t chapter;
        bool hard;
        int32_t kind, x, y, blocked;
        uint32_t first, second;
    };
    const Case cases[] = {
        {0, false, 1197, 12, 3, 1, 984, 957},  // one blocked cell and no 'H'
        {10, true, 1206, 14, 2, 12, 985, 958}, // its own first skill; the hard difficulty's second
        {11, false, 682, 12, 3, 0, 984, 957},  // no area past chapter 10
    };
    for (const Case& c : cases) {
        std::memset(strip(), 0, STRIP::SIZE);
        plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, c.hard ? 4 : 3);
        plat::wr_i32(sys_para, SP::OFF_CHAPTER, c.chapter);
        encounter_start(kEncounterBoss);
        encounter_boss_spawn();
        uint8_t* boss = chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_ENCOUNTER_BOSS_ID));
        ASSERT_NE(boss, nullptr) << c.chapter;
        EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_KIND), c.kind);
        EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_CELL_X), c.x) << c.chapter;
        EXPECT_EQ(plat::rd_i32(boss, CHR::OFF_CELL_Y), c.y) << c.chapter;
        EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_SPECIAL_SKILLS), c.first);
        EXPECT_EQ(plat::rd_u32(boss, CHR::OFF_SPECIAL_SKILLS + 4), c.second);
        int32_t blocked = 0;
        for (uint32_t col = 110; col < 116; col++)
            for (uint32_t r = 1; r <= 7; r++) blocked += strip_word(STRIP::OFF_ATTR, col, r) == kAttrWall;
        EXPECT_EQ(blocked, c.blocked) << c.chapter;
    }

    // The pattern blocks only open cells, and only with a boss encounter running.
    std::memset(strip(), 0, STRIP::SIZE);
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 1);
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_ATTR, 112, 4), 1);
    encounter_start(3);
    encounter_pattern_apply();
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 113, 2), 0u);
    encounter_start(kEncounterBoss);
    encounter_pattern_apply();
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 113, 2), kAttrWall);
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 112, 4), 1u);
}

// The end room's layout: column x 10 + row from SP::OFF_END_ROOM_LAYOUT.
uint32_t layout(uint32_t col, uint32_t row) {
    return plat::rd_u32(sys_para, SP::OFF_END_ROOM_LAYOUT + 4 * (col * 10 + row));
}

TEST_F(Encounters, TheEndRoomTakesItsSetFromTheFloorsCleared) {
    struct Case {
        uint32_t cleared;
        int64_t level;
        const char* rows[5]; // the set expected
    };
    const Case cases[] = {
        {0, 1, {"211112", "000000", "000000", "000000", "211112"}},    // set 1 before any clear
        {1, 1, {"200002", "001100", "021110", "001100", "200002"}},    // set 2 after one
        {15, 1, {"211112", "000000", "000000", "000000", "211112"}},   // past the last set: set 1 again
        {0, 1001, {"211112", "000000", "000000", "000000", "211112"}}, // at random: the first draw gives 1
    };
    for (const Case& c : cases) {
        rnd_state = {};
        set_level(c.level);
        plat::wr_u32(sys_para, SP::OFF_FLOORS_CLEARED, c.cleared);
        for (uint32_t i = 0; i < 160; i++) plat::wr_u32(sys_para, SP::OFF_END_ROOM_LAYOUT + 4 * i, 99);
        map_floor_events();
        for (uint32_t col = 0; col < 16; col++)
            for (uint32_t row = 0; row < 7; row++) {
                uint32_t want = 0;
                if (col >= 5 && col <= 10 && row >= 2 && row <= 6) {
                    const char ch = c.rows[row - 2][col - 5];
                    want = ch == '1' ? 738 : ch == '2' ? 678 : 0;
                }
                ASSERT_EQ(layout(col, row), want) << c.cleared << " " << col << " " << row;
            }
        EXPECT_EQ(layout(0, 7), 99u); // rows 7-9 are not the room's
    }

    // Objects already on the strip's end room block their cells.
    std::memset(strip(), 0, STRIP::SIZE);
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_BACK, 105, 3), 678);
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_FRONT, 115, 6), 738);
    plat::wr_u32(strip(), STRIP::cell(STRIP::OFF_BACK, 99, 3), 678);
    map_floor_events();
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 105, 3), kAttrWall);
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 115, 6), kAttrWall);
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 99, 3), 0u);
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 106, 3), 0u);

    // A chapter's new floor lays the room's objects as scenery that blocks.
    plat::wr_u32(sys_para, SP::OFF_FLOORS_CLEARED, 0);
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 1);
    set_level(1);
    map_setup(kStageHomeField);
    EXPECT_EQ(strip_word(STRIP::OFF_BACK, 105, 2), 678u); // set 1, row 0: "211112"
    EXPECT_EQ(strip_word(STRIP::OFF_BACK, 106, 2), 738u);
    EXPECT_EQ(strip_word(STRIP::OFF_ATTR, 106, 2), kAttrWall);
    EXPECT_EQ(strip_word(STRIP::OFF_BACK, 105, 3), 0u);
}

} // namespace
