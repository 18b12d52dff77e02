// Click mode of the equipment page: the list-mode cells it allows, the tools' use dialog, and the two click toggles
// that strengthen or separate the clicked item.
#include <gtest/gtest.h>

#include <algorithm>

#include "castle_rooms.hpp"
#include "data/event_ids.hpp"
#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"

namespace {

using namespace equ_test;

int32_t cell_x(int32_t mode) {
    return 1081 + 65 * mode + 20;
}
constexpr int32_t kCellY = 30 + 10;

class EquClick : public EquSound {
protected:
    void SetUp() override {
        EquSound::SetUp();
        if (HasFatalFailure()) return;
        plat::wr_u32(sys_para, SP::OFF_CLICK_EQUIP, 1);
        // The synthesis and separation rooms, so that the toggles are offered.
        for (int32_t e : {kEventUnlockForge, kEventUnlockSplitPot}) sys_para[SP::OFF_EVENT_SEEN + e] = 1;
        castle_rooms_set(14, 1);
        castle_rooms_set(15, 1);
    }
};

TEST_F(EquClick, OnlyTheToolsAreEnteredAndLeftByTheCells) {
    equ_win_open_soubi(hero);
    ASSERT_EQ(equ_soubi.mode, kEquModeSkills);
    heard();
    struct Step {
        int32_t cell;
        const char* sound;
        int32_t mode, selected;
    };
    const Step steps[] = {
        {kEquModeItems, "SEID_SYS_ERR", kEquModeSkills, 0}, // skills to items: refused
        {kEquModeTools, "SEID_SYS_OK", kEquModeTools, 0},   // skills to tools
        {kEquModeItems, "SEID_SYS_OK", kEquModeItems, 5},   // the skill row gives way to the weapon row
        {kEquModeSkills, "SEID_SYS_ERR", kEquModeItems, 5}, // items to skills: refused
        {kEquModeTools, "SEID_SYS_OK", kEquModeTools, 5},
        {kEquModeSkills, "SEID_SYS_OK", kEquModeSkills, 0}, // the weapon row gives way to skill row 0
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cell);
        click_at(cell_x(s.cell), kCellY);
        EXPECT_EQ(heard(), s.sound);
        EXPECT_EQ(equ_soubi.mode, s.mode);
        EXPECT_EQ(equ_soubi.selected, s.selected);
    }
}

TEST_F(EquClick, AToolClickedWithARowSelectedOpensTheUseDialog) {
    const uint32_t seed = bag_add(kSeed);
    bag_add(kHerb);
    equ_win_open_soubi(hero);
    click_at(cell_x(kEquModeTools), kCellY);
    ASSERT_EQ(listed_items(), std::vector<int32_t>{kSeed}); // the herb raises nothing
    heard();
    click_at(list_x(), list_y(0));
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    EXPECT_EQ(equ_soubi_dialog, kEquDialogUse);
    EXPECT_EQ(cur_item_handle, seed);
    EXPECT_EQ(equ_win_busy(), kEquDragDialog);
    EXPECT_TRUE(hit_suspended);
    frame(); // the dialog takes the item, then asks
    frame();
    ASSERT_NE(equ_use.question, nullptr);
    key_trg = KEY_CANCEL; // cancelled: nothing is used, the input comes back
    frame();
    frame();
    EXPECT_EQ(equ_use.question, nullptr);
    EXPECT_EQ(equ_win_busy(), 0);
    EXPECT_FALSE(hit_suspended);
    EXPECT_EQ(bag_stack_count(kSeed), 1u);
}

TEST_F(EquClick, TheTogglesStrengthenOrSeparateTheClickedItem) {
    const uint32_t sword = bag_add(kSword);
    equ_win_open_soubi(hero);
    click_at(1118 + 20, 588 + 10); // strengthen by click
    ASSERT_EQ(equ_soubi.click_forge, 1);
    click_at(row_x(5), row_y(5)); // the weapon row, empty: refused, the list shows weapons
    EXPECT_EQ(heard(), "SEID_SYS_ERR");
    ASSERT_EQ(equ_soubi.mode, kEquModeItems);
    equ_soubi.selected = 5;
    click_at(list_x(), list_y(1)); // the sword (after the remove entry) becomes the base
    EXPECT_EQ(forge_sel_handle, sword);
    EXPECT_EQ(equ_soubi.selected, 23);
    EXPECT_EQ(equ_soubi.selected_saved, 5);
    EXPECT_EQ(equ_win.forge_mode, 1);
    EXPECT_EQ(listed_rows(), (std::vector<int32_t>{23, 24, 25, 26, 27, 28, 29, 30, 31}));
    // Leaving strengthen mode.
    click_at(1177 + 20, 30 + 10);
    EXPECT_EQ(equ_win.forge_mode, 0);
    EXPECT_EQ(listed_rows().size(), 18u);
    // The base is offered again: a strengthen selection does not outlast strengthen mode.
    EXPECT_EQ(listed_items(), (std::vector<int32_t>{2399, kSword}));
    // Separating an item never strengthened is refused.
    click_at(1118 + 20, 629 + 10);
    ASSERT_EQ(equ_soubi.click_sep, 1);
    ASSERT_EQ(equ_soubi.click_forge, 0);
    heard();
    equ_soubi.selected = 5;
    click_at(list_x(), list_y(1));
    EXPECT_EQ(heard(), "SEID_SYS_ERR");
    EXPECT_EQ(wearer(sword), 0);
}

} // namespace
