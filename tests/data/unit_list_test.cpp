// The unit lists of the list screens: the player's units in the order of each sort mode, and the list view that
// the group tab and the filters cut from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "call_record.hpp"
#include "castle/skl_denju.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"

namespace unit_list_test {

constexpr int32_t A = 300, B = 301, C = 302, D = 303;

std::vector<int32_t> sorted(int32_t mode) {
    static int32_t out[kUnitListOut];
    const int32_t n = chr_list_sorted(mode, out);
    EXPECT_EQ(out[n], -1) << mode;
    return std::vector<int32_t>(out, out + n);
}
std::vector<int32_t> view() {
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < unit_list_count(unit_list_view); i++) ids.push_back(unit_list_id(unit_list_view, i));
    return ids;
}
void world(uint32_t off, int32_t v) {
    plat::wr_i32(sys_para, off, v);
}

class UnitList : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        stand_in_script() = StandInScript{};
        md.kind_of(1, "せんし").cls(10);
        md.kind_of(2, "まほうつかい").cls(11);
        md.kind_of(8, "ヒーロー").cls(10);
        md.kind_of(600, "ぷるぷる").cls(1);
        md.kind_of(403, "ゲスト"); // no class, but of the female adventurers' family
        md.bind();
        roster_build();
    }
    // A unit of the player with the fields the sort modes read.
    static uint8_t* unit(int32_t id, int32_t kind, const char* name, uint32_t serial, int64_t level, int64_t pending,
                         std::initializer_list<std::pair<int32_t, int64_t>> finals) {
        UnitSpec spec(kind);
        spec.id(id).name(name).level(level);
        for (const auto& [s, v] : finals) spec.stat(s, v);
        uint8_t* u = spec.make();
        plat::wr_u32(u, CHR::OFF_SERIAL, serial);
        plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, pending);
        return u;
    }
    void four() {
        unit(A, 1, "さくら", 3, 10, 0, {{0, 100}, {2, 30}, {4, 50}, {13, 2}, {14, 1}, {17, 3}, {19, 7}});
        unit(B, 2, "あおい", 1, 20, 15, {{0, 100}, {2, 60}, {4, 10}, {13, 1}, {14, 4}, {17, 3}, {19, 7}});
        unit(C, 600, "サクラコ", 2, 10, 0, {{0, 80}, {2, 40}, {4, 40}, {13, 0}, {14, 0}, {17, 1}, {19, 9}});
        unit(D, 8, "かえで", 4, 5, 0, {{0, 120}, {2, 10}, {4, 20}, {13, 3}, {14, 3}, {17, 5}, {19, 1}});
        UnitSpec(600).id(3072).side(2).make(); // a stage unit is never listed
    }
    MasterData md;
};

TEST_F(UnitList, EachSortModeOrdersThePlayersUnits) {
    four();
    // Equal keys keep the records' order in the descending modes; the ascending modes list that order reversed.
    struct Case {
        int32_t mode;
        std::vector<int32_t> want;
    } cases[] = {
        {0, {B, C, A, D}},  // serial, ascending
        {1, {B, A, C, D}},  // level: A and C tie
        {2, {D, C, A, B}},  // level, ascending: the tie reversed
        {3, {D, A, B, C}},  // max HP: A and B tie
        {5, {B, C, A, D}},  // attack
        {6, {A, C, D, B}},  // attack magic
        {17, {C, B, A, D}}, // revival turns, ascending
        {20, {B, D, A, C}}, // names in kana order, the shorter before its continuation
        {21, {A, B, D, C}}, // current kind, ascending
        {26, {C, A, D, B}}, // class: the monster, then the male adventurers (class 10 as 20), then the female
        {27, {A, C, B, D}}, // level less the pending level-ups
        {29, {B, A, C, D}}, // the larger attack
        {30, {B, D, A, C}}, // the larger range
        {42, {C, A, B, D}}, // final 19
        {43, {D, B, A, C}}, // final 19, ascending
        {22, {}},           {28, {}}, {44, {}}, {-1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(c.mode), c.want) << "mode " << c.mode;
}

TEST_F(UnitList, ModesThirtyOneAndThirtyTwoStandForStoredModes) {
    four();
    world(SP::OFF_LIST_SORT_31, 5);
    world(SP::OFF_LIST_SORT_32, 1);
    EXPECT_EQ(sorted(31), sorted(5));
    EXPECT_EQ(sorted(32), sorted(1));
    world(SP::OFF_LIST_SORT_31, 32); // goes on to the second
    EXPECT_EQ(sorted(31), sorted(1));
    // Stored modes that name 31 or 32 again list nobody rather than going round.
    world(SP::OFF_LIST_SORT_32, 31);
    EXPECT_TRUE(sorted(31).empty());
    EXPECT_TRUE(sorted(32).empty());
    world(SP::OFF_LIST_SORT_31, 31);
    EXPECT_TRUE(sorted(31).empty());
}

TEST_F(UnitList, TheFilters) {
    uint8_t* u = unit(A, 1, "さくら", 1, 1, 0, {});
    auto state_ok = [&](uint32_t filter, uint32_t state, uint32_t room = 0, uint32_t egg = 0) {
        world(SP::OFF_LIST_STATE_FILTER, static_cast<int32_t>(filter));
        plat::wr_u32(u, CHR::OFF_STATE, state);
        plat::wr_u32(u, CHR::OFF_ROOM_TYPE, room);
        plat::wr_u32(u, CHR::OFF_EGG_MARK, egg);
        return chr_list_filter_state(u);
    };
    EXPECT_TRUE(state_ok(0, CHR::STATE_RESTING));
    EXPECT_FALSE(state_ok(0, 19));
    EXPECT_FALSE(state_ok(0, CHR::STATE_OFFERED));
    EXPECT_TRUE(state_ok(1, CHR::STATE_READY));
    EXPECT_FALSE(state_ok(1, CHR::STATE_RESTING));
    EXPECT_TRUE(state_ok(2, CHR::STATE_RESTING));
    EXPECT_FALSE(state_ok(2, CHR::STATE_READY));
    EXPECT_TRUE(state_ok(3, CHR::STATE_STANDING));
    EXPECT_FALSE(state_ok(3, CHR::STATE_LAID));
    EXPECT_TRUE(state_ok(4, CHR::STATE_READY, 7));
    EXPECT_FALSE(state_ok(4, CHR::STATE_READY, 0));
    EXPECT_TRUE(state_ok(5, CHR::STATE_LAID));
    EXPECT_TRUE(state_ok(5, CHR::STATE_READY, 0, 1));
    EXPECT_FALSE(state_ok(5, CHR::STATE_READY));
    EXPECT_FALSE(state_ok(6, CHR::STATE_READY));

    auto class_ok = [&](uint32_t filter, int32_t kind, uint32_t override_filter = 0) {
        world(SP::OFF_LIST_CLASS_FILTER, static_cast<int32_t>(filter));
        world(SP::OFF_LIST_CLASS_OVERRIDE, static_cast<int32_t>(override_filter));
        plat::wr_i32(u, CHR::OFF_KIND, kind);
        return chr_list_filter_class(u);
    };
    EXPECT_TRUE(class_ok(1, 1));
    EXPECT_FALSE(class_ok(1, 2));
    EXPECT_TRUE(class_ok(2, 2));
    EXPECT_TRUE(class_ok(2, 403)); // by its family
    EXPECT_FALSE(class_ok(1, 403));
    EXPECT_TRUE(class_ok(3, 600));
    EXPECT_FALSE(class_ok(3, 1));
    EXPECT_TRUE(class_ok(0, 2));
    EXPECT_TRUE(class_ok(4, 2));
    EXPECT_FALSE(class_ok(0, 2, 1)); // the override wins
    EXPECT_TRUE(class_ok(1, 2, 2));

    world(SP::OFF_LIST_EXCL_IDS + 8, A);
    plat::wr_u32(u, CHR::OFF_EGG_MARK, 0);
    world(SP::OFF_LIST_EXCL_MODE, 0);
    EXPECT_TRUE(chr_list_filter_excl(u));
    world(SP::OFF_LIST_EXCL_MODE, 1);
    EXPECT_FALSE(chr_list_filter_excl(u));
    world(SP::OFF_LIST_EXCL_IDS + 8, 0);
    EXPECT_TRUE(chr_list_filter_excl(u));
    world(SP::OFF_LIST_EXCL_MODE, 3);
    EXPECT_FALSE(chr_list_filter_excl(u)); // a human never gives a skill
    // A monster that has fully learned a skill of the mask can give it.
    plat::wr_i32(u, CHR::OFF_KIND, 600);
    std::memset(skl_denju.mask, 0, sizeof skl_denju.mask);
    skl_denju.receiver = 0;
    EXPECT_FALSE(chr_list_filter_excl(u));
    skl_denju.mask[5] = 1;
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 5 + 2, CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_TRUE(chr_list_filter_excl(u));
    plat::wr_u32(u, CHR::OFF_EGG_MARK, 1);
    EXPECT_FALSE(chr_list_filter_excl(u)); // no egg in skill inheritance
}

TEST_F(UnitList, TheViewKeepsTheTabsUnitsAndItsFirstRow) {
    four();
    const int32_t E = 304;
    unit(E, 1, "えり", 5, 1, 0, {});
    chr_get_by_id(C)[CHR::OFF_GROUP] = 12; // a tavern offer's group
    chr_get_by_id(D)[CHR::OFF_GROUP] = 10;
    chr_get_by_id(E)[CHR::OFF_GROUP] = 3;
    world(SP::OFF_LIST_SORT_MODE, -4);
    world(SP::OFF_LIST_TAB_ROWS, 4);
    stand_in_calls().clear();

    chr_list_build();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_LIST_SORT_MODE), 0); // a negative mode is stored back as 0
    EXPECT_EQ(view(), (std::vector<int32_t>{B, A, D, E}));        // serial order, group 12 left out, 10 kept
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_LIST_VIEW), 0);      // four units and a kept row of 4: the top
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_LIST_TAB_ROWS), 0);
    // The character window's page follows the rebuilt view: rows of one unit each, five shown.
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_PAGED_ROWS), 4);
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_PAGED_VISIBLE), 5);

    world(SP::OFF_LIST_GROUP_TAB, 1);
    chr_list_build();
    EXPECT_EQ(view(), (std::vector<int32_t>{B, A}));
    world(SP::OFF_LIST_GROUP_TAB, 10); // the adventurers' own group is no tab
    chr_list_build();
    EXPECT_TRUE(view().empty());
    world(SP::OFF_LIST_GROUP_TAB, 0);
    world(SP::OFF_LIST_STATE_FILTER, 2); // only the resting
    plat::wr_u32(chr_get_by_id(A), CHR::OFF_STATE, CHR::STATE_RESTING);
    chr_list_build();
    EXPECT_EQ(view(), std::vector<int32_t>{A});
}

TEST_F(UnitList, TheFirstRowStaysWithinTheList) {
    struct Case {
        int32_t units, saved, first;
    } cases[] = {{3, 4, 0}, {7, 4, 2}, {10, 4, 4}, {10, -3, 0}};
    for (const Case& c : cases) {
        world_clear();
        for (int32_t i = 0; i < c.units; i++) unit(300 + i, 1, "だれか", i, 1, 0, {});
        world(SP::OFF_LIST_GROUP_TAB, 2);
        world(SP::OFF_LIST_TAB_ROWS + 8, c.saved);
        for (int32_t i = 0; i < c.units; i++) chr_get_by_id(300 + i)[CHR::OFF_GROUP] = 2;
        chr_list_build();
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_LIST_VIEW), c.first) << c.units << " " << c.saved;
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_LIST_TAB_ROWS + 8), c.first);
    }
    // A damaged tab keeps no row of its own and writes nothing past the kept rows.
    world(SP::OFF_LIST_GROUP_TAB, 5000);
    world(SP::OFF_LIST_VIEW, 9);
    chr_list_build();
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_LIST_VIEW), 0);
}

TEST_F(UnitList, TheViewStopsAtItsRoom) {
    const int32_t n = static_cast<int32_t>(SP::LIST_VIEW_MAX) + 20;
    for (int32_t i = 0; i < n; i++) unit(300 + i, 1, "だれか", i, 1, 0, {});
    world(SP::OFF_LIST2_FIRST, 0x5A5A5A5A);
    chr_list_build();
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_LIST_VIEW_COUNT), SP::LIST_VIEW_MAX);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_LIST2_FIRST), 0x5A5A5A5Au); // the next field is untouched
}

} // namespace unit_list_test
