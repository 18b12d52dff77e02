// The formation slots and what a launch makes of them: the capacity by purpose and target, the drops the cells take
// or refuse, the last limit-break quest's ten, the sortie list with each limit-break quest's flags, and the
// expedition parties written on their maps.
#include "data/chr_para_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/ui_calls.hpp"
#include "quest/formation.hpp"
#include "quest/haken_power.hpp"
#include "quest_world.hpp"

namespace quest_test {
namespace {

class Formation : public QuestWorld {
protected:
    void SetUp() override {
        QuestWorld::SetUp();
        btl_setup_active = 0;
        go_win_purpose = 0;
    }
    void TearDown() override {
        btl_setup_active = 0;
        btl_setup_capacity = 0;
        btl_setup_purpose = 0;
        go_win_purpose = 0;
        QuestWorld::TearDown();
    }
    // A fixed quest of the definition (max sortie dword 51), chosen on the board; its id.
    int32_t fixed(int32_t d, uint32_t max_sortie = 10) {
        def(d).any().set(QUESTP::OFF_MAX_SORTIE, max_sortie);
        uint8_t* q = quest_alloc();
        plat::wr_i32(q, QUEST::OFF_DEFINITION, d);
        const int32_t id = plat::rd_i32(q, QUEST::OFF_ID);
        select(id);
        return id;
    }
    int32_t generated() {
        uint8_t* q = quest_alloc();
        q[QUEST::OFF_GENERATED] = 1;
        plat::wr_i32(q, QUEST::OFF_KIND, 12);
        const int32_t id = plat::rd_i32(q, QUEST::OFF_ID);
        select(id);
        return id;
    }
    // A ready unit of the player (state 0) within its cost limit.
    uint8_t* ready(int64_t cost_limit = 100) {
        uint8_t* u = UnitSpec(8).make();
        plat::wr_i64(u, CHR::OFF_COST_LIMIT, cost_limit);
        return u;
    }
    static int32_t id(const uint8_t* u) { return plat::rd_i32(u, CHR::OFF_UNIT_ID); }
    int32_t u32(uint32_t off) { return plat::rd_i32(sys_para, off); }
};

TEST_F(Formation, TheCapacityComesFromTheTargetAndSettingItEmptiesTheFirstGroup) {
    const int32_t quest = generated();
    formation_slot_set(0, 0, 3, 301);
    formation_slot_set(0, 1, 3, 302);
    btl_setup_target_set(kSortieQuest, quest);
    EXPECT_TRUE(btl_setup_is_open());
    EXPECT_EQ(btl_setup_capacity_get(), 4);
    EXPECT_EQ(formation_slot_id(0, 0, 3), 0);   // group 0 of the area emptied
    EXPECT_EQ(formation_slot_id(0, 1, 3), 302); // the other groups kept

    btl_setup_target_set(kSortieQuest, fixed(7, 6));
    EXPECT_EQ(btl_setup_capacity_get(), 6);
    btl_setup_target_set(kSortieQuest, fixed(8, 99));
    EXPECT_EQ(btl_setup_capacity_get(), 16);

    struct {
        int32_t purpose, area, stars, capacity;
    } maps[] = {{kSortieTizu, 1, 0, 10}, {kSortieHaken, 2, 1, 8}, {kSortieTansaku, 3, 2, 6}, {kSortieTizu, 1, 3, 4}};
    for (const auto& m : maps) {
        uint8_t* r = blank_map(0, m.stars);
        r[TIZU::OFF_PARTY_MAX] = static_cast<uint8_t>(m.capacity);
        formation_slot_set(m.area, 0, 0, 301);
        btl_setup_target_set(m.purpose, id_of(r));
        EXPECT_EQ(btl_setup_area, m.area);
        EXPECT_EQ(btl_setup_capacity_get(), m.capacity);
        EXPECT_EQ(formation_slot_id(m.area, 0, 0), 0);
    }
    EXPECT_EQ(formation_slot_id(4, 0, 0), 0);
    EXPECT_EQ(formation_slot_id(-1, 0, 0), 0); // outside the slots: nothing
    EXPECT_EQ(formation_area_of(63), -1);
}

TEST_F(Formation, ACellTakesAFreeUnitWithinItsCostAndTheCapacity) {
    btl_setup_target_set(kSortieQuest, generated());
    uint8_t* a = ready();
    uint8_t* b = ready();
    uint8_t* over = ready(10);
    plat::wr_i64(over, CHR::OFF_COST_USED, 11);
    // A drop moves the unit: it leaves the slot it stood in.
    EXPECT_TRUE(btl_setup_drop(0, a));
    EXPECT_TRUE(btl_setup_drop(2, a));
    EXPECT_EQ(btl_setup_cell_unit(0), 0);
    EXPECT_EQ(btl_setup_cell_unit(2), id(a));
    EXPECT_TRUE(btl_setup_drop(3, b));
    EXPECT_FALSE(btl_setup_drop(4, b)); // beyond the four places
    EXPECT_FALSE(btl_setup_can_drop(4, b));
    EXPECT_FALSE(btl_setup_drop(1, over)); // its equipment costs more than it may carry
    EXPECT_EQ(btl_setup_cell_unit(1), 0);
    EXPECT_FALSE(btl_setup_drop(1, nullptr));
    EXPECT_TRUE(btl_setup_in_party(a));
    EXPECT_FALSE(btl_setup_in_party(over));
    EXPECT_EQ(btl_setup_group_ready_count(0), 2);
    // A unit away from the castle stands in its slot but is not ready.
    plat::wr_u32(b, CHR::OFF_STATE, CHR::STATE_DISPATCHED);
    EXPECT_EQ(btl_setup_ready_count_get(), 1);
    btl_setup_unit_remove(a);
    EXPECT_FALSE(btl_setup_in_party(a));
    btl_setup_group_clear();
    EXPECT_EQ(btl_setup_cell_unit(3), 0);
}

TEST_F(Formation, ALimitBreakQuestKeepsUnitsOutAndTheLastLaunchesOnlyWithTen) {
    // Quest 111 takes only units whose cost limit reaches 999.
    go_win_purpose = kSortieQuest;
    btl_setup_target_set(kSortieQuest, fixed(111));
    EXPECT_TRUE(btl_setup_limit_break_active());
    uint8_t* weak = ready(100);
    uint8_t* strong = ready(999);
    EXPECT_FALSE(btl_setup_unit_free(weak));
    EXPECT_FALSE(btl_setup_drop(0, weak));
    EXPECT_TRUE(btl_setup_drop(0, strong));

    // Quest 115: nine ready units launch nothing, ten do.
    btl_setup_target_set(kSortieQuest, fixed(115));
    std::vector<uint8_t*> units;
    for (int32_t i = 0; i < 10; i++) {
        uint8_t* u = ready(5000);
        u[CHR::OFF_LIMIT_BREAK_MARKS] = u[CHR::OFF_LIMIT_BREAK_MARKS + 1] = 1;
        u[CHR::OFF_LIMIT_BREAK_MARKS + 2] = u[CHR::OFF_LIMIT_BREAK_MARKS + 3] = 1;
        units.push_back(u);
    }
    for (int32_t i = 0; i < 9; i++) ASSERT_TRUE(btl_setup_drop(i, units[i]));
    EXPECT_EQ(btl_setup_group_ready_count(0), 9);
    EXPECT_EQ(btl_setup_limit(), 0);
    ASSERT_TRUE(btl_setup_drop(9, units[9]));
    EXPECT_EQ(btl_setup_limit(), 10);
    // A generated quest counts what is ready.
    btl_setup_target_set(kSortieQuest, generated());
    btl_setup_drop(0, units[0]);
    EXPECT_EQ(btl_setup_limit(), 1);
    EXPECT_FALSE(btl_setup_limit_break_active());
}

TEST_F(Formation, TheSortieListTakesTheReadyUnitsWithTheLimitBreakQuestsRules) {
    struct Case {
        int32_t definition; // 0: a generated quest
        bool no_drop, enemy_first, sequence, limit_break;
    } cases[] = {{0, false, false, false, false}, {110, true, true, false, true}, {111, true, false, false, true},
                 {112, true, true, false, true},  {113, true, true, false, true}, {114, true, false, true, true},
                 {115, true, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        world_clear();
        save_tizu_unpack();
        btl_setup_target_set(kSortieQuest, c.definition ? fixed(c.definition) : generated());
        plat::wr_u32(sys_para, SP::OFF_ENEMY_SEQ_POS, 7); // left from an earlier sortie
        uint8_t* first = ready(5000);
        uint8_t* away = ready(5000);
        uint8_t* third = ready(5000);
        plat::wr_i64(first, CHR::OFF_FINAL, 120);
        plat::wr_i64(first, CHR::OFF_HP, 3);
        formation_slot_set(0, 0, 1, id(first));
        formation_slot_set(0, 0, 2, id(away));
        formation_slot_set(0, 0, 3, id(third));
        plat::wr_u32(away, CHR::OFF_STATE, CHR::STATE_DISPATCHED);
        sortie_party_build();
        ASSERT_EQ(u32(SP::OFF_SORTIE_COUNT), 2);
        EXPECT_EQ(u32(SP::OFF_SORTIE_LIST), id(first));
        EXPECT_EQ(u32(SP::OFF_SORTIE_LIST + 4), id(third));
        EXPECT_EQ(u32(SP::OFF_SORTIE_CANDIDATE_COUNT), 2);
        EXPECT_EQ(plat::rd_i32(first, CHR::OFF_SORTIE_POS), 1);
        EXPECT_EQ(plat::rd_i32(third, CHR::OFF_SORTIE_POS), 3);
        EXPECT_EQ(plat::rd_u32(first, CHR::OFF_STATE), CHR::STATE_STANDING);
        EXPECT_EQ(plat::rd_u32(away, CHR::OFF_STATE), CHR::STATE_DISPATCHED);
        EXPECT_EQ(u32(SP::OFF_QUEST_REWARD_UNIT), id(first));
        EXPECT_EQ(sys_para[SP::OFF_DROP_BLOCK] != 0, c.no_drop);
        EXPECT_EQ(sys_para[SP::OFF_FIELD_PHASE5] != 0, c.enemy_first);
        EXPECT_EQ(u32(SP::OFF_STAGE_SCALE_FLAG) != 0, c.sequence);
        EXPECT_EQ(u32(SP::OFF_LIMIT_BREAK_MODE) != 0, c.limit_break);
        EXPECT_EQ(first[CHR::OFF_SORTIE_MEMBER] != 0, c.limit_break);
        EXPECT_EQ(u32(SP::OFF_ENEMY_SEQ_POS), 0);
        if (!c.limit_break) {
            EXPECT_EQ(plat::rd_i64(first, CHR::OFF_HP), 120);
        }
    }
}

TEST_F(Formation, AnExpeditionPartyIsWrittenOnAnIdleMapUpToItsSize) {
    uint8_t* r = blank_map(0, 2);
    r[TIZU::OFF_PARTY_MAX] = 3;
    r[TIZU::OFF_TURN_LIMIT] = 20;
    const int32_t map = id_of(r);
    btl_setup_target_tizu(map);
    btl_setup_target_set(kSortieHaken, map);
    EXPECT_FALSE(haken_register()); // nobody in the group
    std::vector<uint8_t*> units;
    for (int32_t i = 0; i < 5; i++) {
        units.push_back(ready());
        formation_slot_set(2, 0, i, id(units.back()));
    }
    plat::wr_u32(units[0], CHR::OFF_STATE, CHR::STATE_STANDING); // on the field: not free
    ASSERT_TRUE(haken_register());
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_PARTY_SIZE), 3);
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_PARTY), id(units[1]));
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_PARTY + 8), id(units[3]));
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_LENGTH), haken_duration(r));
    EXPECT_GT(plat::rd_i32(r, TIZU::OFF_LENGTH), 0);
    EXPECT_TRUE(tansaku_register());
    EXPECT_EQ(plat::rd_i32(r, TIZU::OFF_LENGTH), tansaku_duration(r));
    // A map already away or regenerating is refused, as is a target that is no map.
    plat::wr_i32(r, TIZU::OFF_STATUS, TIZU::ST_HAKEN);
    EXPECT_FALSE(haken_register());
    EXPECT_FALSE(tansaku_register());
    btl_setup_target_tizu(0);
    EXPECT_FALSE(haken_register());
}

TEST_F(Formation, AQuestTargetSetsItsEventsAndTexts) {
    def(9).any().set(QUESTP::OFF_EVENT_ACCEPT, 286).set(QUESTP::OFF_EVENT_WIN, 287).set(QUESTP::OFF_STAGE, 33);
    uint8_t* q = quest_alloc();
    plat::wr_i32(q, QUEST::OFF_DEFINITION, 9);
    plat::wr_i32(q, QUEST::OFF_AREA, 281);
    plat::wr_i32(q, QUEST::OFF_CLIENT, 5);
    plat::wr_i32(q, QUEST::OFF_PLACE, 5);
    const int32_t id = plat::rd_i32(q, QUEST::OFF_ID);
    btl_setup_target_quest(id);
    EXPECT_EQ(u32(SP::OFF_RUN_KIND), 2);
    EXPECT_EQ(u32(SP::OFF_RUN_MAP), 33);
    EXPECT_EQ(u32(SP::OFF_RUN_QUEST), id);
    EXPECT_EQ(u32(SP::OFF_QUEST_TOWNSPERSON), 281);
    EXPECT_EQ(u32(SP::OFF_QUEST_PLACE), 5);
    EXPECT_EQ(u32(SP::OFF_QUEST_EVENT_ACCEPT), 286);
    EXPECT_EQ(u32(SP::OFF_QUEST_EVENT), 287);
    EXPECT_STREQ(mes_subst_text(50), "森");
    EXPECT_STREQ(mes_subst_text(51), "ｘｘｘＧ");
    // No target: the words cleared and the default texts.
    btl_setup_target_clear();
    EXPECT_EQ(u32(SP::OFF_RUN_KIND), 0);
    EXPECT_EQ(u32(SP::OFF_QUEST_EVENT), 0);
    EXPECT_STREQ(mes_subst_text(50), "塔");
}

} // namespace
} // namespace quest_test
