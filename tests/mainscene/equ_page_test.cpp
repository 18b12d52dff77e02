// The equipment page: the rows a character's layout lists and what they show, the drag from the list onto a row,
// the refused drop, a slot whose item is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "data/chr_gfx.hpp"
#include "data/rules/rule_switches.hpp"
#include "equ_fixture.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"

namespace {

using namespace equ_test;

class EquPage : public EquWorld {};

TEST_F(EquPage, AHumanOnNormalDifficultyGetsTheRowsOfItsLayoutAndADraggedSwordIsWornInSlotZero) {
    plat::wr_u32(hero, CHR::OFF_EQUIPSET_CUR, 2); // the current set, not set 0
    const uint32_t sword = bag_add(kSword);
    ASSERT_NE(sword, 0u);
    equ_win_open_soubi(hero);
    ASSERT_TRUE(equ_win_is_open());
    EXPECT_EQ(listed_rows(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(listed_items(), std::vector<int32_t>{kSword});
    const EQU_ROW_VIEW weapon = equ_row_view(5, hero);
    EXPECT_STREQ(weapon.text, "　武器：未装備");
    EXPECT_EQ(weapon.r, 128);

    drag(list_x(), list_y(0), row_x(5), row_y(5));
    EXPECT_EQ(slot(hero, 0), sword);
    EXPECT_EQ(plat::rd_u32(hero, CHR::equip_slot(0, 0)), 0u);
    EXPECT_EQ(wearer(sword), plat::rd_u16(hero, CHR::OFF_UNIT_ID));
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_FALSE(hit_suspended);
    EXPECT_FALSE(ita.on);
    const EQU_ROW_VIEW worn = equ_row_view(5, hero);
    EXPECT_EQ(std::string(worn.text), std::string(item_name(kSword)));
    EXPECT_EQ(worn.g, 255);
    EXPECT_TRUE(listed_items().empty()); // the worn sword left the list
}

// The panel paints the character's face: the main picture of its kind (an egg's while it is one) from the unit
// image cache, at (5, 27) of the panel, scaled to 80 x 80; not in strengthen mode.
TEST_F(EquPage, ThePanelPaintsTheFaceOfTheCharactersKind) {
    // The places, in the panel, where a paint of it drew the kind's main picture.
    auto faces_of = [](int32_t kind) {
        nd()->clear_draws();
        equ_main_paint(equ_view.main->surface, equ_view.main);
        std::vector<std::vector<int32_t>> out;
        const CHR_GFX* g = chr_gfx_find(kind);
        plat::gpu::Texture* t = g && g->main && g->main->texture ? g->main->texture->GetTexture() : nullptr;
        for (const plat::gpu::DrawRecord& d : nd()->draws()) {
            if (!t || d.textures[0] != t || d.vertices.size() < 3 * 52) continue;
            float x0, y0, x1, y2;
            std::memcpy(&x0, d.vertices.data(), 4);
            std::memcpy(&y0, d.vertices.data() + 4, 4);
            std::memcpy(&x1, d.vertices.data() + 52, 4);
            std::memcpy(&y2, d.vertices.data() + 2 * 52 + 4, 4);
            out.push_back({static_cast<int32_t>(std::lround(x0 + 0.5f)), static_cast<int32_t>(std::lround(y0 + 0.5f)),
                           static_cast<int32_t>(std::lround(x1 - x0)), static_cast<int32_t>(std::lround(y2 - y0))});
        }
        if (t) t->Release(); // GetTexture counted a reference
        return out;
    };
    const std::vector<std::vector<int32_t>> at_5_27 = {{5, 27, 80, 80}};
    equ_win_open_soubi(hero);
    ASSERT_NE(equ_view.main, nullptr);
    EXPECT_EQ(faces_of(kHuman), at_5_27);
    // An egg shows the egg's picture.
    plat::wr_u32(hero, CHR::OFF_EGG_MARK, 1);
    EXPECT_EQ(faces_of(604), at_5_27);
    EXPECT_TRUE(faces_of(kHuman).empty());
    plat::wr_u32(hero, CHR::OFF_EGG_MARK, 0);
    // Strengthening hides it.
    equ_win.forge_mode = 1;
    EXPECT_TRUE(faces_of(kHuman).empty());
    equ_win.forge_mode = 0;
}

class EquPageSound : public EquSound {};

TEST_F(EquPageSound, AShieldDroppedOnTheHelmetRowChangesNothingAndIsLetGo) {
    const uint32_t shield = bag_add(kShield);
    equ_win_open_soubi(hero);
    click_at(row_x(7), row_y(7)); // the shield row: the list shows shields
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    ASSERT_EQ(equ_soubi.category, 2);
    ASSERT_EQ(listed_items(), std::vector<int32_t>{kShield});

    press_at(list_x(), list_y(0));
    EXPECT_EQ(heard(), "SEID_TORU");
    ASSERT_EQ(equ_win.drag, kEquDragListItem);
    EXPECT_TRUE(hit_suspended);
    point(row_x(8), row_y(8));
    frame();
    EXPECT_FALSE(equ_row_accepts(8)); // darkened while dragging
    EXPECT_TRUE(equ_row_accepts(7));
    release_at(row_x(8), row_y(8));
    EXPECT_EQ(heard(), "SEID_HANASU");
    EXPECT_EQ(equ_win.drag, kEquDragDropped);
    for (uint32_t s = 0; s < CHR::EQUIP_SLOTS; s++) EXPECT_EQ(slot(hero, s), 0u) << s;
    EXPECT_EQ(wearer(shield), 0);

    frame(); // the next frame puts the label and the boards away
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_FALSE(ita.on);
    EXPECT_FALSE(hit_suspended);
    EXPECT_EQ(equ_view.drop, nullptr);
    EXPECT_EQ(heard(), "");
}

} // namespace
