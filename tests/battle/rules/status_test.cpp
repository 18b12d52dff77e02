// Status effects: the list's bytes, merging and stacking adds, removals, countdowns, the statuses that stop a unit,
// the two group removals and the buff levels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/rules/btl_buff_levels.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"
#include "rules_world.hpp"

namespace status_test {

using Status = RulesWorld;

// The list's place in the unit record, as the save files hold it.
constexpr uint32_t kCount = 6944, kList = 6948, kEntry = 8, kEntries = 128;

// One list entry decoded for comparison, in the order its bytes follow from byte 2, so a test can
// write a whole entry as one literal. The two leading bytes are left out, and tests that care
// about them look at the raw memory.
struct Entry {
    int32_t value, id, turns, level, expired;
    bool operator==(const Entry&) const = default;
};
// Lets a failed EXPECT_EQ name the fields instead of dumping the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{value " << e.value << ", id " << e.id << ", turns " << e.turns << ", level " << e.level
              << ", expired " << e.expired << "}";
}

// Reads slot i whatever the count says, so tests can also inspect emptied slots and those that
// compaction vacated.
Entry entry(const uint8_t* u, uint32_t i) {
    const uint8_t* e = u + kList + kEntry * i;
    return {plat::rd_u16(e, 2), e[4], e[5], e[6], e[7]};
}
// Counts slots up to the last one taken, not live statuses: a removal empties its slot in place,
// and the number falls only when the list is compacted or cleared.
uint32_t count(const uint8_t* u) {
    return plat::rd_u32(u, kCount);
}

// Compares raw bytes because the layout is what the save files hold. The value 0x1234 is stored
// low byte first, and the 3 turns asked for become 100, the permanent mark.
TEST_F(Status, AddingStatus35ForThreeTurnsWritesAPermanentEntry) {
    uint8_t* u = BattleUnit().make();
    u[kList] = 0xAB; // the two leading bytes are no operation's
    u[kList + 1] = 0xCD;
    btl_status_add(u, kStatusPoison, 3, 2, 0x1234);
    const uint8_t want[8] = {0xAB, 0xCD, 0x34, 0x12, 35, 100, 2, 0};
    EXPECT_EQ(std::memcmp(u + kList, want, 8), 0);
    EXPECT_EQ(count(u), 1u);
    EXPECT_TRUE(btl_status_has_35(u));
    EXPECT_FALSE(btl_status_has_36(u));
    btl_status_tick_turn(u);
    EXPECT_EQ(entry(u, 0).turns, 100) << "it never counts down";
}

TEST_F(Status, AMergingAddRefreshesTheFirstEntryAndEmptiesTheOthers) {
    uint8_t* u = BattleUnit().status(20, 5, 1, 7).status(21, 2).status(20, 4, 2, 8).make();
    // Slots 0 and 2 both hold id 20. The add rewrites slot 0 with the new value, turns and level
    // and zeroes slot 2, yet the count stays 3 because nothing moves.
    btl_status_add(u, 20, 9, 3, 40);
    EXPECT_EQ(entry(u, 0), (Entry{40, 20, 9, 3, 0}));
    EXPECT_EQ(entry(u, 2), (Entry{0, 0, 0, 0, 0}));
    EXPECT_EQ(count(u), 3u);
    EXPECT_EQ(btl_status_count(u, 20), 1);

    // An expired entry of the id is not refreshed: the add appends.
    u[kList + 7] = 1;
    // Slot 2 is empty at this point, but the merging add still appends at slot 3. Only the
    // stacking add fills holes.
    btl_status_add(u, 20, 6, 1, 41);
    EXPECT_EQ(count(u), 4u);
    EXPECT_EQ(entry(u, 3), (Entry{41, 20, 6, 1, 0}));
    EXPECT_EQ(entry(u, 0).expired, 1);
}

TEST_F(Status, AStackingAddReusesTheFirstEmptyEntry) {
    uint8_t* u = BattleUnit().status(kStatusDefenceUp, 3).status(kStatusDefenceUp, 3).status(30, 3).make();
    btl_status_remove(u, kStatusDefenceUp); // both emptied
    u[kList + 7] = 1;                       // the first empty one still carries its expired flag: not free
    // Slots 0 and 1 are both empty, but slot 0 is flagged expired, so the entry goes into slot 1.
    // The next add finds no free slot and is appended at slot 3, after id 30.
    btl_status_add_stack(u, kStatusDefenceDown, 4, 2, 5);
    EXPECT_EQ(entry(u, 1), (Entry{5, 18, 4, 2, 0}));
    btl_status_add_stack(u, kStatusDefenceDown, 4, 2, 5);
    EXPECT_EQ(entry(u, 3), (Entry{5, 18, 4, 2, 0})) << "appended; the same id is not merged";
    EXPECT_EQ(btl_status_count(u, kStatusDefenceDown), 2);
    // Deadly poison is made permanent here too: 1 turn is asked for and 100 stored.
    btl_status_add_stack(u, kStatusDeadlyPoison, 1, 1, 0);
    EXPECT_EQ(entry(u, 4).turns, 100);
}

TEST_F(Status, AFullListTakesNoMoreAndWritesNothingBeyondIt) {
    uint8_t* u = BattleUnit().make();
    // A copy of the 64 bytes that follow the list in the unit record, compared later to show that
    // neither add overruns.
    std::vector<uint8_t> after(u + kList + kEntry * kEntries, u + kList + kEntry * kEntries + 64);
    using Add = void (*)(uint8_t*, int32_t, int32_t, int32_t, int32_t);
    for (Add add : {btl_status_add, btl_status_add_stack}) {
        btl_status_clear_all(u);
        // Makes 129 adds for 128 slots. The ids run from 1 to 129 without repeating, so the
        // merging add has nothing to merge, and they stay below 153 and 154, which would run a
        // group removal instead of being stored.
        for (int32_t i = 0; i <= static_cast<int32_t>(kEntries); i++) add(u, 1 + i % 150, 5, 1, i);
        EXPECT_EQ(count(u), kEntries);
        // The last slot keeps value 127 from the 128th add; the 129th, with value 128, is dropped.
        EXPECT_EQ(entry(u, kEntries - 1).value, static_cast<int32_t>(kEntries) - 1);
        EXPECT_TRUE(std::equal(after.begin(), after.end(), u + kList + kEntry * kEntries));
    }
    // A count beyond the list, as a damaged save could hold it, stops at the list's end.
    plat::wr_u32(u, kCount, 5000);
    btl_status_add(u, 200, 5, 1, 0);
    btl_status_tick_turn(u);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), u + kList + kEntry * kEntries));
    EXPECT_EQ(btl_status_count(u, 1), 1);
}

TEST_F(Status, FindRemoveAndCompact) {
    uint8_t* u = BattleUnit().status(10, 3, 1).status(11, 3, 1).status(10, 2, 2).status(12, 3, 1).make();
    u[kList + 3 * kEntry] = 0x77; // moves with its entry
    EXPECT_EQ(btl_status_find(u, 10), u + kList);
    // Only slot 2 holds id 10 at level 2; the entry in slot 0 has level 1.
    EXPECT_EQ(btl_status_level_count(u, 10, 2), 1);
    btl_status_remove(u, 10);
    EXPECT_EQ(btl_status_find(u, 10), nullptr);
    EXPECT_EQ(count(u), 4u);
    u[kList + kEntry + 7] = 1; // 11 expires
    // Slots 0 and 2 were emptied by the removal and slot 1 has expired, so only id 12 survives. It
    // moves from slot 3 to slot 0 with all eight bytes, and the vacated slots are zeroed.
    btl_status_compact(u);
    ASSERT_EQ(count(u), 1u);
    EXPECT_EQ(entry(u, 0), (Entry{0, 12, 3, 1, 0}));
    EXPECT_EQ(u[kList], 0x77);
    for (uint32_t i = 1; i < 4; i++) EXPECT_EQ(entry(u, i), (Entry{0, 0, 0, 0, 0}));
    btl_status_clear_all(u);
    EXPECT_EQ(count(u), 0u);
    EXPECT_EQ(btl_status_find(nullptr, 10), nullptr);
}

TEST_F(Status, Countdowns) {
    uint8_t* u = BattleUnit()
                     .status(kStatusSleep, 2)    // 0: counts at the action
                     .status(kStatusSleep, 2)    // 1: a second entry of it does not
                     .status(kStatusBlind, 1)    // 2: expires at the action
                     .status(50, 0)              // 3: 0 turns never change
                     .status(kStatusPlayback, 2) // 4: only at a playback
                     .status(50, 100)            // 5: permanent
                     .make();
    btl_status_tick_action(u);
    EXPECT_EQ(entry(u, 0).turns, 1);
    EXPECT_EQ(entry(u, 1).turns, 2);
    // An entry that runs out is only flagged; it keeps its id and its place until a compaction.
    EXPECT_EQ(entry(u, 2), (Entry{0, 24, 0, 1, 1}));
    btl_status_tick_159(u);
    EXPECT_EQ(entry(u, 4).turns, 1);

    // At the turn: all but 159 count; a unit with HP left is compacted.
    btl_status_tick_turn(u);
    // Two of the six entries go: the first sleep counts from 1 to 0 and blind had already expired.
    // The second sleep drops from 2 to 1 and moves up to slot 0. The entry that began with 0 turns
    // stays, since expiry comes from counting down to 0, not from holding 0.
    ASSERT_EQ(count(u), 4u);
    EXPECT_EQ(entry(u, 0), (Entry{0, 37, 1, 1, 0}));
    EXPECT_EQ(entry(u, 1), (Entry{0, 50, 0, 1, 0}));
    EXPECT_EQ(entry(u, 2), (Entry{0, 159, 1, 1, 0}));
    EXPECT_EQ(entry(u, 3), (Entry{0, 50, 100, 1, 0}));

    // A fallen unit keeps its expired entries until the next compaction.
    plat::wr_i64(u, CHR::OFF_HP, 0);
    btl_status_tick_turn(u);
    EXPECT_EQ(count(u), 4u);
    EXPECT_EQ(entry(u, 0), (Entry{0, 37, 0, 1, 1}));
}

TEST_F(Status, WhatStopsAUnitFromActing) {
    EXPECT_EQ(btl_unit_block_status(BattleUnit().make()), 0);
    EXPECT_EQ(btl_unit_block_status(BattleUnit().hp(0).make()), kStatusNoHp);
    EXPECT_EQ(btl_unit_block_status(BattleUnit().status(kStatusArmourBroken).status(kStatusSleep).make()),
              kStatusSleep);
    // Ward is reported although sleep was added first, so the answer does not simply follow list
    // order.
    EXPECT_EQ(btl_unit_block_status(BattleUnit().status(kStatusSleep).status(kStatusWard).make()), kStatusWard);
    uint8_t* expired = BattleUnit().status(kStatusParalysed).make();
    expired[kList + 7] = 1;
    EXPECT_EQ(btl_unit_block_status(expired), 0);
    EXPECT_EQ(btl_unit_block_status(nullptr), 0);
}

TEST_F(Status, HarmCountAndTheGroupRemovals) {
    // Builds the same six entries for each part, since every group removal changes the list. The
    // slot numbers in the notes are the indexes used below.
    auto make = [] {
        return BattleUnit()
            .status(kStatusAttackDown, 3) // 0 harmful, cured
            .status(kStatusConfused, 3)   // 1 harmless, cured
            .status(kStatusReflect, 5)    // 2 short reflect: harmful, cured, dispelled
            .status(kStatusReflect, 200)  // 3 lasting reflect: kept by both
            .status(160, 3)               // 4 above 155: never cured, dispelled
            .status(152, 3)               // 5 cured, dispelled
            .make();
    };
    uint8_t* u = make();
    u[kList + 5 * kEntry + 7] = 1; // expired entries count while in use
    EXPECT_EQ(btl_status_harmful_count(u), 4);

    // The return value is the number of entries removed: slots 0, 1, 2 and 5. Slot 5 goes although
    // it has expired, and its flag is cleared with it, unlike in the dispel below.
    EXPECT_EQ(btl_status_cure_group(u), 4);
    EXPECT_EQ(entry(u, 0).id, 0);
    EXPECT_EQ(entry(u, 1).id, 0);
    EXPECT_EQ(entry(u, 2).id, 0);
    EXPECT_EQ(entry(u, 3).id, 56);
    EXPECT_EQ(entry(u, 4).id, 160);
    EXPECT_EQ(entry(u, 5), (Entry{0, 0, 0, 0, 0}));

    battle_world_clear();
    u = make();
    u[kList + 5 * kEntry + 7] = 1;
    plat::wr_u32(u, CHR::OFF_BORROWED, 1);
    EXPECT_EQ(btl_status_dispel_group(u), 4);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_BORROWED), 0u) << "the borrowed skill set is given back first";
    EXPECT_EQ(entry(u, 1).id, 33);
    EXPECT_EQ(entry(u, 3).id, 56);
    EXPECT_EQ(entry(u, 4).id, 0);
    EXPECT_EQ(entry(u, 5), (Entry{0, 0, 0, 0, 1})) << "the expired flag stays";

    // Adding or removing 153 and 154 runs the groups instead of storing them.
    battle_world_clear();
    u = make();
    // Running the dispel removes the 5-turn reflect and leaves the 200-turn one, hence one reflect
    // remaining.
    btl_status_add_stack(u, kStatusDispelGroup, 1, 1, 0);
    EXPECT_EQ(btl_status_count(u, kStatusDispelGroup), 0);
    EXPECT_EQ(btl_status_count(u, kStatusReflect), 1);
    battle_world_clear();
    u = make();
    btl_status_remove(u, kStatusCureGroup);
    EXPECT_EQ(btl_status_count(u, kStatusAttackDown), 0);
    EXPECT_EQ(btl_status_count(u, 160), 1);
}

TEST_F(Status, BuffLevels) {
    // The statuses to add and the six levels expected. Levels of one kind add up but stop at 2, so
    // 2 and 2 read 2, while a single level-4 entry reads 4. Opposites cancel for speed, where up 2
    // and down 1 leave up 1; defence up 4 with down 1 reads up 2 and down 1.
    struct Row {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> statuses; // (id, level)
        int32_t def_up, def_down, spd_up, spd_down, atk_up, atk_down;
    } rows[] = {
        {"nothing", {}, 0, 0, 0, 0, 0, 0},
        {"defence up 1 twice", {{17, 1}, {17, 1}}, 2, 0, 0, 0, 0, 0},
        {"defence up 4 and down 1", {{17, 4}, {18, 1}}, 2, 1, 0, 0, 0, 0},
        {"defence up 4", {{17, 4}}, 4, 0, 0, 0, 0, 0},
        {"defence down 2", {{18, 2}}, 0, 2, 0, 0, 0, 0},
        {"speed up 2 and down 1", {{12, 2}, {13, 1}}, 0, 0, 1, 0, 0, 0},
        {"speed down 4", {{13, 4}}, 0, 0, 0, 4, 0, 0},
        {"speed down 1 and 2", {{13, 1}, {13, 2}}, 0, 0, 0, 2, 0, 0},
        {"attack up 2 twice", {{9, 2}, {9, 2}}, 0, 0, 0, 0, 2, 0},
        {"attack down 1", {{10, 1}}, 0, 0, 0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        battle_world_clear();
        uint8_t* u = BattleUnit().make();
        // The stacking add is needed here: a merging add would fold two entries of one id into
        // one, and the rows that repeat an id would lose a level.
        for (auto [id, level] : r.statuses) btl_status_add_stack(u, id, 3, level, 0);
        // Despite its general name, this function gives the defence-up level.
        EXPECT_EQ(btl_buff_level(u), r.def_up) << r.what;
        EXPECT_EQ(btl_defence_down_level(u), r.def_down) << r.what;
        EXPECT_EQ(btl_speed_up_level(u), r.spd_up) << r.what;
        EXPECT_EQ(btl_speed_down_level(u), r.spd_down) << r.what;
        EXPECT_EQ(btl_attack_up_level(u), r.atk_up) << r.what;
        EXPECT_EQ(btl_attack_down_level(u), r.atk_down) << r.what;
    }
}

// Room is the number of levels asked for, held to the distance left to the limit of 2 in that
// direction.
TEST_F(Status, RoomForMoreBuffLevels) {
    uint8_t* u = BattleUnit().make();
    EXPECT_EQ(btl_attack_room_up(u, 3), 2);
    EXPECT_EQ(btl_attack_room_down(u, 3), 2);
    btl_status_add_stack(u, kStatusAttackUp, 3, 1, 0);
    EXPECT_EQ(btl_attack_room_up(u, 3), 1);
    EXPECT_EQ(btl_attack_room_up(u, 0), 0);
    // From up 1 to down 2 is three levels, so 5 asked gives 3.
    EXPECT_EQ(btl_attack_room_down(u, 5), 3) << "a down action first cancels the up level";
    btl_status_add_stack(u, kStatusAttackUp, 3, 1, 0);
    EXPECT_EQ(btl_attack_room_up(u, 3), 0);
    btl_status_add_stack(u, kStatusSpeedDown, 3, 2, 0);
    EXPECT_EQ(btl_speed_room_down(u, 3), 0);
    // Speed stands at down 2, which leaves plenty of room upward, but only 1 is asked for.
    EXPECT_EQ(btl_speed_room_up(u, 1), 1);
    btl_status_add_stack(u, kStatusDefenceDown, 3, 1, 0);
    EXPECT_EQ(btl_defence_room_down(u, 3), 1);
    // From down 1 to up 2 is three levels, so 9 asked gives 3.
    EXPECT_EQ(btl_defence_room_up(u, 9), 3);
}

} // namespace status_test
