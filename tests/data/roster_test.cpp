// The kind catalogue by family, its counters, the special pairs, the guest kinds, the heroine rows and the hero.
#include <gtest/gtest.h>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "data/units/roster_families.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"

namespace {

// A family's row ends at the first negative kind. Counting it here gives the tests a size that
// does not come from roster_tbl.
int32_t family_size(int32_t group) {
    int32_t n = 0;
    while (roster_families[group][n] >= 0) n++;
    return n;
}

class Roster : public ::testing::Test {
protected:
    // The catalogue is emptied before it is built, so nothing from an earlier test can pass for a
    // result of roster_build().
    void SetUp() override {
        world_clear();
        roster_tbl = {};
        roster_build();
    }
};

TEST_F(Roster, BuiltFromTheFamilyTableInOrder) {
    for (int32_t g = 0; g < kRosterGroups; g++) {
        // A wrong count stops the test here, before the loop below uses it to index both tables.
        ASSERT_EQ(roster_tbl.count[g], family_size(g)) << g;
        for (int32_t i = 0; i < roster_tbl.count[g]; i++) EXPECT_EQ(roster_tbl.kinds[g][i], roster_families[g][i]);
    }
    EXPECT_EQ(roster_tbl.count[0], 0);
    EXPECT_EQ(roster_tbl.count[8], 44);
    EXPECT_EQ(roster_tbl.kinds[8][0], 682);
    EXPECT_EQ(roster_tbl.kinds[8][43], 1206);
    for (int32_t guest : {403, 471, 369, 297, 298, 299, 300}) {
        EXPECT_TRUE(roster_is_guest(guest)) << guest;
        EXPECT_TRUE(roster_guest_available(guest)) << guest;
    }
    EXPECT_FALSE(roster_is_guest(63)); // an entry of the character table before the guests
    EXPECT_EQ(roster_count_chr(), family_size(10) + family_size(11));
    int32_t monsters = 0;
    // Group 8 belongs to the monster total, unlike in roster_has_mon() and the count of owned
    // monsters.
    for (int32_t g = 1; g <= 8; g++) monsters += family_size(g);
    EXPECT_EQ(roster_count_mon(), monsters);
    // The count stays at 44 and does not grow to 88, so building starts each group afresh.
    roster_build(); // a second build gives the same catalogue
    EXPECT_EQ(roster_tbl.count[8], 44);
}

TEST_F(Roster, SeenAndOwnedCounters) {
    EXPECT_EQ(roster_count_seen_mon(), 0);
    EXPECT_EQ(roster_count_owned_chr(), 0);
    // Seen and owned marks are one byte per kind, indexed by the kind itself.
    sys_para[SP::OFF_KIND_SEEN + 600] = 1;
    sys_para[SP::OFF_KIND_SEEN + 700] = 1; // group 8 counts as seen
    sys_para[SP::OFF_KIND_SEEN + 8] = 1;   // an adventurer, not a monster
    EXPECT_EQ(roster_count_seen_mon(), 2);
    sys_para[SP::OFF_KIND_OWNED + 8] = 1;
    sys_para[SP::OFF_KIND_OWNED + 403] = 1;
    EXPECT_EQ(roster_count_owned_chr(), 2);
    // The owned monsters count marks the kinds of the player's units first; group 8 is not counted.
    UnitSpec(601).make();
    UnitSpec(700).make();
    UnitSpec(602).side(2).make(); // a stage unit is not the player's
    // This call also writes the owned marks, so the checks below depend on it. Kind 700 gets its
    // mark but is left out of the count, which is why the result is 1.
    EXPECT_EQ(roster_count_owned_mon(), 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 601], 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 700], 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 602], 0);
}

TEST_F(Roster, MonsterFamiliesSpecialKindsAndPairs) {
    EXPECT_TRUE(roster_has_mon(600));
    EXPECT_FALSE(roster_has_mon(700)); // group 8 is no family
    EXPECT_FALSE(roster_has_mon(8));
    // The special list holds the first kinds of the pairs, 864 and 1135; their partners 829 and
    // 1102 are not firsts.
    EXPECT_TRUE(roster_in_special_list(864));
    EXPECT_TRUE(roster_in_special_list(1135));
    EXPECT_FALSE(roster_in_special_list(829));
    EXPECT_TRUE(roster_is_plain_mon(829));
    EXPECT_FALSE(roster_is_plain_mon(864));
    EXPECT_TRUE(chr_pair_is_first(864));
    EXPECT_FALSE(chr_pair_is_first(829));
    EXPECT_EQ(chr_pair_first_of(829), 864);
    EXPECT_EQ(chr_pair_first_of(1102), 1135);
    // Only a partner leads to a first kind; asking with the first itself gives 0.
    EXPECT_EQ(chr_pair_first_of(864), 0);
    EXPECT_EQ(chr_pair_seen_count(), 0);
    sys_para[SP::OFF_KIND_SEEN + 864] = 1;
    sys_para[SP::OFF_KIND_SEEN + 1135] = 1;
    sys_para[SP::OFF_KIND_SEEN + 829] = 1; // a partner does not count
    EXPECT_EQ(chr_pair_seen_count(), 2);
    // Tallies are 8 bytes per kind, so kind 600 lies 4800 bytes in. The limit is inclusive: 99
    // fails and 100 passes.
    plat::wr_i64(sys_para, SP::OFF_KIND_TALLIES + 8 * 600, 99);
    EXPECT_FALSE(kind_count_reached_100(600));
    plat::wr_i64(sys_para, SP::OFF_KIND_TALLIES + 8 * 600, 100);
    EXPECT_TRUE(kind_count_reached_100(600));
    // The tally is signed: read as unsigned, -5 would be far above 100.
    plat::wr_i64(sys_para, SP::OFF_KIND_TALLIES + 8 * 601, -5);
    EXPECT_FALSE(kind_count_reached_100(601));
    EXPECT_FALSE(kind_count_reached_100(-1));
}

TEST_F(Roster, HeroineRowsAndTheHero) {
    // The rows end at a negative slot. Slots have gaps: the 47th row holds slot 53, so a row's
    // index cannot serve as its slot.
    int32_t rows = 0;
    while (yome_rows[rows].slot >= 0) rows++;
    EXPECT_EQ(rows, 47);
    EXPECT_EQ(yome_rows[0].slot, 1);
    EXPECT_EQ(yome_rows[0].character, 2);
    EXPECT_EQ(yome_rows[46].slot, 53);
    EXPECT_EQ(yome_rows[46].character, 78);
    EXPECT_EQ(yome_current_id(), 0);
    // Each slot has a 4-byte flag, so slot 53 lies 212 bytes in. The slot's row then gives the
    // character, 78.
    plat::wr_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * 53, 1);
    EXPECT_EQ(yome_record(53), 1u);
    EXPECT_EQ(yome_current_id(), 78);
    // Any value but zero marks a slot, here 7. Slot 53 is still set, so two rows now compete.
    plat::wr_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * 4, 7);
    EXPECT_EQ(yome_current_id(), 11); // the table's order decides
    EXPECT_EQ(hero_unit_get(), nullptr);
    // Another unit is made first, so the hero has to be found by kind and not by position.
    UnitSpec(600).make();
    uint8_t* hero = UnitSpec(kKindHero).make();
    EXPECT_EQ(hero_unit_get(), hero);
    sys_para = nullptr;
    EXPECT_EQ(yome_record(53), 0u);
    EXPECT_EQ(yome_current_id(), 0);
    // The world is set up again, as sys_para was just made null and is shared with other tests.
    world_clear();
}

} // namespace
