// Items: parameters and stars, prices and classes, names, description lines, forging and separation, stat-raising
// and field items, the random pick.
#include <gtest/gtest.h>

#include <string>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"

namespace {

// Values are signed in the test but stored as raw 16-bit words, so a bonus of -3 goes in as 0xFFFD
// and has to be read back as signed. Stat k sits 2 * k bytes into each of the two parallel arrays.
void set_stat(uint8_t* item, int k, int16_t bonus, int16_t second = 0) {
    plat::wr_u16(item, ITEMD::OFF_STAT_BONUS + 2 * k, static_cast<uint16_t>(bonus));
    plat::wr_u16(item, ITEMD::OFF_STAT_SECOND + 2 * k, static_cast<uint16_t>(second));
}
// Base is where the kind's points start and cap is where they end. The star thresholds lie 30, 60
// and 90 percent of the way between them, so base 100 and cap 500 give 220, 340 and 460.
void set_forge(uint8_t* item, int32_t base, int32_t cap) {
    plat::wr_i32(item, ITEMD::OFF_FORGE_BASE, base);
    plat::wr_i32(item, ITEMD::OFF_FORGE_CAP, cap);
}
// Each feature entry takes 8 bytes, a 32-bit skill id followed by its 32-bit amount, so entry 2
// starts 16 bytes into the list.
void set_feature(uint8_t* item, int e, int32_t skill, int32_t amount) {
    plat::wr_i32(item, ITEMD::OFF_FEATURES + 8 * e, skill);
    plat::wr_i32(item, ITEMD::OFF_FEATURES + 8 * e + 4, amount);
}

// GoogleTest builds a new fixture for each test, so the master data starts afresh every time. The
// bag and the selected handles or units are globals, which is why the world is cleared before each
// test as well.
class Items : public ::testing::Test {
protected:
    void SetUp() override { world_clear(); }
    MasterData md;
};

// Follows one sword from its kind's values to an instance's. Stars come from base plus the
// instance's own points, and the features then show up in the SHOWN values, apart from the one
// that needs more stars.
TEST_F(Items, StarThresholdsAndFeatures) {
    uint8_t* sword = md.item(10, "ソード", 1, 1);
    set_forge(sword, 100, 800);     // a cap above 500 counts as 500
    set_feature(sword, 0, 1058, 4); // second value of attack
    set_feature(sword, 1, 1056, 2); // bonus of stat 11
    set_feature(sword, 2, 1071, 9); // active from three stars
    set_stat(sword, 2, 10);
    // The reduction is taken off the item's own bonus, so stat 2 ends at 10 - 3 = 7.
    plat::wr_u16(sword, ITEMD::OFF_STAT_REDUCE + 2 * 2, 3);
    ASSERT_TRUE(md.bind());
    ITEM_PARAM* p = item_param_of_kind(10);
    // The cap of 800 is cut to 500, leaving a span of 400: 100 + 120, 100 + 240 and 100 + 360.
    // Uncut, the first threshold would be 310.
    EXPECT_EQ(p->v[IP::THRESHOLDS + 0], 220);
    EXPECT_EQ(p->v[IP::THRESHOLDS + 1], 340);
    EXPECT_EQ(p->v[IP::THRESHOLDS + 2], 460);
    EXPECT_EQ(p->v[IP::BONUS + 2], 7);
    EXPECT_EQ(p->v[IP::STAR_RANK], 0);
    uint32_t h = bag_add(10);
    uint8_t* inst = bag_handle_resolve(h);
    plat::wr_u16(inst, IINST::OFF_FORGE, 240); // 100 + 240 = the second threshold
    p = item_param_of_inst(h, 0);
    // Reaching a threshold exactly is enough: 340 points meet the second one and earn two stars,
    // still short of the 460 needed for the third.
    EXPECT_EQ(p->v[IP::STAR_RANK], 2);
    EXPECT_EQ(p->v[IP::SHOWN_SECOND + 2], 4);
    EXPECT_EQ(p->v[IP::SHOWN_BONUS + 11], 2);
    EXPECT_EQ(p->v[IP::SHOWN_BONUS + 10], 0);
    EXPECT_EQ(item_feature_count(h, 1058), 1);
    // The 1071 feature waits for three stars, and the instance has two, so it does not count yet
    // although the item lists it.
    EXPECT_EQ(item_feature_count(h, 1071), 0);
    EXPECT_EQ(item_forge_value(h), 340);
    // No instance stands behind this handle, and the answer is 0 rather than a fault.
    EXPECT_EQ(item_forge_value(kHandleInstBase | 77), 0);
    p = item_param_of_inst(h, 1); // describing: plain copies
    EXPECT_EQ(p->v[IP::SHOWN_SECOND + 2], 0);
}

// An entry packs the stat index into its low 6 bits, a signed 12-bit bonus from bit 8 and a signed
// 12-bit second value from bit 20. 0xFFB is therefore 4,091 - 4,096 = -5.
TEST_F(Items, EnhancementEntriesAndDamagedCounts) {
    md.item(10, "ソード", 1, 1);
    ASSERT_TRUE(md.bind());
    uint32_t h = bag_add(10);
    uint8_t* inst = bag_handle_resolve(h);
    // stat 3: bonus -5, second 7; a stat index beyond the table is skipped.
    plat::wr_u32(inst, IINST::OFF_ENTRIES, 3 | (0xFFBu << 8) | (7u << 20));
    // 63 is the largest index six bits can hold. Adding it unchecked would write outside the stat
    // arrays.
    plat::wr_u32(inst, IINST::OFF_ENTRIES + 4, 63 | (5u << 8));
    // The entry count shares its 16-bit word with the instance's cap, hence the shift. A reader
    // that trusted the 15 would run past the eleven entries into the fields behind them.
    plat::wr_u16(inst, IINST::OFF_CAP_COUNT, 15 << IINST::ENTRY_COUNT_SHIFT); // 15 entries claimed, 11 exist
    ITEM_PARAM* p = item_param_of_inst(h, 0);
    EXPECT_EQ(p->v[IP::BONUS + 3], -5);
    EXPECT_EQ(p->v[IP::SECOND + 3], 7);
}

// Prices depend on the class of the item as well as on its record: a price written there can be
// ignored, as for the key item, or the missing one can be derived from the other.
TEST_F(Items, ClassesPricesAndIcons) {
    uint8_t* mat = md.item(1500, "てっこう", 8, 42);
    plat::wr_i32(mat, ITEMD::OFF_SELL_PRICE, 7);
    uint8_t* key = md.item(2221, "かぎ", 7, 41);
    plat::wr_i32(key, ITEMD::OFF_SELL_PRICE, 50);
    uint8_t* herb = md.item(1889, "やくそう", 6, 40);
    plat::wr_i32(herb, ITEMD::OFF_BUY_PRICE, 9);
    md.item(20, "やり", 1, 4);
    md.item(21, "たて", 3, 45);
    ASSERT_TRUE(md.bind());
    // The material has only a sell price, and its buy price is 20 times that: 7 * 20 = 140.
    EXPECT_EQ(item_buy_price(1500), 140);
    EXPECT_EQ(item_sell_price(1500), 7);
    EXPECT_EQ(item_sell_price(2221), 0);
    // With only a buy price given, the herb sells for half, rounded down: 9 / 2 = 4.
    EXPECT_EQ(item_sell_price(1889), 4);
    EXPECT_EQ(item_buy_price(1889), 9);
    EXPECT_EQ(item_sell_price(2500), 0);
    EXPECT_EQ(item_weapon_category(20), 2);
    EXPECT_EQ(item_icon_category(21), 30);
    EXPECT_EQ(item_weapon_category(0), 46);
    // Type 3 equipment goes to slot 2. The herb cannot be worn and gets 20, a value outside the
    // equipment slots, so a caller must check it before using it as an index.
    EXPECT_EQ(item_equip_slot(21), 2);
    EXPECT_EQ(item_equip_slot(1889), 20);
    EXPECT_EQ(item_stat_order(10), 12);
    EXPECT_EQ(item_stat_order1(25), 27);
    EXPECT_EQ(item_stat_order(30), -1);
}

TEST_F(Items, NamesWithIconsForgeMarksAndStars) {
    md.item(10, "ソード", 1, 1);
    md.item(1424, "かぶと", 4, 34);
    ASSERT_TRUE(md.bind());
    EXPECT_STREQ(item_name(10), "\x87\x40ソード");
    EXPECT_STREQ(item_name(1424), "\x87\x6Dかぶと"); // base items take the base icon
    // Handle 0 and the stack handle of kItemNone are different entries: the first names an empty
    // slot, the second the choice to take an item off.
    EXPECT_STREQ(bag_item_name(0), "　そうびなし");
    EXPECT_STREQ(bag_item_name(bag_handle_stack(kItemNone)), "　はずす");
    EXPECT_STREQ(bag_item_name(kHandleInstBase | 5), "");
    uint32_t h = bag_add(10);
    uint8_t* inst = bag_handle_resolve(h);
    inst[IINST::OFF_FORGE_COUNT] = 2;
    // The word carries one star and no forging points, so the single star at the end of the name
    // matches the stored star field.
    plat::wr_u16(inst, IINST::OFF_FORGE, IINST::FORGE_INIT_FLAG | (1 << IINST::FORGE_STAR_SHIFT));
    std::string name = bag_item_name(h);
    const std::string tail = "\x81\x7B\x82\x51\x81\x9A"; // "＋２★" in CP932
    // Without this check a shorter name would make the unsigned subtraction below wrap, and substr
    // would throw.
    ASSERT_GE(name.size(), tail.size());
    EXPECT_EQ(name.substr(name.size() - tail.size()), tail);
}

// The order matters: the target handle is set first, init loads its current values into the
// preview, each add puts one material on top, and commit writes the result back to the instance.
TEST_F(Items, ForgingAddsHalfOrFullAndCommitsEntries) {
    uint8_t* sword = md.item(10, "ソード", 1, 1);
    set_forge(sword, 100, 500);
    uint8_t* mat = md.item(11, "いし", 1, 1);
    set_forge(mat, 130, 0);
    set_stat(mat, 2, -3, 5);
    set_stat(mat, 12, 8); // only the first ten stats take part
    uint8_t* base = md.item(577, "ぶき", 1, 1);
    set_stat(base, 2, -3);
    ASSERT_TRUE(md.bind());
    uint32_t target = bag_add(10), m1 = bag_add(11), m2 = bag_add(577);
    forge_sel_handle = target;
    forge_preview_init();
    forge_preview_add(m1);
    EXPECT_EQ(forge_preview()->v[IP::BONUS + 2], -1); // -3 halved toward zero
    EXPECT_EQ(forge_preview()->v[IP::SECOND + 2], 2);
    EXPECT_EQ(forge_preview()->v[IP::BONUS + 12], 0);
    forge_preview_add(m2);
    // The ordinary material gave -3 / 2 = -1 and the base item gives its whole -3, making -4.
    // Halving the sum instead would give -3.
    EXPECT_EQ(forge_preview()->v[IP::BONUS + 2], -4); // a base item adds in full
    EXPECT_EQ(forge_preview()->v[IP::FORGE_POINTS], 100 + 130 + 0);
    // 230 points pass the first threshold of 220, which follows from base 100 and cap 500, but not
    // the second at 340.
    EXPECT_EQ(forge_preview()->v[IP::STAR_RANK], 1);
    forge_commit();
    const uint8_t* inst = bag_handle_resolve(target);
    EXPECT_EQ(inst[IINST::OFF_FORGE_COUNT], 2);
    // The instance stores just the points gained, 130. The kind's base of 100 is added again on
    // reading, so storing 230 would count it twice.
    EXPECT_EQ(plat::rd_u16(inst, IINST::OFF_FORGE) & IINST::FORGE_POINTS_MASK, 130);
    EXPECT_EQ((plat::rd_u16(inst, IINST::OFF_FORGE) & IINST::FORGE_STAR_MASK) >> IINST::FORGE_STAR_SHIFT, 1);
    EXPECT_EQ(item_param_of_inst(target, 0)->v[IP::BONUS + 2], -4);
    EXPECT_EQ(item_param_of_inst(target, 0)->v[IP::SECOND + 2], 2);
    // A count of 99 stays 99.
    bag_handle_resolve(target)[IINST::OFF_FORGE_COUNT] = 99;
    forge_preview_init();
    forge_preview_add(m1);
    forge_commit();
    EXPECT_EQ(bag_handle_resolve(target)[IINST::OFF_FORGE_COUNT], 99);
}

// The instance keeps its forging points in 12 bits. A gain past the top stops there rather than wrapping, which would
// take a fully forged item back to almost nothing and lose its stars.
TEST_F(Items, ForgingPointsStopAtTheTopOfTheirTwelveBits) {
    uint8_t* sword = md.item(10, "ソード", 1, 1);
    set_forge(sword, 100, 500);
    uint8_t* mat = md.item(11, "いし", 1, 1);
    set_forge(mat, 300, 0);
    ASSERT_TRUE(md.bind());
    uint32_t target = bag_add(10), m1 = bag_add(11);
    uint8_t* inst = bag_handle_resolve(target);
    // Points, stars and flags share this one word, so a sum wider than 12 bits could also spill
    // into the neighbouring fields.
    plat::wr_u16(inst, IINST::OFF_FORGE, IINST::FORGE_INIT_FLAG | 4000);
    forge_sel_handle = target;
    forge_preview_init();
    forge_preview_add(m1);
    forge_commit();
    uint16_t forge = plat::rd_u16(bag_handle_resolve(target), IINST::OFF_FORGE);
    EXPECT_EQ(forge & IINST::FORGE_POINTS_MASK, IINST::FORGE_POINTS_MASK); // 4,095, not 4,300 wrapped to 204
    // 100 + 4,095 is far above the third threshold of 460, so the stars are worked out from the
    // stopped total and stay at three.
    EXPECT_EQ((forge & IINST::FORGE_STAR_MASK) >> IINST::FORGE_STAR_SHIFT, 3);
    EXPECT_NE(forge & IINST::FORGE_INIT_FLAG, 0);
}

// Separation makes a new base item of the same type and category, gives it the forge count, the
// entries and the points, and resets the source to an unforged state.
TEST_F(Items, SeparationMovesTheEnhancementOntoABaseItem) {
    md.item(13, "ぼうし", 4, 34);
    md.item(14, "リング", 5, 33);
    md.item(1424, "かぶと", 4, 34);
    ASSERT_TRUE(md.bind());
    uint32_t helm = bag_add(13), ring = bag_add(14);
    uint8_t* inst = bag_handle_resolve(helm);
    inst[IINST::OFF_FORGE_COUNT] = 3;
    plat::wr_u32(inst, IINST::OFF_ENTRIES, 3 | (4u << 8));
    plat::wr_u16(inst, IINST::OFF_CAP_COUNT, 1 << IINST::ENTRY_COUNT_SHIFT);
    plat::wr_u16(inst, IINST::OFF_FORGE, IINST::FORGE_INIT_FLAG | (2 << IINST::FORGE_STAR_SHIFT) | 77);
    // The ring is marked as forged so that its refusal comes from its type and not from having
    // nothing to separate.
    bag_handle_resolve(ring)[IINST::OFF_FORGE_COUNT] = 1;
    EXPECT_FALSE(forge_can_separate(ring)); // accessories have no base item
    ASSERT_TRUE(forge_can_separate(helm));
    uint32_t made = forge_separate(helm);
    const uint8_t* base = bag_handle_resolve(made);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(inst_item_id(base), 1424);
    EXPECT_EQ(base[IINST::OFF_FORGE_COUNT], 3);
    EXPECT_EQ(plat::rd_u32(base, IINST::OFF_ENTRIES), 3 | (4u << 8));
    // The points move over but the two stars do not: the new item's star bits are clear.
    EXPECT_EQ(plat::rd_u16(base, IINST::OFF_FORGE), IINST::FORGE_INIT_FLAG | 77);
    const uint8_t* src = bag_handle_resolve(helm);
    EXPECT_EQ(src[IINST::OFF_FORGE_COUNT], 0);
    EXPECT_EQ(plat::rd_u16(src, IINST::OFF_FORGE), IINST::FORGE_INIT_FLAG);
    EXPECT_FALSE(forge_can_separate(helm)); // nothing left to separate
    // A refused separation returns handle 0, so callers can test the result without asking
    // forge_can_separate first.
    EXPECT_EQ(forge_separate(helm), 0u);
}

// Which fields are compared depends on the item's type: the accessory values for a ring, the stat
// bonuses for a weapon, and the default strength for a usable item.
TEST_F(Items, BestStatBySlot) {
    uint8_t* ring = md.item(14, "リング", 5, 33);
    plat::wr_u16(ring, ITEMD::OFF_ACCESSORY_VALUES, 9);
    plat::wr_u16(ring, ITEMD::OFF_ACCESSORY_VALUES + 2, 4);
    uint8_t* sword = md.item(10, "ソード", 1, 1);
    set_stat(sword, 4, 12);
    set_stat(sword, 2, 8);
    plat::wr_u16(md.item(1889, "やくそう", 6, 40), ITEMD::OFF_DEFAULT_STRENGTH, 3);
    ASSERT_TRUE(md.bind());
    EXPECT_EQ(item_best_stat(bag_add(14)), 9);
    // The higher bonus is in stat 4, not in stat 2, so the result is the largest value and not a
    // fixed stat.
    EXPECT_EQ(item_best_stat(bag_add(10)), 12);
    EXPECT_EQ(item_stat_summary(1889), 3);
    EXPECT_EQ(item_best_stat(kHandleInstBase | 9), 0);
}

// Equal resistances are joined into one phrase, here the two breaths at 50, and phrases are then
// packed into three lines without being split.
TEST_F(Items, DescriptionLines) {
    uint8_t* sword = md.item(10, "ソード", 1, 1);
    set_stat(sword, 2, 12);
    set_stat(sword, 3, -2);
    sword[ITEMD::OFF_RESIST + 1] = 50;
    sword[ITEMD::OFF_RESIST + 2] = 50;
    sword[ITEMD::OFF_RESIST + 17] = 5;
    // Resistances are single signed bytes: -30 is stored as 226 and must be read as signed to
    // print as a minus value.
    sword[ITEMD::OFF_RESIST + 20] = static_cast<uint8_t>(-30);
    sword[ITEMD::OFF_EVASION] = 1;
    ASSERT_TRUE(md.bind());
    uint32_t h = bag_add(10);
    char l1[kItemTextLine], l2[kItemTextLine], l3[kItemTextLine];
    int32_t n = item_text_describe_copy(h, 14, l1, l2, l3);
    std::string all = std::string(l1) + "|" + l2 + "|" + l3;
    EXPECT_EQ(n, 3) << all;
    // The separator goes on while the line has room; the phrase that does not fit starts the next line.
    EXPECT_EQ(std::string(l1), "攻撃＋１２　守備－２、") << all;
    EXPECT_EQ(std::string(l2), "炎息系＆氷息系－５０％　") << all;
    EXPECT_NE(all.find("炎息系＆氷息系－５０％"), std::string::npos) << all;
    EXPECT_NE(all.find("強耐性：眠り"), std::string::npos) << all;
    EXPECT_NE(all.find("毒－３０"), std::string::npos) << all;
    EXPECT_NE(all.find("みかわし"), std::string::npos) << all;
    EXPECT_EQ(item_text_describe(kHandleInstBase | 9, 14), 0);
}

// Two ways in are covered: item_stat_up_use takes a handle and uses one item, while
// item_use_stat_up works on cur_item_handle for up to item_use_count items. Both act on
// party_sel_unit and return how many were used.
TEST_F(Items, StatUpItemsOnTheChosenUnit) {
    md.item(1858, "ちからのたね", 6, 40);
    md.item(1870, "ちからのみ", 6, 40);
    md.item(1962, "コストのたね", 6, 40);
    md.item(1961, "スロットのたね", 6, 40);
    md.item(1902, "めざめのみ", 6, 40);
    ASSERT_TRUE(md.bind());
    uint8_t* u = unit_make(300, 8, "アリス");
    party_sel_unit = u;
    char msg[kItemMessageCap];

    EXPECT_EQ(item_stat_up_use(bag_add(1858), msg), 1);
    EXPECT_STREQ(msg, "アリスの攻撃が３ふえた");
    // Stats are 64-bit values, so offset 16 is stat 2, attack.
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PERMANENT + 16), 3);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_FINAL + 16), 3); // recomputed: the bonus shows in the final attack

    // Overwriting the final attack gives the percentage items below a round number to start from.
    // The 3 in their sum is the permanent bonus left by the seed above.
    plat::wr_i64(u, CHR::OFF_FINAL + 16, 100);
    cur_item_handle = bag_add(1870);
    item_use_count = 2; // (100 + 3) / 10 + 10 = 20, then (100 + 3 + 20) / 10 + 10 = 22
    EXPECT_EQ(item_use_stat_up(msg), 2);
    EXPECT_STREQ(msg, "アリスの攻撃が４２ふえた");

    plat::wr_i64(u, CHR::OFF_COST_LIMIT, 992); // room 7
    cur_item_handle = bag_add(1962);
    item_use_count = 3;
    // Two seeds are enough to fill the room of 7, so the third is not used up. The message gives
    // the total gained, cut to the room, not the sum of the seeds' full amounts.
    EXPECT_EQ(item_use_stat_up(msg), 2);
    EXPECT_STREQ(msg, "アリスの最大装備コストが７増えた");
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_COST_BONUS), 7);
    plat::wr_i64(u, CHR::OFF_COST_LIMIT, 999);
    EXPECT_EQ(item_stat_up_use(cur_item_handle, msg), 0);
    EXPECT_STREQ(msg, "最大装備コストが限界値だった");

    // Starting from 8, one more slot is accepted and the next is refused, which puts both sides of
    // the limit in the test.
    plat::wr_u32(u, CHR::OFF_ACC_ITEMS, 8);
    EXPECT_EQ(item_stat_up_use(bag_add(1961), msg), 1);
    EXPECT_STREQ(msg, "アリスの装飾品のスロットが１個増えた");
    EXPECT_EQ(item_stat_up_use(bag_add(1961), msg), 0);
    EXPECT_STREQ(msg, "装飾品のスロットが増やせる限界値だった");

    EXPECT_EQ(item_stat_up_use(bag_add(1902), msg), 0); // not resting
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_RESTING);
    plat::wr_i64(u, CHR::OFF_REST_NEEDED, 4);
    // Waking clears the remaining rest along with the state. It succeeds with an empty message, so
    // a caller must go by the return value and not by the text.
    EXPECT_EQ(item_stat_up_use(bag_add(1902), msg), 1);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_REST_NEEDED), 0);
    EXPECT_STREQ(msg, "");

    // A bonus at the cap gains nothing.
    plat::wr_i64(u, CHR::OFF_PERMANENT + 16, 9'999'999'999'999'999LL);
    // Unlike the cost and slot items, which return 0 at their limit, a stat seed at the cap still
    // counts as used and reports a gain of 0.
    EXPECT_EQ(item_stat_up_use(bag_add(1858), msg), 1);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_PERMANENT + 16), 9'999'999'999'999'999LL);
    EXPECT_STREQ(msg, "アリスの攻撃が０ふえた");
    party_sel_unit = nullptr;
    EXPECT_EQ(item_stat_up_use(bag_add(1858), msg), 0);
}

// Picks are drawn from items already obtained, and -1 leaves a rank limit open. The test keeps a
// single candidate, so the random result is predictable.
TEST_F(Items, RandomPickAndFieldItems) {
    items_standard(md);
    EXPECT_EQ(item_pick_random(-1, -1), 0); // nothing obtained yet
    bag_add(10);
    bag_add(577);  // base items are never picked
    bag_add(2221); // nor key items
    EXPECT_EQ(item_pick_random(-1, -1), 10);
    md.item(10)[ITEMD::OFF_RANK_BAND] = 5;
    // The first argument is the lowest band allowed and the second the highest, inclusive: band 5
    // fails a minimum of 6 but passes a maximum of 5.
    EXPECT_EQ(item_pick_random(6, -1), 0);
    EXPECT_EQ(item_pick_random(-1, 5), 10);
    tizu_quest_block = nullptr; // no game's treasure maps unpacked: nowhere to put a map
    EXPECT_EQ(item_use_field(2337), 0);
    save_tizu_unpack(); // the cleared world's empty list
    EXPECT_GT(item_use_field(2337), 0);
    EXPECT_EQ(tizu_count(), 1);
    // Item 10 is not a field item, so it returns 0 and the map list must stay at one.
    EXPECT_EQ(item_use_field(10), 0);
    EXPECT_EQ(tizu_count(), 1);
}

} // namespace

namespace {

// This test stands outside the fixture, so it creates its own master data and has to clear the
// world itself.
TEST(ItemEntries, OwnStatsAndSaturatedEntries) {
    MasterData md;
    world_clear();
    uint8_t* sword = md.item(10, "ソード", 1, 1);
    set_forge(sword, 0, 400);
    set_stat(sword, 2, 50);
    uint8_t* heavy = md.item(11, "おもし", 1, 1);
    set_stat(heavy, 0, 30000); // half of it still passes what an entry holds
    ASSERT_TRUE(md.bind());

    // An instance with its own stats: the item's own values are replaced, the cap comes from the instance.
    uint32_t h = bag_add(10);
    uint8_t* inst = bag_handle_resolve(h);
    plat::wr_u16(inst, IINST::OFF_FORGE, IINST::FORGE_INIT_FLAG | IINST::FORGE_OWN_STATS_FLAG);
    // With the count bits left at zero, the word is just the instance's cap of 200.
    plat::wr_u16(inst, IINST::OFF_CAP_COUNT, 200);
    plat::wr_u32(inst, IINST::OFF_OWN_STATS, 4 | (9u << 8) | (0xFFEu << 20));
    ITEM_PARAM* p = item_param_of_inst(h, 0);
    // The kind's 50 in stat 2 is gone: own stats replace the item's values instead of adding to
    // them.
    EXPECT_EQ(p->v[IP::BONUS + 2], 0);
    EXPECT_EQ(p->v[IP::BONUS + 4], 9);
    EXPECT_EQ(p->v[IP::SECOND + 4], -2);
    EXPECT_EQ(p->v[IP::FORGE_CAP], 200);
    // 90 percent of the instance's cap of 200, from base 0. The kind's cap of 400 would have given
    // 360.
    EXPECT_EQ(p->v[IP::THRESHOLDS + 2], 180);

    // A forged total beyond the 12 signed bits of an entry stops at 2,047.
    uint32_t target = bag_add(10);
    forge_sel_handle = target;
    forge_preview_init();
    forge_preview_add(bag_add(11));
    forge_commit();
    // Half of 30,000 is 15,000, far above the 2,047 that a signed 12-bit field can hold. Storing
    // it uncut would change its value and could turn it negative.
    EXPECT_EQ(item_param_of_inst(target, 0)->v[IP::BONUS + 0], 2047);
    // The existing entries join the new ones, at most eleven in all.
    inst = bag_handle_resolve(target);
    // Fills every entry with stats 10 to 20. The next forging adds stat 0, so twelve entries
    // compete for eleven places.
    for (uint32_t i = 0; i < 11; i++) plat::wr_u32(inst, IINST::OFF_ENTRIES + 4 * i, (10 + i) | (1u << 8));
    plat::wr_u16(inst, IINST::OFF_CAP_COUNT, 11 << IINST::ENTRY_COUNT_SHIFT);
    forge_preview_init();
    forge_preview_add(bag_add(11));
    forge_commit();
    uint16_t w = plat::rd_u16(bag_handle_resolve(target), IINST::OFF_CAP_COUNT);
    EXPECT_EQ((w & IINST::ENTRY_COUNT_MASK) >> IINST::ENTRY_COUNT_SHIFT, 11);
    EXPECT_EQ(plat::rd_u32(bag_handle_resolve(target), IINST::OFF_ENTRIES) & 0x3F, 0u); // stat 0 comes first
}

} // namespace
