// The placement tab's egg rooms as a player sees them: the line under each group of four seats (what is missing,
// the turns a ready group would take, the turns left while it is warmed), the warm button's question, and the
// buttons dimmed and refusing where they cannot act.
#include <cstring>

#include "castle/tamago_warming.hpp"
#include "data/chr_para_layout.hpp"
#include "data/event_ids.hpp"
#include "siro_world.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "waku_entries.hpp"

namespace sortie_test {
namespace {

constexpr int32_t kEggHint = 158;
constexpr int32_t kEggCat = 16;
// The two groups' buttons: remove-all on the left, warm on the right, under each group's four seats.
constexpr int32_t kRemoveX = 191, kWarmX = 271;
constexpr int32_t button_y(int32_t group) {
    return 60 + 280 * group + 202 + 20;
}
// A seat of a group: 0 and 1 the left column, 2 and 3 the right.
constexpr int32_t seat_of(int32_t group, int32_t i) {
    return 4 * group + i;
}

class SiroEggs : public SiroScreen {
protected:
    // Three egg rooms (two groups in category 16), breeding open, the castle on the placement tab.
    void into_egg_rooms() {
        new_field();
        for (int32_t e : {kEventUnlockCastle, kMakeSeen, kSakabaIntro, kEventUnlockBreeding})
            sys_para[SP::OFF_EVENT_SEEN + e] = 1;
        castle_rooms_set(27, 3);
        open_castle(kSiroTabChr);
    }
    static uint8_t* egg(int64_t level) {
        uint8_t* e = UnitSpec(kCompanion).level(level).state(CHR::STATE_LAID).name("たまご").make();
        plat::wr_u32(e, CHR::OFF_EGG_MARK, 1);
        return e;
    }
    static uint8_t* warmer(int64_t level) { return UnitSpec(kCompanion).level(level).name("なかま").make(); }
    static uint32_t state(const uint8_t* u) { return plat::rd_u32(u, CHR::OFF_STATE); }
    void seat(int32_t s, uint8_t* u) {
        ASSERT_EQ(siro_seat_place(kEggCat, s, u), 1);
        frame();
    }
    // The lines under the groups (the window of the egg groups' text), top to bottom, with their colours.
    static std::vector<WakuEntry> lines() {
        for (const WAKU_WINDOW& w : waku_pool)
            if (w.in_use && w.visible && w.x == 150 && w.fixed_w == 170) return waku_entries(&w);
        return {};
    }
    // The groups' buttons in order (remove-all and warm of group 0, then of group 1): whether each is drawn lit.
    // A dimmed button is the one its item marks as unable to act.
    static std::vector<bool> buttons_lit() {
        std::vector<bool> lit;
        for (const WAKU_WINDOW& w : waku_pool) {
            if (!w.in_use || !w.hit || std::strcmp(w.hit->grid_name, "W_BTN") != 0) continue;
            for (int32_t i = 0; i < w.hit->count; i++) {
                const SPR_DATA* s = w.item_sprites[i];
                const bool drawn_lit = s && s->r == 255 && s->g == 255 && s->b == 255;
                EXPECT_EQ(w.hit->items[i].value2 != 0, drawn_lit) << i;
                lit.push_back(drawn_lit);
            }
        }
        return lit;
    }
    static std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const WakuEntry& e : lines()) out.push_back(e.text);
        return out;
    }
};

TEST_F(SiroEggs, EachGroupSaysWhatItLacksAndWhatWarmingWouldTake) {
    into_egg_rooms();
    // The egg rooms' first visit played their hint, read before the tab took a press.
    EXPECT_EQ(sys_para[SP::OFF_EVENT_SEEN + kEggHint], 1);
    ASSERT_EQ(siro_chr_cat, kEggCat);
    EXPECT_EQ(texts(), (std::vector<std::string>{"卵を配置して下さい", "卵を配置して下さい"}));

    // An egg alone asks for warmers, in red; two eggs in the other group are one too many.
    seat(seat_of(0, 0), egg(30));
    seat(seat_of(1, 0), egg(5));
    seat(seat_of(1, 1), egg(5));
    std::vector<WakuEntry> got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].text, "卵を温めるキャラを");
    EXPECT_EQ(got[1].text, "配置して下さい");
    for (int i : {0, 1})
        EXPECT_EQ((std::array<int, 3>{got[i].r, got[i].g, got[i].b}), (std::array<int, 3>{255, 64, 64}));
    EXPECT_EQ(got[2].text, "卵は１個だけです！");
    EXPECT_NE((std::array<int, 3>{got[2].r, got[2].g, got[2].b}), (std::array<int, 3>{255, 64, 64}));
    EXPECT_GT(got[2].y, got[1].y);

    // Warmers of levels 1 and 2 under an egg of level 30: 1800 / 3 is held at 600, 120 turns.
    seat(seat_of(0, 2), warmer(1));
    seat(seat_of(0, 3), warmer(2));
    EXPECT_EQ(texts(), (std::vector<std::string>{"孵化に必要な時間", "１２０ターン", "卵は１個だけです！"}));
}

TEST_F(SiroEggs, TheWarmButtonAsksAndYesStartsTheGroup) {
    into_egg_rooms();
    uint8_t* e = egg(1);
    uint8_t* w = warmer(100);
    uint8_t* busy = warmer(7);
    plat::wr_u32(busy, CHR::OFF_STATE, CHR::STATE_STANDING); // away: neither counted nor started
    seat(seat_of(0, 0), e);
    seat(seat_of(0, 1), busy);
    seat(seat_of(0, 2), w);
    seat(seat_of(1, 0), egg(3));
    // 1 x 60 / 100 rounds down to 0, raised to 1: one turn.
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"孵化に必要な時間", "１ターン", "卵を温めるキャラを", "配置して下さい"}));

    // The other group is not ready: its warm button refuses without a question.
    tap(kWarmX, button_y(1));
    EXPECT_EQ(yesno_window, nullptr);

    // Only the ready group's warm button is lit; both remove-all buttons are.
    EXPECT_EQ(buttons_lit(), (std::vector<bool>{true, true, true, false}));

    // Asked, and "いいえ": nothing starts.
    tap(kWarmX, button_y(0));
    ASSERT_TRUE(run_until([] { return yesno_window != nullptr; }, 5));
    EXPECT_STREQ(yesno_window->title, "孵化するまで１ターンかかります。よろしいですか？");
    answer_yes(false);
    frame();
    EXPECT_EQ(state(e), CHR::STATE_LAID);
    EXPECT_FALSE(siro_tamago_warming(kEggCat, 0));

    // Asked again, and "はい": the egg and its free warmer warm, the one away is left alone.
    tap(kWarmX, button_y(0));
    answer_yes(true);
    frame();
    EXPECT_EQ(state(e), CHR::STATE_WARMING);
    EXPECT_EQ(state(w), CHR::STATE_WARMING);
    EXPECT_EQ(state(busy), CHR::STATE_STANDING);
    EXPECT_EQ(plat::rd_u32(w, CHR::OFF_WARM_EGG), plat::rd_u32(e, CHR::OFF_UNIT_ID));
    EXPECT_EQ(texts(), (std::vector<std::string>{"あと１ターン", "卵を温めるキャラを", "配置して下さい"}));

    // A warming group keeps its seats: remove-all and warm are dimmed and refused, nobody is lifted from it.
    EXPECT_EQ(buttons_lit(), (std::vector<bool>{false, false, true, false}));
    tap(kRemoveX, button_y(0));
    tap(kWarmX, button_y(0));
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(siro_slots(kEggCat, seat_of(0, 0)), plat::rd_u32(e, CHR::OFF_UNIT_ID));
    EXPECT_EQ(siro_slots(kEggCat, seat_of(0, 2)), plat::rd_u32(w, CHR::OFF_UNIT_ID));
    tap(192, 100); // the egg's seat
    EXPECT_EQ(siro_slots(kEggCat, seat_of(0, 0)), plat::rd_u32(e, CHR::OFF_UNIT_ID));
    EXPECT_FALSE(chr_drag.active);
}

} // namespace
} // namespace sortie_test
