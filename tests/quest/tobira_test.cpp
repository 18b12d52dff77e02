// The door screen: which doors it offers, and the road from a pick through the question to the chapter's floor.
#include <gtest/gtest.h>

#include "../ui/ui_fixture.hpp"
#include "quest/screens/tobira.hpp"
#include "stage_world.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

using namespace stage_test;

class Doors : public UiFixture {
protected:
    Doors() : md(stage_counts()) {}
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(stage_world_bind(md));
        mount_demo();
    }
    void TearDown() override {
        tobira_close();
        yesno_close();
        map_teardown();
        UiFixture::TearDown();
    }
    static uint8_t* bytes() { return sys_para + SP::OFF_CHAPTER_FLOORS; }
    // One frame with these keys newly pressed.
    static int32_t frame(uint32_t keys = 0) {
        key_trg = keys;
        const int32_t done = tobira_update();
        key_trg = 0;
        return done;
    }
    MasterData md;
};

TEST_F(Doors, NineDoorsInTwoRowsAndTheTenthByTheChaptersDone) {
    tobira_open_cmd(0);
    ASSERT_NE(tobira.window, nullptr);
    ASSERT_EQ(tobira.doors, 9);
    const HIT_MAS* hit = tobira.window->hit;
    ASSERT_EQ(hit->count, 9);
    for (int32_t i = 0; i < 9; i++) {
        EXPECT_EQ(hit->items[i].value1, i + 1);
        EXPECT_EQ(hit->items[i].x, (i % 5) * 256 + 8 + (i >= 5 ? 128 : 0)) << i;
        EXPECT_EQ(hit->items[i].y, (i / 5) * 256 + 64) << i;
        EXPECT_EQ(hit->items[i].w, 240);
    }

    struct Case {
        std::vector<int32_t> used;
        uint32_t floors;
        int32_t tenth;
    };
    const Case cases[] = {{{}, 0, 0}, {{4}, 0, 0}, {{4, 7}, 0, 10}, {{0, 4}, 0, 0}, {{}, 10, 10}, {{}, 9, 0}};
    for (const Case& c : cases) {
        std::memset(bytes(), 0, 11);
        for (int32_t u : c.used) bytes()[u] = 1;
        plat::wr_u32(sys_para, SP::OFF_FLOORS_CLEARED, c.floors);
        tobira_open(1);
        ASSERT_EQ(tobira.doors, 10);
        EXPECT_EQ(tobira.door_id[9], c.tenth) << c.used.size() << " " << c.floors;
        EXPECT_EQ(tobira.window->hit->items[5].x, 8); // ten doors: the second row is not shifted
    }

    // With more than nine doors used, every door opens again.
    for (int32_t c = 0; c <= 10; c++) bytes()[c] = c == 6 ? 0 : 1;
    tobira_open(0);
    for (int32_t c = 0; c <= 10; c++) EXPECT_EQ(bytes()[c], 0) << c;
    for (int32_t c = 1; c <= 9; c++) bytes()[c] = 1;
    tobira_open(0);
    EXPECT_EQ(bytes()[1], 1); // nine are not more than nine
}

TEST_F(Doors, APickedDoorAskedAndTakenOpensTheChaptersFloor) {
    plat::wr_i32(sys_para, SP::OFF_CHAPTER, 1);
    bytes()[3] = 1;
    tobira_open(0);
    HIT_MAS* doors = tobira.window->hit;

    // A used door is refused.
    hit_select_by_value(doors, 3);
    EXPECT_EQ(frame(KEY_CONFIRM), 0);
    EXPECT_EQ(tobira.state, 0);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_CHAPTER), 1);

    // Door 2, then "いいえ": back to choosing with the screen's input resumed.
    hit_select_by_value(doors, 2);
    EXPECT_EQ(frame(KEY_CONFIRM), 0);
    EXPECT_EQ(tobira.state, 10);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_CHAPTER), 2);
    EXPECT_EQ(doors->enabled, 0); // suspended while the question stands
    frame();
    ASSERT_NE(yesno_window, nullptr);
    EXPECT_STREQ(yesno_window->title, "ここでよろしいですか？");
    hit_select_by_value(yesno_window->hit, 1);
    frame(KEY_CONFIRM);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(tobira.state, 13);
    frame();
    EXPECT_EQ(tobira.state, 0);
    EXPECT_NE(doors->enabled, 0);

    // Cancel works as "いいえ".
    hit_select_by_value(doors, 2);
    frame(KEY_CONFIRM);
    frame();
    frame(KEY_CANCEL);
    EXPECT_EQ(yesno_window, nullptr);
    EXPECT_EQ(tobira.state, 13);
    frame();

    // Door 5 and "はい": the floor of chapter 5 is opened on the frame after the answer.
    hit_select_by_value(doors, 5);
    frame(KEY_CONFIRM);
    frame();
    hit_select_by_value(yesno_window->hit, 0);
    EXPECT_EQ(frame(KEY_CONFIRM), 0);
    EXPECT_EQ(tobira.state, 15);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(tobira.state, 0);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_CHAPTER), 5);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_FLOOR_PLANS_MADE), 1u);
    const uint8_t* floor = map_floor_current();
    EXPECT_EQ(plat::rd_i32(floor, FLOOR::OFF_CHAPTER), 5);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_FLOOR_COMPANIONS_MADE), 1u);

    tobira_close();
    EXPECT_EQ(tobira.window, nullptr);
    EXPECT_EQ(frame(KEY_CONFIRM), 0); // a closed screen does nothing
}

} // namespace
