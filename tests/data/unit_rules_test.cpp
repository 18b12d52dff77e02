// Unit rules: kinds, who may wear what, the weapon a unit wields, skills (selection, use, mastery, borrowing)
// and the story's party.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/party.hpp"
#include "data/units/unit_rules.hpp"
#include "data_fixtures.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"

namespace {

// Builds a small set of kinds, items and skills and checks the unit rules against it. Each test
// makes its units, calls a rule, then reads the answer or the bytes the rule wrote into the unit
// record or the world record. The fixture clears the world before it fills and binds the master
// data, so settings that a test leaves in the world record do not reach the next one. Records
// added or changed after the bind are seen as well, and several tests rely on that. The party test
// at the end stands apart from the fixture and follows the party slots through joining, leaving
// and closing up.
class Rules : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        // Weapon group 1 is the kind's own. Item 11 belongs to group 2, so it is open to kind 8
        // through the learning set alone.
        md.kind_of(8, "ヒーロー").cls(10).weapon_groups({1}).learn_set(4, 491).item_mask_bit(3);
        md.kind_of(2, "まほうつかい").cls(11).weapon_groups({14}).item_mask_bit(3);
        // This kind has no weapon group, so ordinary weapons are closed to it. The 4 in dword 59
        // is what kind_tmpl_move and chr_move_class give back.
        md.kind_of(600, "ぷるぷる").cls(1).item_mask_bit(5).specials({787, 402}).dword(59, 4);
        // Holds group 9, which kind 2 lacks, so that a job of 512 can open item 20 to a unit of
        // kind 2.
        md.kind_of(512, "ぶとうか").cls(12).weapon_groups({9});
        md.item_of(10, "つるぎ", 1, 1);
        md.item_of(11, "おの", 1, 3); // group 2
        // This armour and the next carry the mask bits of kinds 8, 2 and 600 alike, so a refusal
        // comes from the category rule and not from the mask.
        md.item_of(12, "おとこのよろい", 2, 27).mask_bit(3).mask_bit(5);
        md.item_of(13, "おんなのよろい", 2, 28).mask_bit(3).mask_bit(5);
        md.item_of(14, "おんなのゆびわ", 5, 33).sex_rule(2);
        md.item_of(15, "おとこのゆびわ", 5, 33).sex_rule(1);
        md.item_of(16, "やくそう", 6, 40);
        md.item_of(17, "まものよろい", 2, 30).mask_bit(5);
        md.item_of(19, "おんなのおの", 1, 3).sex_rule(2);
        md.item_of(20, "つめ", 1, 9); // group 9
        // Category 1 is a weapon kind 8 may wield. Its refusal in the table therefore rests on the
        // item being a base item.
        md.item_of(577, "ぶきのかた", 1, 1);
        md.item_of(1746, "おまもり", 5, 33);
        md.skill(48, "ファイア", 1);
        md.skill(84, "ヒール", 2);
        md.skill(37, "ぼうぎょ", 5);
        md.skill(41, "にげる", 10);
        md.skill(134, "よびだし", 1);
        md.skill(83, "ほのお", 1);
        plat::wr_i32(md.skill(212, "かぶとわり", 4), SKL::OFF_VALUE_D, 2);
        md.item(2399, "はずす", 0, 0);
        // A failure here is fatal in SetUp, and gtest then skips the test body, so no rule runs on
        // unbound records.
        ASSERT_TRUE(md.bind());
    }
    MasterData md;
};

TEST_F(Rules, KindPredicates) {
    // Human kinds run from 1 to 499, and the checks stand on both sides of each end.
    EXPECT_FALSE(kind_is_human(0));
    EXPECT_TRUE(kind_is_human(1));
    EXPECT_TRUE(kind_is_human(499));
    EXPECT_FALSE(kind_is_human(500));
    // Monster is not the opposite of human. Kinds 39 to 101 are a band inside the human numbers,
    // probed at its edges with 38 and 102, and kind 0 is a monster without being human.
    for (int32_t k : {39, 40, 84, 101, 600, 0}) EXPECT_TRUE(kind_is_monster(k)) << k;
    for (int32_t k : {8, 2, 38, 102}) EXPECT_FALSE(kind_is_monster(k)) << k;
    EXPECT_TRUE(kind_is_male(8));
    EXPECT_FALSE(kind_is_male(2));
    EXPECT_TRUE(kind_is_female(2));
    EXPECT_FALSE(kind_is_female(-3));
    // Both kinds get class 9, so only the rule about kind 0 can make the two answers differ.
    md.kind_of(650).cls(9);
    md.kind_of(0).cls(9);
    EXPECT_TRUE(kind_is_class9(650));
    EXPECT_FALSE(kind_is_class9(0)); // kind 0 never counts
    for (int32_t k : {242, 902, 987, 1105, 1152, 1153}) EXPECT_TRUE(kind_is_special6(k)) << k;
    EXPECT_FALSE(kind_is_special6(245));
    EXPECT_TRUE(kind_tmpl_has_skill(600, 0));
    EXPECT_TRUE(kind_tmpl_has_skill(600, 402));
    EXPECT_FALSE(kind_tmpl_has_skill(600, 48));
    EXPECT_EQ(kind_tmpl_move(600), 4u);
    uint8_t* u = UnitSpec(600).make();
    EXPECT_EQ(chr_move_class(u), 4u);
    // The counters are two bytes each, so number 45 lies 90 bytes in. Once it is above zero the
    // move class is 2 and the kind's own 4 no longer counts.
    plat::wr_u16(u, CHR::OFF_ATTR_COUNTERS + 2 * 45, 1);
    EXPECT_EQ(chr_move_class(u), 2u);
    EXPECT_FALSE(chr_is_castle(u));
    EXPECT_TRUE(chr_is_castle(UnitSpec(661).make()));
    EXPECT_TRUE(chr_is_656_or_st171(UnitSpec(kKindCastle).make()));
    EXPECT_FALSE(chr_is_656_or_st171(u));
    EXPECT_FALSE(chr_is_656_or_st171(nullptr));
    para::put_text(md.record(para::TBL_SERIFU, 3), SERIFU::OFF_LINES + 7 * SERIFU::LINE_LEN, SERIFU::LINE_LEN,
                   "ぷるぷる！");
    plat::wr_u16(md.kind(600), KIND::OFF_SERIFU_SET, 3);
    EXPECT_STREQ(kind_serifu_line(600, 7), "ぷるぷる！");
}

TEST_F(Rules, WhoMayWearWhat) {
    uint8_t* woman = UnitSpec(2).make();
    // Learning 789 opens group 9, the group of item 20, to a kind whose own group is 14.
    uint8_t* passive = UnitSpec(2).skill_flags(789, CHR::SKF_LEARNED).make();
    uint8_t* any = UnitSpec(2).skill_flags(786, CHR::SKF_USABLE).make();
    uint8_t* learned_only = UnitSpec(2).skill_flags(786, CHR::SKF_LEARNED).make();
    // The kind argument picks the masks and groups, while the unit adds its skills and its sex.
    // Item 19, a female-only weapon of group 2, shows the order: kind 2 may wear it without having
    // that group, kind 8 may not although its learning set opens the group, and kind 600 may only
    // when the unit given is a woman. The sex rule on accessories does not bind monsters.
    struct Case {
        const char* what;
        const uint8_t* unit;
        int32_t kind, item;
        bool want;
    } cases[] = {
        {"weapon mask", nullptr, 8, 10, true},
        {"no group", nullptr, 2, 10, false},
        {"a weapon learning set opens its group", nullptr, 8, 11, true},
        {"a base item never", nullptr, 8, 577, false},
        {"category 27 for class 10 through the item mask", nullptr, 8, 12, true},
        {"category 27 refused for class 11", nullptr, 2, 12, false},
        {"category 27 refused for a monster before the masks", nullptr, 600, 12, false},
        {"category 28 for class 11", nullptr, 2, 13, true},
        {"category 28 refused for class 10", nullptr, 8, 13, false},
        {"female-only accessory on a woman", nullptr, 2, 14, true},
        {"female-only accessory on a monster", nullptr, 600, 14, true},
        {"female-only accessory on a man", nullptr, 8, 14, false},
        {"male-only accessory on a man", nullptr, 8, 15, true},
        {"male-only accessory on a woman", nullptr, 2, 15, false},
        {"male-only accessory on a monster", nullptr, 600, 15, true},
        {"counted items always", nullptr, 600, 16, true},
        {"item mask above group 20", nullptr, 600, 17, true},
        {"item mask bit not set for the kind", nullptr, 8, 17, false},
        {"female-only weapon on a woman", nullptr, 2, 19, true},
        {"female-only weapon on a man", nullptr, 8, 19, false},
        {"female-only weapon, a monster kind without its group", nullptr, 600, 19, false},
        {"female-only weapon, a woman wearing a monster kind's rules", woman, 600, 19, true},
        {"a passive opens its group", passive, 2, 20, true},
        {"no passive", woman, 2, 20, false},
        {"skill 786 usable opens everything", any, 2, 20, true},
        {"skill 786 only learned does not", learned_only, 2, 20, false},
        {"no kind record", nullptr, -1, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(chr_can_equip(c.unit, c.kind, c.item), c.want) << c.what;

    // An instance: by the current job when there is one, else by the current kind.
    uint32_t claw = bag_add(20);
    EXPECT_FALSE(chr_can_equip_inst(woman, claw));
    // The job's rules replace those of the current kind: 512 wields group 9, so the claw refused a
    // moment ago is accepted.
    plat::wr_u32(woman, CHR::OFF_JOB, 512);
    EXPECT_TRUE(chr_can_equip_inst(woman, claw));
    // A number that bag_add did not give out is refused even though the job would allow the claw.
    EXPECT_FALSE(chr_can_equip_inst(woman, 0x40008000 | 77));
    EXPECT_FALSE(chr_can_equip_inst(nullptr, claw));

    // Related categories fold into one group, as 3 and 4 both give 2, while 1, 45 and 0 come back
    // unchanged.
    const int32_t groups[][2] = {{27, 20}, {28, 20}, {3, 2},   {4, 2},   {6, 5}, {13, 12}, {25, 24}, {26, 24},
                                 {31, 30}, {32, 30}, {37, 36}, {38, 36}, {1, 1}, {45, 45}, {0, 0}};
    for (const auto& g : groups) EXPECT_EQ(item_type_group(g[0]), g[1]) << g[0];
}

TEST_F(Rules, TheWeaponWieldedAndTheScoutCharm) {
    uint8_t* u = UnitSpec(8).make();
    // 46 stands for no weapon in the slot that counts, and a null unit gets the same answer.
    EXPECT_EQ(chr_weapon_type(u), 46);
    EXPECT_EQ(chr_weapon_type(nullptr), 46);
    soubi_equip(u, bag_add(11), 0);
    EXPECT_EQ(chr_weapon_type(u), 2); // category 3 wields as 2
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 6);
    EXPECT_EQ(chr_weapon_type(u), 46); // the hard difficulties wield from slot 26
    // The axe is still in slot 0, so an answer of 1 and not 2 proves that slot 26 decides.
    soubi_equip(u, bag_add(10), 26);
    EXPECT_EQ(chr_weapon_type(u), 1);
    EXPECT_FALSE(chr_has_item_1746(u));
    soubi_equip(u, bag_add(1746), 7);
    EXPECT_TRUE(chr_has_item_1746(u));
}

TEST_F(Rules, UnequippingTheChosenUnit) {
    uint8_t* u = UnitSpec(8).skills({48, 84, 212}).recalc().make();
    uint32_t sword = bag_add(10);
    soubi_equip(u, sword, 0);
    // Lowered after the recalculation, so that a heal up to the final value can be told from a
    // field nobody touched.
    plat::wr_i64(u, CHR::OFF_HP, 1);
    // The function takes no argument and works on this global. It is cleared right after the call
    // so that the pointer does not stay behind for later tests.
    party_sel_unit = u;
    chr_unequip_current();
    party_sel_unit = nullptr;
    EXPECT_EQ(plat::rd_u32(u, CHR::equip_slot(0, 0)), 0u);
    // The equipment is not all that goes: the five entries of the skill set and the selected skill
    // are emptied too.
    for (uint32_t e = 0; e < 5; e++) EXPECT_EQ(plat::rd_i32(u, CHR::skillset_entry(0, e)), 0);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 0);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), plat::rd_i64(u, CHR::OFF_FINAL)); // healed in state 0
    // The sword is taken off but not lost, and the bag counts it as free again.
    EXPECT_EQ(bag_count_free_of(10), 1);
}

TEST_F(Rules, WhichSkillsAUnitMayUse) {
    uint8_t* player = UnitSpec(8).make();
    uint8_t* stage = UnitSpec(600).side(2).make();
    uint8_t* borrower = UnitSpec(600).side(2).make();
    // The flag is the one difference from the stage unit above. It replaces the stage rules
    // instead of adding to them: 16384 + 48 is refused to the stage unit and allowed to the
    // borrower.
    plat::wr_u32(borrower, CHR::OFF_BORROWED, 1);
    struct Case {
        const char* what;
        const uint8_t* unit;
        int32_t skill;
        bool limit_break, want;
    } cases[] = {
        {"no skill", player, 0, false, false},
        {"type 5 never", player, 37, false, false},
        {"a player's unit: anything else", player, 16384 + 48, false, true},
        {"a stage unit", stage, 48, false, true},
        {"a stage unit: no special moves", stage, 16384 + 48, false, false},
        {"borrowing: barred skills", borrower, 134, false, false},
        {"borrowing: type 10", borrower, 41, false, false},
        {"borrowing: 83 outside a limit-break sortie", borrower, 83, false, true},
        {"borrowing: 83 in a limit-break sortie", borrower, 83, true, false},
        {"borrowing: others", borrower, 16384 + 48, true, true},
        {"no unit", nullptr, 48, false, false},
    };
    for (const Case& c : cases) {
        // Written for every case, so that none inherits the mode of the case before it.
        plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, c.limit_break ? 1 : 0);
        EXPECT_EQ(chr_skill_usable(c.unit, c.skill), c.want) << c.what;
    }
}

TEST_F(Rules, SelectingAndCyclingSkills) {
    uint8_t* u = UnitSpec(8).skills({48, 0, 0, 84, 0}).make();
    // Entry 1 is empty, so the selection is refused.
    EXPECT_FALSE(chr_skill_select(u, 1));
    EXPECT_TRUE(chr_skill_select(u, 3));
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SEL_ENTRY), 3u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 84);
    // The entries of a set are 0 to 4, so 8 is out of range.
    EXPECT_FALSE(chr_skill_select(u, 8));
    // Written directly because entry 4 is empty and chr_skill_select would refuse it.
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 4);
    EXPECT_TRUE(chr_skill_cycle(u, 1)); // 0 next after 4
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SEL_ENTRY), 0u);
    // Stepping back from 0 wraps to 4, which is empty, so the search goes on to 3.
    EXPECT_TRUE(chr_skill_cycle(u, -1)); // 4, then 3
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SEL_ENTRY), 3u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SEL_SKILL), 84);
    // The one skill here is of type 5 and never usable. The search must end with false after going
    // round, not run on.
    uint8_t* none = UnitSpec(8).skills({0, 37, 0, 0, 0}).make();
    EXPECT_FALSE(chr_skill_cycle(none, 1));
    EXPECT_FALSE(chr_skill_cycle(nullptr, 1));

    EXPECT_EQ(chr_active_skill(u), 84);
    plat::wr_i32(u, CHR::OFF_SKILL_OVERRIDE, 48);
    EXPECT_EQ(chr_active_skill(u), 48);
    // An unusable override gives 0. It does not fall back to the selected 84.
    plat::wr_i32(u, CHR::OFF_SKILL_OVERRIDE, 37); // not usable
    EXPECT_EQ(chr_active_skill(u), 0);
    EXPECT_EQ(chr_active_skill(nullptr), 0);
}

TEST_F(Rules, CountsKnowledgeUsesAndMastery) {
    // Equipment features count once the item's stars wake them (a cap equal to the base gives three stars).
    uint8_t* charm = md.item_of(18, "おまもり", 5, 33).record();
    plat::wr_i32(charm, ITEMD::OFF_FEATURES, 855);
    plat::wr_i32(charm, ITEMD::OFF_FORGE_BASE, 100);
    plat::wr_i32(charm, ITEMD::OFF_FORGE_CAP, 100);
    // 855 stands at entries 0, 2 and 5 and once among the specials. The sixth value lies past the
    // five entries that count, so the skill count is 2 + 1 = 3, and the woken feature of the charm
    // makes the ability count 4.
    uint8_t* u = UnitSpec(8).skills({855, 48, 855, 0, 0, 855}).specials({855, 787}).make();
    soubi_equip(u, bag_add(18), 4);
    EXPECT_EQ(chr_skill_count(u, 855), 3); // entries 0-4 and the special list
    EXPECT_EQ(chr_ability_count(u, 855), 4);
    EXPECT_EQ(chr_skill_count(nullptr, 855), 0);

    EXPECT_FALSE(chr_skill_known(u, 787));
    // Each skill has four bytes in the record: the use count in the first two, the flags in the
    // last two, hence the + 2.
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 787 + 2, CHR::SKF_LEARNED);
    EXPECT_TRUE(chr_skill_known(u, 787));
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 48 + 2, CHR::SKF_USABLE);
    EXPECT_FALSE(chr_skill_known(u, 48)); // not a passive skill

    // Uses stop at 9,999, so a skill that asks for 100,000 is never mastered by using it.
    EXPECT_EQ(skill_master_uses(41), 100000);
    EXPECT_EQ(skill_master_uses(212), (2 + 4) * 5);
    // One use short of the 30 that skill 212 needs, so the mastery count must still be 0.
    for (int i = 0; i < 29; i++) chr_skill_use_count(u, 212);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_MASTERY), 0);
    chr_skill_use_count(u, 16384 + 212); // a special move counts for its plain skill too
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 212), 30);
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_MASTERY), 1);
    // The 29 plain uses leave this counter alone. The single special move adds one here and one in
    // the world record.
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_SPECIAL_USES), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_SPECIAL_MOVES_USED), 1);
    // The special form learned but not the skill itself: its mark at 50 uses.
    uint8_t* v = UnitSpec(8).skill_flags(48, CHR::SKF_SPECIAL_LEARNED).make();
    // Two short of the mark: the first call makes 49 and changes nothing else, the second makes 50
    // and sets it.
    plat::wr_u16(v, CHR::OFF_SKILL_FLAGS + 4 * 48, 48);
    chr_skill_use_count(v, 48);
    EXPECT_EQ(plat::rd_u16(v, CHR::OFF_MASTERY_SPECIAL), 0);
    chr_skill_use_count(v, 48);
    EXPECT_EQ(plat::rd_u16(v, CHR::OFF_MASTERY_SPECIAL), 1);
    EXPECT_EQ(plat::rd_u16(v, CHR::OFF_MASTERY), 0); // bit 4 keeps the plain mastery mark off
    // Uses stop at 9,999.
    plat::wr_u16(v, CHR::OFF_SKILL_FLAGS + 4 * 84, 9998);
    // The first call reaches 9,999 and the second must leave it there.
    chr_skill_use_count(v, 84);
    chr_skill_use_count(v, 84);
    EXPECT_EQ(plat::rd_u16(v, CHR::OFF_SKILL_FLAGS + 4 * 84), 9999);
}

TEST_F(Rules, BorrowingAndGivingBackASkillSet) {
    uint8_t* lender = UnitSpec(600).skills({212, 84}).specials({860}).stat(0, 500).stat(1, 40).make();
    plat::wr_i64(lender, CHR::OFF_HP, 300);
    // A value that fits nothing else: had the battle values been copied from the lender, the
    // borrower would show 777 instead of 500.
    plat::wr_i64(lender, CHR::OFF_BATTLE, 777);
    uint8_t* u = UnitSpec(8).skills({48, 0, 84}).specials({855, 856}).stat(0, 200).make();
    plat::wr_i64(u, CHR::OFF_MP, 90);
    chr_skillset_borrow(u, plat::rd_i32(lender, CHR::OFF_UNIT_ID));
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_BORROWED), 1u);
    // The borrowed skills go into set 7, so the unit's own set 0 is not written over. Its number
    // is saved for the way back.
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SKILLSET_CUR), 7u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_BORROWED_KIND), 600u);
    EXPECT_EQ(plat::rd_i32(u, CHR::skillset_entry(7, 0)), 212);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS), 860);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_FINAL), 500);  // the lender's values, left alone by the recalculation
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_BATTLE), 500); // the battle values recomputed from the lender's
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), 300);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_MP), 40); // the lender's, not the borrower's 90
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_OWN_SET_SAVED), 0u);
    // The saved lists hold four-byte ids, so + 8 is the third entry, 84, and + 4 below is the
    // second special, 856.
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_OWN_ENTRIES_SAVED + 8), 84);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_OWN_SPECIALS_SAVED + 4), 856);
    // A second borrowing keeps the first saved set.
    chr_skillset_borrow(u, plat::rd_i32(lender, CHR::OFF_UNIT_ID));
    // Saving again would put the borrowed list, which has 860 and no 856, over the unit's own, and
    // giving back could not bring it home.
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_OWN_SPECIALS_SAVED + 4), 856);
    chr_skillset_borrow(u, 9999); // no such unit: nothing
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_BORROWED), 1u);

    chr_skillset_restore(u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_BORROWED), 0u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SKILLSET_CUR), 0u);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS), 855);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4), 856);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), 300); // current HP stays until the next recalculation
    chr_skillset_restore(u);                      // not borrowing: nothing
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SKILLSET_CUR), 0u);
}

TEST(Party, InOutAndCompaction) {
    MasterData md;
    ASSERT_TRUE(md.bind());
    world_clear();
    auto slots = [] {
        std::vector<int32_t> v;
        for (int32_t s = 0; s < kPartySlots; s++) v.push_back(plat::rd_i32(sys_para, SP::OFF_PARTY_SLOTS + 4 * s));
        return v;
    };
    // A free slot holds -100, not 0.
    auto set = [](std::vector<int32_t> v) {
        for (int32_t s = 0; s < kPartySlots; s++) plat::wr_i32(sys_para, SP::OFF_PARTY_SLOTS + 4 * s, v[s]);
    };
    set({-100, -100, -100, -100});
    // Only 300 has a unit record, which lets the test see its group go from 11 to 1 on joining.
    // party_in takes 301 to 303 without one.
    uint8_t* u = UnitSpec(8).id(300).make();
    u[CHR::OFF_GROUP] = 11;
    party_in(300);
    party_in(300); // once only
    party_in(301);
    EXPECT_EQ(slots(), (std::vector<int32_t>{300, 301, -100, -100}));
    EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_PARTY_COUNT), 2);
    EXPECT_EQ(u[CHR::OFF_GROUP], 1);
    EXPECT_EQ(party_slot_of(301), 1);
    EXPECT_EQ(party_free_slot(), 2);
    party_in(302);
    party_in(303);
    EXPECT_EQ(party_free_slot(), -1);
    party_in(304); // full
    EXPECT_EQ(party_slot_of(304), -1);

    // Leaving rebuilds the slots: each one holding the leaver is dropped along with free and
    // invalid ids, the rest move forward in their order, and -100 fills the end. From 300, 300,
    // -100, 301 with 300 leaving, both copies go, 301 lands in slot 0 and the count is 1.
    struct Case {
        std::vector<int32_t> before;
        int32_t out;
        std::vector<int32_t> after;
        int32_t count;
    } cases[] = {
        {{300, 301, 302, 303}, 301, {300, 302, 303, -100}, 3},    {{300, 301, 302, 303}, 300, {301, 302, 303, -100}, 3},
        {{-100, 301, -100, 303}, 999, {301, 303, -100, -100}, 2}, // not a member: still compacted
        {{0, 12, 5000, 300}, 999, {300, -100, -100, -100}, 1},    // invalid ids go
        {{300, 300, -100, 301}, 300, {301, -100, -100, -100}, 1},
    };
    for (const Case& c : cases) {
        set(c.before);
        party_out(c.out);
        EXPECT_EQ(slots(), c.after) << c.out;
        // The count worked out from the slots and the one stored in the world record have to agree
        // after every removal.
        EXPECT_EQ(party_count(), c.count);
        EXPECT_EQ(plat::rd_i32(sys_para, SP::OFF_PARTY_COUNT), c.count);
    }
}

} // namespace
