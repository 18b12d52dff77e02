// The in-game event driver: a request plays the opening through its lines to the end and hands the controller back.
#include <gtest/gtest.h>

#include "event_fixture.hpp"
#include "shell/input/key_words.hpp"

namespace {

using EventDriver = EventFixture;

// The opening of a new game, read with a confirm at each line: its text lines in order, then the scene "main".
TEST_F(EventDriver, TheOpeningIsReadLineByLineToTheMainScene) {
    event_request(0, 51);
    EXPECT_EQ(ingame_state, kInGameEventRequest);
    std::vector<int32_t> read;
    while (until_text()) {
        read.push_back(event_runner.line);
        play(KEY_ENTER);
    }
    EXPECT_EQ(read, (std::vector<int32_t>{3, 4, 5, 6, 7, 9}));
    for (int i = 0; i < 3 && ingame_state == kInGameEventRun; i++) play();
    EXPECT_EQ(ingame_state, kInGameEventDone);
    EXPECT_EQ(world[SP::OFF_EVENT_SEEN + 51], 1);
}

} // namespace
