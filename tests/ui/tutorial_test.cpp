// Tutorial notices on a screen that runs the machine every frame and the checks while idle: the rules in their
// order over successive idle frames, the balloon, the notice and the bars rebuilt; the alchemy kit's reward kept
// while the bag cannot take it; the bonuses one at a time.
#include "../mainscene/main_scene_fixture.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "mainscene/bonus.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/mes_names.hpp"
#include "ui/message/serifu.hpp"

namespace main_test {
namespace {

class Tutorial : public MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        md.item(2327, "ハンマー", 6);
        md.item(2277, "錬金キット", 6);
        md.item(2337, "古い地図", 6);
        // The bonuses' rewards: bonus n gives item 1700 + n; bonus 2 brings a companion of kind 75 as well.
        std::vector<uint16_t> rewards;
        for (uint16_t n = 0; n <= 2; n++) {
            rewards.push_back(static_cast<uint16_t>(1700 + n));
            md.item(1700 + n, "ほうび", 6, 40);
        }
        md.list(0, kBonusRewardList, {1700, 1701, 1702});
        md.kind(75, "なかま");
        ASSERT_TRUE(md.bind());
        into_field();
        // The unlock checks run here on a mode of the scene with the bars and nothing of its own (the screens that
        // call the checks themselves would run them twice), where the field's own notices do not come first; those
        // the field shares with them start unread.
        constexpr int32_t kBarsOnly = 15;
        main_mode_request(kBarsOnly);
        run_until_mode(kBarsOnly);
        notices_unseen({493, 497});
        // Each unlock message: two lines in the balloon.
        std::vector<MesScript> scripts;
        for (int32_t id : {156, 398, 399, 400, 401, 404, 405, 407, 493, 494, 497})
            scripts.push_back({mes_names[id], {"「ひとつめ」", "「ふたつめ」"}});
        use_scripts(scripts);
    }
    // A screen's frame: the scene's update (the balloon advances), then the machine, and the checks while idle.
    int32_t screen_frame(uint32_t trg = 0) {
        key_trg = trg;
        main_update();
        int32_t started = 0;
        if (tutorial_update() == 0) started = tutorial_check();
        main_field_tick();
        key_trg = 0;
        hit_update();
        return started;
    }
    void own(int32_t item) { sys_para[SP::OFF_ITEM_OBTAINED + item] = 1; }
    bool seen(int32_t id) const { return sys_para[SP::OFF_EVENT_SEEN + id] != 0; }
};

TEST_F(Tutorial, RulesFireInOrderOverSuccessiveIdleFrames) {
    own(2221); // the special-drop item: rule 4
    own(2337); // the first map: rule 5
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_EQ(tutorial_state, kTutorialBalloon);
    EXPECT_EQ(tutorial_notice, 401);
    EXPECT_TRUE(seen(kEventUnlockSpecialDrop));
    EXPECT_FALSE(seen(kEventUnlockTreasureMaps));
    EXPECT_EQ(serifu_active(), 1);
    EXPECT_EQ(hit_suspended, 1);
    // A confirm only advances the balloon; the machine waits until it has closed, then shows the notice.
    for (int i = 0; i < 8 && serifu_active(); i++) {
        EXPECT_EQ(tutorial_state, kTutorialBalloon);
        screen_frame(i % 2 == 0 ? KEY_ENTER : 0);
    }
    EXPECT_EQ(serifu_active(), 0);
    EXPECT_EQ(tutorial_state, kTutorialNotice);
    ASSERT_NE(choice_window, nullptr);
    EXPECT_STREQ(info_popup.title, "インフォメーション");
    ASSERT_EQ(info_popup.count, 1);
    EXPECT_STREQ(info_popup.lines[0], "画面下の『城』ボタンの中の『特殊ドロップ』が使用可能になりました");
    // The notice closes on a confirm; the bars are built again and the groups take input.
    stand_in_calls().clear();
    screen_frame(KEY_ENTER);
    EXPECT_EQ(tutorial_state, kTutorialIdle);
    EXPECT_EQ(choice_window, nullptr);
    EXPECT_EQ(hit_suspended, 0);
    EXPECT_EQ(sysbar_win->hit->enabled, 1);
    // The next idle frame plays the second unlock.
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_EQ(tutorial_notice, 398);
}

TEST_F(Tutorial, TheAlchemyKitsRewardWaitsForRoomInTheBag) {
    own(2277);
    plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * 2327, 999); // no room for one more
    ASSERT_FALSE(bag_can_add(2327));
    EXPECT_EQ(screen_frame(), 0);
    EXPECT_FALSE(seen(kEventUnlockAlchemy)); // nothing played, nothing lost
    EXPECT_EQ(bag_count_of(2327), 999);
    plat::wr_u32(sys_para, SP::OFF_STACK_COUNTS + 4 * 2327, 10);
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_TRUE(seen(kEventUnlockAlchemy));
    EXPECT_EQ(tutorial_notice, 400);
    EXPECT_EQ(bag_count_of(2327), 11);
    // Given once: the message is seen now.
    tutorial_state = kTutorialIdle;
    serifu_close();
    EXPECT_EQ(screen_frame(), 0);
    EXPECT_EQ(bag_count_of(2327), 11);
}

TEST_F(Tutorial, SuspendedChecksAndTheHardDifficultiesJobAltar) {
    unit_make(300, 114, "てんしょく", 300); // the job altar's kind hired
    tutorial_suspend();
    EXPECT_EQ(screen_frame(), 0);
    tutorial_resume();
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    EXPECT_EQ(screen_frame(), 0);
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 3);
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_EQ(tutorial_notice, 404);
}

TEST_F(Tutorial, StrengtheningIsAnnouncedAtOnceWithoutTheBalloon) {
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockForge] = 1;
    castle_rooms_set(14, 1); // a synthesis room
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_EQ(tutorial_state, kTutorialNotice);
    EXPECT_TRUE(seen(495));
    EXPECT_EQ(serifu_active(), 0);
    ASSERT_EQ(info_popup.count, 4);
    EXPECT_STREQ(info_popup.lines[0], "武具強化が可能になりました。");
    screen_frame(KEY_ENTER);
    EXPECT_EQ(tutorial_state, kTutorialIdle);
}

TEST_F(Tutorial, BonusesOneAtATimeAndACompanionsJoiningEvent) {
    constexpr uint32_t kGoldEarned = 2332768; // lifetime gold: bonus 1 at 10,000, bonus 2 at 1,000,000
    sys_para[SP::OFF_EVENT_SEEN + 497] = 1;   // the bonuses' own introduction is over
    plat::wr_i64(sys_para, kGoldEarned, 10000);
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_EQ(tutorial_state, kTutorialBonus);
    EXPECT_EQ(bonus_pending, 1);
    EXPECT_EQ(bag_count_of(1701), 1);
    ASSERT_NE(choice_window, nullptr);
    screen_frame();
    EXPECT_EQ(tutorial_state, kTutorialBonus); // until a confirm
    screen_frame(KEY_ENTER);
    EXPECT_EQ(tutorial_state, kTutorialIdle);
    EXPECT_EQ(choice_window, nullptr);
    EXPECT_EQ(bonus_any_done(), 1); // earned now
    EXPECT_EQ(screen_frame(), 0);   // once only
    // A companion: the screen fades out and the joining event is asked for; back from it, the bonus is earned.
    plat::wr_i64(sys_para, kGoldEarned, 1000000);
    EXPECT_EQ(screen_frame(), 1);
    EXPECT_EQ(bonus_pending, 2);
    EXPECT_EQ(tutorial_state, kTutorialFadeOut);
    EXPECT_EQ(ingame_state, kInGameEventRequest);
    EXPECT_EQ(event_queue.ids[0], 377) << "the joining event of kind 75";
    EXPECT_EQ(fade_work.mode, 2);
    ingame_state = kInGameMain; // the event has played
    screen_frame();
    EXPECT_EQ(tutorial_state, kTutorialBack);
    EXPECT_EQ(fade_work.mode, 1);
    screen_frame();
    EXPECT_EQ(tutorial_state, kTutorialIdle);
    EXPECT_EQ(bonus_pending, 0);
    EXPECT_EQ(sys_para[2294444 + 2], 1); // bonus 2 earned
}

TEST_F(Tutorial, TheIntroductionPlaysOnce) {
    EXPECT_EQ(tutorial_intro(), 1);
    EXPECT_EQ(tutorial_state, kTutorialBalloon);
    EXPECT_TRUE(seen(494));
    tutorial_close();
    EXPECT_EQ(serifu_active(), 0);
    EXPECT_EQ(tutorial_intro(), 0);
}

} // namespace
} // namespace main_test
