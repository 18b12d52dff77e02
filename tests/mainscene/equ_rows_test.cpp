// The equipment panel's rows: the five layouts, locked accessory rows, which rows take what is dragged, a slot
// whose item is gone, and a busy character.
#include <gtest/gtest.h>

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"
#include "gfx/window_pool.hpp"

namespace {

using namespace equ_test;

// Checks which rows the equipment panel lists, how it shows them and which of them take what the
// player holds or drags. A test fills the bag, picks the character through party_sel_unit or by
// opening the window on the hero, and reads the outcome back from the row functions and the hero's
// slots. Row and slot numbers differ: row 5 shows slot 0, row 6 slot 1, and the accessory rows
// start with row 9 on slot 4. The difficulty, the forge mode and the selected unit are shared
// state, so they have to be set before the rows are asked for.
class EquRows : public EquWorld {};

// Both ends are included: range(0, 17) gives 18 rows.
std::vector<int32_t> range(int32_t lo, int32_t hi) {
    std::vector<int32_t> v;
    for (int32_t i = lo; i <= hi; i++) v.push_back(i);
    return v;
}
std::vector<int32_t> join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(EquRows, EachLayoutListsItsRows) {
    uint8_t* slime = UnitSpec(kMonster).name("スライム").make();
    ASSERT_NE(slime, nullptr);
    struct Case {
        const char* what;
        uint32_t difficulty;
        bool monster, forge;
        std::vector<int32_t> rows;
    };
    // The order counts here, since the lists are compared unsorted: a monster on normal has row 18
    // straight after row 11.
    const Case cases[] = {
        {"normal, human", 3, false, false, range(0, 17)},
        {"normal, monster: the special skills instead of accessories 3-8", 3, true, false,
         join(range(0, 11), range(18, 22))},
        {"hard, human: two skill rows, the combined gear row, fifteen accessories", 4, false, false,
         join({0, 1, 32}, range(34, 48))},
        {"very hard, monster", 6, true, false, join(join({0, 1, 32}, range(34, 42)), range(18, 22))},
        {"strengthening", 3, false, true, range(23, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::wr_u32(sys_para, kDifficulty, c.difficulty);
        party_sel_unit = c.monster ? slime : hero;
        equ_win.forge_mode = c.forge;
        // Takes no arguments: the layout follows from the three globals set just above.
        equ_rows_layout();
        EXPECT_EQ(listed_rows(), c.rows);
    }
    // The last case leaves the shared window in forge mode.
    equ_win.forge_mode = 0;
}

TEST_F(EquRows, AccessoryRowsPastTheCountAreLockedInRed) {
    const uint32_t ring = bag_add(kRing);
    equ_win_open_soubi(hero);
    for (int32_t row = 9; row <= 17; row++) {
        SCOPED_TRACE(row);
        const EQU_ROW_VIEW v = equ_row_view(row, hero);
        // Three of the nine accessory rows, 9 to 11, are open for this hero.
        const bool locked = row >= 12;
        EXPECT_EQ(v.locked, locked);
        EXPECT_STREQ(v.text, locked ? "未開放" : "装飾品：未装備");
        EXPECT_EQ((std::vector<int>{v.r, v.g, v.b}),
                  locked ? (std::vector<int>{255, 64, 64}) : (std::vector<int>{128, 128, 128}));
    }
    // A ring is taken by an open row only.
    click_at(row_x(9), row_y(9));
    // The click must have brought up the accessory list, or the drags below would not start on the
    // ring.
    ASSERT_EQ(equ_soubi.category, 4);
    drag(list_x(), list_y(0), row_x(12), row_y(12));
    frame();
    EXPECT_EQ(wearer(ring), 0);
    drag(list_x(), list_y(0), row_x(11), row_y(11));
    // Row 11 is the third accessory row, so the ring lands in slot 4 + 2 = 6.
    EXPECT_EQ(slot(hero, 6), ring);
}

TEST_F(EquRows, RowsTakeWhatFitsThem) {
    const uint32_t sword = bag_add(kSword), armour = bag_add(kArmour), shield = bag_add(kShield),
                   helmet = bag_add(kHelmet), ring = bag_add(kRing);
    party_sel_unit = hero;
    struct Case {
        const char* what;
        int32_t kind; // 0 none, 1 item, 2 skill
        uint32_t item;
        std::vector<int32_t> rows; // of 0-49, those that take it
    };
    // Rows of all layouts are asked, whichever one is showing. The strengthening rows 23-31 take
    // every kind of thing, while the gear rows 32 and 33 refuse skills and rings.
    const Case cases[] = {
        {"nothing held", 0, 0, join(join(join(range(0, 11), range(18, 31)), {32, 33}), range(34, 36))},
        {"a skill", 2, 0, join(range(0, 4), range(23, 31))},
        {"a sword", 1, sword, join({5}, join(range(23, 31), {32, 33}))},
        {"armour", 1, armour, join({6}, join(range(23, 31), {32, 33}))},
        {"a shield", 1, shield, join({7}, join(range(23, 31), {32, 33}))},
        {"a helmet", 1, helmet, join({8}, join(range(23, 31), {32, 33}))},
        {"a ring, in the open accessory rows only", 1, ring, join(join({9, 10, 11}, range(23, 31)), {34, 35, 36})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case held, so that each case starts with empty hands.
        ita_close();
        if (c.kind == 1) ita_open_item(c.item);
        if (c.kind == 2) ita_open_action(48);
        std::vector<int32_t> taking;
        for (int32_t r = 0; r < kEquRows; r++)
            if (equ_row_accepts(r)) taking.push_back(r);
        // Some expected lists are joined out of order, so both sides are sorted and only the set
        // of rows counts.
        std::sort(taking.begin(), taking.end());
        std::vector<int32_t> want = c.rows;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(taking, want);
    }
    ita_close();
}

TEST_F(EquRows, ASlotWhoseItemIsGoneShowsEmptyAndIsMended) {
    const uint32_t sword = bag_add(kSword), ring = bag_add(kRing);
    party_sel_unit = hero;
    soubi_equip_swap(sword, 0);
    soubi_equip_swap(ring, 4);
    // The sword's record is lost (a damaged save, a sale that left the slot behind); a slot names a handle that
    // was never made.
    std::memset(bag_handle_resolve(sword), 0, IINST::SIZE);
    plat::wr_u32(hero, chr_equip_slot_off(hero, 1), kHandleInstBase | 0x7777);
    // Confirms the damage before the panel sees it: the handle leads nowhere, yet the slot still
    // names it.
    ASSERT_EQ(bag_handle_resolve(sword), nullptr);
    ASSERT_EQ(slot(hero, 0), sword);

    equ_win_open_soubi(hero);
    EXPECT_STREQ(equ_row_view(5, hero).text, "　武器：未装備");
    EXPECT_STREQ(equ_row_view(6, hero).text, "　防具：未装備");
    // Showing "not equipped" is not enough: the dead handles must also be cleared from the hero,
    // with 0 as the empty slot.
    EXPECT_EQ(slot(hero, 0), 0u);
    EXPECT_EQ(slot(hero, 1), 0u);
    EXPECT_EQ(slot(hero, 4), ring); // the ring is still there
    EXPECT_EQ(std::string(equ_row_view(9, hero).text), std::string(item_name(kRing)));
    // The panel paints over every row.
    win_update_all();
    // Nothing is compared after the painting; it only has to run through with the mended slots.
    win_update_all();
}

TEST_F(EquRows, ABusyCharacterTakesNothing) {
    const uint32_t sword = bag_add(kSword);
    party_sel_unit = hero;
    soubi_equip_swap(sword, 0);
    plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_STANDING); // standing on the field
    equ_win_open_soubi(hero);
    // The point lies on row 5, which holds the sword, but a busy character has no row to hit: -1.
    EXPECT_EQ(equ_row_at(row_x(5), row_y(5), hero), -1);
    press_at(row_x(5), row_y(5));
    key_hold = 0;
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_FALSE(ita.on);
    // The remove-all button is dimmed and takes no input.
    ASSERT_NE(equ_view.buttons, nullptr);
    ASSERT_NE(equ_view.buttons->hit, nullptr);
    const HIT_DATA& remove_all = equ_view.buttons->hit->items[0];
    EXPECT_EQ(remove_all.value1, 4);
    EXPECT_EQ(remove_all.enabled, 0);
    click_at(1023 + 10, 72 + 10);
    EXPECT_EQ(slot(hero, 0), sword);
    win_update_all();
    // Resting after a knock-out is not busy.
    plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_RESTING);
    // The same point finds its row again, so the state alone made the difference.
    EXPECT_EQ(equ_row_at(row_x(5), row_y(5), hero), 5);
}

} // namespace
