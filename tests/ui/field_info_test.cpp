// Field information notices: a request goes in after one frame at the end of the column and after two between
// other notices; the column drops what is pushed past its end; a full list takes nothing more and never writes past
// itself; the unit notices' page turns every 2,500 units.
#include "../mainscene/main_world.hpp"
#include "data/chr_para_layout.hpp"
#include "shell/common/frame_clock.hpp"
#include "ui/notices/field_info.hpp"

namespace main_test {
namespace {

class FieldInfo : public MainWorld {
protected:
    void SetUp() override {
        MainWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(md.bind());
        measured_fps = 60;
        field_info_reset();
    }
    void TearDown() override {
        field_info_reset();
        measured_fps = 0;
        MainWorld::TearDown();
    }
    static std::vector<int32_t> kinds() {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < field_info_list.count; i++) out.push_back(field_info_list.notice[i].kind);
        return out;
    }
    // Notices of a unit kind for units that do not exist: the probes leave them alone.
    static void fill(int32_t n) {
        for (int32_t i = 0; i < n; i++) {
            FIELD_NOTICE& f = field_info_list.notice[i];
            f = FIELD_NOTICE{1, 9, 2, 26, 0, 0, 0, 5000 + i, 0};
        }
        field_info_list.count = n;
    }
};

TEST_F(FieldInfo, ANoticeGoesInAFrameLaterAtTheEndAndTwoLaterBetweenOthers) {
    uint8_t* resting = UnitSpec(8).state(CHR::STATE_RESTING).make();
    field_info_update(); // the probes ask for the resting unit's notice: it goes to the end
    EXPECT_EQ(field_info_list.count, 0);
    field_info_update();
    EXPECT_EQ(kinds(), (std::vector<int32_t>{3}));
    EXPECT_EQ(field_info_list.notice[0].unit_id, plat::rd_i32(resting, CHR::OFF_UNIT_ID));

    plat::wr_i32(sys_para, SP::OFF_BONUS_TURNS, 3); // group 1: before the resting unit's
    field_info_update();
    field_info_update();
    EXPECT_EQ(kinds(), (std::vector<int32_t>{3}));
    field_info_update();
    EXPECT_EQ(kinds(), (std::vector<int32_t>{12, 3}));

    plat::wr_u32(sys_para, SP::OFF_QUEST_CURRENT, 300); // group 0: first of all, and 52 pixels high
    for (int i = 0; i < 3; i++) field_info_update();
    EXPECT_EQ(kinds(), (std::vector<int32_t>{10, 12, 3}));
    EXPECT_EQ(field_info_list.notice[0].height, 52);

    // Conditions that no longer hold take their notices away.
    plat::wr_i32(sys_para, SP::OFF_BONUS_TURNS, 0);
    plat::wr_u32(resting, CHR::OFF_STATE, CHR::STATE_READY);
    field_info_update();
    EXPECT_EQ(kinds(), (std::vector<int32_t>{10}));
}

TEST_F(FieldInfo, TwoUnitsStartingToRestTogetherComeInOneAfterTheOther) {
    UnitSpec(8).state(CHR::STATE_RESTING).make();
    UnitSpec(8).state(CHR::STATE_RESTING).make();
    std::vector<int32_t> counts;
    for (int i = 0; i < 5; i++) {
        field_info_update();
        counts.push_back(field_info_list.count);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 1, 2, 2}));
}

TEST_F(FieldInfo, WhatIsPushedPastTheColumnIsDroppedAndAFullListTakesNoMore) {
    fill(40);
    plat::wr_u32(sys_para, SP::OFF_QUEST_CURRENT, 300);
    for (int i = 0; i < 3; i++) field_info_update();
    // From the quest's 52 pixels the 38th following notice reaches 1,024: it and those after it are gone.
    ASSERT_EQ(field_info_list.count, 38);
    EXPECT_EQ(field_info_list.notice[0].kind, 10);
    EXPECT_EQ(field_info_list.notice[37].unit_id, 5000 + 36);
    EXPECT_EQ(field_info_list.notice[38].in_use, 0);

    field_info_reset();
    fill(kFieldNotices);
    plat::wr_i32(sys_para, SP::OFF_BONUS_TURNS, 3);
    for (int i = 0; i < 4; i++) field_info_update();
    EXPECT_EQ(field_info_list.count, kFieldNotices) << "no room: the request is not taken";
    EXPECT_EQ(field_info_find_kind(12), nullptr);
    // Even a request forced in before notices too thin to be pushed out keeps the list within its room: the
    // rebuild stops at 100 and the last notice is left out, nothing is written past the list.
    for (FIELD_NOTICE& n : field_info_list.notice) n.height = 1;
    field_info_list.request = FIELD_NOTICE{1, 12, 1, 26, 0, 0, 0, 0, 0};
    field_info_insert();
    EXPECT_EQ(field_info_list.count, kFieldNotices);
    EXPECT_EQ(field_info_list.work_count, kFieldNotices);
    EXPECT_EQ(field_info_list.notice[0].kind, 12);
    EXPECT_EQ(field_info_list.notice[kFieldNotices - 1].unit_id, 5000 + 98);
}

TEST_F(FieldInfo, AtSixtyFramesASecondThePageTurnsEvery157Frames) {
    int32_t turned_at = -1;
    for (int32_t f = 1; f <= 200 && turned_at < 0; f++) {
        field_info_update();
        if (field_info_page == 1) turned_at = f;
    }
    EXPECT_EQ(turned_at, 157);
}

} // namespace
} // namespace main_test
