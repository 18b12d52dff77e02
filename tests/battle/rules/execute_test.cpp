// Execution of a skill aimed at a cell: the cells and units it takes, the confused actor's flip, the trial runs'
// cells, the stored costs, how often it strikes, the closing results and the tables it stays within.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/rules/btl_execute.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace {

constexpr int32_t kBlow = 305;   // a physical action with no rule of its own
constexpr int32_t kFoes3x3 = 37; // foes on the aim and its four neighbours
constexpr int32_t kFoeAtAim = 5, kOwnAtAim = 10;
constexpr int32_t kFoesBeside = 4; // foes on the four cells beside the actor, wherever it aims

// The targets of the log's entries, in order, with their result counts.
std::vector<std::pair<int32_t, int32_t>> entries() {
    std::vector<std::pair<int32_t, int32_t>> out;
    // This reads whichever log btl_log_cur points to, so after a trial run it lists the trial's
    // entries and not those of the real log.
    for (int32_t i = 0; i < btl_log_cur->entry_count; i++)
        out.emplace_back(btl_log_cur->entries[i].target, btl_log_cur->entries[i].result_count);
    return out;
}

// Each test starts with kBlow defined and a real log open. Tests that loop over cases clear the
// world, so they define their action and open their log again in every round.
class Execute : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        action(kBlow).effect(1).area(kFoes3x3);
        btl_log_begin_real();
    }
};

// An odd draw turns the skill on the actor's own side. If the area holds nobody of that side, the
// strike falls on those around the actor and on the actor itself. In the row where no ally stands
// beside it either, the actor is spared too and the log stays empty.
TEST_F(Execute, AConfusedActorMayStrikeItsOwnSide) {
    struct Case {
        const char* what;
        int32_t shape;
        uint16_t flip; // the confusion draw: odd flips
        bool ally_in_area, ally_beside;
        // Only a real run with BTL_SUB_OWN may flip. The last two rows repeat the second row's odd
        // draw and units and change just one of these fields each, so the field alone explains the
        // different outcome.
        uint32_t mode, sub_mode;
        bool hits_enemy, hits_ally_in_area, hits_ally_beside, hits_itself;
    };
    const Case cases[] = {
        {"an even draw keeps the sides", kFoes3x3, 2, true, false, BTL_MODE_REAL, BTL_SUB_OWN, true, false, false,
         false},
        {"an odd one strikes the own side in the area", kFoes3x3, 3, true, false, BTL_MODE_REAL, BTL_SUB_OWN, false,
         true, false, false},
        {"with nobody of its side there, those around itself", kFoes3x3, 3, false, true, BTL_MODE_REAL, BTL_SUB_OWN,
         false, false, true, true},
        {"with nobody there either, nothing at all", kFoesBeside, 3, false, false, BTL_MODE_REAL, BTL_SUB_OWN, false,
         false, false, false},
        {"a counter-attack keeps to its side", kFoes3x3, 3, true, false, BTL_MODE_REAL, BTL_SUB_COUNTERS, true, false,
         false, false},
        {"so does a trial run", kFoes3x3, 3, true, false, BTL_MODE_SIM, BTL_SUB_OWN, true, false, false, false},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        action(kBlow).effect(1).area(c.shape);
        uint8_t* actor = BattleUnit(8).cell(3, 3).status(kStatusConfused).make();
        // kFoesBeside reaches only the cells next to the actor at (3, 3), so for that shape the
        // enemy and the aim move from x 6 to x 4.
        const int32_t enemy = unit_id(BattleUnit(30).side(2).cell(c.shape == kFoesBeside ? 4 : 6, 3).make());
        // An ally the case does not want gets id -1, which hit() below reports as not struck.
        const int32_t in_area = c.ally_in_area ? unit_id(BattleUnit(8).cell(6, 4).make()) : -1;
        // The cell (3, 4) touches the actor but lies outside the area around the aim at (6, 3), so
        // this ally can be struck only through the fallback.
        const int32_t beside = c.ally_beside ? unit_id(BattleUnit(8).cell(3, 4).make()) : -1;
        btl_log_reset(c.mode == BTL_MODE_REAL ? &btl_log_real : &btl_log_sim, c.mode, c.sub_mode);
        RandomScript script;
        script.rnd({c.flip});
        // The flip must be the first value in the script. The zeros after it feed the draws that
        // the strikes themselves take.
        script.rnd(std::vector<uint16_t>(20, 0));
        btl_skill_execute(actor, kBlow, btl_cell(c.shape == kFoesBeside ? 4 : 6, 3), c.mode == BTL_MODE_REAL);
        EXPECT_GE(script.rnd_taken(), 1u) << "the confusion draw is taken in every run: " << c.what;
        // The id is tested first, so -1 never reaches the log lookup.
        auto hit = [&](int32_t id) { return id >= 0 && btl_log_find_entry(btl_log_cur, unit_id(actor), id); };
        EXPECT_EQ(hit(enemy), c.hits_enemy) << c.what;
        EXPECT_EQ(hit(in_area), c.hits_ally_in_area) << c.what;
        EXPECT_EQ(hit(beside), c.hits_ally_beside) << c.what;
        EXPECT_EQ(hit(unit_id(actor)), c.hits_itself) << c.what;
        // When no hit is expected the whole log must be empty, which also catches an entry for a
        // unit that none of the four checks asks about.
        if (!c.hits_enemy && !c.hits_ally_in_area && !c.hits_ally_beside && !c.hits_itself) {
            EXPECT_EQ(btl_log_cur->entry_count, 0) << c.what;
        }
    }
}

// A trial run of mode 1 resolves the aimed cell alone, whatever the area; mode 2 every cell of the strip.
TEST_F(Execute, TheCellsOfTheTrialRuns) {
    uint8_t* actor = BattleUnit(8).cell(3, 3).make();
    const int32_t aimed = unit_id(BattleUnit(30).side(2).cell(6, 3).make());
    const int32_t near = unit_id(BattleUnit(30).side(2).cell(6, 4).make());
    // This enemy stands outside the area of the real run. It is made last and has the largest x
    // but the smallest y, yet mode 2 lists it first, because cells are numbered row by row.
    const int32_t far = unit_id(BattleUnit(30).side(2).cell(14, 0).make());
    btl_log_begin_real();
    // The last argument is 1 for a real run and 0 for a trial, and it must agree with the kind of
    // log opened just before.
    btl_skill_execute(actor, kBlow, btl_cell(6, 3), 1);
    EXPECT_EQ(entries(), (std::vector<std::pair<int32_t, int32_t>>{{aimed, 1}, {near, 1}}));
    EXPECT_EQ(btl_target_total, 2);
    btl_log_begin_sim();
    btl_skill_execute(actor, kBlow, btl_cell(6, 3), 0);
    EXPECT_EQ(entries(), (std::vector<std::pair<int32_t, int32_t>>{{aimed, 1}}));
    btl_log_begin_sim_all();
    btl_skill_execute(actor, kBlow, btl_cell(6, 3), 0);
    EXPECT_EQ(entries(), (std::vector<std::pair<int32_t, int32_t>>{{far, 1}, {aimed, 1}, {near, 1}}))
        << "every cell in cell order";
    EXPECT_EQ(btl_log_cur, &btl_log_sim);
    // The two entries are those of the first run. Both trials wrote to btl_log_sim alone.
    EXPECT_EQ(btl_log_real.entry_count, 2) << "the real log is untouched";
}

TEST_F(Execute, CostsAreStoredAndTheActionsFlagsCleared) {
    plat::wr_i32(md.record(para::TBL_SKILL, kBlow), SKL::OFF_MP_COST, 7);
    // The skill sits in slots 1 and 3, counted from 0, so the marks must pick out both copies and
    // leave the slots of 40 and 41 alone.
    uint8_t* actor = BattleUnit(8).cell(3, 3).mp(10).automatic().skills({40, kBlow, 41, kBlow}).make();
    BattleUnit(30).side(2).cell(4, 3).make();
    // All the flags are raised first, so a 0 afterwards shows that the execution cleared it.
    for (uint32_t f = 0; f < 4; f++) actor[CHR::OFF_ACT_FLAGS + f] = 1;
    btl_skill_execute(actor, kBlow, btl_cell(4, 3), 1);
    EXPECT_EQ(plat::rd_i64(actor, CHR::OFF_COST_MP), 7);
    EXPECT_EQ(plat::rd_i64(actor, CHR::OFF_MP), 10) << "stored, not paid";
    EXPECT_EQ(plat::rd_i64(actor, CHR::OFF_COST_HP), 0);
    EXPECT_EQ(plat::rd_u32(actor, CHR::OFF_COST_COURAGE), 0u);
    EXPECT_EQ(actor[CHR::OFF_ACT_FLAGS + 1], 0);
    EXPECT_EQ(actor[CHR::OFF_ACT_FLAGS + 2], 0);
    EXPECT_EQ(actor[CHR::OFF_ACT_FLAGS + 3], 1) << "the guard flag stays";
    // An automatic actor marks the slots that hold the skill, in a real action of its own.
    const std::vector<uint8_t> marks(actor + CHR::OFF_AUTO_MARKS, actor + CHR::OFF_AUTO_MARKS + 5);
    EXPECT_EQ(marks, (std::vector<uint8_t>{0, 1, 0, 1, 0}));
    // The marks are wiped so that the trial run below would be caught if it set them again.
    std::fill(actor + CHR::OFF_AUTO_MARKS, actor + CHR::OFF_AUTO_MARKS + 5, 0);
    btl_log_begin_sim();
    btl_skill_execute(actor, kBlow, btl_cell(4, 3), 0);
    EXPECT_EQ(actor[CHR::OFF_AUTO_MARKS + 1], 0);
}

// Passes, repeats and random hits: how many results each target gets.
TEST_F(Execute, HowOftenASkillStrikes) {
    struct Case {
        const char* what;
        // Status 89 and counter 32 each add one pass to a spell, so both together give 1 + 1 + 1 =
        // 3. Counter 33 adds a pass only to the plain attack and to a skill whose weapon the actor
        // wields.
        int32_t skill;
        std::vector<int32_t> statuses;
        std::vector<uint32_t> counters;
        uint32_t mode;
        std::vector<int32_t> results;     // of the two targets
        // Each pick gives one result to the target it names. For 222 the picks 0, 0, 1, 0 make {3,
        // 1}. With the boost mark there are eight, and 0, 1, 0, 1, 0, 1, 0, 0 make {5, 3}.
        std::vector<uint16_t> picks = {}; // the random picks of the targets (0 the first, 1 the second)
        bool boosted = false;
    };
    const Case cases[] = {
        {"once", kBlow, {}, {}, BTL_MODE_REAL, {1, 1}},
        {"a spell under status 89: twice", 48, {89}, {}, BTL_MODE_REAL, {2, 2}},
        {"and the double-spell equipment: three times", 48, {89}, {32}, BTL_MODE_REAL, {3, 3}},
        {"the double-spell equipment alone", 48, {}, {32}, BTL_MODE_REAL, {2, 2}},
        {"but not for other skills", kBlow, {89}, {32}, BTL_MODE_REAL, {1, 1}},
        {"the extra-attack equipment with the plain attack", 1, {}, {33}, BTL_MODE_REAL, {2, 2}},
        {"and with a skill whose weapon is wielded", kBoomerangSkill, {}, {33}, BTL_MODE_REAL, {2, 2}},
        {"not with another skill", kBlow, {}, {33}, BTL_MODE_REAL, {1, 1}},
        {"223 strikes each target twice", 223, {}, {}, BTL_MODE_REAL, {2, 2}},
        {"222 strikes four times at random", 222, {}, {}, BTL_MODE_REAL, {3, 1}, {0, 0, 1, 0}},
        {"eight times with the boost mark", 222, {}, {}, BTL_MODE_REAL, {5, 3}, {0, 1, 0, 1, 0, 1, 0, 0}, true},
        {"and in a trial run every target once", 222, {}, {}, BTL_MODE_SIM_ALL, {1, 1}},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        boomerangs_and_staves();
        for (int32_t id : {1, kBlow, 48, 222, 223}) action(id).effect(1).area(kFoes3x3);
        // weapon(12) ties this skill to the kind of weapon the actor wields. That is what earns it
        // the extra pass from counter 33, which kBlow does not get.
        action(kBoomerangSkill).effect(1).area(kFoes3x3).weapon(12);
        BattleUnit a(8);
        a.cell(3, 3).equip({kBoomerang});
        for (int32_t s : c.statuses) a.status(s);
        for (uint32_t n : c.counters) a.counter(n, 1);
        uint8_t* actor = a.make();
        if (c.boosted) plat::wr_u32(actor, CHR::OFF_LEARN_MARK, 1);
        const int32_t first = unit_id(BattleUnit(30).side(2).cell(6, 3).make());
        const int32_t second = unit_id(BattleUnit(30).side(2).cell(6, 4).make());
        btl_log_reset(c.mode == BTL_MODE_REAL ? &btl_log_real : &btl_log_sim, c.mode, 0);
        RandomScript script;
        // Each random pick, then the two draws of the strike's resolution.
        for (uint16_t pick : c.picks) script.rnd({pick, 0, 0});
        // These zeros serve the cases without picks, and whatever draws remain once the picks are
        // used up.
        script.rnd(std::vector<uint16_t>(200, 0));
        // A boomerang's plain attack sweeps the three cells beyond the aim.
        btl_skill_execute(actor, c.skill, btl_cell(c.skill == 1 ? 5 : 6, 3), c.mode == BTL_MODE_REAL);
        std::vector<int32_t> got;
        for (int32_t id : {first, second}) {
            // A target without an entry counts as 0, so the list always has two numbers to compare
            // with the expected pair.
            const BTL_LOG_ENTRY* e = btl_log_find_entry(btl_log_cur, unit_id(actor), id);
            got.push_back(e ? e->result_count : 0);
        }
        EXPECT_EQ(got, c.results) << c.what;
    }
}

// The volley that fills a pair's 32 results: further strikes on the pair write nothing.
TEST_F(Execute, AVolleyPastThirtyTwoResultsKeepsWithinTheTables) {
    boomerangs_and_staves();
    action(622).effect(1).area(kFoeAtAim).weapon(12); // eight random hits
    // Counter 33 gives a second pass because the boomerang matches the skill's weapon. With the
    // boost mark set below, the volley makes 8 x 2 x 2 = 32 strikes, exactly BTL_LOG_RESULTS.
    uint8_t* actor = BattleUnit(8).cell(3, 3).stat(2, 200).equip({kBoomerang}).counter(33, 1).make();
    plat::wr_u32(actor, CHR::OFF_LEARN_MARK, 1); // the boost mark doubles the hits: 16, in two passes
    // kFoeAtAim covers the aimed cell alone and this is the only foe there, so every random pick
    // falls on it and all strikes share one entry.
    const int32_t target = unit_id(BattleUnit(30).side(2).cell(9, 3).make());
    uint8_t* next = reinterpret_cast<uint8_t*>(&btl_log_real.entries[1]);
    // The following entry is filled with a known byte. A write past the first entry's end would
    // change it, and the count below would come out short.
    std::fill(next, next + sizeof(BTL_LOG_ENTRY), uint8_t{0x5a});
    btl_skill_execute(actor, 622, btl_cell(9, 3), 1);
    ASSERT_EQ(btl_log_real.entry_count, 1);
    const BTL_LOG_ENTRY& e = btl_log_real.entries[0];
    EXPECT_EQ(e.target, target);
    EXPECT_EQ(e.result_count, BTL_LOG_RESULTS);
    // The log is not opened again, so this volley meets a pair that is already full. Its strikes
    // must be dropped, with neither a 33rd result nor a second entry.
    btl_skill_execute(actor, 622, btl_cell(9, 3), 1);
    EXPECT_EQ(e.result_count, BTL_LOG_RESULTS);
    EXPECT_EQ(btl_log_real.entry_count, 1);
    EXPECT_EQ(std::count(next, next + sizeof(BTL_LOG_ENTRY), uint8_t{0x5a}),
              static_cast<std::ptrdiff_t>(sizeof(BTL_LOG_ENTRY)))
        << "nothing written past the pair's results";
    // Each of the 32 slots must hold real damage, which shows that the count was not merely raised
    // over blank results.
    for (int32_t i = 0; i < BTL_LOG_RESULTS; i++) EXPECT_GT(e.results[i].hp_dmg_max, 0) << i;
}

// Skills 401, 428 and 478 close with a result on the actor itself.
TEST_F(Execute, TheClosingResults) {
    struct Case {
        const char* what;
        int32_t skill;
        // Skill 428 raises the held level by one, up to 3, and the chance falls as the level
        // rises. The expected chances equal 100 / (level + 1) in whole numbers: 50 from level 1,
        // 33 from level 2 and 25 from level 3. With no level held it is 100.
        int32_t held_tension; // -1 none
        bool called;
        uint32_t kind;
        std::vector<uint32_t> ids, turns;
        std::vector<int32_t> levels;
        int32_t chance;
        bool aims_target;
    };
    const Case cases[] = {
        {"401 borrows the called unit's skills",
         401,
         -1,
         false,
         BTL_RESULT_STATUS,
         {kStatusBorrow},
         {1},
         {0},
         100,
         true},
        {"not from one that has called already", 401, -1, true, BTL_RESULT_NONE, {}, {}, {}, 100, false},
        {"428 charges from nothing to level 0", 428, -1, false, BTL_RESULT_STATUS, {69}, {100}, {0}, 100, false},
        {"from level 1 to 2, at 50 %", 428, 1, false, BTL_RESULT_STATUS, {69}, {100}, {2}, 50, false},
        {"from level 2 at 33 %", 428, 2, false, BTL_RESULT_STATUS, {69}, {100}, {3}, 33, false},
        {"and no higher than 3, at 25 %", 428, 3, false, BTL_RESULT_STATUS, {69}, {100}, {3}, 25, false},
        {"478 exposes the actor for a turn", 478, -1, false, BTL_RESULT_STATUS, {75}, {1}, {0}, 100, false},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        action(c.skill).effect(8).area(kOwnAtAim);
        BattleUnit a(8);
        a.cell(3, 3);
        if (c.held_tension >= 0) a.status(kStatusTension, 100, c.held_tension);
        uint8_t* actor = a.make();
        uint8_t* ally = BattleUnit(9).cell(4, 3).make();
        // This flag marks the ally as having called already. The closing result is still written,
        // but with no kind, an empty status list and the actor itself as its aim.
        if (c.called) plat::wr_u32(ally, CHR::OFF_FIXED_FLAG, 1);
        btl_log_begin_real();
        btl_skill_execute(actor, c.skill, btl_cell(4, 3), 1);
        ASSERT_EQ(btl_log_real.entry_count, 1) << c.what;
        const BTL_LOG_ENTRY& e = btl_log_real.entries[0];
        ASSERT_EQ(e.result_count, 2) << c.what;
        // Result 0 comes from the strike on the ally. The closing result follows it in the same
        // entry, although its own target field names the actor.
        const BTL_RESULT& r = e.results[1];
        EXPECT_EQ(r.target, unit_id(actor)) << c.what;
        EXPECT_EQ(r.aimed, c.aims_target ? unit_id(ally) : unit_id(actor)) << c.what;
        EXPECT_EQ(r.kind, c.kind) << c.what;
        const BTL_STATUS_LIST& l = r.status_list;
        // Only the first count elements are compared, so an empty expected list also demands a
        // count of 0.
        EXPECT_EQ(std::vector<uint32_t>(l.ids, l.ids + l.count), c.ids) << c.what;
        EXPECT_EQ(std::vector<uint32_t>(l.turns, l.turns + l.count), c.turns) << c.what;
        EXPECT_EQ(std::vector<int32_t>(l.levels, l.levels + l.count), c.levels) << c.what;
        EXPECT_EQ(r.effect_chance, c.chance) << c.what;
    }
    // Without a target there is no closing result either.
    battle_world_clear();
    // The skill is aimed at (9, 3), where nobody stands. No strike makes an entry, so the closing
    // result has none to join.
    action(478).effect(8).area(kOwnAtAim);
    btl_log_begin_real();
    btl_skill_execute(BattleUnit(8).cell(3, 3).make(), 478, btl_cell(9, 3), 1);
    EXPECT_EQ(btl_log_real.entry_count, 0);
}

} // namespace
