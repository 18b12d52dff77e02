// The chances that decide hits, reflection, counter-attacks, second counters, follow-ups, extra turns, calls and
// charms.
#include <gtest/gtest.h>

#include <vector>

#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_status.hpp"
#include "castle_rooms.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace {

// Battle values by index.
constexpr int32_t kAttackMagic = 4, kSpeed = 7, kDexterity = 8, kCharm = 9, kHit = 10, kDodge = 11;
// Each of these chances reads its bonus from an index of its own, so a test has to fill the slot
// that belongs to the chance it asks for.
constexpr int32_t kExtraTurnBonus = 22, kSecondCounterBonus = 23, kCounterBonus = 25, kFollowBonus = 29;
// Record fields, by their offsets in the save format.
constexpr uint32_t kDifficulty = 8200, kReflectRate = 8816, kCallRate = 23621, kCallDone = 5204;
// Actions by effect class, and the actions the rules name.
constexpr int32_t kStrike = 500, kSpellLike = 501, kAllMp = 78, kBait = 304, kSpell = 48, kPlain = 400;

// The values of one unit that a case varies, given in the order speed, dexterity, charm, magic,
// level, bonus. The level defaults to 1 and the others to 0, so Side{} is a unit with neither
// speed nor dexterity, which drives a divisor to 0.
struct Side {
    Side(int64_t speed_ = 0, int64_t dexterity_ = 0, int64_t charm_ = 0, int64_t magic_ = 0, int64_t level_ = 1,
         int64_t bonus_ = 0)
        : speed(speed_), dexterity(dexterity_), charm(charm_), magic(magic_), level(level_), bonus(bonus_) {}
    int64_t speed, dexterity, charm, magic, level, bonus;
    std::vector<int32_t> statuses;
    // Kind 0 lets unit() choose: 30 on side 2, otherwise 8. The default skill is of effect class
    // 6, the class that can lead to the finer counter formula.
    int32_t kind = 0, skill = kStrike;
};

class Chances : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        // The counter formula depends on the effect class of the attacker's skill. Action 78 gets
        // class 6 like kStrike, so the case that denies it the finer formula rests on its number
        // alone; action 304 gets class 1 and takes the simple one.
        md.record(para::TBL_SKILL, kStrike)[SKL::OFF_SFX_KIND] = 6;
        md.record(para::TBL_SKILL, kSpellLike)[SKL::OFF_SFX_KIND] = 1;
        md.record(para::TBL_SKILL, kAllMp)[SKL::OFF_SFX_KIND] = 6;
        md.record(para::TBL_SKILL, kBait)[SKL::OFF_SFX_KIND] = 1;
    }
    // Builds a unit in the current world, with the bonus at the index the caller names. The record
    // belongs to that world, so callers clear first and build afterwards.
    static uint8_t* unit(const Side& s, uint32_t side, int32_t bonus_index) {
        BattleUnit b(s.kind ? s.kind : side == 2 ? 30 : 8);
        b.side(side).level(s.level).skill(s.skill);
        b.battle(kSpeed, s.speed).battle(kDexterity, s.dexterity).battle(kCharm, s.charm);
        b.battle(kAttackMagic, s.magic).battle(bonus_index, s.bonus);
        for (int32_t st : s.statuses) b.status(st, 3);
        return b.make();
    }
};

// The responder is a party unit, the attacker an enemy.
TEST_F(Chances, CounterAttack) {
    // v = 2 x 300 - 100 / 2 + 200 = 750; the simple formula: 750 x 100 / (40 x 50) = 37.
    const Side strong{300, 200, 100, 0, 50};
    // For the strong responder the finer formula gives 200 x (75000 / 1700 = 44) / 100 = 88, far
    // above its cap of 10. This weaker one gives 200 x 4 / 100 = 8 and shows the formula itself.
    const Side weak{30, 20, 10, 0, 50}; // v = 75
    const Side attacker{40, 0, 0, 20, 25};
    // The side is taken by value, so a case changes its own copy and the shared strong, weak and
    // attacker keep their numbers for the cases that follow.
    auto with = [](Side s, auto f) {
        f(s);
        return s;
    };
    struct Case {
        const char* what;
        Side responder, attacker;
        uint32_t difficulty;
        int64_t want;
    } cases[] = {
        {"an attack of effect class 6 on normal difficulty: scaled by the levels, at most 10 at level 50", strong,
         attacker, 3, 10},
        {"below its cap: (50 x 100 / 25) x (75 x 100 / 1700) / 100", weak, attacker, 3, 8},
        {"the cap grows with the responder's level: 1500 / 100 + 10", with(strong, [](Side& s) { s.level = 1500; }),
         attacker, 3, 25},
        {"and stops at 20 + 10", with(strong, [](Side& s) { s.level = 9000; }), attacker, 3, 30},
        {"a level-0 attacker counts as level 1", with(weak, [](Side& s) { s.level = 1; }),
         with(attacker, [](Side& s) { s.level = 0; }), 3, 4},
        {"an attacker of no speed and no magic: no chance by the finer formula", weak,
         with(attacker, [](Side& s) { s.speed = 0, s.magic = 0; }), 3, 0},
        {"on a hard difficulty always the simple formula", strong, attacker, 4, 37},
        {"and on the very hard one", strong, attacker, 6, 37},
        {"an attack of effect class 1: the simple formula", strong,
         with(attacker, [](Side& s) { s.skill = kSpellLike; }), 3, 37},
        {"action 78 never takes the finer formula", strong, with(attacker, [](Side& s) { s.skill = kAllMp; }), 3, 37},
        {"an attacker of no speed: the simple divisor counts as 1, the chance stops at 50", strong,
         with(attacker, [](Side& s) { s.speed = 0; }), 4, 50},
        {"action 304 invites 50 more", strong, with(attacker, [](Side& s) { s.skill = kBait; }), 3, 87},
        {"the counter bonus adds", with(strong, [](Side& s) { s.bonus = 13; }), attacker, 4, 50},
        {"status 167 adds 50, past 100", with(strong, [](Side& s) { s.statuses = {167}; }),
         with(attacker, [](Side& s) { s.skill = kBait; }), 3, 137},
        {"status 82 makes it 200 whatever else holds",
         with(strong,
              [](Side& s) {
                  // Status 82 stands between sleep (37) and confusion (33), so neither the first
                  // nor the last status held decides: 82 has to win over both wherever it is
                  // found.
                  s.statuses = {37, 82, 33};
              }),
         attacker, 3, 200},
        {"asleep: none", with(strong, [](Side& s) { s.statuses = {37}; }), attacker, 3, 0},
        {"confused: none", with(strong, [](Side& s) { s.statuses = {33}; }), attacker, 3, 0},
        {"an attacker holding 165 is never countered", with(strong, [](Side& s) { s.statuses = {82}; }),
         with(attacker, [](Side& s) { s.statuses = {165}; }), 3, 0},
        {"an aura kind never counters", with(strong, [](Side& s) { s.kind = 690; }), attacker, 3, 0},
        {"nor is countered", strong, with(attacker, [](Side& s) { s.kind = 712; }), 3, 0},
        {"the castle neither", with(strong, [](Side& s) { s.kind = 656; }), attacker, 3, 0},
        {"charm beyond the rest leaves nothing", with(strong, [](Side& s) { s.charm = 5000; }), attacker, 4, 0},
    };
    for (const Case& c : cases) {
        battle_world_clear();
        plat::wr_u32(sys_para, kDifficulty, c.difficulty);
        // Both units get their bonus at the counter index, but the cases set one on the responder
        // only: 37 + 13 = 50.
        uint8_t* r = unit(c.responder, 1, kCounterBonus);
        uint8_t* a = unit(c.attacker, 2, kCounterBonus);
        EXPECT_EQ(btl_counter_chance(r, a), c.want) << c.what;
    }
    // A unit does not counter itself, and a missing responder or attacker gives 0. The strong side
    // is used, so the 0 cannot come from poor values.
    uint8_t* r = unit(strong, 1, kCounterBonus);
    EXPECT_EQ(btl_counter_chance(r, r), 0);
    EXPECT_EQ(btl_counter_chance(r, nullptr), 0);
    EXPECT_EQ(btl_counter_chance(nullptr, r), 0);
}

// The second counter weighs dexterity twice where the first counter weighs speed twice. It comes
// to 65 x 100 / 1000 = 6, with the fraction dropped.
TEST_F(Chances, SecondCounterFollowUpAndExtraTurn) {
    // v = 2 x 20 - 10 / 2 + 30 = 65 against (10 + 30) x 25.
    const Side responder{30, 20, 10, 0, 8};
    const Side attacker{30, 10};
    auto second = [&](Side r, Side a) {
        battle_world_clear();
        return btl_second_counter_chance(unit(r, 1, kSecondCounterBonus), unit(a, 2, kSecondCounterBonus));
    };
    EXPECT_EQ(second(responder, attacker), 6);
    Side bonus = responder;
    bonus.bonus = 5;
    // The bonus is added to the finished chance: 6 + 5 = 11.
    EXPECT_EQ(second(bonus, attacker), 11);
    // With a divisor of 1 the formula would give 6500; it stops at 50, the same limit as the
    // simple formula of the first counter.
    EXPECT_EQ(second(responder, Side{}), 50); // a divisor of 0 counts as 1
    Side sure = responder;
    // Here too status 82 gives 200 although the unit is asleep; the next case, with sleep alone,
    // gives 0.
    sure.statuses = {82, 37};
    EXPECT_EQ(second(sure, attacker), 200);
    Side asleep = responder;
    asleep.statuses = {37};
    EXPECT_EQ(second(asleep, attacker), 0);
    Side aura = attacker;
    aura.kind = 700;
    EXPECT_EQ(second(responder, aura), 0);

    // Follow-up: v = 2 x 100 - 40 / 2 - 10 = 170, over level + 2.
    auto follow = [&](Side s) {
        battle_world_clear();
        return btl_follow_chance(unit(s, 1, kFollowBonus));
    };
    // Dexterity 100 counts twice, half the speed of 40 and the charm of 10 are taken off: 170 / (8
    // + 2) = 17, plus the bonus of 3 makes 20.
    const Side follower{40, 100, 10, 0, 8, 3};
    EXPECT_EQ(follow(follower), 20);
    Side low = follower;
    low.level = 0;
    // The limit holds before the bonus: 170 / 2 = 85 becomes 50, and 50 + 3 = 53.
    EXPECT_EQ(follow(low), 53); // 85 stops at 50
    Side confused = follower;
    confused.statuses = {33};
    EXPECT_EQ(follow(confused), 0);
    Side castle = follower;
    castle.kind = 656;
    EXPECT_EQ(follow(castle), 0);
    EXPECT_EQ(btl_follow_chance(nullptr), 0);

    // Extra turn: v = 2 x 100 - 40 / 2 - 10 = 170 (charm, dexterity, speed), at most 33 before the bonus.
    auto again = [&](Side s, uint32_t room) {
        battle_world_clear();
        uint8_t* u = unit(s, 1, kExtraTurnBonus);
        // The seat is set after the unit is made and before the chance is asked, since the room
        // the unit sits in takes part in the result.
        castle_seat_set(u, static_cast<int32_t>(room));
        return btl_again_chance(u);
    };
    // Charm takes the leading place here: 2 x 100 - 40 / 2 - 10 = 170, over 8 + 2 gives 17. At
    // level 0 the same unit would reach 85 and is held at 33.
    const Side quick{10, 40, 100, 0, 8};
    EXPECT_EQ(again(quick, 0), 17);
    Side young = quick;
    young.level = 0;
    EXPECT_EQ(again(young, 0), 33);
    Side slowed = young;
    slowed.bonus = -40;
    // The bonus comes after the limit and has no floor of its own: 33 - 40 = -7. A caller has to
    // expect a negative chance.
    EXPECT_EQ(again(slowed, 0), -7);
    EXPECT_EQ(again(slowed, 23), 10); // the room of type 23 lifts a negative chance to 0, then adds 10
    EXPECT_EQ(again(quick, 23), 27);
    EXPECT_EQ(again(quick, 22), 17);
    Side aura_unit = quick;
    aura_unit.kind = 682;
    // An aura kind gets 0 even in the room of type 23, so the room's 10 must not be added once the
    // kind has ruled the turn out.
    EXPECT_EQ(again(aura_unit, 23), 0);
}

TEST_F(Chances, Hit) {
    constexpr int32_t kModded = 401, kAttack = 1;
    // The modifier is written once, ahead of the loop, and has to outlast the clearing of the
    // battle world in each case.
    plat::wr_i32(md.record(para::TBL_SKILL, kModded), SKL::OFF_HIT_MOD, 20);
    struct Case {
        const char* what;
        int64_t actor_speed, dodge;
        int32_t action;
        std::vector<int32_t> statuses, abilities;
        // The actor's side also settles the target's: the target gets the other one. The aura
        // units stand on side 2 whichever side acts.
        uint32_t actor_side;
        int32_t aura688, aura704;
        int64_t want;
    } cases[] = {
        // s = (100 / 2) / 40 = 1; h = 1 + 5 - 10 + 90.
        {"the plain formula", 40, 10, kPlain, {}, {}, 1, 0, 0, 86},
        {"the action's modifier, capped at 100", 40, 10, kModded, {}, {}, 1, 0, 0, 100},
        {"an actor of no speed", 0, 10, kPlain, {}, {}, 1, 0, 0, 85},
        {"a negative sum becomes 0 before the modifier", 40, 200, kModded, {}, {}, 1, 0, 0, 20},
        {"status 24 halves", 40, 10, kPlain, {24}, {}, 1, 0, 0, 43},
        {"ability 983 halves the plain attack", 40, 10, kAttack, {}, {983}, 1, 0, 0, 43},
        {"and its special form", 40, 10, 16384 + kAttack, {24}, {983}, 1, 0, 0, 21},
        {"but no other action", 40, 10, kPlain, {}, {983}, 1, 0, 0, 86},
        {"three of kind 688: 60 less for a player unit", 40, 10, kPlain, {}, {}, 1, 3, 0, 26},
        {"below 0, with no clamp", 40, 100, kPlain, {}, {}, 1, 3, 0, -60},
        {"an enemy ignores kind 688", 40, 10, kPlain, {}, {}, 2, 3, 0, 86},
        {"kind 704 gives a stage unit 100 more", 40, 10, kPlain, {}, {}, 2, 0, 1, 186},
        {"but not a player unit", 40, 10, kPlain, {}, {}, 1, 0, 2, 86},
    };
    // The order of the steps shows in the numbers. The sum is first raised to 0, then the modifier
    // is added and the result capped at 100, then the halvings and the auras follow. With dodge
    // 100 the sum is -4, yet three of kind 688 give -60, not -64; kind 704 goes past the cap to
    // 186.
    for (const Case& c : cases) {
        battle_world_clear();
        for (int32_t i = 0; i < c.aura688; i++) BattleUnit(688).side(2).make();
        for (int32_t i = 0; i < c.aura704; i++) BattleUnit(704).side(2).make();
        BattleUnit a(c.actor_side == 2 ? 30 : 8);
        a.side(c.actor_side).battle(kSpeed, c.actor_speed).battle(kHit, 5);
        for (int32_t st : c.statuses) a.status(st, 3);
        if (!c.abilities.empty()) a.specials(c.abilities);
        uint8_t* t = BattleUnit(c.actor_side == 2 ? 8 : 30)
                         .side(c.actor_side == 2 ? 1 : 2)
                         .battle(kSpeed, 100)
                         .battle(kDodge, c.dodge)
                         .make();
        EXPECT_EQ(btl_hit_chance(a.make(), t, c.action), c.want) << c.what;
    }
    uint8_t* castle = BattleUnit(656).side(1).make();
    uint8_t* slow = BattleUnit(30).side(2).status(kStatusBlind, 3).battle(kDodge, 500).make();
    // A unit of kind 656 is hit and hits at exactly 100, whatever blindness or a dodge of 500
    // would do. The two units of kind 704 from the last case are still there, yet the enemy gets
    // 100, not 200.
    EXPECT_EQ(btl_hit_chance(slow, castle, kPlain), 100);
    EXPECT_EQ(btl_hit_chance(castle, slow, kPlain), 100);
    EXPECT_EQ(btl_hit_chance(nullptr, castle, kPlain), 0);
}

// Three sources of reflection: status 56, which needs no draw, a rate in the record that is
// rolled, and status 87, which answers to a range of actions.
TEST_F(Chances, SpellReflection) {
    uint8_t* actor = BattleUnit(8).side(1).make();
    uint8_t* mirror = BattleUnit(30).side(2).status(kStatusReflect, 3).make();
    uint8_t* rated = BattleUnit(30).side(2).make();
    plat::wr_u16(rated, kReflectRate, 30);
    uint8_t* turner = BattleUnit(30).side(2).status(87, 3).make();
    RandomScript draws;
    EXPECT_TRUE(btl_reflect_check(actor, mirror, kSpell)); // no draw needed
    // Just two draws are scripted for the four checks that follow; the empty script afterwards
    // proves that a plain action is turned down before any roll.
    draws.rnd({29, 130});
    EXPECT_TRUE(btl_reflect_check(actor, rated, kSpell));   // 29 < 30
    EXPECT_FALSE(btl_reflect_check(actor, rated, kSpell));  // 130 % 100 = 30
    EXPECT_FALSE(btl_reflect_check(actor, rated, kPlain));  // not a spell: no draw
    EXPECT_FALSE(btl_reflect_check(actor, mirror, kPlain)); // status 56 turns spells only
    EXPECT_EQ(draws.rnd_left(), 0u);
    // The range of status 87 runs from 534 to 543 with both ends included, and the special form is
    // judged by its plain number.
    EXPECT_TRUE(btl_reflect_check(actor, turner, 534));
    EXPECT_TRUE(btl_reflect_check(actor, turner, 16384 + 543));
    EXPECT_FALSE(btl_reflect_check(actor, turner, 533));
    EXPECT_FALSE(btl_reflect_check(actor, turner, 544));
    uint8_t* castle = BattleUnit(656).side(1).status(kStatusReflect, 3).make();
    // The castle reflects nothing even with the status, and a unit does not reflect its own spell.
    EXPECT_FALSE(btl_reflect_check(actor, castle, kSpell));
    EXPECT_FALSE(btl_reflect_check(mirror, mirror, kSpell));
    EXPECT_FALSE(btl_reflect_check(nullptr, mirror, kSpell));
}

TEST_F(Chances, CallForHelp) {
    uint8_t* attacker = BattleUnit(8).side(1).make();
    uint8_t* caller = BattleUnit(30).side(2).make();
    caller[kCallRate] = 30;
    EXPECT_EQ(btl_call_chance(attacker, caller), 30);
    // The rate is read as a signed byte: 251 in the record comes back as -5 and is not raised to
    // 0.
    caller[kCallRate] = static_cast<uint8_t>(-5);
    EXPECT_EQ(btl_call_chance(attacker, caller), -5);
    plat::wr_u32(caller, kCallDone, 1);
    EXPECT_EQ(btl_call_chance(attacker, caller), 0);
    // The call mark and the rate are restored, so the 0 of the next check can only come from the
    // missing attacker.
    plat::wr_u32(caller, kCallDone, 0);
    caller[kCallRate] = 30;
    EXPECT_EQ(btl_call_chance(nullptr, caller), 0);
    EXPECT_EQ(btl_call_chance(attacker, BattleUnit(30).side(2).status(161, 3).make()), 0);
}

TEST_F(Chances, Charm) {
    constexpr int32_t kMale = 20, kFemale = 21, kCharmAction = 458, kCharmAttr = 40;
    md.kind_of(kMale).cls(10);
    md.kind_of(kFemale).cls(11);
    auto charm = [&](int32_t actor_kind, int64_t actor_charm, int32_t target_kind, int64_t target_charm) {
        battle_world_clear();
        uint8_t* a = BattleUnit(actor_kind).side(1).battle(kCharm, actor_charm).make();
        uint8_t* t = BattleUnit(target_kind).side(2).battle(kCharm, target_charm).make();
        return btl_charm_chance(a, t);
    };
    // With no resistance the status chance is 100: the chance is the ratio.
    EXPECT_EQ(charm(kFemale, 60, kFemale, 40), 150);
    // The ratio is 60 x 100 / 40 = 150, and 150 x 15 / 10 = 225.
    EXPECT_EQ(charm(kFemale, 60, kMale, 40), 225);    // x 15 / 10 against a male target
    EXPECT_EQ(charm(kMale, 60, kFemale, 40), 15);     // any other actor keeps a tenth
    EXPECT_EQ(charm(kFemale, 500, kFemale, 10), 300); // the ratio stops at 300
    // The ratio is held at 300 before the male target's factor applies, so the result may pass the
    // limit: 300 x 15 / 10 = 450.
    EXPECT_EQ(charm(kFemale, 500, kMale, 10), 450);
    // A target without charm: the ratio takes its cap, no division.
    EXPECT_EQ(charm(kFemale, 60, kFemale, 0), 300);
    // A male actor gets the tenth and not the target's factor as well: 300 / 10 = 30, where both
    // together would give 45.
    EXPECT_EQ(charm(kMale, 60, kMale, 0), 30);
    // A status chance below 100 counts half: row 8 of the status table gives 60 against column 1.
    md.record(para::TBL_SKILL, kCharmAction)[SKL::OFF_STATE_CHANCE] = 8;
    battle_world_clear();
    uint8_t* a = BattleUnit(kFemale).side(1).battle(kCharm, 60).make();
    uint8_t* t = BattleUnit(kFemale).side(2).battle(kCharm, 40).make();
    // The column is chosen through the target's attribute table, so the resistance is set on the
    // target's record, after the clear that would drop it.
    t[CHR::OFF_ATTR_TABLE + kCharmAttr] = 1;
    EXPECT_EQ(btl_charm_chance(a, t), 45); // (60 / 2) x 150 / 100
    EXPECT_EQ(btl_charm_chance(nullptr, t), 0);
}

} // namespace
