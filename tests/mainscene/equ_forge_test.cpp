// Strengthening on the equipment page: the selection's edits, when a commit is allowed, and the commit that feeds
// worn materials to the base through the confirmation.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"

namespace {

using namespace equ_test;

constexpr int32_t kBaseWeapon = 577; // the weapon base item, a material worn by anybody
constexpr int32_t kCommitX = 1081 + 20, kCommitY = 30 + 10;

class EquForge : public EquSound {
protected:
    void SetUp() override {
        EquSound::SetUp();
        if (HasFatalFailure()) return;
        md.item_of(kBaseWeapon, "ぶきのかた", 1, 1).cost(20);
        ASSERT_TRUE(md.bind());
        castle(true, true, true);
    }
    static std::vector<uint32_t> mats() { return {equ_forge_mats, equ_forge_mats + kForgeMaterials}; }
    static int64_t forges() { return plat::rd_i64(sys_para, SP::OFF_STAT_FORGES); }
};

TEST_F(EquForge, ACommitFeedsTwoWornMaterialsToTheBaseAndStrengthensOn) {
    const uint32_t base = bag_add(kSword), m1 = bag_add(kBaseWeapon), m2 = bag_add(kBaseWeapon);
    uint8_t* ally = UnitSpec(kHuman).name("なかま").make();
    ASSERT_NE(ally, nullptr);
    party_sel_unit = hero;
    soubi_equip_swap(m1, 0);
    soubi_equip(ally, m2, 0);
    ASSERT_EQ(wearer(m1), plat::rd_u16(hero, CHR::OFF_UNIT_ID));
    ASSERT_EQ(wearer(m2), plat::rd_u16(ally, CHR::OFF_UNIT_ID));
    plat::wr_i64(sys_para, SP::OFF_STAT_FORGES, 7);
    equ_win_open_soubi(hero);

    // The sword onto the strengthen board: strengthen mode with the sword as the base.
    const int32_t sword_row = list_row_of(kSword);
    ASSERT_GE(sword_row, 0);
    drag(list_x(), list_y(sword_row), 1080 + 40, 52 + 30);
    ASSERT_EQ(equ_win.forge_mode, 1);
    ASSERT_EQ(forge_sel_handle, base);
    EXPECT_EQ(listed_rows(), (std::vector<int32_t>{23, 24, 25, 26, 27, 28, 29, 30, 31}));
    // The list offers no worn item: both worn base items go onto the first two material rows as drops put them.
    EXPECT_EQ(list_row_of(kBaseWeapon), -1);
    equ_forge_place(24, m1);
    equ_forge_place(25, m2);
    equ_soubi_rebuild();
    ASSERT_EQ(mats(), (std::vector<uint32_t>{m1, m2, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(equ_forge_ready());
    heard();

    click_at(kCommitX, kCommitY);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    frame(); // the question
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "本当によろしいですか？　素材に使ったアイテムは失われます。");
    answer(true);
    EXPECT_EQ(heard(), "SEID_PF_AGARI");
    frame(); // the commit

    EXPECT_EQ(bag_handle_resolve(m1), nullptr);
    EXPECT_EQ(bag_handle_resolve(m2), nullptr);
    EXPECT_EQ(slot(hero, 0), 0u);
    EXPECT_EQ(slot(ally, 0), 0u);
    EXPECT_EQ(forges(), 9);
    const uint8_t* forged = bag_handle_resolve(base);
    ASSERT_NE(forged, nullptr);
    EXPECT_EQ(forged[IINST::OFF_FORGE_COUNT], 2);
    // Still strengthening the same base, with no materials.
    EXPECT_EQ(equ_win.forge_mode, 1);
    EXPECT_EQ(forge_sel_handle, base);
    EXPECT_EQ(mats(), std::vector<uint32_t>(kForgeMaterials, 0));
    EXPECT_EQ(listed_rows(), (std::vector<int32_t>{23, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(equ_soubi_dialog, 0);
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_EQ(yesno_window, nullptr);
}

TEST_F(EquForge, NoOrCancelKeepsTheSelectionAndARefusedCommitChangesNothing) {
    const uint32_t base = bag_add(kSword), m = bag_add(kBaseWeapon);
    party_sel_unit = hero;
    equ_win_open_soubi(hero);
    drag(list_x(), list_y(list_row_of(kSword)), 1080 + 40, 52 + 30);
    ASSERT_EQ(equ_win.forge_mode, 1);
    heard();
    // Without materials the commit is refused.
    click_at(kCommitX, kCommitY);
    EXPECT_EQ(heard(), "SEID_SYS_ERR");
    EXPECT_EQ(equ_soubi_dialog, 0);
    drag(list_x(), list_y(list_row_of(kBaseWeapon)), row_x(24), row_y(24));
    ASSERT_EQ(equ_forge_mats[0], m);
    for (bool by_cancel : {false, true}) {
        SCOPED_TRACE(by_cancel);
        click_at(kCommitX, kCommitY);
        frame();
        ASSERT_NE(yesno_window, nullptr);
        refuse(by_cancel);
        frame();
        EXPECT_EQ(equ_soubi_dialog, 0);
        EXPECT_EQ(equ_win.drag, kEquDragNone);
        EXPECT_EQ(yesno_window, nullptr);
        EXPECT_NE(bag_handle_resolve(m), nullptr);
        EXPECT_EQ(equ_forge_mats[0], m);
        EXPECT_EQ(forge_sel_handle, base);
    }
    EXPECT_EQ(forges(), 0);
    // The leave button ends strengthen mode and forgets the selection.
    click_at(1177 + 20, 30 + 10);
    EXPECT_EQ(equ_win.forge_mode, 0);
    EXPECT_EQ(forge_sel_handle, 0u);
    EXPECT_EQ(mats(), std::vector<uint32_t>(kForgeMaterials, 0));
}

TEST_F(EquForge, TheSelectionSwapsEvictsAndRefuses) {
    std::vector<uint32_t> h;
    for (int32_t i = 0; i < 11; i++) h.push_back(bag_add(kBaseWeapon));
    forge_sel_handle = 0;
    // Clicks: the first becomes the base, then the materials fill up; duplicates and a ninth are refused.
    EXPECT_TRUE(equ_forge_add(h[0]));
    EXPECT_EQ(forge_sel_handle, h[0]);
    EXPECT_FALSE(equ_forge_add(h[0]));
    for (int32_t i = 1; i <= 8; i++) EXPECT_TRUE(equ_forge_add(h[i])) << i;
    EXPECT_FALSE(equ_forge_add(h[3]));
    EXPECT_FALSE(equ_forge_add(h[9]));
    EXPECT_EQ(mats(), (std::vector<uint32_t>{h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8]}));
    // Drops: a chosen material onto another material row swaps the two.
    equ_forge_place(24, h[2]);
    EXPECT_EQ(equ_forge_mats[0], h[2]);
    EXPECT_EQ(equ_forge_mats[1], h[1]);
    // An outside item onto a filled row puts the old one out of the selection.
    equ_forge_place(24, h[10]);
    EXPECT_EQ(equ_forge_mats[0], h[10]);
    EXPECT_EQ(std::count(equ_forge_mats, equ_forge_mats + kForgeMaterials, h[2]), 0);
    // A material onto the base row: the old base takes the material's place.
    equ_forge_place(23, h[3]);
    EXPECT_EQ(forge_sel_handle, h[3]);
    EXPECT_EQ(equ_forge_mats[2], h[0]);
    // The same item on its own row changes nothing; the remove board takes it out wherever it is.
    equ_forge_place(23, h[3]);
    EXPECT_EQ(forge_sel_handle, h[3]);
    equ_forge_remove(h[3]);
    equ_forge_remove(h[4]);
    EXPECT_EQ(forge_sel_handle, 0u);
    EXPECT_EQ(equ_forge_mats[3], 0u);
    // Without a base nothing is ready; a free material slot is taken by the next click.
    EXPECT_FALSE(equ_forge_ready());
    EXPECT_TRUE(equ_forge_add(h[4]));
    EXPECT_EQ(forge_sel_handle, h[4]);
    EXPECT_TRUE(equ_forge_add(h[2]));
    EXPECT_EQ(equ_forge_mats[3], h[2]);
}

TEST_F(EquForge, ACommitNeedsTheCostWithinTheLimit) {
    md.item_of(kSword2, "ロングソード", 1, 1).cost(150); // its own cost alone goes past the sword's limit of 105
    ASSERT_TRUE(md.bind());
    forge_sel_handle = bag_add(kSword);
    const uint32_t light = bag_add(kBaseWeapon), heavy = bag_add(kSword2);
    equ_forge_mats[0] = light;
    EXPECT_TRUE(equ_forge_ready()); // 5 + 20 within 105
    equ_forge_mats[1] = heavy;
    EXPECT_FALSE(equ_forge_ready());
    std::fill(equ_forge_mats, equ_forge_mats + kForgeMaterials, 0u);
    forge_sel_handle = 0;
}

} // namespace
