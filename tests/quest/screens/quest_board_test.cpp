// The quest board's list and the states its events run through: the filters and sort modes, trials hidden while one
// is current, what each answer does (declined, other, taken; the medal and trial quests), and the information
// window with a description cut on a character boundary.
#include <algorithm>

#include "data/ui_calls.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_services.hpp"
#include "quest/quest_texts.hpp"
#include "quest/siren.hpp"
#include "sortie_world.hpp"
#include "ui/event/event_driver.hpp"

namespace sortie_test {
namespace {

constexpr int32_t kMedalQuest = 120, kMedalQuestFull = 121;

class QuestBoard : public SortieWorld {
protected:
    // A quest record made directly: generated (kind, days on offer and limit) or fixed (its definition).
    int32_t quest(bool generated, int32_t kind, int32_t definition = 0, int32_t days = 0, int32_t limit = 0) {
        uint8_t* q = quest_alloc();
        EXPECT_NE(q, nullptr);
        if (!q) return 0;
        q[QUEST::OFF_GENERATED] = generated ? 1 : 0;
        plat::wr_i32(q, QUEST::OFF_KIND, kind);
        plat::wr_i32(q, QUEST::OFF_DEFINITION, definition);
        plat::wr_i32(q, QUEST::OFF_DAYS, days);
        plat::wr_i32(q, QUEST::OFF_TIME_LIMIT, limit);
        plat::wr_i32(q, QUEST::OFF_AREA, kClient);
        plat::wr_i32(q, QUEST::OFF_STAGE, 1);
        plat::wr_i64(q, QUEST::OFF_LEVEL, 5);
        plat::wr_i32(q, QUEST::OFF_REWARD, kRewardItem);
        return plat::rd_i32(q, QUEST::OFF_ID);
    }
    std::vector<int32_t> shown() {
        return std::vector<int32_t>(quest_board.shown, quest_board.shown + quest_board.shown_count);
    }
    // The board's frame alone, the event it asks for taken as played with the answer given.
    void board_frame() { quest_update(); }
    void event_played(int32_t answer) {
        ingame_state = kInGameMain;
        event_queue.count = 0;
        event_choice_result = answer;
    }
    static int32_t trials() {
        int32_t n = 0;
        for (int32_t i = 0; i < quest_count(); i++) n += quest_in_use(quest_at(i)) && quest_rec_kind(quest_at(i)) == 19;
        return n;
    }
    void choose(int32_t id) {
        quest_board.selected = id;
        btl_setup_target_quest(id);
    }
};

TEST_F(QuestBoard, FiltersAndSortModesOrderTheList) {
    new_field();
    data.record(para::TBL_QUEST, 7); // fixed definitions 7 and 3 exist
    data.record(para::TBL_QUEST, 3);
    const int32_t f7 = quest(false, 1, 7), g13 = quest(true, 13, 0, 2, 10), f3 = quest(false, 1, 3),
                  g12a = quest(true, 12, 0, 1, 4), g12b = quest(true, 12, 0, 0, 9);
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    // Mode 0: the newest first.
    EXPECT_EQ(shown(), (std::vector<int32_t>{g12b, g12a, f3, g13, f7}));
    // Mode 1: fixed quests by definition, then generated ones by kind (equal keys in reverse list order).
    quest_board.sort[0] = 1;
    quest_list_filter();
    quest_list_sort();
    EXPECT_EQ(shown(), (std::vector<int32_t>{f3, f7, g12b, g12a, g13}));
    // Mode 2: generated quests by the days they have left, then the fixed ones as they came.
    quest_board.sort[0] = 2;
    quest_list_filter();
    quest_list_sort();
    EXPECT_EQ(shown(), (std::vector<int32_t>{g12a, g13, g12b, f7, f3}));
    // The filters keep their own sort modes.
    quest_board.filter = 1;
    quest_list_filter();
    quest_list_sort();
    EXPECT_EQ(shown(), (std::vector<int32_t>{f3, f7}));
    quest_board.filter = 2;
    quest_list_filter();
    quest_list_sort();
    EXPECT_EQ(shown(), (std::vector<int32_t>{g12b, g12a, g13}));
}

TEST_F(QuestBoard, TrialsAreHiddenWhileOneIsCurrent) {
    new_field();
    const int32_t battle = quest(true, 12), trial = quest(true, 19);
    quest(true, 19); // another trial
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    EXPECT_EQ(quest_board.shown_count, 3);
    choose(trial);
    quest_accept();
    quest_list_rebuild();
    EXPECT_EQ(shown(), std::vector<int32_t>{battle});
}

TEST_F(QuestBoard, EachAnswerLeadsWhereTheQuestsKindSays) {
    new_field();
    data.record(para::TBL_QUEST, kMedalQuest);
    data.record(para::TBL_QUEST, kMedalQuestFull);
    plat::wr_u32(data.record(para::TBL_QUEST, kMedalQuestFull), QUESTP::OFF_KIND, 20);
    plat::wr_u32(data.record(para::TBL_QUEST, kMedalQuest), QUESTP::OFF_KIND, 10);
    const int32_t battle = quest(true, 12);
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    whole_loop = false;

    // Declined: the list again, a fade in, then idle. Any other answer but 0 goes back the same way.
    for (int32_t answer : {-100, 1}) {
        SCOPED_TRACE(answer);
        choose(battle);
        quest_board.event_state = kQuestEvAccept;
        board_frame();
        EXPECT_EQ(ingame_state, kInGameEventRequest);
        EXPECT_EQ(event_queue.ids[0], plat::rd_i32(sys_para, SP::OFF_QUEST_EVENT_ACCEPT));
        EXPECT_EQ(event_choice_mode, 12);
        EXPECT_EQ(quest_board.event_state, kQuestEvAnswer);
        event_played(answer);
        board_frame();
        EXPECT_EQ(quest_board.event_state, kQuestEvBack);
        board_frame();
        EXPECT_EQ(quest_board.event_state, kQuestEvBackDone);
        board_frame();
        EXPECT_EQ(quest_board.event_state, kQuestEvIdle);
        EXPECT_FALSE(btl_setup_is_open());
    }
    // Taken: the set-up screen opens for the quest; the state waits until it closes.
    quest_board.event_state = kQuestEvAccept;
    board_frame();
    event_played(0);
    board_frame();
    EXPECT_TRUE(btl_setup_is_open());
    EXPECT_EQ(quest_board.event_state, kQuestEvAnswer);
    board_frame(); // the set-up screen entered
    EXPECT_EQ(btl_setup_outer, kSetupRunning);
    btl_setup_close_request();
    board_frame();
    EXPECT_FALSE(btl_setup_is_open());
    EXPECT_EQ(quest_board.event_state, kQuestEvIdle);
    EXPECT_NE(quest_find(battle), nullptr); // still on offer

    // A medal quest: its event, then the medal event queued; a yes completes it and offers the next one.
    const int32_t medal = quest(false, 10, kMedalQuest);
    choose(medal);
    quest_board.event_state = kQuestEvMedal;
    board_frame();
    ASSERT_EQ(event_queue.count, 2);
    EXPECT_EQ(event_queue.ids[1], 412);
    EXPECT_EQ(quest_board.event_state, kQuestEvMedalAnswer);
    event_played(1);
    board_frame();
    EXPECT_EQ(sys_para[SP::OFF_QUESTS_DONE + kMedalQuest], 1);
    EXPECT_TRUE(quest_has_fixed(kMedalQuest)); // offered again: the medals are not all in
    EXPECT_EQ(quest_board.event_state, kQuestEvMedalBack);
    // All medals in: event 415, and definition 121 offered.
    for (uint32_t i = 0; i < 25; i++) sys_para[SP::OFF_MEDAL_CELLS + i] = 1;
    plat::wr_u32(sys_para, SP::OFF_MEDAL_MODE, 1);
    const int32_t full = quest_id_of_fixed(kMedalQuest);
    choose(full);
    quest_board.event_state = kQuestEvMedalFull;
    board_frame();
    EXPECT_EQ(event_queue.ids[1], 415);
    event_played(1);
    board_frame();
    EXPECT_TRUE(quest_has_fixed(kMedalQuestFull));

    // A trial: taken with answer 0, it becomes the current trial.
    const int32_t trial = quest(true, 19);
    choose(trial);
    quest_board.event_state = kQuestEvTrial;
    board_frame();
    event_played(0);
    board_frame();
    EXPECT_EQ(quest_current_id(), trial);
    EXPECT_EQ(quest_board.event_state, kQuestEvTrialBack);
}

// The developer's test mode (the start-up dialog's switch in the system file): entering the board offers every
// definition that may be offered and ten trials at a raised level, then the real level comes back and the switch is
// turned off and written.
TEST_F(QuestBoard, TheDevelopersTestOffersEverythingOnce) {
    new_field();
    for (int32_t d : {2, 5}) plat::wr_u32(data.record(para::TBL_QUEST, d), QUESTP::OFF_OFFER_ANY, 1);
    sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] = 1;
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    EXPECT_TRUE(quest_has_fixed(2));
    EXPECT_TRUE(quest_has_fixed(5));
    EXPECT_FALSE(quest_has_fixed(3));
    EXPECT_EQ(trials(), 10);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL), 1); // the new game's
    EXPECT_EQ(sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE], 0);
    EXPECT_EQ(sys_file_byte(OFF_SYS_SAVE_QUEST_TEST_MODE), 0);
    // Once only: the next visit forces no more trials.
    tap(main_test::sysbar_x(kSysbarQuest), main_test::kSysbarY); // back to the field
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    EXPECT_EQ(trials(), 10);
}

TEST_F(QuestBoard, TheInformationWindowCutsTheDescriptionOnACharacterBoundary) {
    // ASCII and full-width mixed so that byte 40 falls inside a double-byte character.
    const char* title = "森のまもの退治 Lv1 から行ける入門クエストです";
    char first[64], rest[192];
    quest_desc_split(title, first, sizeof(first), rest, sizeof(rest));
    EXPECT_STREQ(first, "森のまもの退治 Lv1 から行ける入門クエス");
    EXPECT_EQ(std::strlen(first), 39u);
    EXPECT_EQ(std::string(first) + rest, title);
    quest_desc_split("みじかい", first, sizeof(first), rest, sizeof(rest));
    EXPECT_STREQ(first, "みじかい");
    EXPECT_STREQ(rest, "");

    new_field();
    para::put_text(data.record(para::TBL_QUEST, 1), QUESTP::OFF_TITLE, QUESTP::TITLE_LEN, title);
    plat::wr_u32(data.record(para::TBL_QUEST, 1), QUESTP::OFF_MAX_SORTIE, 6);
    const int32_t id = quest(false, 1, 1);
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    quest_info_open(id);
    ASSERT_NE(quest_board.info, nullptr);
    const std::vector<std::string> lines = window_texts(quest_board.info);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "森のまもの退治 Lv1 から行ける入門クエス"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "トです"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "メインクエスト　１"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "出撃最大数　６人"), lines.end());
    EXPECT_EQ(quest_board.info->height, 196);
}

} // namespace
} // namespace sortie_test
