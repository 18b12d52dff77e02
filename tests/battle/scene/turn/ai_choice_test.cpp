// The special stage units' own choice: the ladder between the five skill slots, rung by rung (one table), an HP
// share without a battle maximum, and the choice on the field: a state for itself when it runs low on HP, a blow from
// where the unit stands, a walk to the cell it strikes from, nothing when no skill can be used.
#include <string>
#include <vector>

#include "act_world.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/turn/btl_ai_choose.hpp"
#include "random_script.hpp"

namespace turn_test {
namespace {

class AiChoice : public ActWorld {
protected:
    struct Slot {
        int32_t cls;
        uint32_t sum, defeats;
    };
    // The slots as the trial left them; pick A of slot s stands on cell 10 + s, pick B on 30 + s.
    static void slots(const std::vector<Slot>& given) {
        btl_ai_reset();
        for (size_t s = 0; s < given.size(); s++) {
            BTL_AI_SLOT& slot = btl_ai_slots[s];
            slot.cls = given[s].cls;
            slot.best_sum = given[s].sum;
            slot.best_defeats = given[s].defeats;
            if (given[s].sum > 0) slot.pick_a = {given[s].sum, 0, static_cast<uint16_t>(10 + s), 50};
            if (given[s].defeats > 0) slot.pick_b = {0, given[s].defeats, static_cast<uint16_t>(30 + s), 50};
        }
    }
    // The decision: "A2" for pick A of slot 2, "-" for none.
    static std::string decided(const uint8_t* actor) {
        const BTL_AI_CHOICE c = btl_ai_decide(actor);
        if (!c.pick) return "-";
        return std::string(c.pick->stand >= 30 ? "B" : "A") + std::to_string(c.slot);
    }
    // A special stage unit of the enemy side: it makes its own choice.
    static uint8_t* special_at(int32_t col, int32_t row) {
        uint8_t* u = unit_at(col, row, 2, 30);
        u[CHR::OFF_MADE_FLAGGED] = 1;
        return u;
    }
};

// Each rung of the ladder with the slots it looks at. The random override is held off (its draws are 99) but in
// its own row; the actor's HP share is given per row.
TEST_F(AiChoice, TheLadderRungByRung) {
    const struct Case {
        const char* rung;
        std::vector<Slot> slots;
        int64_t hp_pct;
        std::vector<int32_t> draws; // the kept table's draws of the override, one per slot with a share
        const char* want;
    } cases[] = {
        {"harm: the best sum", {{0, 6000, 0}, {1, 20000, 0}}, 100, {99, 99}, "A0"},
        {"harm: defeats win", {{0, 9000, 0}, {0, 0, 0}, {0, 3000, 1}}, 100, {99, 99}, "B2"},
        {"little harm, much to heal", {{0, 0, 0}, {0, 2000, 0}, {0, 0, 0}, {1, 12000, 0}}, 100, {99, 99}, "A3"},
        {"a defeat by the first slot still heals", {{0, 3000, 1}, {1, 10000, 0}}, 100, {99, 99}, "A1"},
        {"too little harm: low HP, three quarters",
         {{0, 2000, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {4, 3000, 0}},
         70,
         {99, 99},
         "A4"},
        {"low HP, half", {{4, 1500, 0}}, 45, {99}, "A0"},
        {"low HP, a quarter", {{4, 2000, 0}}, 20, {99}, "A0"},
        {"not at 80 % HP: the second class", {{4, 3000, 0}, {2, 1700, 0}}, 80, {99, 99}, "A1"},
        {"the second class, too little", {{2, 1500, 0}, {3, 3300, 0}}, 100, {99, 99}, "A1"},
        {"the override replaces a better choice",
         {{0, 6000, 0}, {0, 0, 0}, {0, 0, 0}, {2, 4000, 0}},
         100,
         {99, 10},
         "A3"},
        {"last resort: defeats first", {{6, 500, 0}, {5, 100, 1}}, 100, {99, 99}, "B1"},
        {"last resort: the lowest class", {{6, 500, 0}, {5, 100, 0}}, 100, {99, 99}, "A1"},
        {"nothing found", {{0, 0, 0}}, 100, {}, "-"},
    };
    uint8_t* actor = unit_at(8, 3, 2, 30);
    for (const Case& c : cases) {
        slots(c.slots);
        plat::wr_i64(actor, CHR::OFF_BATTLE, 100);
        plat::wr_i64(actor, CHR::OFF_HP, c.hp_pct);
        RandomScript script;
        script.rnd({4}).table(c.draws); // the override looks at slots 0 to 4 in turn
        EXPECT_EQ(decided(actor), c.want) << c.rung;
        EXPECT_EQ(script.table_left(), 0u) << c.rung;
    }
}

// A unit with no battle maximum HP counts as having none of it: the low-HP rung may choose, nothing divides by 0.
TEST_F(AiChoice, NoBattleMaximumHp) {
    uint8_t* actor = unit_at(8, 3, 2, 30);
    plat::wr_i64(actor, CHR::OFF_BATTLE, 0);
    plat::wr_i64(actor, CHR::OFF_HP, 50);
    slots({{4, 4000, 0}});
    RandomScript script;
    script.rnd({4}).table({99});
    EXPECT_EQ(decided(actor), "A0");
}

// Run low on HP, the unit braces itself rather than strike a light blow. Through the command state the trial ranks
// a state on its own side as class 4 (after damage, recovery, revival and a state on the foes), which the low-HP
// rung takes at half HP even with a chance of 10 % (50 + 10 reaches 60); at 80 % it strikes. Ranked as a weaker
// class the bracing would miss that class's threshold of 16, and the blow, the lowest class found, would be struck.
TEST_F(AiChoice, RunLowItBracesItselfThroughTheCommand) {
    constexpr int32_t kBrace = 459; // raises the unit's own tension: 10 % while it holds the first level
    uint8_t* brace = md.skill(kBrace, "きあいため");
    brace[SKL::OFF_SFX_KIND] = 8;
    brace[SKL::OFF_TARGET_KIND] = 3;
    plat::wr_i32(brace, SKL::OFF_AREA_KIND, 1); // the unit itself
    ASSERT_TRUE(md.bind());
    const struct Case {
        int64_t hp_pct;
        int32_t skill, slot, aim_col;
    } cases[] = {{50, kBrace, 1, 5}, {80, kStrike, 0, 4}};
    for (const Case& c : cases) {
        battle_world_clear();
        unit_at(4, 3);
        uint8_t* a = special_at(5, 3);
        plat::wr_i32(a, CHR::skillset_entry(0, 1), kBrace);
        btl_status_add(a, kStatusTension, kStatusPermanentTurns, 0, 0);
        plat::wr_i64(a, CHR::OFF_HP, btl_unit::battle_value(a, 0) * c.hp_pct / 100);
        btl_act_begin(a);
        RandomScript script;
        script.table(std::vector<int32_t>(200, 99)); // no share of the override beats 99
        frame([] { btl_act_tick(); });
        EXPECT_EQ(btl_ai_slots[0].cls, 0) << "the blow harms";
        EXPECT_LT(btl_ai_slots[0].best_sum, 2500u) << "too light a blow for the harm rungs";
        EXPECT_EQ(btl_ai_slots[1].cls, 4) << "the bracing is a state on the own side";
        EXPECT_EQ(btl_ai_slots[1].best_sum, 1000u);
        EXPECT_EQ(plat::rd_i32(a, CHR::OFF_SEL_SKILL), c.skill) << c.hp_pct;
        EXPECT_EQ(plat::rd_i32(a, CHR::OFF_SEL_ENTRY), c.slot) << c.hp_pct;
        EXPECT_EQ(btl_act_state, kActExecute) << "from where it stands";
        EXPECT_EQ(btl_act_aim, btl_cell(c.aim_col, 3)) << c.hp_pct;
    }
}

// Next to a party member the unit strikes from where it stands, aiming at the member's cell.
TEST_F(AiChoice, StrikesFromWhereItStands) {
    uint8_t* mate = unit_at(4, 3);
    uint8_t* a = special_at(5, 3);
    btl_act_begin(a);
    ASSERT_EQ(btl_ai_choose_action(), 1);
    EXPECT_EQ(btl_act_state, kActExecute);
    EXPECT_EQ(btl_act_aim, btl_cell(4, 3));
    EXPECT_EQ(btl_act_target, unit_id(mate));
    EXPECT_EQ(plat::rd_i32(a, CHR::OFF_SEL_SKILL), kStrike);
    EXPECT_EQ(plat::rd_i32(a, CHR::OFF_SEL_ENTRY), 0);
    EXPECT_EQ(a[CHR::OFF_CHOICE_MARK], 1);
    EXPECT_EQ(plat::rd_i32(a, CHR::OFF_SKILL_OVERRIDE), 0) << "the override is cleared";
    EXPECT_EQ(btl_unit::cell(a), btl_cell(5, 3)) << "back on its cell";
    EXPECT_GE(btl_ai_aim_count[0][btl_cell(4, 3)], 1);
}

// Out of reach the unit walks to a cell beside the member and strikes at the aim it chose.
TEST_F(AiChoice, WalksToWhereItStrikesFrom) {
    uint8_t* mate = unit_at(4, 3);
    uint8_t* a = special_at(7, 3);
    btl_act_begin(a);
    ASSERT_EQ(btl_ai_choose_action(), 1);
    EXPECT_EQ(btl_act_state, kActWalk);
    EXPECT_EQ(btl_act_auto, kAutoAimFixed);
    EXPECT_EQ(btl_act_aim, btl_cell(4, 3));
    EXPECT_EQ(btl_act_target, unit_id(mate));
    const int32_t goal = btl_act_goal;
    EXPECT_EQ(std::abs(goal % BTL_STRIP_COLS - 4) + std::abs(goal / BTL_STRIP_COLS - 3), 1) << "beside the member";
    EXPECT_EQ(btl_unit::cell(a), btl_cell(7, 3)) << "it has not moved yet";
}

// No skill of the set can be used: the ordinary enemy logic goes on.
TEST_F(AiChoice, NoUsableSkillChoosesNothing) {
    unit_at(4, 3);
    uint8_t* a = special_at(5, 3);
    for (uint32_t e = 0; e < CHR::SKILLSET_SLOTS; e++) plat::wr_i32(a, CHR::skillset_entry(0, e), 0);
    btl_act_begin(a);
    EXPECT_EQ(btl_ai_choose_action(), 0);
    EXPECT_EQ(btl_act_state, kActCommand);
    EXPECT_EQ(a[CHR::OFF_CHOICE_MARK], 0);
}

} // namespace
} // namespace turn_test
