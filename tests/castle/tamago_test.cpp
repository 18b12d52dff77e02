// Eggs: the hatch requirement, the warming start and the load repair, the turns left, a skill taken from a
// warmer each turn, and hatching.
#include "castle/tamago_hatch.hpp"
#include "castle/tamago_warming.hpp"
#include "castle_rooms.hpp"
#include "castle_world.hpp"
#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "data/field/turn_hooks.hpp"
#include "random_script.hpp"

namespace castle_test {
namespace {

// Runs the egg rules on a small castle world: a test builds egg and warmer records, seats them in
// groups of four and then calls the castle code on them. The seats decide what a group needs and
// whether it may start. The start then writes the need, the egg's id and the clock stamp into each
// member, and from there the turn pass, the skill passing and the hatch can work on those fields.
// Seats, units and the chosen category and action are globals, so SetUp fixes the category and
// group that the calls without a group argument use.
class Tamago : public CastleWorld {
protected:
    void SetUp() override {
        CastleWorld::SetUp();
        castle_rooms_set(27, 2);
        siro_chr_cat = kCatEggFirst;
        siro_chr_action = 2; // group 0
    }
    // Seats units in the next seats of group g of the current category.
    static void sit(int32_t g, std::initializer_list<uint8_t*> units) {
        // Group g begins at seat 4 * g, so group 1 starts at seat 4. The search below has no upper
        // end: callers seat at most four units per group, as a fifth would go on into the next
        // group's seats.
        int32_t s = 4 * g;
        for (uint8_t* u : units) {
            while (siro_slots(siro_chr_cat, s) != 0) ++s;
            siro_seat_set(siro_chr_cat, s, id(u));
            plat::wr_u32(u, CHR::OFF_ROOM_TYPE, 27);
        }
    }
    // State 0 counts as idle for the requirement; the tests pass 12 for a unit that is already
    // warming.
    static uint8_t* warmer(int64_t level, uint32_t st = 0) { return UnitSpec(8).level(level).state(st).make(); }
    static uint32_t u32(const uint8_t* u, uint32_t off) { return plat::rd_u32(u, off); }
};

TEST_F(Tamago, TheRequirementComesFromTheEggAndItsIdleWarmers) {
    // The need is 60 times the egg's level divided by the summed levels of the idle warmers, held
    // between 1 and 600. The turns are a fifth of it, but at least 1. For the last case 7 * 60 / 6
    // = 70, and 70 / 5 = 14 turns.
    struct Case {
        int64_t egg;
        std::vector<std::pair<int64_t, uint32_t>> warmers; // level, state
        int32_t need, turns;
    } cases[] = {
        {30, {{1, 0}, {2, 0}}, 600, 120}, // 1800 / 3 held at 600
        {1, {{100, 0}}, 1, 1},            // 0.6 rounds down to 0, raised to 1
        {10, {{20, 0}, {40, 12}}, 30, 6}, // a warmer of another egg counts nothing
        {10, {}, 600, 120},               // no warmer divides by 1
        {7, {{6, 0}}, 70, 14},
    };
    for (const Case& c : cases) {
        // Without the clear, the egg and warmers of the case before would stay seated and enter
        // this sum.
        siro_cat_clear(kCatEggFirst);
        sit(0, {egg(c.egg)});
        for (const auto& [level, st] : c.warmers) sit(0, {warmer(level, st)});
        EXPECT_EQ(siro_tamago_need(kCatEggFirst, 0), c.need) << c.egg;
        EXPECT_EQ(siro_tamago_turns(0), c.turns) << c.egg;
    }
}

// The status tells why a group can't start: 1 for no egg, 3 for an egg without an idle warmer, 2
// for more than one egg, and 0 when it is ready.
TEST_F(Tamago, AGroupIsReadyWithOneEggAndAnIdleWarmer) {
    EXPECT_EQ(siro_tamago_status(kCatEggFirst, 0), 1);
    uint8_t* e = egg(3);
    sit(0, {e});
    EXPECT_EQ(siro_tamago_status(kCatEggFirst, 0), 3);
    uint8_t* busy = warmer(4, 2);
    sit(0, {busy});
    EXPECT_EQ(siro_tamago_status(kCatEggFirst, 0), 3);
    // The same seated unit turns the status from 3 to 0, so its state alone decides whether it
    // counts as a warmer.
    plat::wr_u32(busy, CHR::OFF_STATE, CHR::STATE_READY);
    EXPECT_EQ(siro_tamago_status(kCatEggFirst, 0), 0);
    EXPECT_TRUE(siro_tamago_ready(kCatEggFirst, 0));
    sit(0, {egg(5)});
    EXPECT_EQ(siro_tamago_status(kCatEggFirst, 0), 2);
    EXPECT_FALSE(siro_tamago_ready(kCatEggFirst, 0));
    // The answer is a very large number rather than 0, so a group without an egg can't be taken
    // for one that is due.
    EXPECT_EQ(siro_tamago_group_turns_left(1), 100000); // group 1 has no egg
    EXPECT_TRUE(siro_tamago_is_lead(static_cast<int32_t>(id(busy))));
    EXPECT_FALSE(siro_tamago_is_lead(static_cast<int32_t>(id(e))));
}

TEST_F(Tamago, AWarmedEggHatchesAfterItsTurnsAndFreesItsWarmers) {
    uint8_t* e = egg(30);
    uint8_t* w1 = warmer(1);
    uint8_t* w2 = warmer(2);
    uint8_t* other = warmer(50, 12); // warms another egg
    // The id 999 ties this unit to an egg outside the group. If its level 50 were counted, the
    // need would be 1800 / 53 = 33 instead of 600.
    plat::wr_u32(other, CHR::OFF_WARM_EGG, 999);
    sit(0, {e, w1, w2, other});
    // A nonzero value put in beforehand lets the check for 0 below prove that the start clears
    // these words.
    plat::wr_u32(w1, CHR::OFF_TRIP_WORDS, 77);
    clock_stamp_now();
    EXPECT_EQ(siro_tamago_turns(), 120);
    siro_tamago_start();

    // The egg carries the same fields as its warmers, its own id as the warmed egg included.
    for (uint8_t* u : {e, w1, w2}) {
        EXPECT_EQ(state(u), CHR::STATE_WARMING);
        EXPECT_EQ(u32(u, CHR::OFF_HATCH_NEED), 600u);
        EXPECT_EQ(u32(u, CHR::OFF_WARM_EGG), id(e));
        EXPECT_EQ(plat::rd_u64(u, CHR::OFF_WARM_STAMP), clock_stamp_get());
        EXPECT_EQ(u32(u, CHR::OFF_TRIP_WORDS), 0u);
    }
    // The start raises the count of eggs warmed for the units that take up warming now, not for
    // the egg or for a unit busy elsewhere.
    EXPECT_EQ(plat::rd_i64(w1, CHR::OFF_EGGS_WARMED), 1);
    EXPECT_EQ(plat::rd_i64(e, CHR::OFF_EGGS_WARMED), 0);
    EXPECT_EQ(u32(other, CHR::OFF_WARM_EGG), 999u);
    EXPECT_EQ(plat::rd_i64(other, CHR::OFF_EGGS_WARMED), 0);
    // The statistic already reads 1 here, before the egg has hatched: it is the start that counts.
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_HATCHES), 1);
    EXPECT_TRUE(siro_tamago_warming(kCatEggFirst, 0));
    EXPECT_FALSE(siro_seat_changeable(kCatEggFirst, 1)); // a warming group keeps its warmers
    EXPECT_EQ(siro_tamago_group_turns_left(0), 120);

    // 119 of the 120 turns pass, which leaves 1. The egg must not be found before the last turn
    // has run.
    for (int32_t turn = 1; turn < 120; ++turn) chr_turn_pass();
    EXPECT_EQ(tamago_turns_left(e), 1);
    EXPECT_EQ(tamago_find_hatchable(), 0);
    chr_turn_pass();
    EXPECT_EQ(tamago_find_hatchable(), static_cast<int32_t>(id(e)));

    // The commit takes its egg from this global, so the id has to be set before the call.
    tamago_hatch_id = static_cast<int32_t>(id(e));
    tamago_hatch_commit();
    EXPECT_EQ(state(e), CHR::STATE_READY);
    EXPECT_EQ(u32(e, CHR::OFF_EGG_MARK), 0u);
    EXPECT_EQ(e[CHR::OFF_GROUP], 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 600], 1);
    for (uint8_t* u : {w1, w2}) {
        EXPECT_EQ(state(u), CHR::STATE_READY);
        EXPECT_EQ(u32(u, CHR::OFF_WARM_EGG), 0u);
    }
    // The release follows the warmed egg's id, not the seats: this unit shares the group but is
    // tied to 999, so it stays warming.
    EXPECT_EQ(state(other), CHR::STATE_WARMING);
    EXPECT_EQ(tamago_find_hatchable(), 0);
}

TEST_F(Tamago, ReadyEggsHatchInRecordOrder) {
    uint8_t* first = egg(1);
    uint8_t* second = egg(1);
    // The later record is written first, so the order found below can come only from the records'
    // places.
    for (uint8_t* e : {second, first}) {
        plat::wr_u32(e, CHR::OFF_STATE, CHR::STATE_WARMING);
        // A need of 1 with 1 turn done makes the egg due at once, without a start or a turn pass.
        plat::wr_u32(e, CHR::OFF_HATCH_NEED, 1);
        plat::wr_u32(e, CHR::OFF_EGG_TURNS, 1);
    }
    EXPECT_EQ(tamago_find_hatchable(), static_cast<int32_t>(id(first)));
    tamago_hatch_id = static_cast<int32_t>(id(first));
    tamago_hatch_commit();
    EXPECT_EQ(tamago_find_hatchable(), static_cast<int32_t>(id(second)));
    // Turns left never fall below 0; a vanished egg commits nothing.
    plat::wr_u32(second, CHR::OFF_EGG_TURNS, 500);
    EXPECT_EQ(tamago_turns_left(second), 0);
    EXPECT_EQ(tamago_turns_left(nullptr), 0);
    tamago_hatch_id = 4000;
    tamago_hatch_commit();
    // The second egg is due by now, yet it stays warming: a commit acts on the chosen id alone.
    EXPECT_EQ(state(second), CHR::STATE_WARMING);
}

TEST_F(Tamago, TheLoadRepairFreesWarmersWithoutAnEgg) {
    uint8_t* lost = warmer(5, 12);
    uint8_t* idle = warmer(6);
    sit(0, {lost, idle});
    uint8_t* e = egg(3);
    uint8_t* kept = warmer(7, 12);
    sit(1, {e, kept});
    // Group 0 has no egg, so both of its seats are emptied, the idle warmer's too. Group 1, from
    // seat 4 on, has one and is left as it is.
    siro_tamago_cleanup();
    EXPECT_EQ(state(lost), CHR::STATE_READY);
    EXPECT_EQ(siro_slots(kCatEggFirst, 0), 0u);
    EXPECT_EQ(siro_slots(kCatEggFirst, 1), 0u);
    EXPECT_EQ(mark(lost), 0u);
    EXPECT_EQ(siro_slots(kCatEggFirst, 4), id(e));
    EXPECT_EQ(state(kept), CHR::STATE_WARMING);
}

TEST_F(Tamago, AWarmedEggTakesOneNewSkillATurn) {
    md.skill(5, "ファイア", 1);
    md.skill(6, "ブリザド", 2);
    md.skill(7, "まもり", 8); // a type that is never passed on
    md.bind();
    uint8_t* e = egg(3);
    plat::wr_u32(e, CHR::OFF_STATE, CHR::STATE_WARMING);
    // Neither unit is seated in this test. The egg's id in this field of both records is what
    // links them.
    plat::wr_u32(e, CHR::OFF_WARM_EGG, id(e));
    uint8_t* w = UnitSpec(8)
                     .state(CHR::STATE_WARMING)
                     .skills({5, 16384 + 6, 7, 0, 0})
                     .skill_flags(5, 3)
                     .skill_flags(6, 5)
                     .skill_flags(7, 3)
                     .make();
    plat::wr_u32(w, CHR::OFF_WARM_EGG, id(e));
    const auto inherited = [&](uint32_t i) { return plat::rd_i32(e, CHR::OFF_INHERITED + 4 * i); };
    {
        // First pass: the even roll wins and the set's first entry passes.
        RandomScript r;
        // The last roll picks the entry of the warmer's skill set: 0 gives skill 5.
        r.rnd({0, 10, 0});
        tamago_skill_inherit(e);
        EXPECT_EQ(inherited(0), 5);
    }
    {
        // The special move of entry 1 is stored as its plain skill.
        RandomScript r;
        // Entry 1 holds 16384 + 6 = 16390, and the egg stores 6.
        r.rnd({0, 10, 1});
        tamago_skill_inherit(e);
        EXPECT_EQ(inherited(1), 6);
    }
    {
        // Nothing new: the first pass offers 5 again, the second finds only 5 and 6 (7's type never passes on).
        RandomScript r;
        r.rnd({0, 10, 0, 0, 0, 0, 1});
        tamago_skill_inherit(e);
        EXPECT_EQ(inherited(2), 0);
        // No roll may be left over, which proves that the second pass ran as well and did not stop
        // at the first refusal.
        EXPECT_EQ(r.rnd_left(), 0u);
    }
    EXPECT_FALSE(tamago_skill_ok(e, 5));
    // 16390 is checked as its plain skill 6, which the egg has inherited already.
    EXPECT_FALSE(tamago_skill_ok(e, 16384 + 6));
    // This check looks only at what the egg has. The bar on skill 7's type lies in the passing
    // itself, so the skill is still accepted here.
    EXPECT_TRUE(tamago_skill_ok(e, 7));
    plat::wr_u32(e, CHR::OFF_SKILL_FLAGS + 4 * 7 + 2, CHR::SKF_USABLE);
    EXPECT_FALSE(tamago_skill_ok(e, 7)); // known already
    // Full slots take nothing; an egg that is not warmed neither.
    for (uint32_t i = 0; i < CHR::INHERITED_SKILLS; ++i)
        if (inherited(i) == 0) plat::wr_u32(e, CHR::OFF_INHERITED + 4 * i, 100 + i);
    {
        RandomScript r;
        tamago_skill_inherit(e);
        // No roll is drawn at all, so the slots are checked before the random numbers are touched.
        EXPECT_EQ(r.rnd_taken(), 0u);
    }
    // With a slot free again, only the egg's state can be the reason for the refusal below.
    plat::wr_u32(e, CHR::OFF_INHERITED + 4 * 15, 0);
    plat::wr_u32(e, CHR::OFF_STATE, CHR::STATE_LAID);
    {
        RandomScript r;
        tamago_skill_inherit(e);
        EXPECT_EQ(r.rnd_taken(), 0u);
    }
}

} // namespace
} // namespace castle_test
