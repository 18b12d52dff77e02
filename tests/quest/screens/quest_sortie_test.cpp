// A sortie from the quest board as a player makes it: the board opened from the system bar lists a generated quest;
// a click on it plays its client's event, whose first answer takes the quest; the set-up screen opens with the
// generated quest's four places; four units dragged from the character window onto the formation cells; the launch
// fades out, builds the sortie list with each unit on its cell and asks for the stage mode.
#include "data/chr_para_layout.hpp"
#include "sortie_world.hpp"

namespace sortie_test {
namespace {

using QuestSortie = SortieWorld;

TEST_F(QuestSortie, AGeneratedQuestTakenLaunchesFourUnitsOnTheirCells) {
    new_field();
    const std::vector<int32_t> ids = companions(4);
    const int32_t quest = generated_quest();
    open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
    ASSERT_NE(sakaba_list_win, nullptr);
    ASSERT_EQ(quest_board.shown_count, 1);
    EXPECT_EQ(quest_board.shown[0], quest);

    // The row: its client, the quest's description and reward; the information window shows it while hovered.
    point(kListRowX, list_row_y(0));
    frame();
    ASSERT_NE(quest_board.info, nullptr);
    EXPECT_EQ(quest_board.info_shown, quest);
    tap(kListRowX, list_row_y(0));
    EXPECT_EQ(quest_board.selected, quest);
    EXPECT_EQ(quest_board.event_state, kQuestEvAnswer);
    ASSERT_TRUE(read_until_choice());
    EXPECT_EQ(event_choice_mode, 12); // the quest's kind
    answer(0);                        // "ひきうける", the first answer
    ASSERT_TRUE(event_over());
    EXPECT_EQ(event_choice_result, 0);

    // The set-up screen of the quest: four usable cells in the quest area's first group.
    ASSERT_TRUE(run_until([] { return btl_setup_outer == kSetupRunning && settled(); }, 100));
    EXPECT_EQ(btl_setup_purpose, kSortieQuest);
    EXPECT_EQ(btl_setup_target, quest);
    EXPECT_EQ(btl_setup_capacity, 4);
    EXPECT_EQ(btl_setup_area, 0);
    EXPECT_EQ(go_win.open, 1);
    EXPECT_EQ(go_win_purpose, kGoWinQuestSetup);
    EXPECT_EQ(btl_setup_limit(), 0);

    // Each row of the window onto its own cell: rows 1-4 hold the companions (the hero stays in row 0).
    std::vector<int32_t> placed;
    for (int32_t i = 0; i < 4; i++) {
        const int32_t row = i + 1;
        const int32_t id = go_win_id_at(go_win_first() + row);
        ASSERT_GE(id, 0);
        drag(kGoRowX, go_row_y(row), cell_x(i), cell_y(i));
        EXPECT_EQ(formation_slot_id(0, 0, i), id) << "cell " << i;
        EXPECT_EQ(go_win_drag_state, kGoDragIdle);
        placed.push_back(id);
    }
    EXPECT_EQ(btl_setup_limit(), 4);
    EXPECT_EQ(std::vector<int32_t>(placed.begin(), placed.end()).size(), ids.size());

    // The launch: a fade to black, then the sortie list and the stage mode.
    tap(74, 250);
    EXPECT_EQ(btl_setup_launch, 210);
    ASSERT_TRUE(
        run_until([] { return main_mode_req == MAIN_MODE_NEXT_STAGE || main_mode_cur == MAIN_MODE_NEXT_STAGE; }, 100));
    ASSERT_EQ(plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT), 4u);
    for (int32_t i = 0; i < 4; i++) {
        const int32_t id = plat::rd_i32(sys_para, SP::OFF_SORTIE_LIST + 4 * i);
        EXPECT_EQ(id, placed[i]);
        const uint8_t* u = chr_get_by_id(id);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SORTIE_POS), i);
        EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_STANDING);
        EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), plat::rd_i64(u, CHR::OFF_FINAL));
    }
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_QUEST_REWARD_UNIT), placed[0]);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_RUN_KIND), 2u);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST), quest);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_RUN_MAP), 1);
}

} // namespace
} // namespace sortie_test
