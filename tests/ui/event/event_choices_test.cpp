// The choices: SEL and its follow-ups from the choice table, VSEL's cases and the quest board's answers, the loops,
// the lesson lists that must not hold a script for ever, and the medal collector's commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "data/item.hpp"
#include "exec_fixture.hpp"
#include "mainscene/medal.hpp"
#include "shell/common/sys_save.hpp"
#include "ui/event/event_choice_table.hpp"
#include "ui/message/mes_window.hpp"

namespace {

using EventChoices = ExecFixture;

const std::vector<MesScript> kFollowUps = {
    {"TEST_60", {"YES"}}, {"TEST_61", {"NO"}}, {"TEST_62", {"FORWARD"}}, {"TEST_63", {"BACK"}}};

// Event 55's row: "yes" goes on with event 60; "no" raises flag 54 and goes on with event 61.
TEST_F(EventChoices, AChoiceStartsItsFollowUpAndRaisesItsFlag) {
    std::vector<MesScript> scripts = kFollowUps;
    scripts.push_back({"TEST_55", {"#SEL:はい:いいえ", "never read"}});
    use_scripts(scripts);
    event_request(0, 55);
    play();
    play();
    ASSERT_EQ(event_choice_state, 1);
    ASSERT_NE(choice_window, nullptr);
    EXPECT_EQ(waku_texts(choice_window), (std::vector<std::string>{"はい", "いいえ"}));
    // Font 20, one column, cells two characters wider than the longest entry, centred on the story area.
    EXPECT_EQ(choice_window->x, (1024 - 5 * 20) / 2 - 20);
    EXPECT_EQ(choice_window->y, (576 - 2 * 20) / 2);
    EXPECT_EQ(choice_window->priority, 174);
    play(KEY_ESC); // cancel does nothing
    EXPECT_EQ(event_choice_state, 1);
    answer(1);
    EXPECT_EQ(flag(54), 1u);
    EXPECT_EQ(choice_window, nullptr);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"NO"});

    flag_set(54, 0);
    event_request(0, 55);
    play();
    play();
    answer(0);
    EXPECT_EQ(flag(54), 0u);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"YES"});
}

// A choice made from the table alone (KEN_MAKE after no list); its third entry leads nowhere and suspends the event.
// SEL_LOOP in a follow-up asks the first event's question again.
TEST_F(EventChoices, TableChoicesSuspendAndLoop) {
    std::vector<MesScript> scripts = kFollowUps;
    scripts.push_back({"TEST_65", {"#KEN_MAKE", "never read"}});
    use_scripts(scripts);
    event_request(0, 65);
    play();
    event_runner.choice_count = 0; // no list command before
    play();
    ASSERT_NE(choice_window, nullptr);
    EXPECT_EQ(waku_texts(choice_window),
              (std::vector<std::string>{"まえに　すすむ", "うしろに　もどる", "なにも　しない"}));
    answer(2);
    EXPECT_EQ(event_runner.suspended, 1);
    for (int i = 0; i < 3 && ingame_state == kInGameEventRun; i++) play();
    EXPECT_EQ(ingame_state, kInGameEventDone);

    scripts = kFollowUps;
    scripts.push_back({"TEST_55", {"#SEL:はい:いいえ"}});
    scripts[0] = {"TEST_60", {"YES", "#SEL_LOOP"}};
    use_scripts(scripts);
    event_request(0, 55);
    play();
    play();
    answer(0);
    ASSERT_TRUE(until_text());
    EXPECT_EQ(current(), "YES");
    play(KEY_ENTER);
    play();
    ASSERT_EQ(event_choice_state, 1);
    EXPECT_EQ(event_runner.event, 55); // the question's own event is current again
    EXPECT_EQ(waku_texts(choice_window), (std::vector<std::string>{"はい", "いいえ"}));
    answer(1);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"NO"});
}

// A choice whose event has no row goes on after it; one with no entries asks nothing; YOME_SEL without a row does not
// ask again from the first line for ever.
TEST_F(EventChoices, ChoicesWithoutARowGoOn) {
    start({"#SEL:あ:い", "after"});
    answer(1);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"after"});

    use_scripts({{"TEST_52", {"#KEN_MAKE", "after"}}});
    event_request(0, 52);
    play();
    event_runner.choice_count = 0; // no list command before
    EXPECT_EQ(read_rest(), std::vector<std::string>{"after"});

    start({"before", "#YOME_SEL", "after"});
    play(KEY_ENTER);
    play();
    ASSERT_EQ(event_choice_state, 1);
    answer(0);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"after"});
}

// VSEL with three entries runs the lines before its first case for every answer, then only the chosen case.
// VSEL_LOOP asks again and goes on after the VSEL.
TEST_F(EventChoices, ACaseChoiceRunsOnlyTheChosenCase) {
    const std::vector<std::string> lines = {
        "#VSEL:あか:あお:きいろ", "every", "#VSEL_0", "red", "#VSEL_1", "blue", "#VSEL_2", "yellow", "#VEND", "after"};
    for (int32_t pick = 0; pick < 3; pick++) {
        start(lines);
        ASSERT_EQ(event_choice_state, 2);
        // Font 26, centred on the screen.
        EXPECT_EQ(choice_window->x, (1280 - 5 * 26) / 2 - 26);
        EXPECT_EQ(choice_window->y, (720 - 3 * 26) / 2);
        answer(pick);
        EXPECT_EQ(event_choice_result, pick);
        const char* chosen[] = {"red", "blue", "yellow"};
        EXPECT_EQ(read_rest(), (std::vector<std::string>{"every", chosen[pick], "after"})) << pick;
    }

    start({"#VSEL:もういちど:おわり", "#VSEL_0", "again", "#VSEL_LOOP", "#VSEL_1", "done", "#VEND", "after"});
    answer(0);
    ASSERT_TRUE(until_text());
    EXPECT_EQ(current(), "again");
    play(KEY_ENTER);
    play();
    ASSERT_EQ(event_choice_state, 2);
    answer(1);
    EXPECT_EQ(read_rest(), (std::vector<std::string>{"done", "after"}));
}

// The quest board's questions: answer 1 is the yes (result 1), any other answer declines (-100); the cases follow the
// answer. The answer stays readable after the event for the quest board.
TEST_F(EventChoices, AQuestQuestionAnsweredOtherwiseIsDeclined) {
    const std::vector<std::string> lines = {"#VSEL:うけない:うける:あとで", "#VSEL_1", "accepted", "#VEND", "after"};
    const int32_t results[] = {-100, 1, -100};
    for (int32_t pick = 0; pick < 3; pick++) {
        use_scripts({{"TEST_52", lines}});
        event_request(0, 52);
        event_set_choice_mode(14);
        play();
        play();
        answer(pick);
        EXPECT_EQ(event_choice_result, results[pick]) << pick;
        const std::vector<std::string> read = read_rest();
        EXPECT_EQ(read.front() == "accepted", pick == 1) << pick;
        EXPECT_EQ(event_choice_result, results[pick]) << pick;
    }
}

// A declined quest question while the quest can be completed now (the board's deliverable flag): the quest's event
// of the world record plays instead of the declining case; without the flag the case runs.
TEST_F(EventChoices, ADeclinedQuestQuestionPlaysTheQuestsEventWhenItCanBeCompleted) {
    const std::vector<std::string> question = {"#VSEL:わたす:うける", "#VSEL_0", "declined", "#VEND", "after"};
    plat::wr_u32(sys_para, SP::OFF_QUEST_EVENT, 53);
    for (int32_t deliverable : {1, 0}) {
        SCOPED_TRACE(deliverable);
        use_scripts({{"TEST_52", question}, {"TEST_53", {"handed over"}}});
        event_request(0, 52);
        event_set_choice_mode(13);
        event_quest_deliverable = deliverable;
        play();
        play();
        answer(0);
        EXPECT_EQ(event_choice_result, -100);
        const std::vector<std::string> read = read_rest();
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.front(), deliverable ? "handed over" : "declined");
    }
    event_quest_deliverable = 0;
}

// The lesson lists answer like VSEL; an empty list (the lesson word unset) asks nothing at all.
TEST_F(EventChoices, LessonListsAreAnsweredAndNeverHold) {
    start({"#PSEL:アイナ", "#PSEL_HP", "after", "#PEND"});
    EXPECT_EQ(event_choice_state, 0);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"after"});

    plat::wr_u32(sys_para, SP::OFF_LESSON, 1);
    start({"#PSEL_RND2:アイナ", "after", "#PEND"});
    ASSERT_EQ(event_choice_state, 4);
    const std::vector<std::string> shown = waku_texts(choice_window);
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[0], "ＨＰアップ");
    answer(3);
    EXPECT_EQ(event_runner.psel_result, 4); // the fourth stat lesson
    EXPECT_EQ(read_rest(), std::vector<std::string>{"after"});

    plat::wr_u32(sys_para, SP::OFF_LESSON, 5);
    start({"#CHR_GET_ITEM:イリス", "after"});
    ASSERT_EQ(event_choice_state, 5);
    EXPECT_EQ(waku_texts(choice_window), std::vector<std::string>{"アイテム"});
    answer(0);
    EXPECT_EQ(event_runner.psel_result, 19);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"after"});
}

// A medal handed in: its place's reward into the bag and the item word, the trade flag, the hand-in event queued;
// nothing when every medal found is in already.
TEST_F(EventChoices, AHandedInMedalGivesItsReward) {
    plat::wr_u32(sys_para, SP::OFF_MEDALS, 1); // one medal found, none handed in
    const int32_t reward = medal_reward_item(0);
    ASSERT_GT(reward, 0);
    start({"#MEDARU_LIST_ON", "#MEDARU_CHK", "A"});
    EXPECT_EQ(medal_count(), 1);
    EXPECT_EQ(bag_count_of(reward), 1);
    EXPECT_EQ(flag(89), 1u);
    EXPECT_STREQ(mes_name_table(52), item_name(reward));
    EXPECT_EQ(event_queue.count, 2);
    EXPECT_EQ(event_queue.ids[1], kEventMedalHandedIn);
    EXPECT_EQ(event_choice_result, 1);
    // The reward card: one row per reward, the places filled so far tinted.
    ASSERT_NE(event_medals.count_window, nullptr);
    const std::vector<WakuEntry> rows = waku_entries(event_medals.count_window);
    ASSERT_EQ(rows.size(), static_cast<size_t>(list_data_count(list_data_find(kMedalRewardList))));
    EXPECT_EQ(rows[1].y, 8 + 16);
    EXPECT_EQ(rows[0].text.substr(0, 4), "０１");
    EXPECT_EQ(rows[0].r, 255); // the card was read before this medal: nothing filled
    event_medal_count();
    EXPECT_EQ(waku_entries(event_medals.count_window)[0].r, 191);
    EXPECT_EQ(waku_entries(event_medals.count_window)[0].b, 255);
    EXPECT_EQ(waku_entries(event_medals.count_window)[1].r, 255);

    start({"#MEDARU_CHK", "A"}); // every medal found is in already
    EXPECT_EQ(flag(89), 0u);
    EXPECT_EQ(event_queue.count, 1);
    EXPECT_EQ(bag_count_of(reward), 1);
}

// The item word is name 52, kept in the system file with the other names: written with the file and read back at
// the next start, a line's token shows the medal's reward again, and so does any other name the game stored.
TEST_F(EventChoices, TheItemWordIsKeptInTheSystemFileAcrossARestart) {
    ASSERT_FALSE(folder.exists("QX_SYS.SAV"));
    std::memset(sys_save, 0, SYS_SAVE_SIZE); // the start: the system file made from its defaults
    ASSERT_EQ(sys_save_load(), 1);
    plat::wr_u32(sys_para, SP::OFF_MEDALS, 1);
    const int32_t reward = medal_reward_item(0);
    start({"#MEDARU_LIST_ON", "#MEDARU_CHK", "A"});
    ASSERT_STREQ(mes_name_table(52), item_name(reward));
    std::strcpy(mes_name_table(99), "さいごの　なまえ");
    ASSERT_EQ(sys_save_write(), 1);

    // The next start: nothing of this run's memory is left, names or record.
    for (int32_t n = 0; n < kMesNameCount; n++) std::memset(mes_name_table(n), 0, kMesNameSize);
    std::memset(sys_save, 0, SYS_SAVE_SIZE);
    ASSERT_EQ(sys_save_load(), 1);
    EXPECT_STREQ(mes_name_table(52), item_name(reward));
    EXPECT_STREQ(mes_name_table(99), "さいごの　なまえ");
    start({"NA52を　てにいれた！"});
    ASSERT_TRUE(until_text());
    EXPECT_EQ(row_text(0), std::string(item_name(reward)) + "を　てにいれた！");
}

// The exchange: the items the bag can take; cancel refuses (418); a choice asks for the confirmation (416), whose
// first answer trades three medals for the item and goes on to 417 while another trade is possible, else 420.
TEST_F(EventChoices, TheMedalExchangeTradesOnConfirmation) {
    const std::vector<MesScript> medal = {{"MEDAL_CONFIRM", {"#VSEL:はい:いいえ", "#VSEL_1", "no", "#VEND"}},
                                          {"MEDAL_NEXT", {"next"}},
                                          {"MEDAL_END", {"refused"}},
                                          {"MEDAL_CLOSE", {"closed"}}};
    start({"#MEDARU_SEL", "never read"}, medal);
    play();
    ASSERT_NE(choice_window, nullptr);
    EXPECT_EQ(waku_texts(choice_window), (std::vector<std::string>{item_name(1858), item_name(1961), item_name(1746)}));
    play(KEY_ESC);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"refused"});

    plat::wr_u32(sys_para, SP::OFF_MEDAL_COUNTER, 25); // the card is full
    plat::wr_u32(sys_para, SP::OFF_MEDALS_BEYOND25, 6);
    start({"#MEDARU_SEL", "never read"}, medal);
    play();
    answer(1);
    EXPECT_EQ(event_runner.event, kEventMedalConfirm);
    EXPECT_EQ(event_medals.chosen, 1961);
    EXPECT_STREQ(mes_name_table(52), item_name(1961));
    play();
    answer(0);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MEDALS_BEYOND25), 3u);
    EXPECT_EQ(bag_count_of(1961), 1);
    EXPECT_EQ(event_choice_result, 1);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"next"});

    start({"#MEDARU_SEL", "never read"}, medal);
    play();
    answer(0);
    play();
    answer(0);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_MEDALS_BEYOND25), 0u);
    EXPECT_EQ(read_rest(), std::vector<std::string>{"closed"});
}

} // namespace
