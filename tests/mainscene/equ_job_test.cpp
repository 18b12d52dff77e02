// The job page: which rows may be clicked and how their buttons look, the training question of a first change,
// a change without a question, the two successions, and the status panel during a limit-break set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "battle/scene/btl_ui.hpp"
#include "castle_rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "drawn_quads.hpp"
#include "equ_fixture.hpp"
#include "gfx/game3d.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace {

using namespace equ_test;

constexpr int32_t kWarrior = 512, kThief = 515, kSage = 521;

int32_t button_x() {
    return 916 + 286 + 37;
}
int32_t button_y(int32_t row) {
    return 2 + 145 + 23 * row + 10;
}

class EquJob : public EquSound {
protected:
    void SetUp() override {
        EquSound::SetUp();
        if (HasFatalFailure()) return;
        md.kind_of(230, "フウ").cls(11);
        md.kind_of(231, "ゲストのフウ").cls(11);
        // Speech set 0, which every kind here speaks from: its job-change line.
        para::put_text(md.record(para::TBL_SERIFU, 0), SERIFU::OFF_LINES + 10 * SERIFU::LINE_LEN, SERIFU::LINE_LEN,
                       "まかせて！");
        ASSERT_TRUE(md.bind());
        castle_rooms_set(12, 1);                                 // the job-change room
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 1); // the characters speak
        equ_win_tex_load();
    }
    void TearDown() override {
        serifu_close();
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 0);
        EquSound::TearDown();
    }
    static int32_t job_of(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_JOB); }
    // The rows that take a click.
    static std::vector<int32_t> clickable() {
        std::vector<int32_t> rows;
        if (!equ_job.list || !equ_job.list->hit) return rows;
        for (int32_t i = 0; i < equ_job.list->hit->count; i++) rows.push_back(equ_job.list->hit->items[i].value1);
        return rows;
    }
    static void click_row(int32_t row) { click_at(button_x(), button_y(row)); }
    // Lets the speech balloon close and runs the frame that waited for it.
    static void balloon_done() {
        EXPECT_TRUE(serifu_active());
        frame();
        serifu_close();
        frame();
    }
};

TEST_F(EquJob, AFirstChangeAsksForTheTrainingTurnsAndCancelKeepsTheCharacter) {
    equ_win_open_job(hero);
    ASSERT_TRUE(equ_job.built);
    // Without a job the return row is hidden; the current "job" is the own kind.
    std::vector<int32_t> rows = clickable();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 0), 0);
    EXPECT_EQ(equ_job.buttons[0]->visible, 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), 1);
    heard();

    click_row(1);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    EXPECT_EQ(equ_job_dialog, 10);
    EXPECT_EQ(job_sel, static_cast<uint32_t>(kWarrior));
    EXPECT_TRUE(hit_suspended);
    EXPECT_NE(equ_win_busy(), 0);
    frame();
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "最初のみせんしの基礎を叩き込むので３ターン完了");
    EXPECT_STREQ(yesno_window->subtitle, "するまで出撃できませんがよろしいですか？");
    cancel();
    frame();
    EXPECT_EQ(equ_job_dialog, 0);
    EXPECT_EQ(job_of(hero), 0);
    EXPECT_TRUE(equ_win_is_open());
    EXPECT_FALSE(hit_suspended);

    click_row(1);
    frame();
    answer(true);
    frame(); // the character speaks its line
    EXPECT_EQ(equ_job_dialog, 16);
    EXPECT_EQ(job_of(hero), 0);
    balloon_done();
    EXPECT_EQ(equ_job_dialog, 0);
    EXPECT_EQ(job_of(hero), kWarrior);
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_TRAINING);
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_JOB_NEEDED), 3u);
    EXPECT_FALSE(hit_suspended);
    // Rebuilt: the warrior's button is the current one and takes no click; the return row is offered.
    ASSERT_TRUE(equ_job.built);
    EXPECT_EQ(equ_job.buttons[1]->src_y, 48);
    EXPECT_EQ(equ_job.buttons[0]->visible, 1);
    EXPECT_EQ(equ_job.buttons[0]->src_y, 24);
    rows = clickable();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), 0);
}

TEST_F(EquJob, AJobWithALevelChangesWithoutAQuestionAndRefusedJobsAreGrey) {
    job_entry_add(hero, kThief);
    job_entry_find(hero, kThief)[JOB_ENTRY::OFF_LEVEL] = 2;
    equ_win_open_job(hero);
    // The sage needs two mastered jobs: grey, no click.
    const std::vector<int32_t> rows = clickable();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 8), 0);
    EXPECT_EQ(equ_job.buttons[8]->r, 128);
    EXPECT_EQ(equ_job_row_kind(hero, 8), kSage);
    EXPECT_EQ(equ_job.buttons[2]->r, 255);
    click_row(2);
    frame();
    EXPECT_EQ(yesno_window, nullptr);
    frame();
    EXPECT_EQ(equ_job_dialog, 16);
    balloon_done();
    EXPECT_EQ(job_of(hero), kThief);
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_READY);
}

TEST_F(EquJob, TheFirstSuccessionBringsTheHeirOnlyWhileNoneIsHired) {
    uint8_t* guest = UnitSpec(231).name("ゲストのフウ").make();
    ASSERT_NE(guest, nullptr);
    equ_win_open_job(guest);
    click_row(2); // the thief
    frame();
    answer(true);
    frame();
    EXPECT_EQ(equ_job_dialog, 20);
    uint8_t* heir = party_sel_unit;
    ASSERT_NE(heir, guest);
    EXPECT_EQ(plat::rd_i32(heir, CHR::OFF_KIND), 230);
    EXPECT_EQ(job_of(guest), kThief);
    ASSERT_EQ(serifu_lines.count, 1);
    EXPECT_STREQ(serifu_lines.text[0], "これで前線で戦えるわ。改めてよろしくね！");
    frame();
    serifu_close();
    frame(); // the report of the succession
    EXPECT_EQ(equ_job_dialog, 22);
    ASSERT_NE(choice_window, nullptr);
    ASSERT_EQ(info_popup.count, 1);
    EXPECT_NE(std::strstr(info_popup.lines[0], "受け継"), nullptr);
    key_trg = KEY_CONFIRM;
    frame();
    EXPECT_EQ(equ_job_dialog, 0);
    EXPECT_EQ(choice_window, nullptr);
    EXPECT_FALSE(hit_suspended);
    EXPECT_EQ(equ_win_chr(), heir);
    EXPECT_TRUE(equ_job.built);

    // With the heir hired, another guest changes jobs as anybody does.
    uint8_t* second = UnitSpec(231).name("ゲストのフウ").make();
    ASSERT_NE(second, nullptr);
    equ_win_open_job(second);
    click_row(2);
    frame();
    answer(true);
    frame();
    EXPECT_EQ(equ_job_dialog, 16);
    balloon_done();
    EXPECT_EQ(job_of(second), kThief);
    EXPECT_EQ(party_sel_unit, second);
}

TEST_F(EquJob, DuringALimitBreakSetUpThePanelShowsTheLimitBreakValues) {
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 7);
    plat::wr_i64(hero, CHR::OFF_FINAL + 16, 4321); // the stored attack, not what a recomputation gives
    static uint8_t expect[CHR::SIZE];
    std::memcpy(expect, hero, CHR::SIZE);
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 100);
    chr_recalc_fwd2(expect);
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 7);
    const int64_t limit_attack = plat::rd_i64(expect, CHR::OFF_FINAL + 16);
    ASSERT_NE(limit_attack, 4321);
    // The panel body's attack (stat 2) ends at x 274 of the panel, drawn at (-18, 29) of the list window, in the
    // battle digits.
    TEX_DATA*& digits = btl_ui_tex[kBtlTexParaKaz];
    digits = tex_load("CID_PARA_KAZ");
    ASSERT_NE(digits, nullptr);
    plat::gpu::NullDevice* device = plat::gpu::as_null_device(Game3D::device);
    ASSERT_NE(device, nullptr);
    plat::gpu::Texture* sheet = digits->texture->GetTexture();
    sheet->Release(); // the slot keeps it
    for (int32_t limit : {0, 1}) {
        SCOPED_TRACE(limit);
        limit_break_setup(limit != 0);
        equ_win_open_job(hero);
        device->clear_draws();
        win_update_all();
        win_update_all();
        const float canvas_h = static_cast<float>(digits->texture->GetHeight());
        EXPECT_EQ(drawn_digits(drawn_quads(device->draws()), sheet, canvas_h, 29 + 6, -18 + 274 - 48, -18 + 274),
                  limit ? limit_attack : int64_t{4321});
        EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_FINAL + 16), 4321);
        EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE), 7u);
    }
    tex_release(digits);
    digits = nullptr;
}

} // namespace
