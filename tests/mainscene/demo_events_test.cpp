// The story events that the medal king and the bonus companions start are scripts of the demo's message files,
// and each plays to its end.
#include <gtest/gtest.h>

#include "../ui/event/event_fixture.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data_fixtures.hpp"
#include "mainscene/bonus.hpp"

namespace {

using DemoEvents = EventFixture;

// Plays the event with a confirm every other frame; true when it ended within the frames.
bool plays_to_end(EventFixture& f, int32_t id) {
    event_request(0, id);
    for (int frames = 0; frames < 400; frames++) {
        if (ingame_state == kInGameEventDone) return true;
        f.play(frames % 2 ? KEY_ENTER : 0);
    }
    return ingame_state == kInGameEventDone;
}

TEST_F(DemoEvents, TheMedalKingsEventsPlayToTheirEnd) {
    sys_save[OFF_SYS_SAVE_MES_INSTANT] = 1;
    key_kbd_mode = 1; // the confirmation's choice has its first entry current
    // The first visit, the hand-in, the refusal, the exchange's question, its next offer, the cancel and the close.
    for (int32_t id = 411; id <= 420; id++) {
        SCOPED_TRACE(id);
        EXPECT_GT(mes_line_count(id), 0);
        EXPECT_TRUE(plays_to_end(*this, id));
    }
}

TEST_F(DemoEvents, TheBonusCompanionsJoinThroughTheirEvents) {
    sys_save[OFF_SYS_SAVE_MES_INSTANT] = 1;
    world_clear();
    MasterData md;
    md.list(0, kBonusRewardList, {});
    md.bind();
    // The join events of the six companions that bonuses bring.
    const int32_t joins[][3] = {{2, 75, 377},   {3, 242, 379}, {11, 39, 380},
                                {16, 153, 378}, {33, 40, 382}, {34, 101, 383}};
    for (const auto& j : joins) {
        SCOPED_TRACE(j[0]);
        bonus_pending = j[0];
        ASSERT_EQ(bonus_grant_show(), 1);
        EXPECT_EQ(bonus_eval.companion, j[1]);
        const int32_t event = nakama_join_event_id(bonus_eval.companion);
        EXPECT_EQ(event, j[2]);
        EXPECT_GT(mes_line_count(event), 0);
        EXPECT_TRUE(plays_to_end(*this, event));
        bonus_mark_done();
        EXPECT_EQ(sys_para[SP::OFF_BONUS_EARNED + j[0]], 1);
    }
    sys_para = nullptr;
}

} // namespace
