// The event runner: calls and their way back, branch blocks and case sections, the end of a script, the text wait,
// and the commands and waits that must never hold a script for ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_fixture.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/scroll_bar.hpp"

namespace {

struct EventRunner : EventFixture {
    // Plays the event with a confirm at every text: the texts read, in order.
    std::vector<std::string> read_through(int32_t id, int limit = 200) {
        std::vector<std::string> read;
        event_request(0, id);
        while (limit-- > 0 && until_text()) {
            read.push_back(mes_line_get(event_runner.event, event_runner.line));
            play(KEY_ENTER);
        }
        return read;
    }
};

// A called script returns to the line after its CALL; a call inside a call keeps the outer way back too.
TEST_F(EventRunner, NestedCallsComeBackToEachCaller) {
    use_scripts({{"TEST_52", {"A1", "#CALL:TEST_53", "A2", "#END"}},
                 {"TEST_53", {"B1", "#CALL:TEST_54", "B2"}},
                 {"TEST_54", {"C1", "#END"}}});
    EXPECT_EQ(read_through(52), (std::vector<std::string>{"A1", "B1", "C1", "B2", "A2"}));
    EXPECT_EQ(ingame_state, kInGameEventDone);
    // A call of a name no script has is passed over.
    use_scripts({{"TEST_52", {"#CALL:NOPE", "A1"}}});
    EXPECT_EQ(read_through(52), std::vector<std::string>{"A1"});
}

// The character blocks follow the current wife; a second block is judged on its own rows; the wife rows never match.
TEST_F(EventRunner, BranchBlocksRunTheSectionOfTheCurrentWife) {
    plat::wr_u32(world.data(), SP::OFF_EVENT_FLAGS + 4 * 3, 1); // the heroine of slot 3, イリス, is the wife
    use_scripts(
        {{"TEST_52", {"#@@アイナ", "X1",  "#@@イリス", "X2", "#@@以外",  "X3", "#@@", "#@@ウルル", "Y1", "#@@以外",
                      "Y2",        "#@@", "#@妻いる",  "W1", "#@妻以外", "W2", "#@",  "#@@以外",   "Z1", "#@@",
                      "#@@アイナ", "V1",  "#@@イリス", "V2", "#@@以外",  "V3", "#@@", "END"}}});
    EXPECT_EQ(read_through(52), (std::vector<std::string>{"X2", "Y2", "W2", "Z1", "V2", "END"}));
}

// A case section runs the chosen case's lines; lines before its first case run for every answer. An FSEL section
// follows its flag.
TEST_F(EventRunner, CaseSectionsRunTheChosenCase) {
    use_scripts({{"TEST_52", {"#VSEL:あ:い", "before", "#VSEL_0", "V0", "#VSEL_1", "V1", "#VEND", "after"}}});
    key_kbd_mode = 1;
    event_request(0, 52);
    play();
    play();
    ASSERT_NE(choice_window, nullptr);
    choice_window->hit->current = 1; // the second entry
    play(KEY_ENTER);
    std::vector<std::string> read;
    while (until_text()) {
        read.push_back(mes_line_get(event_runner.event, event_runner.line));
        play(KEY_ENTER);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"before", "V1", "after"}));

    const std::vector<std::string> fsel = {"#FSEL:STORY_54", "#FSEL_ON", "on",    "#FSEL_OFF", "off", "#FSEL_1", "one",
                                           "#FSEL_2",        "two",      "#FEND", "end"};
    use_scripts({{"TEST_52", fsel}});
    plat::wr_u32(world.data(), SP::OFF_EVENT_FLAGS + 4 * 54, 2);
    EXPECT_EQ(read_through(52), (std::vector<std::string>{"on", "two", "end"}));
    plat::wr_u32(world.data(), SP::OFF_EVENT_FLAGS + 4 * 54, 0);
    EXPECT_EQ(read_through(52), (std::vector<std::string>{"off", "end"}));
}

// A script that ends while a section skips, or runs into an empty line, ends the event in that frame; a skipped
// section passes over even an end line or a CALL.
TEST_F(EventRunner, TheScriptsEndEndsTheEventWhateverTheSectionsSay) {
    const std::vector<std::vector<std::string>> scripts = {
        {"#@@アイナ", "X"},
        {"#@@アイナ", "#@妻いる", "X"},
        {"#FSEL:STORY_54", "#FSEL_1", "one"},
        {"A", "", "B"},
    };
    for (const auto& lines : scripts) {
        use_scripts({{"TEST_52", lines}});
        event_start(52);
        int32_t r = event_update();
        if (r == kEventText) { // the first script text before the end: read it
            event_runner.line++;
            r = event_update();
        }
        EXPECT_EQ(r, kEventEnd) << lines[0];
    }
    use_scripts({{"TEST_52", {"#@@アイナ", "#END", "#CALL:TEST_53", "#@@", "A"}}, {"TEST_53", {"B"}}});
    EXPECT_EQ(read_through(52), std::vector<std::string>{"A"});
}

// Every command the runner has no executor for is passed over, and every wait ends: a script reaches its next text
// within a few frames whatever it holds.
TEST_F(EventRunner, NothingHoldsAScriptForEver) {
    for (const EVENT_COMMAND* c = event_commands; c->code >= 0; c++) {
        if (event_exec_of(c->code)) continue;
        use_scripts({{"TEST_52", {std::string("#") + c->name, "after"}}});
        event_start(52);
        int32_t r = kEventRunning;
        for (int f = 0; f < 3 && r == kEventRunning; f++) r = event_update();
        EXPECT_NE(r, kEventRunning) << c->name;
    }

    struct Wait {
        int32_t kind;
        uint32_t keys; // pressed in every frame
        int frames;    // the wait is over after this many frames
    };
    const Wait waits[] = {
        {1, 0, 5},                                          // WAIT of 5 ticks
        {1, KEY_ENTER, 1},                                  // a confirm ends any WAIT
        {2, 0, 1},                                          // the single sound slot is free
        {9, 0, 1},                                          // the next frame
        {10, 0, 1},         {16, 0, 1},                     // the tavern and the arena: nothing would end them
        {23, 0, 1},         {24, 0, 1},                     // a shake that nothing starts
        {12, KEY_ENTER, 1}, {22, KEY_ENTER, 1}, {3, 0, 30}, // the cross-fade: 480 units
    };
    for (const Wait& w : waits) {
        use_scripts({{"TEST_52", {"after"}}});
        event_start(52);
        event_wait_begin(w.kind);
        event_runner.wait_time = 5;
        int frames = 0;
        while (event_runner.wait && frames < 100) {
            key_trg = w.keys;
            event_update();
            key_trg = 0;
            frames++;
        }
        EXPECT_EQ(frames, w.frames) << "wait kind " << w.kind;
        EXPECT_EQ(event_update(), kEventText) << "wait kind " << w.kind;
    }
    // The confirm waits hold until a confirm.
    event_wait_begin(17);
    for (int f = 0; f < 10; f++) event_update();
    EXPECT_EQ(event_runner.wait, 17);

    // Scripts that call each other for ever use up one frame's lines and go on in the next; the frame ends.
    use_scripts({{"TEST_52", {"#CALL:TEST_53"}}, {"TEST_53", {"#CALL:TEST_52"}}});
    event_start(52);
    EXPECT_EQ(event_update(), kEventRunning);
    EXPECT_EQ(event_update(), kEventRunning);
}

// Without the message files every line reads empty: an event ends at once and nothing is read through null.
TEST_F(EventRunner, MissingMessageFilesGiveEmptyTexts) {
    for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
    EXPECT_STREQ(mes_line_get(51, 0), "");
    EXPECT_STREQ(mes_line_get(0, 0), "");
    EXPECT_EQ(mes_line_count(51), 0);
    EXPECT_STREQ(mes_line_get(-1, 0), "");
    EXPECT_STREQ(mes_line_get(527, 0), "");
    event_request(0, 51);
    EXPECT_FALSE(until_text());
    EXPECT_EQ(ingame_state, kInGameEventDone);
}

// The text wait: cancel puts the window away and brings it back, the retry mark ends the event, and an event
// started in skip mode turns it on again after its first line.
TEST_F(EventRunner, TheTextWaitHidesSkipsAndRetries) {
    use_scripts({{"TEST_52", {"A", "B", "#COM_RETRY", "C", "D"}}});
    event_request(0, 52);
    ASSERT_TRUE(until_text());
    play(KEY_ESC);
    EXPECT_EQ(event_runner.hidden, 1);
    EXPECT_EQ(mes_window->shown, 0);
    play(KEY_ENTER); // the window is away: a confirm does not read on
    EXPECT_EQ(event_runner.line, 0);
    play(KEY_ESC);
    EXPECT_EQ(event_runner.hidden, 0);
    EXPECT_EQ(mes_window->shown, 1);
    play(KEY_ENTER);
    ASSERT_TRUE(until_text());
    EXPECT_EQ(event_runner.line, 1);
    play(KEY_ENTER);
    // The retry mark is read with the line: the event ends at its next text wait.
    ASSERT_TRUE(until_text());
    EXPECT_EQ(event_runner.line, 3);
    play();
    play();
    EXPECT_EQ(ingame_state, kInGameEventDone);

    // A knob drag on a scroll bar reaches for the log: the window goes away and the log view opens.
    use_scripts({{"TEST_52", {"A", "B"}}});
    event_request(0, 52);
    ASSERT_TRUE(until_text());
    SCROLL_BAR* bar = bar_alloc();
    ASSERT_NE(bar, nullptr);
    bar->dragging = 1;
    play();
    bar_free(bar);
    EXPECT_EQ(event_runner.hidden, 1);
    EXPECT_EQ(mes_window->shown, 0);
    EXPECT_NE(mes_log_view.hit, nullptr);
    play(KEY_ESC);
    EXPECT_EQ(event_runner.hidden, 0);

    event_request(0, 52);
    event_skip_flag = 1; // the last event's text was read in skip mode
    play();
    ASSERT_EQ(mes_is_skipping(), 0);
    play();
    EXPECT_EQ(mes_is_skipping(), 1);
}

} // namespace
