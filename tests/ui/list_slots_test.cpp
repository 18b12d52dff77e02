// The shared list's scroll clicks (alchemy and the treasure maps): a click at every step, held arrow or not; while
// the pointer moves, as a dragged knob's does, only every second step.
#include <gtest/gtest.h>

#include <utility>

#include "sounds_heard.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui_fixture.hpp"

namespace {

struct ListSlots : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        if (HasFatalFailure()) return;
        ASSERT_NE(sakaba_list_begin(568, 504, 20, 21, "CID_QUEST_WIN_BG", 30, nullptr), nullptr);
        waku_items_end(sakaba_list_win);
        ASSERT_NE(quest_list_scrollbar_take(21, 60, 892, 52, 505, 0), nullptr);
        SoundsHeard::listen();
    }
    void TearDown() override {
        SoundsHeard::stop();
        quest_list_scrollbar_close();
        sakaba_list_close();
        UiFixture::TearDown();
    }
    // Frames of the list's input with the words given; the steps made and the clicks heard.
    static std::pair<int, long> steps_and_clicks(int frames, uint32_t first_trg, uint32_t hold, uint32_t rep) {
        SoundsHeard::clear();
        int steps = 0;
        for (int i = 0; i < frames; i++) {
            key_trg = i == 0 ? first_trg : 0, key_hold = hold, key_rep = rep;
            int32_t first = 0;
            steps += quest_list_scroll(1280, 18, &first) == 1;
        }
        key_trg = key_hold = key_rep = 0;
        return {steps, SoundsHeard::count(SEID_SYS_OK)};
    }
};

TEST_F(ListSlots, AHeldArrowClicksAtEveryStepAMovingPointerAtEverySecond) {
    mouse_x = quest_list_bar->b2_x + 4, mouse_y = quest_list_bar->b2_y + 4;
    EXPECT_EQ(steps_and_clicks(7, KEY_LBUTTON, KEY_LBUTTON, KEY_LBUTTON), (std::pair<int, long>{7, 7}));
    EXPECT_EQ(steps_and_clicks(8, KEY_LBUTTON, KEY_LBUTTON | KEY_MOUSE_MOVE, KEY_LBUTTON),
              (std::pair<int, long>{8, 4}));
}

} // namespace
