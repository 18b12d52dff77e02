// The quest board's list and the states its events run through: the filters and sort modes, the clicks of its scroll
// steps, trials hidden while one is current, the event each kind of quest chooses when its row is clicked and what
// each answer does (declined, other, taken; the medal and trial quests), and the information window with a
// description cut on a character boundary.
#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <utility>
#include <vector>

#include "data/event_ids.hpp"
#include "data/ui_calls.hpp"
#include "picture_words.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_services.hpp"
#include "quest/quest_texts.hpp"
#include "quest/siren.hpp"
#include "shell/sound/sound.hpp"
#include "sortie_world.hpp"
#include "sounds_heard.hpp"
#include "ui/event/event_driver.hpp"

namespace sortie_test {
namespace {

using ::testing::IsEmpty;

constexpr int32_t kMedalQuest = 120, kMedalQuestFull = 121;

class QuestBoard : public SortieWorld {
protected:
    void TearDown() override {
        SoundsHeard::stop();
        key_hold = key_rep = 0;
        SortieWorld::TearDown();
    }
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
    // The board open on a list of 60 quests, longer than it shows, with the sounds it plays kept.
    void board_of_many_quests() {
        new_field();
        for (int32_t i = 0; i < 60; i++) quest(true, 12);
        open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
        SoundsHeard::listen();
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
    // The quest's row clicked on the rebuilt list: the event state its kind chose.
    int32_t click_quest(int32_t id) {
        quest_list_rebuild();
        const std::vector<int32_t> rows = shown();
        const auto at = std::find(rows.begin(), rows.end(), id);
        EXPECT_NE(at, rows.end()) << "quest " << id;
        point(kListRowX, list_row_y(static_cast<int32_t>(at - rows.begin())));
        key_hold = KEY_LBUTTON;
        frame(KEY_LBUTTON);
        key_hold = 0;
        return quest_board.event_state;
    }
    // All 25 medal cells filled, or none.
    static void medals_full(bool full) {
        for (uint32_t i = 0; i < 25; i++) sys_para[SP::OFF_MEDAL_CELLS + i] = full ? 1 : 0;
        plat::wr_u32(sys_para, SP::OFF_MEDAL_MODE, full ? 1 : 0);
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

// The list's scroll clicks: one for each wheel notch; while the knob is dragged, the pointer moving every frame and
// the list stepping each time, only every second step.
TEST_F(QuestBoard, TheListClicksAtEachStepAndAtEverySecondOneOfADraggedKnob) {
    board_of_many_quests();
    ASSERT_NE(quest_list_bar, nullptr);
    auto steps_and_clicks = [&](const std::function<void()>& step, int32_t frames) {
        SoundsHeard::clear();
        int32_t steps = 0;
        for (int32_t i = 0; i < frames; i++) {
            const int32_t before = quest_board.first[0];
            step();
            steps += quest_board.first[0] != before;
        }
        return std::pair<int32_t, long>{steps, SoundsHeard::count(SEID_SYS_OK)};
    };

    point(kListRowX, list_row_y(3));
    const auto wheel = steps_and_clicks([&] { wheel_notch_down(); }, 3);
    EXPECT_EQ(wheel, (std::pair<int32_t, long>{3, 3}));

    // The knob taken, then drawn down 10 pixels a frame.
    const int32_t x = quest_list_bar->track_x + 8, y = quest_list_bar->track_y + quest_list_bar->knob_ofs + 4;
    point(x, y);
    key_hold = KEY_LBUTTON;
    frame(KEY_LBUTTON);
    ASSERT_EQ(quest_list_bar->dragging, 1);
    const auto drag = steps_and_clicks(
        [&] {
            mouse_y += 10;
            key_hold = KEY_LBUTTON | KEY_MOUSE_MOVE;
            frame();
        },
        8);
    key_hold = 0;
    frame();
    EXPECT_EQ(drag, (std::pair<int32_t, long>{8, 4}));
}

// The list's down arrow held with the pointer still: the press clicks, and while the button stays down and the
// arrow repeats, only every second step clicks.
TEST_F(QuestBoard, AHeldArrowClicksOncePerTwoSteps) {
    board_of_many_quests();
    ASSERT_NE(quest_list_bar, nullptr);
    point(quest_list_bar->b2_x + quest_list_bar->b2_w / 2, quest_list_bar->b2_y + quest_list_bar->b2_h / 2);
    const int32_t start = quest_board.first[0];
    key_hold = key_rep = KEY_LBUTTON;
    frame(KEY_LBUTTON); // the press
    EXPECT_EQ(quest_board.first[0], start + 1);
    EXPECT_EQ(SoundsHeard::count(SEID_SYS_OK), 1);
    for (int32_t i = 0; i < 6; i++) frame(); // the repeats, a step a frame
    key_hold = key_rep = 0;
    frame();
    EXPECT_EQ(quest_board.first[0], start + 7);
    EXPECT_EQ(SoundsHeard::count(SEID_SYS_OK), 1 + 3);
    // A new press clicks again at once.
    SoundsHeard::clear();
    key_hold = key_rep = KEY_LBUTTON;
    frame(KEY_LBUTTON);
    key_hold = key_rep = 0;
    frame();
    EXPECT_EQ(SoundsHeard::count(SEID_SYS_OK), 1);
}

// The list, full, and the information window of a row write over pictures (the list's hint at its foot among
// them): none of their texts lies on the pictures' words.
TEST_F(QuestBoard, ItsTextsStandClearOfItsPicturesWords) {
    board_of_many_quests();
    point(kListRowX, list_row_y(0));
    frame();
    ASSERT_NE(sakaba_list_win, nullptr);
    ASSERT_NE(quest_board.info, nullptr);
    EXPECT_THAT(waku_texts_on_words(sakaba_list_win), IsEmpty());
    EXPECT_THAT(waku_texts_on_words(quest_board.info), IsEmpty());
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
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    whole_loop = false;

    // Clicked, each kind chooses its event: the acceptance event, then for the medal quests the hand-in event.
    // Turned down, each goes back to the list after a fade in, the quest still on offer.
    struct Case {
        int32_t kind, definition;
        bool medals_full;
        int32_t state, hand_in, declined;
    } cases[] = {
        {12, 0, false, kQuestEvAccept, 0, -100},
        {12, 0, false, kQuestEvAccept, 0, 1}, // any other answer but 0 goes back the same way
        {9, 0, false, kQuestEvTrial, 0, -100},
        {19, 0, false, kQuestEvTrial, 0, -100},
        {10, kMedalQuest, false, kQuestEvMedal, 412, 0},
        {10, kMedalQuest, true, kQuestEvMedalFull, 415, 0},
        {20, kMedalQuestFull, false, kQuestEvMedalFull, 415, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.medals_full ? ", all medals in" : ""));
        medals_full(c.medals_full);
        const int32_t id = quest(c.definition == 0, c.kind, c.definition);
        EXPECT_EQ(click_quest(id), c.state);
        EXPECT_EQ(quest_board.selected, id);
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST), id); // the sortie target
        board_frame();
        EXPECT_EQ(ingame_state, kInGameEventRequest);
        EXPECT_EQ(event_queue.ids[0], plat::rd_i32(sys_para, SP::OFF_QUEST_EVENT_ACCEPT));
        EXPECT_EQ(event_choice_mode, c.kind);
        ASSERT_EQ(event_queue.count, c.hand_in ? 2 : 1);
        if (c.hand_in) {
            EXPECT_EQ(event_queue.ids[1], c.hand_in);
        }
        event_played(c.declined);
        for (int32_t i = 0; i < 4 && quest_board.event_state != kQuestEvIdle; i++) board_frame();
        EXPECT_EQ(quest_board.event_state, kQuestEvIdle);
        EXPECT_FALSE(btl_setup_is_open());
        EXPECT_NE(quest_find(id), nullptr);
    }
    medals_full(false);

    // Taken: the set-up screen opens for the quest; the state waits until it closes.
    const int32_t battle = quest(true, 12);
    click_quest(battle);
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

    // A medal quest handed in: completed and offered again while the medals are not all in.
    const int32_t medal = quest_id_of_fixed(kMedalQuest);
    click_quest(medal);
    board_frame();
    event_played(1);
    board_frame();
    EXPECT_EQ(sys_para[SP::OFF_QUESTS_DONE + kMedalQuest], 1);
    EXPECT_TRUE(quest_has_fixed(kMedalQuest));
    EXPECT_EQ(quest_board.event_state, kQuestEvMedalBack);
    board_frame();
    board_frame();
    // All medals in: the same quest now hands in with event 415 and offers definition 121.
    medals_full(true);
    EXPECT_EQ(click_quest(quest_id_of_fixed(kMedalQuest)), kQuestEvMedalFull);
    board_frame();
    EXPECT_EQ(event_queue.ids[1], kEventMedalHandedInFull);
    event_played(1);
    board_frame();
    EXPECT_TRUE(quest_has_fixed(kMedalQuestFull));
    board_frame();
    board_frame();

    // A trial taken with answer 0 becomes the current trial.
    const int32_t trial = quest(true, 19);
    click_quest(trial);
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
