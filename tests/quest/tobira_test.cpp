// The door screen: which doors it offers, and the road from a pick through the question to the chapter's floor.
#include <gtest/gtest.h>

#include <vector>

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
    // Picks the door and answers "はい"; what the screen's last frame returned.
    static int32_t take(int32_t door) {
        hit_select_by_value(tobira.window->hit, door);
        frame(KEY_CONFIRM);
        frame();
        if (!yesno_window) return -1;
        hit_select_by_value(yesno_window->hit, 0);
        frame(KEY_CONFIRM);
        return frame();
    }
    // The floor records a chapter owns.
    static std::vector<int32_t> records_of(int32_t chapter) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 10; i++)
            if (plat::rd_i32(map_floor_at(i), FLOOR::OFF_CHAPTER) == chapter) out.push_back(i);
        return out;
    }
    static int32_t current() { return plat::rd_i32(sys_para, SP::OFF_FLOOR_CURRENT); }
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

// A chapter's door can be taken again while none of its floors is cleared: it leads back to the chapter's own floor,
// begun afresh, and claims no second record (which the floor strip would never show).
TEST_F(Doors, ADoorTakenAgainLeadsBackToItsChaptersOwnFloor) {
    tobira_open(0);
    ASSERT_EQ(take(5), 1);
    ASSERT_EQ(take(2), 1);
    EXPECT_EQ(records_of(5), std::vector<int32_t>{0});
    EXPECT_EQ(records_of(2), std::vector<int32_t>{1});
    EXPECT_EQ(current(), 1);

    uint8_t* floor5 = map_floor_at(0);
    plat::wr_u32(floor5, FLOOR::OFF_WORD, 7);
    EXPECT_EQ(take(5), 1);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_CHAPTER), 5);
    EXPECT_EQ(records_of(5), std::vector<int32_t>{0});
    EXPECT_EQ(records_of(0).size(), 8u); // records 2-9 stay free
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(plat::rd_u32(floor5, FLOOR::OFF_WORD), 0u); // begun afresh
    // The home field lays that floor.
    map_setup(kStageHomeField);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(plat::rd_i32(strip(), STRIP::column_map(0)),
              static_cast<int16_t>(plat::rd_u16(floor5, FLOOR::OFF_SEGMENTS)));

    // With every record taken, taking a door again remakes the plans as for any chapter and takes the first record.
    for (int32_t chapter = 1; chapter <= 10; chapter++) {
        plat::wr_i32(sys_para, SP::OFF_CHAPTER, chapter);
        map_floor_open();
    }
    EXPECT_EQ(records_of(0).size(), 0u);
    EXPECT_EQ(take(5), 1);
    EXPECT_EQ(records_of(5), std::vector<int32_t>{0});
    EXPECT_EQ(records_of(0).size(), 9u);
    EXPECT_EQ(current(), 0);
}

} // namespace
