// The FAQ viewer on the demo's help pages: topic lists, pages split at "#" lines, the hero's name as the
// placeholder word, and the viewer opened directly on a message id.
#include <gtest/gtest.h>

#include "main_world.hpp"
#include "mainscene/faq.hpp"
#include "ui/message/mes_window.hpp"

namespace {

using namespace main_test;

class Faq : public MainWorld {
protected:
    void SetUp() override {
        MainWorld::SetUp();
        mes_data_init(); // the demo's message files
        std::memset(mes_name_table(0), 0, kMesNameSize);
        std::memcpy(mes_name_table(0), "ユウシャ", sizeof "ユウシャ" - 1);
    }
    void TearDown() override {
        for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
        MainWorld::TearDown();
    }
    // One frame of the list viewer with `trg` pressed.
    void frame(uint32_t trg = 0) {
        press(trg);
        faq_update();
        release();
    }
    // Chooses the list's item and reads the topic page by page until the list is back; the pages' texts.
    std::vector<std::string> read_topic(int32_t item) {
        std::vector<std::string> pages;
        hover(faq_view.list, item);
        frame(KEY_CONFIRM);
        EXPECT_EQ(faq_view.state, kFaqBuild);
        for (int32_t guard = 0; guard < 20 && faq_view.state != kFaqList; guard++) {
            frame();
            if (faq_view.state == kFaqWait) {
                pages.push_back(typed(faq_view.page));
                frame(KEY_CONFIRM);
            }
        }
        return pages;
    }
};

TEST_F(Faq, ATopicWithTwoHashLinesShowsThreePages) {
    faq_open(0);
    ASSERT_NE(faq_view.list, nullptr);
    EXPECT_EQ(faq_view.list->hit->count, 29);
    EXPECT_STREQ(faq_view.list->title, "ＦＡＱ");
    EXPECT_EQ(faq_view.list->hit->items[20].value1, 25);

    hover(faq_view.list, 0);
    frame(KEY_CONFIRM);
    EXPECT_EQ(faq_view.state, kFaqBuild);
    EXPECT_EQ(faq_view.list->hit->enabled, 0); // the list waits, greyed, while a page is shown
    frame();
    ASSERT_EQ(faq_view.state, kFaqWait);
    ASSERT_NE(faq_view.page, nullptr);
    EXPECT_EQ(faq_view.lines, 2);
    EXPECT_STREQ(faq_view.page->title, "ゲームの進行について");
    // The hero prints as the placeholder word, and keeps the player's name afterwards.
    const std::string first = typed(faq_view.page);
    EXPECT_NE(first.find("主人公は"), std::string::npos) << first;
    EXPECT_EQ(first.find('|'), first.find("まずは") - 1) << "one row per line";
    EXPECT_STREQ(mes_name_table(0), "ユウシャ");

    frame(KEY_CONFIRM);
    EXPECT_EQ(faq_view.state, kFaqBuild);
    frame();
    EXPECT_EQ(faq_view.lines, 1);
    EXPECT_EQ(faq_view.last, 0);
    frame(KEY_CONFIRM);
    frame();
    EXPECT_EQ(faq_view.lines, 1);
    EXPECT_EQ(faq_view.last, 1);
    frame(KEY_CONFIRM);
    EXPECT_EQ(faq_view.state, kFaqClosePage);
    frame();
    EXPECT_EQ(faq_view.state, kFaqList);
    EXPECT_EQ(faq_view.page, nullptr);
    EXPECT_EQ(faq_view.list->hit->enabled, 1);

    EXPECT_EQ(read_topic(0).size(), 3u);
    EXPECT_EQ(read_topic(1).size(), 1u); // no "#" line: one page, closed by the first confirm
    frame(KEY_CANCEL);
    EXPECT_EQ(faq_is_done(), 1);
    faq_close();
    EXPECT_EQ(faq_view.list, nullptr);
}

TEST_F(Faq, ALeadingHashLineGivesAnEmptyPageThatClosesAtOnce) {
    use_scripts({{"FAQ_PAGE_00", {"#MES_CLR", "あ"}}});
    faq_open(0);
    hover(faq_view.list, 0);
    frame(KEY_CONFIRM);
    frame();
    EXPECT_EQ(faq_view.lines, 0);
    EXPECT_EQ(faq_view.state, kFaqClosePage);
    frame();
    EXPECT_EQ(faq_view.state, kFaqList);
}

TEST_F(Faq, TheSetsListTheirTopics) {
    const int32_t set1[] = {39, 40, 36, 24, 41, 42, 44};
    faq_open(1);
    ASSERT_EQ(faq_view.list->hit->count, 7);
    for (int32_t i = 0; i < 7; i++) EXPECT_EQ(faq_view.list->hit->items[i].value1, set1[i]);
    EXPECT_STREQ(faq_view.list->title, "攻略ＦＡＱ");
    faq_open(2);
    ASSERT_EQ(faq_view.list->hit->count, 1);
    EXPECT_EQ(faq_view.list->hit->items[0].value1, 36);
    const int32_t mes[][2] = {{0, 454}, {38, 492}, {39, 509}, {40, 508}, {41, 511}, {42, 510}, {43, 0}, {44, 513}};
    for (const auto& m : mes) EXPECT_EQ(faq_topic_mes[m[0]], m[1]) << m[0];
}

TEST_F(Faq, TheDirectViewerShowsATopicByItsMessageId) {
    struct Case {
        int32_t mes, topic;
        bool titled;
    };
    const Case cases[] = {{455, 1, true}, {509, 39, true}, {454, 0, false}, {9999, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mes);
        faq_topic_open(c.mes);
        EXPECT_EQ(faq_view.topic, c.topic);
        faq_topic_update();
        ASSERT_EQ(faq_view.state, kFaqWait);
        EXPECT_EQ(faq_view.page->title_on != 0, c.titled);
        int32_t guard = 0;
        while (!faq_view.done && guard++ < 20) {
            press(KEY_CONFIRM);
            faq_topic_update();
            release();
            faq_topic_update();
        }
        EXPECT_EQ(faq_view.done, 1);
        EXPECT_EQ(faq_view.page, nullptr);
    }
}

} // namespace
