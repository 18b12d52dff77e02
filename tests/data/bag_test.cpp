// The bag: handles, limits, counts, medals, removal and compaction; and the equipment slots of a unit.
#include <gtest/gtest.h>

#include <vector>

#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "ui/ui_services.hpp"

namespace {

// Checks the bag straight on the save block's arrays. Equipment and the like take one store record
// for each piece, while other items only raise a counter for their id; both are reached through a
// handle whose upper bits tell the kind. A worn piece is noted twice, as a handle in the unit's
// slot and as the unit's id in the piece's record, and the equipment tests check that both sides
// change together. The last test takes the save block away and expects empty answers.
uint8_t* store(uint32_t i) {
    return sys_para + SP::OFF_INST_STORE + i * IINST::SIZE;
}
uint32_t stack(int32_t id) {
    return plat::rd_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * id);
}

// Fills store records from the back (without ids) so that only n records stay free.
void fill_store_leaving(uint32_t free_records) {
    // Filling from the back leaves the low records free for the tests' own items.
    for (uint32_t i = 0; i + free_records < SP::INST_STORE_COUNT; i++) {
        // The handle ids start at 0x100, clear of the low ones bag_add gives out from 1. With
        // 10,198 records filled the highest is 256 + 10,197 = 10,453, which still fits the 15 bits
        // of a handle's id.
        plat::wr_u32(store(SP::INST_STORE_COUNT - 1 - i), IINST::OFF_HANDLE, 0x40000000 | (0x100 + i));
        // The filler uses item 11, so the limit of 99 per item doesn't touch item 12, which the
        // store test adds.
        plat::wr_u16(store(SP::INST_STORE_COUNT - 1 - i), IINST::OFF_ITEM_ID, 11);
    }
}

class Bag : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        items_standard(md);
    }
    MasterData md;
};

TEST_F(Bag, NinetyNineInstancesOfOneIdThenRefused) {
    std::vector<uint32_t> handles;
    for (int i = 0; i < 99; i++) handles.push_back(bag_add(10));
    // The mask drops the low 15 bits, which hold the instance's id, and leaves the part that tells
    // the kind of handle.
    for (uint32_t h : handles) EXPECT_EQ(h & 0xFFFF8000u, kHandleInstBase);
    EXPECT_EQ(handles[0], kHandleInstBase | 1);
    EXPECT_EQ(handles[98], kHandleInstBase | 99);
    plat::wr_u16(bag_handle_resolve(handles[5]), IINST::OFF_WEARER, 300); // worn ones still count
    EXPECT_FALSE(bag_can_add(10));
    EXPECT_EQ(bag_add(10), 0u);
    EXPECT_EQ(bag_count_of(10), 99);
    // The one worn piece is left out here, 99 - 1 = 98, although it still counts toward the limit.
    EXPECT_EQ(bag_count_free_of(10), 98);
    EXPECT_EQ(bag_count(), 99);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_INST_COUNT_CACHE), 99u);
    EXPECT_EQ(sys_para[SP::OFF_ITEM_OBTAINED + 10], 1);
    EXPECT_NE(bag_add(11), 0u); // another id still fits
}

TEST_F(Bag, StoreLimits) {
    fill_store_leaving(2); // 10,198 in use
    EXPECT_TRUE(bag_has_room());
    // The shop's check is the stricter one: with two records free it already refuses, while a
    // plain add still goes through.
    EXPECT_FALSE(bag_has_room_shop());
    EXPECT_NE(bag_add(12), 0u); // 10,199 in use now
    EXPECT_FALSE(bag_has_room());
    EXPECT_EQ(bag_add(12), 0u);
    EXPECT_NE(bag_add(1889), 0u); // stacks need no record
}

TEST_F(Bag, StacksAndMedals) {
    // One below the limit, so the first add reaches 999 and the next is refused with handle 0.
    plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * 1889, 998);
    EXPECT_EQ(bag_add(1889), kHandleStack | 1889);
    EXPECT_EQ(stack(1889), 999u);
    EXPECT_EQ(bag_add(1889), 0u);
    for (int i = 0; i < 26; i++) bag_add(kItemMedal);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MEDALS), 26u);
    // The second counter starts only after 25 medals: 26 - 25 = 1.
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MEDALS_BEYOND25), 1u);
    EXPECT_EQ(stack(kItemMedal), 26u);
    // The script's gift of a key item owns exactly one; of a medal adds one.
    event_sel_item = 2221;
    // Called twice on purpose: a key item's count is set to 1, not raised, so a repeated script
    // can't give a second one.
    bag_stack_add_cur();
    bag_stack_add_cur();
    EXPECT_EQ(stack(2221), 1u);
    EXPECT_EQ(sys_para[SP::OFF_ITEM_OBTAINED + 2221], 1);
    event_sel_item = kItemMedal;
    bag_stack_add_cur();
    EXPECT_EQ(stack(kItemMedal), 27u);
    // Ids outside the item table never reach the per-item bytes.
    EXPECT_EQ(bag_add(2400), 0u);
    EXPECT_EQ(bag_add(-1), 0u);
    event_sel_item = 70000;
    // The answer is 1 even for an id outside the table, so it doesn't tell that something was
    // added.
    EXPECT_EQ(bag_stack_add_cur(), 1);
}

TEST_F(Bag, HandleResolution) {
    EXPECT_EQ(bag_handle_resolve(bag_handle_stack(1889)), nullptr); // count 0
    // The "none" item resolves even though its count is 0, so that menus can offer it as an entry
    // for taking gear off.
    const uint8_t* none = bag_handle_resolve(bag_handle_stack(kItemNone));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(inst_item_id(none), kItemNone);
    EXPECT_TRUE(item_is_2399(bag_handle_stack(kItemNone)));
    uint32_t h = bag_add(1889);
    EXPECT_EQ(inst_item_id(bag_handle_resolve(h)), 1889);
    EXPECT_EQ(bag_handle_resolve(0x90000000u | 5000), nullptr);
    EXPECT_EQ(bag_handle_resolve(0x30000001u), nullptr);
    // The handle has the right form, but no record carries id 77.
    EXPECT_EQ(bag_handle_resolve(kHandleInstBase | 77), nullptr);
    // A shop handle's low part is an index into the shop's own lineup, and 1024 is the first index
    // past its end.
    EXPECT_EQ(bag_handle_resolve(kHandleShop | 3), shop_lineup + 3 * IINST::SIZE);
    EXPECT_EQ(bag_handle_resolve(kHandleShop | 1024), nullptr);
    EXPECT_EQ(bag_handle_slot(bag_add(13)), 3);
    EXPECT_EQ(bag_handle_slot(h), 20);
    EXPECT_EQ(bag_handle_slot(kHandleInstBase | 999), -1);
    // The last unworn, unforged instance of an id in store order.
    uint32_t a = bag_add(10), b = bag_add(10), c = bag_add(10);
    // Each change rules out the last candidate: c is forged, so b is found; once b is worn, the
    // search falls back to a.
    bag_handle_resolve(c)[IINST::OFF_FORGE_COUNT] = 1;
    EXPECT_EQ(bag_handle_of_item(10), b);
    plat::wr_u16(bag_handle_resolve(b), IINST::OFF_WEARER, 300);
    EXPECT_EQ(bag_handle_of_item(10), a);
    EXPECT_EQ(bag_handle_of_item(1889), h);
    EXPECT_EQ(bag_handle_of_item(1500), 0u);
}

TEST_F(Bag, RemovalAndCompactionKeepOrderAndHandles) {
    std::vector<uint32_t> handles;
    // Items 10 and 11 take turns, so both pieces removed below are 11s from the middle of the
    // store.
    for (int i = 0; i < 6; i++) handles.push_back(bag_add(10 + i % 2));
    EXPECT_EQ(bag_remove(handles[1]), 1);
    EXPECT_EQ(bag_remove(handles[3]), 1);
    EXPECT_EQ(bag_remove(handles[3]), 0); // gone
    EXPECT_EQ(bag_count(), 4);
    // Removal also frees the id's mark, which lets a later add use the id again.
    EXPECT_EQ(sys_para[SP::OFF_INST_ID_USED + (handles[1] & 0x7FFF)], 0);
    // The gaps at records 1 and 3 close and the four left move up to 0 to 3. Their handles stay
    // good, since a handle carries an id and not a record's place.
    bag_compact();
    const uint32_t kept[] = {handles[0], handles[2], handles[4], handles[5]};
    for (uint32_t i = 0; i < 4; i++) {
        EXPECT_EQ(plat::rd_u32(store(i), IINST::OFF_HANDLE), kept[i]);
        EXPECT_EQ(bag_handle_resolve(kept[i]), store(i));
    }
    EXPECT_EQ(plat::rd_u32(store(4), IINST::OFF_HANDLE), 0u);
    // The freed id is the next one handed out.
    EXPECT_EQ(bag_add(12), handles[1]);
    // A stack at 0 stays at 0 and the removal still counts as done.
    EXPECT_EQ(bag_remove(bag_handle_stack(kItemNone)), 1);
    uint32_t s = bag_add(1889);
    EXPECT_EQ(bag_remove(s), 1);
    EXPECT_EQ(stack(1889), 0u);
}

class Equipment : public Bag {
protected:
    void SetUp() override {
        Bag::SetUp();
        unit = unit_make(300);
        // Gives the unit two accessory slots, the 4 and 5 used below.
        plat::wr_u32(unit, CHR::OFF_ACC_USABLE, 2);
        plat::wr_u32(unit, CHR::OFF_EQUIPSET_CUR, 1);
    }
    uint32_t slot(uint32_t s) { return plat::rd_u32(unit, CHR::equip_slot(1, s)); }
    // The handle must resolve, as the record is read without a null check.
    uint16_t wearer(uint32_t h) { return plat::rd_u16(bag_handle_resolve(h), IINST::OFF_WEARER); }
    uint8_t* unit = nullptr;
};

TEST_F(Equipment, AccessoriesGoToTheFirstFreeSlot) {
    uint32_t r1 = bag_add(14), r2 = bag_add(14), r3 = bag_add(14);
    // Slot 25 stands for the first free accessory slot. The answer is the slot really used, 4 and
    // then 5, and a third accessory is refused rather than put in place of another.
    EXPECT_EQ(soubi_equip(unit, r1, 25), 4);
    EXPECT_EQ(soubi_equip(unit, r2, 25), 5);
    EXPECT_EQ(soubi_equip(unit, r3, 25), -1); // both accessory slots used
    EXPECT_EQ(slot(4), r1);
    EXPECT_EQ(wearer(r1), 300);
    EXPECT_EQ(wearer(r3), 0);
    plat::wr_u32(unit, CHR::OFF_ACC_USABLE, 0);
    EXPECT_EQ(soubi_equip(unit, r3, 25), -1);
    EXPECT_EQ(soubi_equip(nullptr, r3, 0), -1);
    EXPECT_EQ(soubi_equip(unit, 0, 0), -1);
    EXPECT_EQ(soubi_equip(unit, r3, 40), -1);
}

TEST_F(Equipment, EquipReplaceUnequip) {
    uint32_t sword = bag_add(10), other = bag_add(10);
    EXPECT_EQ(soubi_equip(unit, sword, 0), 0);
    EXPECT_EQ(soubi_equip(unit, other, 0), 0); // the old one comes off
    EXPECT_EQ(slot(0), other);
    EXPECT_EQ(wearer(sword), 0);
    EXPECT_EQ(wearer(other), 300);
    // The take-off entry empties the slot.
    EXPECT_EQ(soubi_equip(unit, bag_handle_stack(kItemNone), 0), 0);
    // The slot holds 0 afterwards, not the handle of the "none" item.
    EXPECT_EQ(slot(0), 0u);
    EXPECT_EQ(wearer(other), 0);
    // The extra slot.
    EXPECT_EQ(soubi_equip(unit, sword, 26), 26);
    EXPECT_EQ(slot(26), sword);
    EXPECT_EQ(soubi_unequip(unit, sword), 1);
    EXPECT_EQ(slot(26), 0u);
    EXPECT_EQ(soubi_unequip(nullptr, sword), 0);
    // Taken off whoever wears it: the wearer found by its id loses it from its slots.
    soubi_equip(unit, sword, 0);
    // Written by hand into set 3 while set 1 is the current one, so the removal has to go through
    // the other sets too.
    plat::wr_u32(unit, CHR::equip_slot(3, 7), sword); // also in another set
    EXPECT_EQ(soubi_unequip_any(sword), 1);
    EXPECT_EQ(wearer(sword), 0);
    EXPECT_EQ(slot(0), 0u);
    EXPECT_EQ(plat::rd_u32(unit, CHR::equip_slot(3, 7)), 0u);
    EXPECT_EQ(soubi_unequip_any(kHandleInstBase | 999), 0);
    soubi_equip(unit, other, 1);
    soubi_clear_all(unit);
    EXPECT_EQ(slot(1), 0u);
    EXPECT_EQ(wearer(other), 0);
}

TEST_F(Equipment, SwapChangesPlaces) {
    // The swap is given no unit; it works on this global and answers -1 when it is null.
    party_sel_unit = unit;
    uint32_t a = bag_add(11), b = bag_add(11);
    soubi_equip(unit, a, 2);
    soubi_equip(unit, b, 1);
    // Piece a goes from slot 2 to slot 1 and b takes the place it left. Both keep their wearer,
    // whereas a plain equip into slot 1 would take b off.
    EXPECT_EQ(soubi_equip_swap(a, 1), 1);
    EXPECT_EQ(slot(1), a);
    EXPECT_EQ(slot(2), b);
    EXPECT_EQ(wearer(a), 300);
    EXPECT_EQ(wearer(b), 300);
    party_sel_unit = nullptr;
    EXPECT_EQ(soubi_equip_swap(a, 1), -1);
}

TEST_F(Equipment, ADiscardedWornItemLeavesNoHandleInItsWearersSlots) {
    uint32_t h = bag_add(10);
    soubi_equip(unit, h, 0);
    ASSERT_EQ(slot(0), h);
    EXPECT_EQ(bag_discard(h), 1);
    EXPECT_EQ(bag_count(), 0);
    // Freed ids are given out again, so a handle left in the slot could later point at a different
    // item.
    EXPECT_EQ(slot(0), 0u);
    EXPECT_EQ(bag_handle_resolve(h), nullptr);
}

} // namespace

namespace {

// Outside a game (no save block bound) every bag operation gives its "nothing" answer.
TEST(BagUnbound, GivesNothing) {
    MasterData md;
    world_clear();
    items_standard(md);
    // Cleared only after the item data is set up, so the empty answers come from the absent save
    // block and not from unknown items.
    game_para = nullptr;
    sys_para = nullptr;
    EXPECT_EQ(bag_add(10), 0u);
    EXPECT_EQ(bag_add(1889), 0u);
    EXPECT_EQ(bag_count(), 0);
    EXPECT_FALSE(bag_can_add(10));
    EXPECT_EQ(bag_handle_resolve(kHandleStack | kItemNone), nullptr);
    EXPECT_EQ(bag_handle_resolve(0), nullptr);
    EXPECT_EQ(bag_remove(kHandleStack | 1889), 0);
    EXPECT_EQ(bag_handle_of_item(10), 0u);
    EXPECT_EQ(item_pick_random(-1, -1), 0);
    // These two give no answer to check; the test only needs them to return without touching the
    // null block.
    bag_mark_dirty();
    bag_compact();
    // The pointers are globals, so the world is set up again before another test can meet them as
    // null.
    world_clear();
}

} // namespace
