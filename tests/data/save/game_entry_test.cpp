// Game entry: the repair pass (idempotent, and what it mends in a unit of an older version), the medal board's
// repair, the story characters' names, and the maps and quests carried through a slot file.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/jobs.hpp"
#include "data/item_inst_layout.hpp"
#include "data/save_tizu.hpp"
#include "data/units/chr_records.hpp"
#include "mainscene/medal.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "record_compare.hpp"
#include "record_fields.hpp"
#include "save_world.hpp"

namespace {

using namespace save_test;

class GameEntry : public SaveWorld {
protected:
    void SetUp() override {
        SaveWorld::SetUp();
        md.kind_of(20, "スライム").cls(1).curve({30, 5}).base({20, 5}).dword(36, 50);
        md.kind_of(11, "ミラ").cls(11).dword(36, 100);
        md.kind_of(5, "ゼノ").cls(10).dword(36, 100);
        new_game(1);
    }
    static int64_t i64(const uint8_t* u, uint32_t off) { return plat::rd_i64(u, off); }
    static uint16_t skill_flags(const uint8_t* u, int32_t skill) {
        return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * skill + 2);
    }
    static int32_t entry(const uint8_t* u, uint32_t e) { return plat::rd_i32(u, CHR::skillset_entry(0, e)); }
    static const char* name_entry(uint32_t e) {
        return reinterpret_cast<const char*>(sys_para + SP::OFF_CHAR_NAMES + 32 * e);
    }
};

// A unit as an older version left it: none of the once-per-unit marks set, growth far above its level, a forbidden
// skill in its set, lifted though nowhere deployed, more HP than it may have.
uint8_t* older_unit() {
    uint8_t* u = UnitSpec(8).level(10).state(CHR::STATE_STANDING).skills({5, 166, 16384 + 5, 0, 7}).make();
    for (uint32_t i = 0; i < 10; i++) plat::wr_i64(u, CHR::OFF_GROWTH + 8 * i, i == 1 ? 700 : 600);
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 4);
    plat::wr_i64(u, CHR::OFF_HP, 1'000'000);
    return u;
}

TEST_F(GameEntry, TheRepairMendsAnOlderUnitAndASecondEntryChangesNothing) {
    uint8_t* u = older_unit();
    uint8_t* enemy = UnitSpec(20).side(2).level(3).make();
    plat::wr_i64(enemy, CHR::OFF_HP, 999'999);
    plat::wr_i64(enemy, CHR::OFF_FINAL, 40);
    // Its experience paid for its next level only at the kind's own, lower rate.
    uint8_t* slime = UnitSpec(20).level(10).make();
    plat::wr_i64(slime, CHR::OFF_EXP_RATE_BASE, 100);
    const int64_t need_low = [&] {
        slime[CHR::OFF_EXP_RATE_OVERRIDE] = 1;
        const int64_t n = chr_exp_for_levels(slime, 1);
        slime[CHR::OFF_EXP_RATE_OVERRIDE] = 0;
        return n;
    }();
    ASSERT_LT(need_low, chr_exp_for_levels(slime, 1));
    plat::wr_i64(slime, CHR::OFF_EXP, need_low);
    // A job begun but never levelled, with nothing more to pay.
    uint8_t* trainee = UnitSpec(8).level(5).job(512).state(CHR::STATE_TRAINING).make();
    job_entry_add(trainee, 512);
    plat::wr_i32(trainee, CHR::OFF_JOB_NEEDED, 0);
    // A warmer whose egg is gone.
    uint8_t* warmer = UnitSpec(8).level(3).state(CHR::STATE_WARMING).make();
    castle_seat_set(warmer, 27);

    game_start_fix_para();
    EXPECT_EQ(skill_flags(u, 5), CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_EQ(skill_flags(u, 7), CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_EQ(entry(u, 1), 0);         // skill 166 taken out
    EXPECT_EQ(entry(u, 2), 16384 + 5); // a special move stays
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 7);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY); // lifted, but not on the map
    for (uint32_t i = 0; i < 10; i++) EXPECT_EQ(i64(u, CHR::OFF_GROWTH + 8 * i), i == 0 ? 500 : 300) << i;
    for (uint32_t mark = 0; mark < 4; mark++) EXPECT_EQ(u[CHR::OFF_REPAIR_MARKS + mark], 1) << mark;
    EXPECT_LE(i64(u, CHR::OFF_HP), i64(u, CHR::OFF_FINAL));
    EXPECT_LE(i64(enemy, CHR::OFF_HP), i64(enemy, CHR::OFF_FINAL));
    EXPECT_EQ(i64(slime, CHR::OFF_EXP), need_low * 9999 / 10000); // just short of the next level
    EXPECT_EQ(plat::rd_i32(trainee, CHR::OFF_JOB), 0);
    EXPECT_EQ(plat::rd_u32(trainee, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PARTY_LIMIT_SET), 1u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_PARTY_LIMIT), 500u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_INST_COUNT_CACHE), bag_count());
    EXPECT_EQ(plat::rd_u32(warmer, CHR::OFF_STATE), CHR::STATE_READY); // the egg-room repair ran
    EXPECT_EQ(siro_slots(16, 0), 0u);

    // A second entry leaves every byte as the first one set it, also after a save and a load.
    const std::vector<uint8_t> first(game_para, game_para + SAVE::GAME_PARA_SIZE);
    game_start_fix_para();
    EXPECT_RECORD_EQ(kGameParaFields, std::span<const uint8_t>(game_para, SAVE::GAME_PARA_SIZE),
                     std::span<const uint8_t>(first));
    save_slot_write();
    ASSERT_EQ(save_slot_load(), kSaveReadOk);
    const std::vector<uint8_t> loaded(game_para, game_para + SAVE::GAME_PARA_SIZE);
    game_start_fix_name();
    game_start_fix_para();
    EXPECT_RECORD_EQ(kGameParaFields, std::span<const uint8_t>(game_para, SAVE::GAME_PARA_SIZE),
                     std::span<const uint8_t>(loaded));
}

// A damaged slot may hold any value in a unit's levels and kind. The repair stays within the 64-bit range: a unit
// grown any number of levels past its creation gets the cost limit of one grown a hundred or more (the growth counts
// up to 100), one "created" above its level less than one created at it; and an enemy of a kind far outside the
// tables counts as no aura kind; a unit standing at the ends of the coordinates' range stands on no cell of the view,
// its cell and its held cell brought within 1,024 of the origin.
TEST_F(GameEntry, LevelsAndKindsAtTheEdgesOfTheirRangesAreRepairedWithinRange) {
    const struct {
        int64_t level, created;
        bool full_growth; // else below none
    } cases[] = {
        {INT64_MAX, 1, true},
        {5, INT64_MIN, true},
        {INT64_MAX, INT64_MIN, true},
        {1, INT64_MAX, false},
        {INT64_MAX - 1, INT64_MAX, false},
    };
    // A monster (a kind from 500 on), whose growth is counted from its creation level; the kind's ceiling of the
    // cost limit far above what the levels add.
    const auto make = [](int64_t level, int64_t created) {
        uint8_t* u = UnitSpec(600).level(level).make();
        plat::wr_i64(u, CHR::OFF_CREATION_LEVEL, created);
        plat::wr_i64(u, CHR::OFF_COST_MAX_LIMIT, 1'000'000);
        return u;
    };
    std::vector<uint8_t*> units;
    for (const auto& c : cases) units.push_back(make(c.level, c.created));
    const uint8_t* grown = make(1000, 1);
    const uint8_t* fresh = make(7, 7);
    for (int32_t kind : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) UnitSpec(kind).side(2).level(3).make();
    uint8_t* astray = UnitSpec(30).side(2).level(3).make();
    constexpr uint32_t kCoordinates[4] = {CHR::OFF_CELL_X, CHR::OFF_CELL_Y, CHR::OFF_SAVED_X, CHR::OFF_SAVED_Y};
    for (uint32_t i = 0; i < 4; i++) plat::wr_i32(astray, kCoordinates[i], i % 2 ? INT32_MAX : INT32_MIN);
    game_start_fix_para();
    EXPECT_FALSE(btl_cell_in_view(btl_unit::cell(astray)));
    // Brought near enough that the cell and pixel sums made of them cannot overflow.
    for (uint32_t off : kCoordinates) {
        EXPECT_LE(std::abs(int64_t{plat::rd_i32(astray, off)}), 1024) << "offset " << off;
    }
    for (size_t i = 0; i < units.size(); i++) {
        const int64_t limit = i64(units[i], CHR::OFF_COST_LIMIT);
        if (cases[i].full_growth)
            EXPECT_EQ(limit, i64(grown, CHR::OFF_COST_LIMIT)) << cases[i].level << " from " << cases[i].created;
        else
            EXPECT_LT(limit, i64(fresh, CHR::OFF_COST_LIMIT)) << cases[i].level << " from " << cases[i].created;
    }
    BTL_AURA_COUNTS counts;
    btl_aura_counts(&counts);
    for (int32_t n : counts.n) EXPECT_EQ(n, 0);
}

TEST_F(GameEntry, OnTheHardDifficultiesUnitsLoseJobsWeaponsAndSkills) {
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    uint8_t* u = UnitSpec(8).level(10).job(512).skills({1, 2, 3, 4, 5}).equip({10, 11}).make();
    job_entry_add(u, 512);
    plat::wr_i32(u, CHR::OFF_JOB_NEEDED, 3);
    const uint32_t weapon = plat::rd_u32(u, CHR::equip_slot(0, 0));
    ASSERT_NE(weapon, 0u);
    game_start_fix_para();
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_JOB), 0);
    EXPECT_EQ(plat::rd_u32(u, CHR::equip_slot(0, 0)), 0u);
    EXPECT_EQ(plat::rd_u16(bag_handle_resolve(weapon), IINST::OFF_WEARER), 0);
    EXPECT_EQ(entry(u, 0), 1);
    EXPECT_EQ(entry(u, 1), 2);
    for (uint32_t e = 2; e < 5; e++) EXPECT_EQ(entry(u, e), 0) << e;
}

TEST_F(GameEntry, TheMedalBoardIsMarkedFromTheCountOrFromTheRewards) {
    struct Case {
        const char* name;
        uint32_t board_flag, counter, medals, recount;
        int32_t cells_before; // cells marked on a card of cells beforehand (0: the plain counter)
        int32_t cells;        // cells marked afterwards
        int32_t recount_after;
    } cases[] = {
        {"from the count", 0, 3, 5, 0, 0, 3, 3},
        {"more counted than held: from the rewards", 0, 30, 30, 0, 0, 25, 25},
        {"marked already, count too high", 1, 0, 0, 30, 7, 7, 7},
    };
    // Every place's reward has been obtained, so the rewards mark every cell.
    for (int32_t place = 0; place < 25; place++)
        sys_para[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(medal_reward_item(place))] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(sys_para + SP::OFF_MEDAL_CELLS, 0, 32);
        std::memset(sys_para + SP::OFF_MEDAL_CELLS, 1, static_cast<size_t>(c.cells_before));
        plat::wr_u32(sys_para, SP::OFF_MEDAL_MODE, c.cells_before ? 1u : 0u);
        plat::wr_u32(sys_para, SP::OFF_MEDAL_BOARD_FLAG, c.board_flag);
        plat::wr_u32(sys_para, SP::OFF_MEDAL_FLAG3, 0);
        plat::wr_u32(sys_para, SP::OFF_MEDAL_COUNTER, c.counter);
        plat::wr_u32(sys_para, SP::OFF_MEDALS, c.medals);
        plat::wr_u32(sys_para, SP::OFF_MEDAL_RECOUNT, c.recount);
        game_start_fix_para();
        EXPECT_EQ(std::count(sys_para + SP::OFF_MEDAL_CELLS, sys_para + SP::OFF_MEDAL_CELLS + 32, 1), c.cells);
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_MEDAL_RECOUNT), c.recount_after);
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MEDAL_BOARD_FLAG), 1u);
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MEDAL_FLAG3), c.board_flag ? 1u : 0u);
    }
}

TEST_F(GameEntry, StoryCharactersTakeTheNamesOfTheirUnits) {
    UnitSpec(11).name("ミラ").make();
    UnitSpec(5).name("ゼノゼノゼノゼノゼノゼノゼノゼノゼノ").make(); // 36 bytes: cut to 30
    game_start_fix_name();
    EXPECT_STREQ(name_entry(0), "テスト");
    EXPECT_STREQ(name_entry(12), "ミラ");
    EXPECT_STREQ(name_entry(29), "ゼノゼノゼノゼノゼノゼノゼノゼ");
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_save + OFF_SYS_SAVE_NAME_TABLE + 32 * 12), "ミラ");
    EXPECT_STREQ(name_entry(15), "？？？？"); // kind 17 has no unit
}

// The working block's maps and quests go into the world record at every save and come back at every load.
TEST_F(GameEntry, TwoHundredFiftySixMapsAndOneHundredEightyQuestsRoundTripThroughASlot) {
    ASSERT_NE(tizu_quest_block, nullptr);
    for (uint32_t i = 0; i < 256 * TIZU::SIZE; i++) tizu_quest_block[TQB::OFF_MAPS + i] = uint8_t(i * 7 + 1);
    for (uint32_t i = 0; i < 180 * TQB::QUEST_SIZE; i++) tizu_quest_block[TQB::OFF_QUESTS + i] = uint8_t(i * 3 + 2);
    plat::wr_i32(tizu_quest_block, TQB::OFF_MAP_COUNT, 256);
    plat::wr_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT, 180);
    const std::vector<uint8_t> before(tizu_quest_block, tizu_quest_block + TQB::SIZE);
    save_slot_write();
    std::memset(tizu_quest_block, 0, TQB::SIZE);
    std::memset(sys_para + SP::OFF_TIZU, 0, 256 * TIZU::SIZE);
    ASSERT_EQ(save_slot_load(), kSaveReadOk);
    EXPECT_EQ(std::memcmp(tizu_quest_block, before.data(), TQB::SIZE), 0);
    EXPECT_EQ(tizu_count(), 256);
    // The block's room past what a save keeps comes back empty.
    std::memset(tizu_quest_block + TQB::OFF_MAPS + 256 * TIZU::SIZE, 0x5A, TIZU::SIZE);
    save_slot_write();
    ASSERT_EQ(save_slot_load(), kSaveReadOk);
    EXPECT_EQ(tizu_quest_block[TQB::OFF_MAPS + 256 * TIZU::SIZE], 0);
}

} // namespace
