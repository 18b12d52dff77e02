// How far an action reaches: by its target kind and range value, the masteries, the aura kinds and the trial rules;
// which side it targets and which shapes hit only their aim.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace reach_test {

constexpr int32_t kFireSpell = 48; // of the family whose second mastery is ability 1146

class Reach : public RulesWorld {
protected:
    // The base class prepares the world first; the data added after it serves the mastery cases of
    // the reach table.
    void SetUp() override {
        RulesWorld::SetUp();
        boomerangs_and_staves();
        md.skill(kFireSpell);
    }
    // Writes just the target kind byte and the 32-bit range. The record keeps both until the next
    // call, so a case has to pass the two of them, even where one is 0.
    void set_skill(int32_t id, uint8_t target_kind, int32_t range) {
        uint8_t* r = md.record(para::TBL_SKILL, id);
        r[SKL::OFF_TARGET_KIND] = target_kind;
        plat::wr_i32(r, SKL::OFF_RANGE, range);
    }
};

TEST_F(Reach, ByTargetKindRangeMasteriesAurasAndTrials) {
    // Rows fill these fields by position, so a new field or a changed order must be carried
    // through the whole table. The aura fields count units of that kind; weapon 0 and an empty
    // abilities list mean none. An ability listed twice counts as level 2: kFireSpell with 1146
    // twice reaches 3 + 2 = 5, or 1 + 2 = 3 when range 1 holds the base to one cell.
    struct Case {
        const char* what;
        int32_t skill;
        uint8_t target_kind;
        int32_t range;
        uint32_t side;
        int32_t aura683, aura707, trial;
        std::vector<int32_t> abilities;
        int32_t weapon, want;
    } cases[] = {
        // what, skill, target kind, range, side, kind 683, kind 707, trial, abilities, weapon, reach
        {"target kind 0 reaches nothing", 400, 0, 0, 1, 0, 0, 0, {}, 0, 0},
        {"target kind 1 reaches nothing", 400, 1, 0, 1, 0, 0, 0, {}, 0, 0},
        {"target kind 2 reaches one cell", 400, 2, 0, 1, 0, 0, 0, {}, 0, 1},
        {"target kind 3 takes the first reach value", 400, 3, 0, 1, 0, 0, 0, {}, 0, 3},
        {"target kind 4 takes the second", 400, 4, 0, 1, 0, 0, 0, {}, 0, 5},
        {"target kind 5 takes the second", 400, 5, 0, 1, 0, 0, 0, {}, 0, 5},
        {"another target kind takes the first", 400, 7, 0, 1, 0, 0, 0, {}, 0, 3},
        {"range 1 holds it to one cell", 400, 3, 1, 1, 0, 0, 0, {}, 0, 1},
        {"range 8 too", 400, 4, 8, 1, 0, 0, 0, {}, 0, 1},
        {"range 10 too", 400, 3, 10, 1, 0, 0, 0, {}, 0, 1},
        {"range 1 of target kind 0 stays 0", 400, 0, 1, 1, 0, 0, 0, {}, 0, 0},
        {"a held reach ignores the auras and the trial", 400, 3, 1, 1, 4, 0, 15, {}, 0, 1},
        {"a held reach still takes its masteries", kFireSpell, 3, 1, 1, 0, 0, 0, {1146, 1146}, 0, 3},
        {"range 2 adds 1 for target kind 3", 400, 3, 2, 1, 0, 0, 0, {}, 0, 4},
        {"range 4 adds 3", 400, 3, 4, 1, 0, 0, 0, {}, 0, 6},
        {"range 3 adds nothing for target kind 4", 400, 4, 3, 1, 0, 0, 0, {}, 0, 5},
        {"range 5 adds 1 for target kind 4", 400, 4, 5, 1, 0, 0, 0, {}, 0, 6},
        {"range 7 adds 3 for target kind 5", 400, 5, 7, 1, 0, 0, 0, {}, 0, 8},
        {"range 6 adds nothing for target kind 3", 400, 3, 6, 1, 0, 0, 0, {}, 0, 3},
        {"range 9 adds nothing", 400, 3, 9, 1, 0, 0, 0, {}, 0, 3},
        {"the second family mastery adds its level", kFireSpell, 3, 0, 1, 0, 0, 0, {1146, 1146}, 0, 5},
        {"the weapon mastery adds with the weapon", kBoomerangSkill, 3, 0, 1, 0, 0, 0, {1168}, kBoomerang, 4},
        {"and nothing with another weapon", kBoomerangSkill, 3, 0, 1, 0, 0, 0, {1168}, kStaff, 3},
        {"an enemy adds kind 707 and keeps no floor", 400, 0, 0, 2, 0, 1, 0, {}, 0, 1},
        {"an enemy ignores kind 683 and the trial", 400, 3, 0, 2, 3, 2, 17, {}, 0, 5},
        {"two of kind 683 bring 3 down to 1", 400, 3, 0, 1, 2, 0, 0, {}, 0, 1},
        {"four still leave 1", 400, 3, 0, 1, 4, 0, 0, {}, 0, 1},
        {"a reach of 0 stays 0", 400, 0, 0, 1, 2, 0, 0, {}, 0, 0},
        {"射程半分 halves, rounding up", 400, 4, 0, 1, 0, 0, 15, {}, 0, 3},
        {"射程半分 keeps at least 1", 400, 2, 0, 1, 0, 0, 15, {}, 0, 1},
        {"射程１ makes it 1", 400, 4, 0, 1, 0, 0, 17, {}, 0, 1},
    };
    for (const Case& c : cases) {
        // Without this the aura units of earlier cases would stay on the field and change the
        // reach of later ones.
        battle_world_clear();
        // Set for trial 0 too, so that a trial from the row before cannot carry over.
        current_trial(c.trial);
        set_skill(c.skill, c.target_kind, c.range);
        // Aura units stand on side 2 whichever side is tested. Kind 683 takes one cell a piece
        // from a side 1 unit: 3 - 2 = 1, while four would give -1 and are held at 1.
        for (int32_t i = 0; i < c.aura683; i++) BattleUnit(683).side(2).make();
        for (int32_t i = 0; i < c.aura707; i++) BattleUnit(707).side(2).make();
        BattleUnit u(c.side == 2 ? 30 : 8);
        // The two reach values differ so that the result tells which one was taken. The odd 5 also
        // shows how halving rounds: 2.5 becomes 3.
        u.side(c.side).stat(13, 3).stat(14, 5);
        if (!c.abilities.empty()) u.specials(c.abilities);
        if (c.weapon) u.equip({c.weapon});
        EXPECT_EQ(btl_skill_reach(u.make(), c.skill), c.want) << c.what;
    }
    EXPECT_EQ(btl_skill_reach(nullptr, 400), 0);
}

TEST_F(Reach, TheActiveActionsReach) {
    set_skill(400, 4, 0);
    uint8_t* u = BattleUnit(8).side(1).stat(13, 3).stat(14, 6).skill(400).make();
    // No skill is passed: the action comes from the unit's own selection. Target kind 4 with range
    // 0 takes the second reach value unchanged.
    EXPECT_EQ(btl_unit_reach(u), 6);
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, 0); // none: action 0, of target kind 0
    EXPECT_EQ(btl_unit_reach(u), 0);
}

TEST_F(Reach, TargetSideAndShapesThatHitOnlyTheirAim) {
    uint8_t* u = BattleUnit(8).side(1).make();
    // Returns the id so that the change can sit inside an argument list; arguments are evaluated
    // before the call, so the tested function already sees the new shape.
    auto shaped = [&](int32_t id, int32_t shape) {
        plat::wr_i32(md.record(para::TBL_SKILL, id), SKL::OFF_AREA_KIND, shape);
        return id;
    };
    EXPECT_EQ(btl_skill_target_side(u, shaped(400, 21)), kShapeSideFoes);
    EXPECT_EQ(btl_skill_target_side(u, shaped(401, 12)), kShapeSideOwn);
    // The same shape 21 gave the foes' side for skill 400, so here the id decides and not the
    // shape.
    EXPECT_EQ(btl_skill_target_side(u, shaped(413, 21)), kShapeSideEither); // 413 takes either side
    EXPECT_EQ(btl_skill_target_side(u, 16384 + 413), kShapeSideEither);
    for (int32_t shape = 0; shape <= 67; shape++) {
        const bool aim_only = shape == 10 || shape == 14 || shape == 16 || shape == 19 || shape == 45 || shape == 47;
        // Record 400 is reshaped on each pass, so the six listed shapes must answer true and the
        // rest of 0 to 67 false.
        EXPECT_EQ(btl_skill_hits_aim_only(u, shaped(400, shape)), aim_only) << "shape " << shape;
    }
}

} // namespace reach_test
