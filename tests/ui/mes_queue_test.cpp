// The message queue over the message window: two messages read with two confirms, held fast-forward, the last
// message without a wait, instant texts, a choice window between messages, and its slots' limits.
#include <gtest/gtest.h>

#include <string>

#include "mes_fixture.hpp"

namespace {

struct MesQueue : MesFixture {
    void SetUp() override {
        MesFixture::SetUp();
        mes_queue_setup();
    }
    static void commit(const char* text) {
        mes_queue_append(text);
        mes_queue_commit();
    }
    // Frames until the queue waits for confirm (or the limit); the frames run.
    int until_waiting(int limit = 100) {
        int n = 0;
        while (mes_queue.state != kQueueWaiting && n < limit) frame(), n++;
        return n;
    }
    int sounds_playing() const {
        int n = 0;
        for (const SE_SLOT& s : se_slot) n += s.used;
        return n;
    }
};

TEST_F(MesQueue, SetUpLeavesAClosedEmptyClassicWindow) {
    EXPECT_EQ(mes_window->x, 330);
    EXPECT_EQ(mes_window->y, 432);
    EXPECT_EQ(mes_window->name_mode, kMesNameHang);
    EXPECT_EQ(mes_window->shown, 0);
    EXPECT_EQ(mes_window->icon_enabled, 0);
    EXPECT_EQ(mes_queue.count, 0);
    EXPECT_EQ(mes_queue_place_classic(), 0); // already placed
    EXPECT_EQ(frame(), 0);                   // nothing committed: idle
    EXPECT_EQ(mes_window->shown, 0);
}

// Two messages with the defaults: the first is typed and waits with the icon, the confirm clicks, the second is
// typed below the first and its confirm finishes the queue.
TEST_F(MesQueue, TwoMessagesAreReadWithTwoConfirms) {
    commit("いちばんめ");
    commit("にばんめ");
    EXPECT_LT(until_waiting(), 100);
    EXPECT_EQ(mes_window->shown, 1);
    EXPECT_EQ(row_text(0), "いちばんめ");
    frame();
    EXPECT_EQ(mes_window->icon_spr->visible, 1);
    EXPECT_EQ(mes_queue_done(), 0);
    EXPECT_EQ(frame(KEY_ENTER), 0);
    EXPECT_EQ(sounds_playing(), 1); // the confirm's click
    frame();
    frame();
    EXPECT_EQ(mes_window->icon_spr->visible, 0); // hidden while the second is typed
    EXPECT_LT(until_waiting(), 100);
    EXPECT_EQ(row_text(0), "いちばんめ");
    EXPECT_EQ(row_text(1), "にばんめ");
    EXPECT_EQ(mes_queue_done(), 1);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(KEY_LBUTTON), 1);
    // A message committed later goes on below the others without a new set-up.
    commit("さんばんめ");
    EXPECT_LT(until_waiting(), 100);
    EXPECT_EQ(row_text(2), "さんばんめ");
    mes_queue_close_all();
    EXPECT_EQ(mes_window->shown, 0);
}

// With a fast-forward button held every message appears whole in its first frame; each still waits for confirm.
TEST_F(MesQueue, HoldingTheSkipKeyShowsEachMessageAtOnce) {
    commit("いちばんめのぶん");
    commit("にばんめのぶん");
    key_hold = 0x100000;
    EXPECT_EQ(until_waiting(), 2); // whole in the first frame, read as done in the second
    EXPECT_EQ(shown(), 8);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(KEY_ENTER), 0);
    EXPECT_EQ(until_waiting(), 3); // one frame between messages, the whole second one, read as done
    EXPECT_EQ(shown(), 8 + 7);
    EXPECT_EQ(frame(KEY_ENTER), 1);
    key_hold = 0;
}

TEST_F(MesQueue, TheLastMessageWithoutAWaitAndInstantTexts) {
    mes_queue_last_nowait();
    commit("あいう");
    int n = 0, r = 0;
    while (!(r = frame()) && n < 100) n++;
    EXPECT_EQ(r, 1);
    EXPECT_EQ(n, 14); // typed in 3 frames, complete in the 4th, done 10 frames later, read in the next
    EXPECT_EQ(mes_window->icon_enabled, 0);

    mes_queue_setup();
    mes_queue_instant();
    commit("いちばんめ");
    commit("にばんめ");
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(shown(), 5); // whole at once
    until_waiting();
    frame();
    EXPECT_EQ(mes_window->icon_enabled, 0); // no icon
    EXPECT_EQ(frame(KEY_ENTER), 0);
    EXPECT_EQ(sounds_playing(), 0); // and no click
    n = 0;
    while (!(r = frame()) && n < 100) n++;
    EXPECT_EQ(r, 1); // the last one does not wait
    EXPECT_EQ(shown(), 5 + 4);
}

TEST_F(MesQueue, AnOpenChoiceWindowHoldsTheQueueBetweenMessages) {
    commit("いちばんめ");
    commit("にばんめ");
    until_waiting();
    frame(KEY_ENTER);
    event_choice_state = 2;
    for (int i = 0; i < 20; i++) frame();
    EXPECT_EQ(mes_queue.state, kQueuePaused);
    EXPECT_EQ(row_text(1), "");
    event_choice_state = 0;
    frame();
    EXPECT_EQ(mes_queue.state, kQueueTyping);
    EXPECT_EQ(row_text(1), "にばんめ");
}

TEST_F(MesQueue, AppendsBuildOneMessageWithinTheSlots) {
    mes_queue_append("まえ");
    mes_queue_append("うしろ");
    mes_queue_commit();
    EXPECT_STREQ(mes_queue_slot(0), "まえうしろ");
    until_waiting();
    EXPECT_EQ(row_text(0), "まえうしろ");
    // A slot holds 319 bytes; a longer text is cut at a character boundary.
    mes_queue_setup();
    mes_queue_append("x");
    std::string wide;
    for (int i = 0; i < 200; i++) wide += "あ";
    mes_queue_append(wide.c_str());
    EXPECT_EQ(std::string(mes_queue_slot(0)).size(), 319u);
    mes_queue_append("y");
    EXPECT_EQ(std::string(mes_queue_slot(0)).size(), 319u);
    // With all 256 committed nothing more is taken.
    mes_queue_setup();
    for (int i = 0; i < kMesQueueSlots + 4; i++) commit("あ");
    EXPECT_EQ(mes_queue.count, kMesQueueSlots);
    EXPECT_STREQ(mes_queue_slot(kMesQueueSlots), "");
}

} // namespace
