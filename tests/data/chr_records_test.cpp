// Unit records: look-ups, banks and slots, unit ids, deletion, the counts over the player's and the stage's
// units, and the world-progress predicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "call_record.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item_inst_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unlocks.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"

namespace {

// Builds unit records by writing bytes at layout offsets into game_para and sys_para, calls the
// record functions on them, then compares return values and the bytes left behind. The fixture
// gives each test an emptied world, two kinds and the standard items. occupy plants a record
// without going through creation, so a test chooses slot, id and kind itself, and slot_of turns a
// record pointer back into its slot. The unlock test at the end does not use the fixture, so it
// clears the world itself. Tests that null a block pointer call world_clear before they finish.
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        md.kind_of(600, "ぷるぷる").skills({1});
        md.kind_of(2, "まほうつかい").cls(11);
        items_standard(md);
        // Cleared last, so calls recorded while the world was being set up do not show in a test's
        // own record.
        stand_in_calls().clear();
    }
    // An in-use record in a slot with an id and a kind, nothing else.
    static uint8_t* occupy(int32_t slot, int32_t id, int32_t kind = 600) {
        // The slot must lie in 0-1447 and game_para must be set: chr_get_by_slot gives null
        // otherwise, and the memset below would write through it.
        uint8_t* u = chr_get_by_slot(slot);
        // Fields a test does not set must read as 0, even when the slot held another unit before.
        std::memset(u, 0, CHR::SIZE);
        plat::wr_u32(u, CHR::OFF_IN_USE, 1);
        plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
        plat::wr_u32(u, CHR::OFF_KIND, static_cast<uint32_t>(kind));
        return u;
    }
    // Takes the byte distance from the start of the record array and divides it by the record
    // size, so a pointer two records in gives 2. It holds only for pointers into that array.
    static int32_t slot_of(const uint8_t* u) {
        return static_cast<int32_t>((u - (game_para + SAVE::OFF_CHR_PARA)) / CHR::SIZE);
    }
    MasterData md;
};

TEST_F(Records, LookUps) {
    EXPECT_EQ(chr_get_by_slot(-1), nullptr);
    EXPECT_EQ(chr_get_by_slot(1448), nullptr);
    EXPECT_EQ(chr_get_by_slot(0), game_para + SAVE::OFF_CHR_PARA);
    EXPECT_EQ(chr_get_by_slot(1447), game_para + SAVE::OFF_CHR_PARA + 1447 * CHR::SIZE);
    occupy(300, 40, 8);
    // Two in-use records share id 777 but differ in kind. The look-up by id has to settle on the
    // lower slot, 250, whatever kind was asked for.
    uint8_t* first = occupy(250, 777, 600);
    uint8_t* second = occupy(251, 777, 2);
    plat::wr_i32(chr_get_by_slot(260), CHR::OFF_UNIT_ID, 778); // not in use
    EXPECT_EQ(chr_get_by_id(777), first);
    EXPECT_EQ(chr_get(777), first);
    EXPECT_EQ(chr_get_by_id(778), nullptr);
    EXPECT_EQ(chr_get_by_id(-100), nullptr);
    EXPECT_EQ(chr_get_by_id(-5), nullptr);
    EXPECT_EQ(chr_id_of_kind(2), 777);
    EXPECT_EQ(chr_get_by_kind(2), first); // the id of the kind's unit, then the first record with that id
    EXPECT_NE(chr_get_by_kind(2), second);
    EXPECT_EQ(chr_id_of_kind(8), 40);
    EXPECT_EQ(chr_id_of_kind(9), -1);
    EXPECT_EQ(chr_get_by_kind(9), nullptr);
    game_para = nullptr;
    // Slot 245 is a valid number, and id 40 and kind 8 were both planted in slot 300, so these
    // misses come from the absent block alone.
    EXPECT_EQ(chr_get_by_slot(245), nullptr);
    EXPECT_EQ(chr_get_by_id(40), nullptr);
    EXPECT_EQ(chr_id_of_kind(8), -1);
    world_clear();
}

TEST_F(Records, SlotsByBankAndMissionMarks) {
    // Each row gives the bank and the two sys_para flags, then the slot and mission mark expected.
    // Bank 0 ignores both flags. Bank 1 starts at slot 1, at 121 during a mission and at 241 in
    // probe mode, which wins over the mission; its mark follows the mission flag alone, so probe
    // with mission gives slot 241 and mark 1. Bank 2 stays at 121 with mark 2 even in probe mode.
    struct Case {
        int32_t bank;
        bool mission, probe;
        int32_t slot;
        uint32_t mark;
    } cases[] = {
        {0, false, false, 245, 0}, {0, true, false, 245, 0}, {1, false, false, 1, 0},
        {1, true, false, 121, 1},  {1, false, true, 241, 0}, {1, true, true, 241, 1},
        {2, false, false, 121, 2}, {2, false, true, 121, 2}, {5, true, false, 121, 2}, // any bank above 1 counts as 2
    };
    for (const Case& c : cases) {
        // Without this the unit of an earlier row could still hold the first slot of the range and
        // push the next one along.
        world_clear();
        plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, c.mission);
        plat::wr_u32(sys_para, SP::OFF_PROBE_MODE, c.probe);
        std::memset(chr_get_by_slot(c.slot), 0xAB, CHR::SIZE); // a free record with leftovers is zeroed
        // The fill also left the in-use word at 0xABABABAB; zeroing it makes the record a free one
        // again.
        plat::wr_u32(chr_get_by_slot(c.slot), CHR::OFF_IN_USE, 0);
        int32_t id = chr_new(600, "ぷる", 5, c.bank);
        uint8_t* u = chr_get_by_id(id);
        ASSERT_NE(u, nullptr) << c.bank;
        EXPECT_EQ(slot_of(u), c.slot) << c.bank << " mission " << c.mission << " probe " << c.probe;
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_MISSION_MARK), c.mark) << c.bank;
        EXPECT_EQ(u[CHR::OFF_NEW_MARK], 1);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STAGE_UNIT), c.bank == 0 ? 0u : 1u);
        EXPECT_EQ(u[CHR::OFF_FINAL + 100], 0); // no leftover survived
    }
}

TEST_F(Records, IdsByBankFromTheCountTable) {
    // The player's units count from 256, the others from 3072 up, then from 4095 down.
    EXPECT_EQ(chr_id_alloc(kBankPool), 256);
    EXPECT_EQ(chr_id_alloc(kBankStage), 3072);
    occupy(245, 256);
    occupy(246, 257);
    occupy(1, 3072);
    // Ids 256 and 257 are borne, so the lowest free one is 258. The stage side has only 3072 taken
    // and goes on to 3073, and the mission's bank draws from the same numbers.
    EXPECT_EQ(chr_id_alloc(kBankPool), 258);
    EXPECT_EQ(chr_id_alloc(kBankStage), 3073);
    EXPECT_EQ(chr_id_alloc(kBankMission), 3073);
    EXPECT_EQ(chr_id_count(256), 1u);
    // With 3072-4095 all taken, a stage unit gets the highest free id below them.
    for (int32_t i = 0; i < 1024; i++) occupy(300 + i, 3072 + i);
    // Slots 300-1323 now bear 3072-4095, so the search down from 4095 passes 1024 taken ids and
    // stops at 3071.
    EXPECT_EQ(chr_id_alloc(kBankStage), 3071);
    occupy(2, 3071);
    EXPECT_EQ(chr_id_alloc(kBankStage), 3070);
    // A record given up frees its id at the next count.
    std::memset(chr_get_by_slot(245), 0, CHR::SIZE);
    EXPECT_EQ(chr_id_alloc(kBankPool), 256);
    // Allocation only picks an id and does not reserve it: 256 was just handed out, yet its count
    // stays 0 until a record bears it.
    EXPECT_EQ(chr_id_count(256), 0u);
    EXPECT_EQ(chr_id_count(3071), 1u);
}

TEST_F(Records, AFullBankIsRefusedAndNothingIsOverwritten) {
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        // Slot 245 gets id 256. Since slots end at 1447, these ids stay below 1459 and cannot meet
        // the stage ids planted from 3072 up.
        uint8_t* u = occupy(slot, slot + 11, 600);
        // A level that differs from slot to slot makes a record written over another show up in
        // the comparison below.
        plat::wr_i64(u, CHR::OFF_LEVEL, slot);
    }
    for (int32_t slot = CHR_SLOTS::STAGE1_FIRST; slot <= CHR_SLOTS::STAGE1_LAST; slot++) occupy(slot, 3072 + slot);
    // The copy must be taken after both ranges are full and before the first refused call, as it
    // is what the block is compared with.
    const std::vector<uint8_t> before(game_para, game_para + SAVE::GAME_PARA_SIZE);
    EXPECT_EQ(chr_slot_alloc(kBankPool), -1);
    EXPECT_EQ(chr_new(600, "ぷる", 1, kBankPool), -1);
    EXPECT_EQ(chr_create(600, "ぷる", 1, kBankPool), -1);
    EXPECT_EQ(chr_create_at_level(600, 1), -1);
    EXPECT_EQ(nakama_add_lv1(600), -1);
    EXPECT_EQ(chr_new(600, "ぷる", 1, kBankStage), -1);
    EXPECT_EQ(chr_create_stage_unit(600, 0, 1), -1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), game_para)) << "a refused creation wrote into the block";
    // The mission's bank is another range and still takes the unit.
    EXPECT_GT(chr_create_stage_unit(600, 10, 1), 0);
}

TEST_F(Records, DeleteClearsFormationEquipmentAndTheRecord) {
    uint8_t* u = UnitSpec(600).id(300).equip({10, 14}).make();
    castle_seat_set(u, 18);
    occupy(246, 301);
    // The handle is read before the deletion, which zeroes the record and with it the only link
    // from the unit to its item.
    uint32_t sword = plat::rd_u32(u, CHR::equip_slot(0, 0));
    ASSERT_NE(sword, 0u);
    // One id stands in several entries, so deletion has to go through the whole formation and not
    // stop at the first match. Entries are 4 bytes wide, which puts entry 2047 at byte 8188.
    for (uint32_t i : {0u, 17u, 2047u}) plat::wr_i32(sys_para, SP::OFF_FORMATION + 4 * i, 300);
    // An entry of another living unit, which must survive the deletion.
    plat::wr_i32(sys_para, SP::OFF_FORMATION + 4 * 5, 301);
    chr_delete(u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_IN_USE), 0u);
    EXPECT_TRUE(std::all_of(u, u + CHR::SIZE, [](uint8_t b) { return b == 0; }));
    for (uint32_t i : {0u, 17u, 2047u}) EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FORMATION + 4 * i), 0);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FORMATION + 4 * 5), 301);
    EXPECT_EQ(plat::rd_u16(bag_handle_resolve(sword), IINST::OFF_WEARER), 0);
    EXPECT_EQ(bag_count_free_of(10), 1); // the item stays in the bag, worn by nobody
    EXPECT_EQ(siro_slots(2, 0), 0u);     // out of its castle seat
    chr_delete(nullptr);
}

TEST_F(Records, RebuildingIdsClearsFormationEntriesNobodyBears) {
    occupy(245, 300);
    // Offsets 0, 4 and 8 are entries 0, 1 and 2: an id that a record bears, one that nobody bears,
    // and one too large to be an id.
    plat::wr_i32(sys_para, SP::OFF_FORMATION + 0, 300);
    plat::wr_i32(sys_para, SP::OFF_FORMATION + 4, 555);
    plat::wr_i32(sys_para, SP::OFF_FORMATION + 8, 9000); // no id that large exists
    chr_ids_rebuild();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FORMATION + 0), 300);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FORMATION + 4), 0);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_FORMATION + 8), 0);
    EXPECT_EQ(chr_id_count(300), 1u);
}

TEST_F(Records, BulkClearsOfTheStageRanges) {
    // Slots 1 and 120 are the two ends of the first stage range and 121 opens the second, so the
    // first clear must stop exactly between 120 and 121. Slot 245 is the player's and outlives
    // both.
    occupy(1, 3072);
    occupy(120, 3073);
    occupy(121, 3074);
    occupy(245, 256);
    chr_stage_units1_clear();
    EXPECT_EQ(chr_get_by_id(3072), nullptr);
    EXPECT_EQ(chr_get_by_id(3073), nullptr);
    EXPECT_NE(chr_get_by_id(3074), nullptr);
    chr_stage_units2_clear();
    EXPECT_EQ(chr_get_by_id(3074), nullptr);
    EXPECT_NE(chr_get_by_id(256), nullptr);
}

TEST_F(Records, CountsOverThePlayersUnits) {
    uint8_t* a = occupy(245, 256, 2);
    uint8_t* b = occupy(246, 257, 600);
    uint8_t* c = occupy(247, 258, 600);
    uint8_t* stage = occupy(5, 3072, 600); // outside the player's range
    plat::wr_u32(b, CHR::OFF_STATE, CHR::STATE_WARMING);
    plat::wr_u32(c, CHR::OFF_STATE, 27);
    plat::wr_u32(stage, CHR::OFF_STATE, 14);
    EXPECT_EQ(kind_pool_count(600), 2);
    EXPECT_EQ(kind_pool_count(2), 1);
    EXPECT_EQ(pool_monster_count(), 2);
    EXPECT_TRUE(chr_pool_has_state12());
    // The only unit in state 14 sits in slot 5, outside the range this scan covers.
    EXPECT_FALSE(chr_pool_has_state14());
    chr_pool_clear_state27();
    EXPECT_EQ(plat::rd_u32(c, CHR::OFF_STATE), CHR::STATE_READY);
    plat::wr_u32(a, CHR::OFF_STATE, 26);
    // The stage unit gets the same state as the player's, to show that the clearing leaves it
    // alone.
    plat::wr_u32(stage, CHR::OFF_STATE, 26);
    chr_pool_clear_state26();
    EXPECT_EQ(plat::rd_u32(a, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(stage, CHR::OFF_STATE), 26u);

    // Hired: the kind's first unit is the player's and no tavern offer.
    EXPECT_FALSE(chr_kind_is_hired(2));
    // occupy left the role at 0, which does not count as hired.
    plat::wr_u32(a, CHR::OFF_ROLE, 1);
    EXPECT_TRUE(chr_kind_is_hired(2));
    EXPECT_EQ(chr_hired_of_kind(2), a);
    plat::wr_u32(a, CHR::OFF_STATE, CHR::STATE_OFFERED);
    EXPECT_FALSE(chr_kind_is_hired(2));
    EXPECT_EQ(chr_hired_of_kind(2), nullptr);
}

TEST_F(Records, StageUnitsAliveHereAndTheRangeFilling) {
    struct Case {
        uint32_t battle_mark, marker;
        int64_t hp;
        bool counts;
    } cases[] = {{0, 1, 5, true}, {1, 1, 5, false}, {0, 0, 5, false}, {0, 1, 0, false}};
    int32_t slot = 1, want = 0;
    for (const Case& c : cases) {
        uint8_t* u = occupy(slot, 3072 + slot);
        plat::wr_u32(u, CHR::OFF_BATTLE_MARK, c.battle_mark);
        plat::wr_u32(u, CHR::OFF_STAGE_MARKER, c.marker);
        plat::wr_i64(u, CHR::OFF_HP, c.hp);
        want += c.counts;
        slot++;
    }
    uint8_t* mission_unit = occupy(121, 4000);
    plat::wr_u32(mission_unit, CHR::OFF_STAGE_MARKER, 1);
    plat::wr_u32(mission_unit, CHR::OFF_MISSION_MARK, 2); // a unit of the mission's bank
    plat::wr_i64(mission_unit, CHR::OFF_HP, 9);
    EXPECT_EQ(chr_stage_units_alive_here(), want);
    EXPECT_FALSE(chr_stage_units_nearly_full());
    // The flag moves the count from the stage's units to the mission's, where slot 121 is the one
    // unit standing.
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    EXPECT_EQ(chr_stage_units_alive_here(), 1);
    // With slot 121 already taken, this fills 121-239 and leaves slot 240 free. Emptying 239
    // afterwards makes two free slots, which is no longer nearly full.
    for (int32_t s = 122; s <= 239; s++) occupy(s, 3000 + s);
    EXPECT_TRUE(chr_stage_units_nearly_full()); // one free slot left
    std::memset(chr_get_by_slot(239), 0, CHR::SIZE);
    EXPECT_FALSE(chr_stage_units_nearly_full());
}

TEST(Unlocks, EventsRoomsKeyItemsAndProgress) {
    world_clear();
    struct Case {
        bool (*test)();
        int32_t event;
    } events[] = {{unlock_castle, 392}, {unlock_shop, 393},     {unlock_quest_board, 394},
                  {unlock_evt395, 395}, {unlock_evt396, 396},   {unlock_treasure_maps, 398},
                  {unlock_evt399, 399}, {unlock_evt400, 400},   {unlock_special_drop, 401},
                  {unlock_evt404, 404}, {unlock_breeding, 405}, {unlock_evt406, 406}};
    // Seen events pile up over the loop: when the shop is asked about, event 392 is already set,
    // so each first check also shows that earlier events do not unlock it.
    for (const Case& c : events) {
        EXPECT_FALSE(c.test()) << c.event;
        sys_para[SP::OFF_EVENT_SEEN + c.event] = 1;
        EXPECT_TRUE(c.test()) << c.event;
    }
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    EXPECT_FALSE(unlock_evt404()); // never on the hard difficulties
    // The facilities also need their rooms; none is built.
    EXPECT_FALSE(siro_shop_usable());
    EXPECT_FALSE(siro_synth_usable());
    EXPECT_FALSE(siro_sep_usable());
    EXPECT_FALSE(siro_has_tavern());
    EXPECT_FALSE(siro_has_alchemy());
    EXPECT_FALSE(siro_jobchange_usable());

    // Types 0 and 1 are open with no area flag set, while type 5 waits for its own byte.
    EXPECT_TRUE(siro_room_type_unlocked(0));
    EXPECT_TRUE(siro_room_type_unlocked(1));
    EXPECT_FALSE(siro_room_type_unlocked(5));
    sys_para[SP::OFF_AREA_UNLOCKED + 5] = 1;
    EXPECT_TRUE(siro_room_type_unlocked(5));
    EXPECT_FALSE(siro_room_type_unlocked(-1));
    EXPECT_FALSE(siro_room_type_unlocked(400));

    // Indexed by f - 2, and the item ids do not rise with f: 3 asks for item 2222 and 6 for item
    // 2248.
    const int32_t keys[] = {2224, 2222, 2225, 2223, 2248, 2226};
    for (int32_t f = 2; f <= 7; f++) {
        EXPECT_FALSE(siro_key_item_owned(f)) << f;
        sys_para[SP::OFF_ITEM_OBTAINED + keys[f - 2]] = 1;
        EXPECT_TRUE(siro_key_item_owned(f)) << f;
    }
    // 1 and 8 lie just outside the numbers that have a key item and must answer false even with
    // all six items obtained.
    EXPECT_FALSE(siro_key_item_owned(1));
    EXPECT_FALSE(siro_key_item_owned(8));
    EXPECT_FALSE(item_owned_2227());
    sys_para[SP::OFF_ITEM_OBTAINED + 2227] = 1;
    EXPECT_TRUE(item_owned_2227());

    // The bound is strict: 100 is not yet over it, 101 is.
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 100);
    EXPECT_FALSE(prog_over_100());
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 101);
    EXPECT_TRUE(prog_over_100());
    sys_para = nullptr;
    // The level is still 101 and event 392 was seen, so false here can only come from the missing
    // block. Room type 1 needs nothing from it and stays open.
    EXPECT_FALSE(prog_over_100());
    EXPECT_FALSE(unlock_castle());
    EXPECT_TRUE(siro_room_type_unlocked(1));
    world_clear();
}

} // namespace
