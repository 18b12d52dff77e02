// The sale question and the use dialog of the equipment page: the question's bytes, what a sale does to the gold,
// the bag and a wearer, the count window, the use and its report, and the ends without use.
#include <gtest/gtest.h>

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "equ_fixture.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace {

using namespace equ_test;
using main_test::entries;

// Plays the sale and use dialogs of the equipment page from their start to their end. A dialog
// begins with a drop on a board or with start(), opens its question on a following frame, and
// after the reply needs further frames to take effect and close. The item handle, the dialog
// number, the drag state and the suspended hit areas are shared with the page, so the tests check
// that a finished dialog gives the page back. The use tests build on the sale fixture and its
// items.
constexpr int32_t kRestEnd = 1902;
constexpr int32_t kSellX = 1080 + 100, kSellY = 5 + 20;
constexpr int32_t kUseX = 920 + 80, kUseY = 128 + 200;
// The cells are 65 apart, so 65 * 2 reaches the third one: x = 1081 + 130 + 20 = 1231.
constexpr int32_t kToolsCellX = 1081 + 65 * 2 + 20, kToolsCellY = 30 + 10;

class EquSale : public EquSound {
protected:
    void SetUp() override {
        EquSound::SetUp();
        // A failed ASSERT in the base only leaves the base's SetUp, so it has to be checked before
        // the tables are touched.
        if (HasFatalFailure()) return;
        // Fixes the price that the question's text and the gold check both rely on.
        plat::wr_i32(md.record(para::TBL_ITEM, kSword2), ITEMD::OFF_SELL_PRICE, 150);
        md.item(kRestEnd, "やすみのふだ", 6, 40);
        ASSERT_TRUE(md.bind());
        castle(true, true, true);
        party_sel_unit = hero;
    }
    static int64_t gold() { return plat::rd_i64(sys_para, SP::OFF_GOLD); }
    // Starts a dialog of the page on the item as the boards start it, and runs its first frame.
    static void start(int32_t dialog, uint32_t item) {
        // The frame comes last because it acts on the item, dialog number and drag state set
        // before it.
        hit_suspend_all();
        cur_item_handle = item;
        equ_soubi_dialog = dialog;
        equ_win.drag = kEquDragDialog;
        frame();
    }
};

TEST_F(EquSale, TheQuestionForAnItemWorth150AndTheSale) {
    const uint32_t sword = bag_add(kSword2);
    equ_win_open_soubi(hero);
    drag(list_x(), list_y(list_row_of(kSword2)), kSellX, kSellY);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    ASSERT_EQ(equ_soubi_dialog, kEquDialogSale);
    // The drop only sets the dialog number; the question window appears with this frame.
    frame();
    ASSERT_NE(yesno_window, nullptr);
    // The name with its icon "①ロングソード", "を　", 150 in full-width digits, "Ｇで売ってよろしいですか？".
    EXPECT_EQ(
        std::string(yesno_window->title),
        "\x87\x40\x83\x8d\x83\x93\x83\x4f\x83\x5c\x81\x5b\x83\x68\x82\xf0\x81\x40\x82\x50\x82\x54\x82\x4f\x82\x66\x82"
        "\xc5\x94\x84\x82\xc1\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48");
    const int64_t before = gold();
    answer(true);
    EXPECT_EQ(heard(), "SEID_PF_AGARI");
    // The sale's sound is already out at this point; these two frames let the dialog finish before
    // the page is checked.
    frame();
    frame();
    EXPECT_EQ(gold(), before + 150);
    EXPECT_EQ(bag_handle_resolve(sword), nullptr);
    EXPECT_EQ(equ_soubi_dialog, 0);
    EXPECT_EQ(equ_win.drag, kEquDragNone);
    EXPECT_FALSE(hit_suspended);
    EXPECT_TRUE(equ_soubi.built);
    // The list was built again after the sale, so the sold sword no longer has a row.
    EXPECT_EQ(list_row_of(kSword2), -1);
}

TEST_F(EquSale, SellingAWornItemTakesItOffItsWearerFirst) {
    uint8_t* ally = UnitSpec(kHuman).name("なかま").make();
    ASSERT_NE(ally, nullptr);
    const uint32_t sword = bag_add(kSword2);
    // The wearer is not the character the window is open on: clearing only the hero's slots would
    // leave the ally holding a dead handle.
    soubi_equip(ally, sword, 0);
    ASSERT_EQ(slot(ally, 0), sword);
    equ_win_open_soubi(hero);
    start(kEquDialogSale, sword);
    answer(true);
    frame();
    frame();
    EXPECT_EQ(bag_handle_resolve(sword), nullptr);
    EXPECT_EQ(slot(ally, 0), 0u); // no slot keeps the freed record
}

TEST_F(EquSale, NoOrCancelSellsNothing) {
    const uint32_t sword = bag_add(kSword2);
    equ_win_open_soubi(hero);
    const int64_t before = gold();
    // Both rounds use the same sword, so the second also depends on the first having left it in
    // the bag.
    for (bool by_cancel : {false, true}) {
        SCOPED_TRACE(by_cancel);
        start(kEquDialogSale, sword);
        refuse(by_cancel);
        frame();
        EXPECT_EQ(equ_soubi_dialog, 0);
        EXPECT_FALSE(hit_suspended);
        EXPECT_NE(bag_handle_resolve(sword), nullptr);
        EXPECT_EQ(gold(), before);
    }
}

class EquUse : public EquSale {
protected:
    static std::vector<std::string> texts(const WAKU_WINDOW* w) {
        std::vector<std::string> out;
        // The title is among the window's entries too; it is left out so that only the choices
        // remain.
        for (const main_test::Entry& e : entries(w))
            if (!(w->title_on && e.text == w->title)) out.push_back(e.text);
        return out;
    }
    // The raises are 64-bit values in a row, so stat 3 lies 24 bytes past the start.
    static int64_t permanent(const uint8_t* u, int stat) { return plat::rd_i64(u, CHR::OFF_PERMANENT + 8 * stat); }
};

TEST_F(EquUse, TheCountWindowOffersWhatIsHeldAndTheUseReportsAndConsumes) {
    for (int32_t i = 0; i < 5; i++) bag_add(kSeed);
    equ_win_open_soubi(hero);
    // The seed is looked up by its row in the list, so the list has to show the tools first.
    click_at(kToolsCellX, kToolsCellY);
    ASSERT_EQ(equ_soubi.mode, kEquModeTools);
    drag(list_x(), list_y(list_row_of(kSeed)), kUseX, kUseY);
    ASSERT_EQ(equ_soubi_dialog, kEquDialogUse);
    frame();
    frame();
    WAKU_WINDOW* q = equ_use.question;
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q->title, "\x87\x6a"
                           "ちからのたねを１コ　消費してよろしいですか？"); // with the tools' icon
    // Each character takes two bytes. The title has 23 of them, icon included, which puts the
    // window at x = (64 - 23) * 20 / 2 - 20 = 390.
    const int32_t chars = static_cast<int32_t>(std::strlen(q->title) / 2);
    EXPECT_EQ(q->x, (64 - chars) * 20 / 2 - 20);
    EXPECT_EQ(q->y, 200);
    EXPECT_EQ(texts(q), (std::vector<std::string>{"はい", "いいえ", "個数を変更する（１／５）"}));

    click_item(q, 2);
    WAKU_WINDOW* c = equ_use.count;
    ASSERT_NE(c, nullptr);
    // The question stays open behind the count window but takes no clicks.
    EXPECT_EQ(q->hit->enabled, 0);
    EXPECT_EQ(c->x, 393);
    EXPECT_EQ(c->y, 18);
    const std::vector<main_test::Entry> rows = entries(c);
    // Sorts the rows by their red value: dark ones ask for more than the five seeds held, light
    // ones can be chosen.
    std::vector<std::string> dark, light;
    for (const main_test::Entry& e : rows) {
        if (c->title_on && e.text == c->title) continue;
        (e.r < 128 ? dark : light).push_back(e.text);
    }
    EXPECT_EQ(light, (std::vector<std::string>{"１コにする,", "２コにする,", "３コにする,", "４コにする,",
                                               "５コにする,", "全て（５コ）にする,", "戻る"}));
    EXPECT_EQ(dark.size(), 10u);
    EXPECT_EQ(dark.front(), "６コにする,");
    EXPECT_EQ(dark.back(), "１００コにする,");
    // Reading the sounds also clears them, so the next check hears only the click that follows.
    heard();
    click_item(c, 20); // more than held: only a sound
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    EXPECT_EQ(equ_use.count, c);
    // The number is the count itself and not the row's position: 3 gives three seeds, although
    // that row is the third from the top.
    click_item(c, 3);
    EXPECT_EQ(equ_use.count, nullptr);
    ASSERT_NE(equ_use.question, nullptr);
    // Read from equ_use again instead of through q, since the choice may have replaced the window.
    EXPECT_STREQ(equ_use.question->title, "\x87\x6a"
                                          "ちからのたねを３コ　消費してよろしいですか？");

    const int64_t before = permanent(hero, 3);
    click_item(equ_use.question, 0);
    EXPECT_EQ(heard(), "SEID_SYS_OK");
    frame(); // used; the report
    EXPECT_EQ(heard(), "SEID_PF_AGARI");
    ASSERT_NE(choice_window, nullptr);
    EXPECT_EQ(info_popup.title[0], '\0');
    // Three seeds raise the stat by 9 in one go, while the stack is still untouched.
    EXPECT_EQ(permanent(hero, 3), before + 9);
    EXPECT_EQ(bag_stack_count(kSeed), 5u); // taken once the report is read
    key_trg = KEY_CONFIRM;
    frame();
    frame();
    EXPECT_EQ(choice_window, nullptr);
    // 5 held less 3 used leaves 2.
    EXPECT_EQ(bag_stack_count(kSeed), 2u);
    EXPECT_EQ(equ_soubi_dialog, 0);
    EXPECT_EQ(equ_use.question, nullptr);
    EXPECT_FALSE(hit_suspended);
}

TEST_F(EquUse, TheEndsWithoutUseAndTheRestEnd) {
    const uint32_t seed = bag_add(kSeed);
    const uint32_t herb = bag_add(kHerb);
    bag_add(kRestEnd);
    bag_add(kRestEnd);
    equ_win_open_soubi(hero);
    const int64_t before = permanent(hero, 3);
    // "いいえ" and cancel end it without using anything.
    for (bool by_cancel : {false, true}) {
        SCOPED_TRACE(by_cancel);
        start(kEquDialogUse, seed);
        // start() has run the dialog's first frame; the question is there after this second one.
        frame();
        ASSERT_NE(equ_use.question, nullptr);
        if (by_cancel)
            cancel();
        else
            click_item(equ_use.question, 1);
        frame();
        EXPECT_EQ(equ_soubi_dialog, 0);
        EXPECT_EQ(equ_use.question, nullptr);
        EXPECT_EQ(bag_stack_count(kSeed), 1u);
        EXPECT_EQ(permanent(hero, 3), before);
    }
    // An item that raises nothing: an error, nothing consumed.
    heard();
    start(kEquDialogUse, herb);
    frame();
    click_item(equ_use.question, 0);
    frame();
    EXPECT_EQ(heard(), "SEID_SYS_ERR");
    frame();
    EXPECT_EQ(equ_soubi_dialog, 0);
    // The herb was confirmed with "はい", so the error path itself must keep it from being consumed.
    EXPECT_EQ(bag_stack_count(kHerb), 1u);
    // The rest's end: one item taken, no report.
    plat::wr_u32(hero, CHR::OFF_STATE, CHR::STATE_RESTING);
    // The handle is looked up by item id, as those from bag_add were not kept.
    start(kEquDialogUse, bag_handle_of_item(kRestEnd));
    frame();
    click_item(equ_use.question, 0);
    frame();
    EXPECT_EQ(choice_window, nullptr);
    frame();
    EXPECT_EQ(equ_soubi_dialog, 0);
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_STATE), CHR::STATE_READY);
    // Two were added, so a count of 1 shows that exactly one was taken.
    EXPECT_EQ(bag_stack_count(kRestEnd), 1u);
}

} // namespace
