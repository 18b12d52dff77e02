// Recovery, revival and cures by action: one row of the action table a case, resolved on a pair as the resolution
// does it, and the result read back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "random_script.hpp"
#include "rules_world.hpp"

namespace heal_test {

// Resolves recovery, revival and cure actions on a healer and a target and compares the logged
// result with expected numbers. The large test rebuilds the world for every row of its table, lets
// the row adjust the action and both units, then makes the units, starts the real log and resolves
// the pair. The outcome is read from the first result of the first entry in the global log, so a
// fresh start has to come before the resolution. Two smaller tests pin the random spread of the
// healing factor and effect class 7, where action 80 ends differently from action 300.
constexpr int32_t kSpecial = 16384;
// The rows for 97 and 682 give the target paralysis or sleep and still expect 39 as the only
// removal, so the id listed comes from the action and not from what the target held.
constexpr int32_t kOwnStatus = 39; // the status the cures of actions 96-100 name as their own

class Heal : public RulesWorld {};

// The defaults are checked as well: the loop compares every field, so a row that names only hp
// also demands no MP, no revival, empty status lists, no cured or no-effect messages, no spent
// charge and display code 0.
struct Want {
    uint32_t kind = BTL_RESULT_HP_HEAL;
    // Compared with hp_heal_min, hp_heal_max and hp_heal_crit in that order; mp follows the same
    // order.
    int64_t hp[3] = {0, 0, 0};
    int64_t mp[3] = {0, 0, 0};
    int64_t revive_amount = 0;
    int32_t revive_chance = 0;
    // Both lists are compared element by element, so the order in which the resolution lists the
    // ids matters, not just their presence.
    std::vector<uint32_t> removals = {}, inflicted = {};
    // Counts ailments, not ids: a poison puts both 35 and 36 among the removals but adds 1 here.
    uint32_t cured = 0, no_effect = 0;
    uint32_t consume = 0;
    int32_t code = 0;
};

// A healer with recovery magic 40 at level 10; a target with 200 HP (50 left) and 30 MP.
TEST_F(Heal, EveryRowOfTheActionTable) {
    struct Case {
        const char* what;
        int32_t action;
        // Runs after the common set-up and before either unit is made, so a row can override what
        // the loop gave, such as the target's 50 HP.
        std::function<void(ActionSpec&, BattleUnit& healer, BattleUnit& target)> set;
        Want want;
    };
    auto none = [](ActionSpec&, BattleUnit&, BattleUnit&) {};
    // Replaces the loop's 50 HP with 0 and changes the state. The two rows for action 90 show the
    // effect: with this the chance is 25, without it 0, though the amount of 1 is reported in
    // both.
    auto fallen = [](BattleUnit& t) { t.hp(0).state(CHR::STATE_ACTED); };
    // No row sets a spread, so the factor S starts at 100. Where it applies, the first amount is
    // (R + A) x S / 100, the second nine tenths of it with the fraction dropped, the third twice
    // the first: 40 + 10 gives 50, 45 and 100, and a special move 75, 67 (from 67.5) and 150. The
    // power percent touches R alone, so 150 % gives 60 + 10 = 70, not 75. Rows with fixed values
    // double the second one instead: 30, 40, 80.
    const Case cases[] = {
        {"84: (R + A) x S / 100",
         84,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.power_add(10); },
         {.hp = {50, 45, 100}, .code = 57}},
        {"the power percent scales R",
         84,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.power_add(10).power_pct(150); },
         {.hp = {70, 63, 140}, .code = 57}},
        {"status 85 doubles",
         753,
         [](ActionSpec& a, BattleUnit& h, BattleUnit&) { a.power_add(10), h.status(kStatusDoubleHeal); },
         {.hp = {100, 90, 200}, .code = 57}},
        {"a special move: S x 150 %",
         kSpecial + 84,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.power_add(10); },
         {.hp = {75, 67, 150}, .code = 57}},
        {"charged and scaling with it: 170 %, and the tension is spent",
         84,
         [](ActionSpec& a, BattleUnit& h, BattleUnit&) {
             // The factor becomes 170, so 50 turns into 85, 76 (from 76.5) and 170, and the result
             // also carries the mark that the charge is consumed.
             a.power_add(10).user_rate(), h.status(kStatusTension, 100, 0);
         },
         {.hp = {85, 76, 170}, .consume = 1, .code = 57}},
        {"436 also cures", 436, none, {.hp = {40, 36, 80}, .inflicted = {kStatusCureGroup}, .code = 57}},
        {"435: by the target's maximum", 435, none, {.hp = {90, 110, 400}}},
        {"435 on the fallen revives with the least",
         435,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { fallen(t); },
         {.kind = BTL_RESULT_REVIVAL, .hp = {90, 110, 400}, .revive_amount = 90, .revive_chance = 100}},
        {"473: level x L + A",
         473,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.level_power(3).power_add(5); },
         {.hp = {35, 31, 70}}},
        {"with the power percent on level x L",
         521,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.level_power(3).power_add(5).power_pct(200); },
         {.hp = {65, 58, 130}}},
        {"685: L of 0 counts as 1", 685, none, {.hp = {10, 9, 20}}},
        {"87: all of the target's HP", 87, none, {.hp = {200, 200, 200}}},
        {"678 cures the poisons once and paralysis",
         678,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) { t.status(kStatusPoison).status(kStatusParalysed); },
         {.hp = {200, 200, 200}, .removals = {35, 36, 34}, .cured = 2}},
        {"679: the poisons, then each of 34, 37, 33, 24 held",
         679,
         [](ActionSpec&, BattleUnit&, BattleUnit& t) {
             // Deadly poison lists both poison ids, 35 and 36, but counts as one cure; blindness
             // and sleep add 37 and 24 between them and count one each, which makes 3. Ids 34 and
             // 33 stay out because the target holds neither paralysis nor confusion.
             t.status(kStatusDeadlyPoison).status(kStatusBlind).status(kStatusSleep);
         },
         {.hp = {200, 200, 200}, .removals = {35, 36, 37, 24}, .cured = 3}},
        {"660: the fixed values",
         660,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.values(30, 40); },
         {.hp = {30, 40, 80}}},
        {"674 with the poisons",
         674,
         [](ActionSpec& a, BattleUnit&, BattleUnit& t) { a.values(30, 40), t.status(kStatusPoison); },
         {.hp = {30, 40, 80}, .removals = {35, 36}, .cured = 1}},
        {"676 without paralysis cures nothing",
         676,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.values(30, 40); },
         {.hp = {30, 40, 80}}},
        {"667: MP",
         667,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.values(10, 12); },
         {.kind = BTL_RESULT_MP_HEAL, .mp = {10, 12, 24}}},
        {"670: all of the target's MP", 670, none, {.kind = BTL_RESULT_MP_HEAL, .mp = {30, 30, 30}}},
        {"90: 1 HP at 25 %",
         90,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { fallen(t); },
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 1, .revive_chance = 25}},
        {"not on a unit whose state is not 6",
         90,
         none,
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 1, .revive_chance = 0}},
        {"91: half at 50 %",
         91,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { fallen(t); },
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 100, .revive_chance = 50}},
        {"92: all of it, sure",
         92,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { fallen(t); },
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 200, .revive_chance = 100}},
        {"a special revival: 150",
         kSpecial + 92,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { fallen(t); },
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 200, .revive_chance = 150}},
        {"95 at 50 %",
         95,
         [&](ActionSpec&, BattleUnit&, BattleUnit& t) { fallen(t); },
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 200, .revive_chance = 50}},
        {"94 revives any state, and raises defence",
         94,
         none,
         {.kind = BTL_RESULT_REVIVAL, .revive_amount = 200, .revive_chance = 100, .inflicted = {17}}},
        {"96 with a poison",
         96,
         [](ActionSpec& a, BattleUnit&, BattleUnit& t) { a.status(kOwnStatus), t.status(kStatusDeadlyPoison); },
         {.kind = BTL_RESULT_STATUS, .removals = {kOwnStatus, 35, 36}, .cured = 1}},
        {"96 without",
         96,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.status(kOwnStatus); },
         {.kind = BTL_RESULT_NONE, .no_effect = 1}},
        {"97 with paralysis",
         97,
         [](ActionSpec& a, BattleUnit&, BattleUnit& t) { a.status(kOwnStatus), t.status(kStatusParalysed); },
         {.kind = BTL_RESULT_STATUS, .removals = {kOwnStatus}, .cured = 1}},
        {"682 with sleep",
         682,
         [](ActionSpec& a, BattleUnit&, BattleUnit& t) { a.status(kOwnStatus), t.status(kStatusSleep); },
         {.kind = BTL_RESULT_STATUS, .removals = {kOwnStatus}, .cured = 1}},
        {"99 with its own status, charged: the tension is spent",
         99,
         [](ActionSpec& a, BattleUnit& h, BattleUnit& t) {
             // The target has to hold the action's own status: the next row leaves it out and gets
             // no effect. Nothing is healed here, so the charge shows only in consume and not in a
             // larger amount.
             a.status(kOwnStatus).user_rate(), t.status(kOwnStatus), h.status(kStatusTension, 100, 0);
         },
         {.kind = BTL_RESULT_STATUS, .removals = {kOwnStatus}, .cured = 1, .consume = 1}},
        {"99 without its status",
         99,
         [](ActionSpec& a, BattleUnit&, BattleUnit&) { a.status(kOwnStatus); },
         {.kind = BTL_RESULT_NONE, .no_effect = 1}},
        {"465 with confusion",
         465,
         [](ActionSpec& a, BattleUnit&, BattleUnit& t) { a.status(kStatusConfused), t.status(kStatusConfused); },
         {.kind = BTL_RESULT_STATUS, .removals = {33}, .cured = 1}},
        {"any other: the factor alone, not raised by a special move",
         kSpecial + 700,
         none,
         {.hp = {100, 0, 0}, .code = 57}},
        {"every amount is 1 on a side-12 target",
         84,
         [](ActionSpec& a, BattleUnit&, BattleUnit& t) { a.power_add(10), t.side(12); },
         {.hp = {1, 1, 1}, .code = 57}},
    };
    for (const Case& c : cases) {
        // Rows must not see each other's units, so the world is emptied before anything is built.
        battle_world_clear();
        // Special rows pass the number with 16384 already added, 16468 for action 84, and the same
        // number goes to the resolution below.
        ActionSpec a = action(c.action);
        a.effect(2);
        BattleUnit healer(8), target(9);
        healer.cell(3, 3).level(10).stat(5, 40);
        // The target lacks 150 HP, yet action 87 is expected to report 200: the amount follows the
        // maximum and is not cut to what is missing.
        target.cell(4, 3).stat(0, 200).stat(1, 30).hp(50);
        c.set(a, healer, target);
        const int32_t h = unit_id(healer.make()), t = unit_id(target.make());
        btl_log_begin_real();
        btl_log_resolve_pair(h, t, c.action);
        // The log was just started and one pair resolved, so this row's outcome sits in entry 0,
        // result 0. Both references point into the global log and are good only until its next
        // start.
        const BTL_LOG_ENTRY& e = btl_log_real.entries[0];
        const BTL_RESULT& r = e.results[0];
        const Want& w = c.want;
        EXPECT_EQ(r.kind, w.kind) << c.what;
        EXPECT_EQ(r.hp_heal_min, w.hp[0]) << c.what;
        EXPECT_EQ(r.hp_heal_max, w.hp[1]) << c.what;
        EXPECT_EQ(r.hp_heal_crit, w.hp[2]) << c.what;
        EXPECT_EQ(r.mp_heal_min, w.mp[0]) << c.what;
        EXPECT_EQ(r.mp_heal_max, w.mp[1]) << c.what;
        EXPECT_EQ(r.mp_heal_crit, w.mp[2]) << c.what;
        EXPECT_EQ(r.revive_amount, w.revive_amount) << c.what;
        // The chance is recorded, not rolled, and it is not capped: the special form of 92 expects
        // 150.
        EXPECT_EQ(r.revive_chance, w.revive_chance) << c.what;
        EXPECT_EQ(std::vector<uint32_t>(r.removal_list.ids, r.removal_list.ids + r.removal_list.count), w.removals)
            << c.what;
        EXPECT_EQ(std::vector<uint32_t>(r.inflicted_list.ids, r.inflicted_list.ids + r.inflicted_list.count),
                  w.inflicted)
            << c.what;
        EXPECT_EQ(r.message_counts[BTL_MSG_CURED], w.cured) << c.what;
        EXPECT_EQ(r.message_counts[BTL_MSG_NO_EFFECT], w.no_effect) << c.what;
        EXPECT_EQ(r.consume_charge, w.consume) << c.what;
        EXPECT_EQ(e.display_code, w.code) << c.what;
        // Only the rows that recover MP expect outcome 2; rows without any effect still expect 1.
        EXPECT_EQ(btl_log_real.outcome, w.kind == BTL_RESULT_MP_HEAL ? 2u : 1u) << c.what;
    }
}

// The spread: r = draw modulo 2 s, minus s, so 100 + r lies in 90..109 for s = 10.
TEST_F(Heal, TheSpreadOfTheFactor) {
    action(84).effect(2).spread(10);
    // With R at 100 and no A added, the least amount equals the factor itself, so the spread can
    // be read off directly.
    const int32_t h = unit_id(BattleUnit(8).stat(5, 100).make());
    const int32_t t = unit_id(BattleUnit(9).cell(1, 0).make());
    // Traced with s = 10: draw 0 gives -10 and so 90, 19 gives 9 and 109, 20 wraps round to 0 and
    // gives 90 again, 15 gives 5 and 105.
    for (auto [draw, least] : std::vector<std::pair<uint16_t, int64_t>>{{0, 90}, {19, 109}, {20, 90}, {15, 105}}) {
        // A new start for each draw keeps the result at index 0. Without it the same pair would
        // gather further results in one entry, and index 0 would still show the first draw.
        btl_log_begin_real();
        RandomScript script;
        script.rnd({99, draw}); // the spell's reflection, then the spread
        btl_log_resolve_pair(h, t, 84);
        EXPECT_EQ(btl_log_real.entries[0].results[0].hp_heal_min, least) << draw;
        // Nothing left over shows that the resolution took both scripted numbers.
        EXPECT_EQ(script.rnd_left(), 0u);
    }
}

// The random-amount class: a plain status change, except the instant death of actions 80-82.
TEST_F(Heal, TheRandomAmountClass) {
    // Both actions share class 7; only 80 is given turns and a level, and those must come back in
    // the inflicted list below.
    action(300).effect(7);
    action(80).effect(7).turns(3).level(2);
    const int32_t a = unit_id(BattleUnit(8).make());
    const int32_t t = unit_id(BattleUnit(30).side(2).cell(3, 0).make());
    btl_log_begin_real();
    btl_log_resolve_pair(a, t, 300);
    // Refers to the same slot of the global log that death uses further down, so it has to be
    // checked before the next start empties that slot.
    const BTL_RESULT& plain = btl_log_real.entries[0].results[0];
    EXPECT_EQ(plain.kind, BTL_RESULT_STATUS);
    EXPECT_EQ(plain.effect_chance, 100);
    btl_log_begin_real();
    btl_log_resolve_pair(a, t, 80);
    const BTL_RESULT& death = btl_log_real.entries[0].results[0];
    EXPECT_EQ(death.kind, BTL_RESULT_INFLICTED);
    // Ends the test if the list is empty, since slot 0 is read next.
    ASSERT_EQ(death.inflicted_list.count, 1u);
    EXPECT_EQ(death.inflicted_list.ids[0], 11u);
    EXPECT_EQ(death.inflicted_list.turns[0], 3u);
    EXPECT_EQ(death.inflicted_list.levels[0], 2);
    EXPECT_EQ(death.message_counts[BTL_MSG_INFLICTED], 1u);
    // Read from the target's own record rather than from the log.
    EXPECT_EQ(chr_get_by_id(t)[CHR::OFF_EFFECT_CLASS], 5);
}

} // namespace heal_test
