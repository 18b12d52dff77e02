// The status changes a result carries: filling its lists, and applying them to the target.
#include <gtest/gtest.h>

#include <memory>

#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_result_status.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace {

using ResultStatus = RulesWorld;

// make_unique value-initialises the result, so its lists start empty and its flags at 0. The unit
// aimed at and the one hit are the same here; a test that needs them to differ changes aimed
// afterwards.
std::unique_ptr<BTL_RESULT> result_on(const uint8_t* actor, const uint8_t* target, int32_t skill) {
    auto r = std::make_unique<BTL_RESULT>();
    r->actor = unit_id(actor);
    r->target = r->aimed = unit_id(target);
    r->skill = skill;
    return r;
}

// The kind is filled in when it is still unset and otherwise kept, so a blow that also carries a
// status stays a damage result. The skill, in contrast, takes the action of the latest entry: 401,
// then 402.
TEST_F(ResultStatus, FillingAListMarksAStatusChange) {
    BTL_RESULT r{};
    btl_result_add_status(&r, 401, 20, 3, 1);
    EXPECT_EQ(r.kind, BTL_RESULT_STATUS);
    EXPECT_EQ(r.skill, 401);
    ASSERT_EQ(r.status_list.count, 1u);
    EXPECT_EQ(r.status_list.ids[0], 20u);
    EXPECT_EQ(r.status_list.turns[0], 3u);
    EXPECT_EQ(r.status_list.levels[0], 1);

    r.kind = BTL_RESULT_HP_DAMAGE;
    btl_result_add_inflicted(&r, 402, kStatusSleep, 2, 0);
    EXPECT_EQ(r.kind, BTL_RESULT_HP_DAMAGE) << "a kind already set stays";
    EXPECT_EQ(r.skill, 402);
    ASSERT_EQ(r.removal_list.count, 1u) << "sleep ends the tension";
    EXPECT_EQ(r.removal_list.ids[0], 69u);
    // Status 50 ends nothing, so the removal list keeps the single entry that sleep put there.
    btl_result_add_inflicted(&r, 402, 50, 2, 0);
    EXPECT_EQ(r.removal_list.count, 1u);

    BTL_RESULT removal{};
    // A removal names no action, yet on its own it is enough to make the result a status change.
    btl_result_add_removal(&removal, kStatusBlind);
    EXPECT_EQ(removal.kind, BTL_RESULT_STATUS);
}

// The five lists lie one behind the other in the result, so an entry written past the end of one
// would land in the count of the next, or in consume_charge after the last. Looking at that
// neighbour shows that the extra entry is dropped and not written.
TEST_F(ResultStatus, EveryListHoldsSixtyFourAndDropsTheNext) {
    using Add = void (*)(BTL_RESULT*, int32_t, int32_t, int32_t, int32_t);
    auto status = [](BTL_RESULT* r, int32_t a, int32_t i, int32_t t, int32_t l) {
        btl_result_add_status(r, a, i, t, l);
    };
    // Removals take just an id; the unused parameters give all five adders one signature for the
    // table.
    auto removal = [](BTL_RESULT* r, int32_t, int32_t i, int32_t, int32_t) { btl_result_add_removal(r, i); };
    auto inflicted = [](BTL_RESULT* r, int32_t a, int32_t i, int32_t t, int32_t l) {
        btl_result_add_inflicted(r, a, i, t, l);
    };
    auto secondary = [](BTL_RESULT* r, int32_t a, int32_t i, int32_t t, int32_t l) {
        btl_result_add_secondary(r, a, i, t, l);
    };
    auto extra = [](BTL_RESULT* r, int32_t a, int32_t i, int32_t t, int32_t l) { btl_result_add_extra(r, a, i, t, l); };
    const struct {
        const char* name;
        Add add;
        const uint32_t* (*count)(const BTL_RESULT&);
        const uint32_t* (*next)(const BTL_RESULT&); // the field behind the list
    } lists[] = {
        {"status", status, [](const BTL_RESULT& r) { return &r.status_list.count; },
         [](const BTL_RESULT& r) { return &r.inflicted_list.count; }},
        {"inflicted", inflicted, [](const BTL_RESULT& r) { return &r.inflicted_list.count; },
         [](const BTL_RESULT& r) { return &r.removal_list.count; }},
        {"removal", removal, [](const BTL_RESULT& r) { return &r.removal_list.count; },
         [](const BTL_RESULT& r) { return &r.secondary_list.count; }},
        {"secondary", secondary, [](const BTL_RESULT& r) { return &r.secondary_list.count; },
         [](const BTL_RESULT& r) { return &r.extra_list.count; }},
        {"extra", extra, [](const BTL_RESULT& r) { return &r.extra_list.count; },
         [](const BTL_RESULT& r) { return &r.consume_charge; }},
    };
    for (const auto& l : lists) {
        auto r = std::make_unique<BTL_RESULT>();
        // The loop includes the limit itself, so it adds 65 entries, ids 100 to 164. None of them
        // may be a status that ends another as sleep does: with the inflicted list that would
        // raise the removal count, which is the neighbour checked below.
        for (int32_t i = 0; i <= BTL_STATUS_LIST_MAX; i++) l.add(r.get(), 5, 100 + i, 3, 1);
        EXPECT_EQ(*l.count(*r), static_cast<uint32_t>(BTL_STATUS_LIST_MAX)) << l.name;
        EXPECT_EQ(*l.next(*r), 0u) << l.name;
    }
}

TEST_F(ResultStatus, ALandedResultChangesTheTargetsStatuses) {
    uint8_t* actor = BattleUnit(8).side(2).status(kStatusTension, 100, 2).make();
    uint8_t* target = BattleUnit(8).status(kStatusCharmed, 3).make();
    auto r = result_on(actor, target, 321);
    // The flag concerns the actor's tension, while the lists of the result act on the target.
    r->consume_charge = 1;
    btl_result_add_removal(r.get(), kStatusCharmed);
    btl_result_add_inflicted(r.get(), 321, 41, 2, 1);
    // The same entry twice on purpose: the inflicted list keeps both, whereas the two entries for
    // status 20 below end up as one.
    btl_result_add_inflicted(r.get(), 321, 41, 2, 1);
    btl_result_add_status(r.get(), 321, 20, 4, 1);
    btl_result_add_status(r.get(), 321, 20, 6, 2);
    btl_result_apply_landed(r.get());

    EXPECT_EQ(btl_status_count(actor, kStatusTension), 0) << "the actor's charge is used up";
    EXPECT_EQ(btl_status_count(target, kStatusCharmed), 0);
    EXPECT_EQ(btl_status_count(target, 41), 2) << "inflicted states stack";
    EXPECT_EQ(btl_status_count(target, 20), 1) << "states of the status list merge";
    const uint8_t* e = btl_status_find(target, 20);
    ASSERT_NE(e, nullptr);
    // Bytes 5 and 6 of a status entry hold its turns and level, here the 6 and 2 of the second
    // entry and not the 4 and 1 of the first.
    EXPECT_EQ(e[5], 6);
    EXPECT_EQ(e[6], 2);
    EXPECT_EQ(plat::rd_u16(e, 2), 321) << "the action that gave it";
}

TEST_F(ResultStatus, TheStatusesWithEffectsOfTheirOwn) {
    uint8_t* actor = BattleUnit(8).make();
    uint8_t* lender = BattleUnit(77).side(2).make();
    uint8_t* target = BattleUnit(8).side(2).make();

    auto borrow = result_on(actor, target, 401);
    // The unit hit and the unit aimed at must differ here: the target receives the skill set of
    // kind 77, the lender's, and not that of its own kind 8.
    borrow->aimed = unit_id(lender);
    btl_result_add_status(borrow.get(), 401, kStatusBorrow, 1, 0);
    btl_result_apply_landed(borrow.get());
    EXPECT_EQ(btl_status_count(target, kStatusBorrow), 0) << "not stored";
    EXPECT_EQ(plat::rd_u32(target, CHR::OFF_BORROWED), 1u);
    EXPECT_EQ(plat::rd_i32(target, CHR::OFF_BORROWED_KIND), 77) << "the skill set of the unit first aimed at";

    // Both the HP and its working copy are given a value, because instant death has to bring both
    // to 0.
    plat::wr_i64(target, CHR::OFF_HP, 80);
    plat::wr_i64(target, CHR::OFF_HP_WORK, 80);
    auto kill = result_on(actor, target, 80);
    btl_result_add_inflicted(kill.get(), 80, kStatusKill, 1, 0);
    btl_result_apply_landed(kill.get());
    EXPECT_EQ(plat::rd_i64(target, CHR::OFF_HP), 0);
    EXPECT_EQ(plat::rd_i64(target, CHR::OFF_HP_WORK), 0);
    EXPECT_EQ(btl_status_count(target, kStatusKill), 1);

    // The kill before left the HP at 0, so it is raised again; otherwise the check after the
    // erasure would pass without the erasure doing anything.
    plat::wr_i64(target, CHR::OFF_HP, 80);
    plat::wr_i64(target, 3176, 500); // the experience and gold it would give
    plat::wr_i64(target, 3184, 700);
    auto erase = result_on(actor, target, 81);
    btl_result_add_secondary(erase.get(), 81, kStatusErase, 1, 0);
    // Secondary entries have an apply call of their own, and a status with an effect of its own
    // works through it as well.
    btl_result_apply_secondary(erase.get());
    EXPECT_EQ(plat::rd_i64(target, CHR::OFF_HP), 0);
    EXPECT_EQ(plat::rd_i64(target, 3176), 0);
    EXPECT_EQ(plat::rd_i64(target, 3184), 0);
    EXPECT_EQ(plat::rd_u32(target, 5192), 10u);
}

// The extra list serves both ways: 0 turns with level -1 takes the status away, while the ordinary
// entry for status 30 in the same list is added.
TEST_F(ResultStatus, AnExtraEntryOfNoTurnsAndANegativeLevelRemoves) {
    uint8_t* target = BattleUnit(8).status(kStatusBlind, 3).make();
    auto r = result_on(target, target, 90);
    btl_result_add_extra(r.get(), 90, kStatusBlind, 0, -1);
    btl_result_add_extra(r.get(), 90, 30, 2, 1);
    btl_result_apply_extra(r.get());
    EXPECT_EQ(btl_status_count(target, kStatusBlind), 0);
    EXPECT_EQ(btl_status_count(target, 30), 1);
    // Applying a missing result must do nothing; the test passes if these calls simply return.
    btl_result_apply_extra(nullptr);
    btl_result_apply_landed(nullptr);
}

} // namespace
