// The character detail window's frame: the page tabs, the previewed character, the refresh, busy, the page
// backgrounds of the image set.
#include <gtest/gtest.h>

#include <cstring>

#include "castle_rooms.hpp"
#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_job.hpp"

namespace {

using namespace equ_test;

constexpr int32_t kTabY = 6 + 10;
// The job page's change buttons: the centre of row 0's.
constexpr int32_t kJobButtonX = 916 + 286 + 37, kJobRowY = 2 + 145 + 10;
int32_t tab_x(int32_t page) {
    return 922 + 61 * page + 20;
}

class EquFrame : public EquSound {
protected:
    void SetUp() override {
        EquSound::SetUp();
        if (HasFatalFailure()) return;
        job_room(true);
        // A job the hero may change from: a level in one job.
        equ_win_tex_load();
    }
    void job_room(bool on) { castle_rooms_set(12, on ? 1 : 0); }
    static std::string background() { return equ_win.bg && equ_win.bg->tex ? equ_win.bg->tex->name : ""; }
};

TEST_F(EquFrame, TheTabsSwitchPages) {
    equ_win_open_soubi(hero);
    EXPECT_EQ(background(), "CID_EQU_WIN_SOUBI_A");
    SPR_DATA* bg = equ_win.bg;
    heard();
    // The tab of the page shown: no sound, no rebuild.
    click_at(tab_x(0), kTabY);
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(equ_win.bg, bg);
    EXPECT_EQ(equ_win.page, kEquPageSoubi);
    // The character page.
    click_at(tab_x(2), kTabY);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    EXPECT_EQ(equ_win.page, kEquPageChr);
    EXPECT_EQ(background(), "CID_EQU_WIN_PARA2");
    EXPECT_TRUE(equ_chr.active);
    EXPECT_FALSE(equ_soubi.built);
    // The job page while the job-change room is gone: an error, and the page stays.
    job_room(false);
    click_at(tab_x(1), kTabY);
    EXPECT_EQ(heard(), "SEID_SYS_ERR");
    EXPECT_EQ(equ_win.page, kEquPageChr);
    // With the room the tab is shown again when the bar is built: back to page 0, then the job page.
    job_room(true);
    click_at(tab_x(0), kTabY);
    EXPECT_EQ(equ_win.page, kEquPageSoubi);
    EXPECT_TRUE(equ_soubi.built);
    heard();
    click_at(tab_x(1), kTabY);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    EXPECT_EQ(equ_win.page, kEquPageJob);
    EXPECT_EQ(background(), "CID_EQU_WIN_JOB");
    EXPECT_TRUE(equ_job.built);
    EXPECT_FALSE(equ_chr.active);
}

TEST_F(EquFrame, TheJobTabIsShownOnlyWithTheRoom) {
    job_room(false);
    equ_win_open_soubi(hero);
    ASSERT_NE(equ_win.tab, nullptr);
    std::vector<int32_t> pages;
    for (int32_t i = 0; i < equ_win.tab->hit->count; i++) pages.push_back(equ_win.tab->hit->items[i].value1);
    EXPECT_EQ(pages, (std::vector<int32_t>{0, 2}));
}

TEST_F(EquFrame, APreviewedCharacterIsShownUntilTheRefreshMakesItCurrent) {
    uint8_t* slime = UnitSpec(kMonster).name("スライム").make();
    ASSERT_NE(slime, nullptr);
    // While closed the preview is ignored.
    equ_win_set_pending(slime);
    EXPECT_EQ(equ_win.pending, nullptr);
    equ_win_open_soubi(hero);
    SPR_DATA* bg = equ_win.bg;
    // The character shown already: no rebuild.
    equ_win_set_pending(nullptr);
    frame();
    EXPECT_EQ(equ_win.bg, bg);
    // Another one: rebuilt for it, with the monster's picture and rows; the current character stays.
    equ_win_set_pending(slime);
    frame();
    EXPECT_EQ(equ_win_chr(), slime);
    EXPECT_EQ(party_sel_unit, hero);
    EXPECT_EQ(background(), "CID_EQU_WIN_SOUBI_B");
    EXPECT_EQ(equ_soubi.rows[12], 18);
    frame(); // the preview stays
    EXPECT_EQ(equ_win_chr(), slime);
    // The refresh makes the shown character the current one.
    equ_win_refresh();
    EXPECT_EQ(party_sel_unit, slime);
    EXPECT_EQ(equ_win.shown, nullptr);
    EXPECT_EQ(equ_win_chr(), slime);
    EXPECT_TRUE(equ_win_is_open());
    equ_win_close();
    EXPECT_FALSE(equ_win_is_open());
    EXPECT_EQ(equ_win.bg, nullptr);
    EXPECT_EQ(equ_win.tab, nullptr);
}

// Busy is what the page shown is doing: the equipment page while the player holds its list's knob, the job page
// while a job change asks its question.
TEST_F(EquFrame, BusyFollowsThePage) {
    for (int32_t id = 160; id < 190; id++) { // a list long enough for a knob
        md.item_of(id, "ぶき", 1, 1);
        bag_add(id);
    }
    equ_win_open_soubi(hero);
    EXPECT_EQ(equ_win_busy(), 0);
    ASSERT_NE(equ_view.bar, nullptr);
    press_at(1257 + 8, equ_view.bar->knob_ofs + 2);
    EXPECT_EQ(equ_win_busy(), kEquDragKnob);
    point(1257 + 8, 300);
    frame();
    EXPECT_EQ(equ_win_busy(), kEquDragKnob);
    release_at(1257 + 8, 300);
    EXPECT_EQ(equ_win_busy(), 0);

    click_at(tab_x(1), kTabY);
    ASSERT_EQ(equ_win.page, kEquPageJob);
    EXPECT_EQ(equ_win_busy(), 0);
    click_at(kJobButtonX, kJobRowY + 23 * 1); // the first job to change to
    EXPECT_EQ(equ_win_busy(), 1);
    frame();
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_EQ(equ_win_busy(), 1);
    cancel();
    frame();
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(equ_win_busy(), 0);
}

TEST_F(EquFrame, HardDifficultiesTakeTheirOwnPictures) {
    equ_win_tex_release();
    plat::wr_u32(sys_para, kDifficulty, 4);
    equ_win_tex_load();
    equ_win_open_soubi(hero);
    EXPECT_EQ(background(), "CID_EQU_WIN_SOUBI_XA");
    equ_win_tex_release();
    for (TEX_DATA* t : equ_win_tex.title) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(equ_win_tex.soubi_human, nullptr);
}

TEST_F(EquFrame, CancelTearsThePageDownAndAsksForTheField) {
    equ_win_open_soubi(hero);
    main_mode_req = -1;
    key_trg = KEY_RBUTTON;
    equ_win_update();
    key_trg = 0;
    EXPECT_FALSE(equ_soubi.built);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    EXPECT_EQ(main_mode_req, MAIN_MODE_FIELD);
    main_mode_req = -1;
    frame(); // nothing runs on a page that is gone
}

} // namespace
