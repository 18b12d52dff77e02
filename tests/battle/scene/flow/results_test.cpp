// The end of a stage as the player sees it: the cut-in, the result lines of a won quest and of a cleared treasure
// map, what a failed stage leaves out, and the screen the sortie goes back to; the demon king's rewards.
#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/growth/experience.hpp"
#include "data/item.hpp"
#include "data/para_layout.hpp"
#include "flow_world.hpp"
#include "gfx/sprite_pool.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "ui/message/mes_queue.hpp"

namespace flow_test {
namespace {

constexpr int32_t kQuestDef = 5;
constexpr int32_t kHerb = 2100;

class Results : public FlowWorld {
protected:
    // The field entered with the hero alone; then a stage of the sortie kind runs there, as the stage builder
    // leaves it, with no enemy left: the player's turn finds it over.
    void field() {
        new_field();
        hero_at(4, 3);
        enter_field();
    }
    void stage(uint32_t kind, int32_t target, int64_t turns = 1) {
        set_u32(SP::OFF_RUN_KIND, kind);
        set_u32(kind == 1 ? SP::OFF_RUN_MAP : SP::OFF_RUN_QUEST, static_cast<uint32_t>(target));
        set_i64(SP::OFF_STAGE_EXP, 1234);
        set_i64(SP::OFF_STAGE_GOLD, 56);
        set_i64(SP::OFF_TURN_COUNTER, turns);
        set_i64(SP::OFF_TURN_LIMIT, 10);
        set_u32(SP::OFF_SORTIE_LIST, static_cast<uint32_t>(unit_id(hero_unit_get())));
        set_u32(SP::OFF_SORTIE_COUNT, 1);
        set_u32(SP::OFF_SORTIE_COUNT_COPY, 1);
        set_u32(SP::OFF_MISSION_FLAG, 1);
    }
    int32_t a_quest() {
        uint8_t* def = md.record(para::TBL_QUEST, kQuestDef);
        plat::wr_u32(def, QUESTP::OFF_LEVEL, 1);
        plat::wr_u32(def, QUESTP::OFF_OFFER_ANY, 1);
        plat::wr_u32(def, QUESTP::OFF_KIND, 1);
        EXPECT_EQ(quest_offer_fixed(kQuestDef), 1);
        for (int32_t i = 0; i < quest_count(); i++)
            if (plat::rd_i32(quest_at(i), QUEST::OFF_DEFINITION) == kQuestDef)
                return plat::rd_i32(quest_at(i), QUEST::OFF_ID);
        return 0;
    }
    // The result reached from the player's turn; `step` the result step it waits in.
    void to_the_result(int32_t step) {
        ASSERT_TRUE(run_until([step] { return btl_phase == kPhaseResult && btl_phase_step == step; }, 300));
    }
    // Each line read with a confirm, until all are shown.
    void read_the_lines() {
        for (int i = 0; i < 600 && !mes_queue_done(); i++) frame(mes_queue.state == kQueueWaiting ? KEY_ENTER : 0);
        ASSERT_TRUE(mes_queue_done());
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < mes_queue.count; i++) out.push_back(mes_queue_slot(i));
        return out;
    }
    // The lines read: a confirm, then frames until the mode asked for is current.
    bool back_to(int32_t mode) {
        confirm();
        return run_until(
            [mode] {
                if (ingame_state != kInGameMain) ingame_state = kInGameMain; // a story event: read at once
                return main_mode_cur == mode;
            },
            500);
    }
};

// A won quest: its experience and gold in the lines and paid, the quest completed and counted, the units of the
// sortie credited, the mission over and the quest board asked for.
TEST_F(Results, AWonQuestStage) {
    field();
    const int32_t quest = a_quest();
    ASSERT_NE(quest, 0);
    const int64_t pool = i64(SP::OFF_EXP_POOL), gold = i64(SP::OFF_GOLD);
    stage(2, quest);
    to_the_result(10);
    read_the_lines();
    if (HasFatalFailure()) return;
    EXPECT_EQ(btl_result, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"１２３４　の経験値を得た！！", "５６Ｇ　を手に入れた！！"}));
    EXPECT_EQ(i64(SP::OFF_EXP_POOL), pool + 1234);
    EXPECT_EQ(i64(SP::OFF_GOLD), gold + 56);
    ASSERT_TRUE(back_to(MAIN_MODE_QUEST));
    EXPECT_EQ(main_input_lock, 0) << "the board reads the player's input: the lock the mission's end set is over";
    EXPECT_EQ(u32(SP::OFF_MISSION_FLAG), 0u);
    EXPECT_EQ(i64(SP::OFF_STAT_QUESTS_COMPLETED), 1);
    EXPECT_EQ(plat::rd_i64(hero_unit_get(), CHR::OFF_QUEST_WINS), 1);
    EXPECT_EQ(quest_find(quest), nullptr) << "completed: off the board";
    EXPECT_EQ(sys_para[SP::OFF_QUESTS_DONE + kQuestDef], 1);
}

// A failed quest pays nothing, shows no line, plays no event, counts the quest's attempt and goes back to the board.
TEST_F(Results, AFailedQuestStage) {
    field();
    set_u32(SP::OFF_QUEST_EVENT, 163);
    const int64_t pool = i64(SP::OFF_EXP_POOL), tries = i64(SP::OFF_STAT_QUESTS);
    stage(2, 0, 11); // past the turn limit
    to_the_result(50);
    EXPECT_EQ(btl_result, 2);
    EXPECT_EQ(mes_queue.count, 0);
    EXPECT_EQ(i64(SP::OFF_STAT_QUESTS), tries + 1);
    ASSERT_TRUE(back_to(MAIN_MODE_QUEST));
    EXPECT_EQ(event_queue.count == 0 || event_queue.ids[0] != 163, true) << "no clear event";
    EXPECT_EQ(i64(SP::OFF_EXP_POOL), pool);
    EXPECT_EQ(i64(SP::OFF_STAT_QUESTS_COMPLETED), 0);
    EXPECT_EQ(plat::rd_i64(hero_unit_get(), CHR::OFF_QUEST_WINS), 0);
}

// A three-star map cleared by one unit that stood to the end gives six items (4 + 1 + 1), each on its line; the map
// screen is asked for.
TEST_F(Results, AThreeStarMapClearedAlone) {
    field();
    uint8_t* map = tizu_alloc();
    ASSERT_NE(map, nullptr);
    tizu_rec_set_stars(map, 3);
    // The map has no drop of its own: every item is a random one the player has had, the herb.
    md.item(kHerb, "ハーブ")[ITEMD::OFF_RANK_BAND] = 1;
    sys_para[SP::OFF_ITEM_OBTAINED + kHerb] = 1;
    const int32_t herbs = bag_count_of(kHerb);
    stage(1, plat::rd_i32(map, TIZU::OFF_ID));
    to_the_result(10);
    read_the_lines();
    if (HasFatalFailure()) return;
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 2u + 1u + 6u) << "experience, gold, the new map and six items";
    for (size_t i = 3; i < got.size(); i++)
        EXPECT_EQ(got[i], std::string(bag_item_name(bag_handle_stack(kHerb))) + "を手に入れた！！") << i;
    EXPECT_EQ(bag_count_of(kHerb), herbs + 6);
    ASSERT_TRUE(back_to(MAIN_MODE_TIZU));
}

// The cut-in fades in over 480 time units: opaque on the 31st frame at 60 frames a second, then given back.
TEST_F(Results, TheCutInFadesInHalfASecond) {
    field();
    btl_result = 2;
    btl_timer = 0;
    btl_banner_load();
    int32_t frames = 1;
    while (!btl_banner_fade() && frames < 100) frames++;
    EXPECT_EQ(frames, 31);
    const TEX_DATA* picture = btl_ui_tex[kBtlTexResult];
    ASSERT_NE(picture, nullptr) << "the demo's failure cut-in";
    int32_t shown = 0;
    for (const SPR_DATA& sp : spr_table)
        if (sp.used && sp.tex == picture) shown += sp.visible && sp.a == 255 && sp.priority == 25 ? 1 : 0;
    EXPECT_EQ(shown, 1);
    btl_banner_release();
    EXPECT_EQ(btl_ui_tex[kBtlTexResult], nullptr);
}

// The demon king's gold grows with the adventure level up to level 500; its experience follows the level curve.
TEST_F(Results, TheDemonKingsRewards) {
    for (int64_t lvl : {120, 500, 800}) {
        main_term();
        field();
        set_i64(SP::OFF_ADVENTURE_LEVEL, lvl);
        const int64_t gold = i64(SP::OFF_GOLD);
        btl_phase = kPhaseMaouPrep;
        ASSERT_TRUE(run_until([] { return btl_phase == kPhaseMaou && btl_phase_step == 10; }, 200)) << lvl;
        const int64_t paid = std::min<int64_t>(lvl, 500) * 200;
        EXPECT_EQ(i64(SP::OFF_STAGE_GOLD), paid) << lvl;
        EXPECT_EQ(i64(SP::OFF_GOLD), gold + paid) << lvl;
        EXPECT_EQ(i64(SP::OFF_STAGE_EXP), level_curve(lvl) * 20) << lvl;
        ASSERT_GE(mes_queue.count, 3);
        EXPECT_EQ(std::string(mes_queue_slot(1)).find("Ｇ　を手に入れた！！") != std::string::npos, true);
    }
}

} // namespace
} // namespace flow_test
