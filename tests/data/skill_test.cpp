// The skill database: names and texts, category membership, multi-hit patterns, learning by watching and the
// skill-set editing of the party screen.
#include <gtest/gtest.h>

#include <string>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/skill.hpp"
#include "data_fixtures.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

TEST(Skill, DisplayNamesTakeTheirPrefix) {
    MasterData md;
    md.skill(5, "ぎり", 1)[SKL::OFF_WEAPON_REQ] = 1;  // sword prefix
    md.skill(6, "まほう", 9);                         // type 9 icon
    md.skill(7, "けん", 9)[SKL::OFF_WEAPON_REQ] = 42; // the weapon prefix wins over type 9
    md.skill(8, "たいあたり", 1);
    ASSERT_TRUE(md.bind());
    EXPECT_STREQ(skl_name(5), "\x87\x40ぎり");
    EXPECT_STREQ(skl_name(16384 + 5), "★ぎり");
    EXPECT_STREQ(skl_name(6), "\x87\x52まほう");
    EXPECT_STREQ(skl_name(7), "素材けん");
    EXPECT_STREQ(skl_name(8), "たいあたり");
    EXPECT_EQ(skl_name(2031), nullptr);
    EXPECT_STREQ(skl_name_with_value(8, 12), "たいあたり＋１２");
    EXPECT_STREQ(skl_name_with_value(8, 0), "たいあたり");
    md.skill(1060, "まりょく");
    EXPECT_STREQ(skl_name_with_value(1060, 5), "まりょく＋５％");
    // The full-width star is the icon code 81 9A.
    EXPECT_EQ(std::string(skl_name(16384 + 8)).substr(0, 2), "\x81\x9A");
}

TEST(Skill, BonusTexts) {
    MasterData md;
    uint8_t* s = md.skill(5, "ぎり");
    plat::wr_i32(s, SKL::OFF_BONUS_STAT, 3);
    plat::wr_i32(s, SKL::OFF_BONUS_VALUE, 10);
    ASSERT_TRUE(md.bind());
    EXPECT_STREQ(skl_bonus_text_of(0, 0, 5), "特になし");
    EXPECT_STREQ(skl_bonus_text_of(3, 10, 16384 + 5), "攻撃＋２０％");
    EXPECT_STREQ(skl_bonus_text_of(3, 10, 5), "攻撃＋１０％");
    skill_sel_id = 5;
    EXPECT_STREQ(skl_bonus_text(), "攻撃＋１０％");
    skill_sel_id = 99999;
    EXPECT_STREQ(skl_bonus_text(), "");
}

TEST(Skill, DescriptionLines) {
    MasterData md;
    para::put_text(md.skill(5), SKL::OFF_DESC, SKL::DESC_LEN, "あいうえお");
    para::put_text(md.skill(6), SKL::OFF_DESC, SKL::DESC_LEN, "あいうえおかきくけこさしすせそたちつ");
    para::put_text(md.skill(7), SKL::OFF_DESC, SKL::DESC_LEN, "ab あいうえおかき");
    ASSERT_TRUE(md.bind());
    char l1[16], l2[16], l3[16];
    EXPECT_EQ(skl_desc_lines(5, 5, l1, l2, l3), 1);
    EXPECT_STREQ(l1, "あいうえお");
    EXPECT_STREQ(l2, "");
    EXPECT_EQ(skl_desc_lines(6, 5, l1, l2, l3), 3); // the rest beyond three lines is not shown
    EXPECT_STREQ(l3, "さしすせそ");
    // Half-width bytes count as half a character; a double-byte character is never cut in two.
    EXPECT_EQ(skl_desc_lines(7, 3, l1, l2, l3), 3);
    EXPECT_STREQ(l1, "ab あ");
    EXPECT_STREQ(l2, "いうえ");
}

TEST(Skill, MembershipTablesAndForms) {
    MasterData md;
    md.skill(2)[SKL::OFF_TYPE] = 3;
    uint8_t* far = md.skill(3);
    plat::wr_i32(far, SKL::OFF_AREA_KIND, 56);
    ASSERT_TRUE(md.bind());
    struct Case {
        const char* what;
        bool got, want;
    };
    const Case cases[] = {
        {"spell, special form", skl_is_spell(16384 + 48), true},
        {"passive tests the raw id", skl_is_passive(16384 + 787), false},
        {"passive", skl_is_passive(787), true},
        {"technique", skl_is_technique(990), true},
        {"attack action", skl_is_attack(1), true},
        {"heal: item use", skl_is_heal(660), true},
        {"support", skl_is_support(332), true},
        {"hidden", skl_in_hide_list(1173), true},
        {"hidden 2 raw", skl_in_hide_list2(950), true},
        {"hidden 3 raw, special form", skl_in_hide_list3(16384 + 963), false},
        {"needs an item", skl_needs_item(16384 + 661), true},
        {"basic command by id", skl_is_basic_command(41), true},
        {"basic command by missing type", skl_is_basic_command(4), true},
        {"not a basic command", skl_is_basic_command(2), false},
        {"unlearnable by area", skl_is_unlearnable(3), true},
        {"unlearnable by id", skl_is_unlearnable(418), true},
        {"hissatsu range", skl_is_hissatsu(18383), true},
        {"hissatsu range end", skl_is_hissatsu(18384), false},
        {"negative", skl_is_hissatsu(-16384), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(skl_item_of(665), 1901);
    EXPECT_EQ(skl_item_of(662), 0);
    EXPECT_EQ(skl_damage_pct(2), 100);
}

TEST(Skill, MultiHitPatterns) {
    EXPECT_EQ(skl_multi_hit(16384 + 280), 6);
    EXPECT_EQ(skl_mh_random_mode, 1);
    EXPECT_EQ(skl_mh_count, 8);
    EXPECT_EQ(skl_multi_hit_random(280), 8);
    EXPECT_EQ(skl_multi_hit_random(222), 1);
    EXPECT_EQ(skl_multi_hit_flag(222), 1);
    EXPECT_EQ(skl_multi_hit_count(353), 7);
    EXPECT_EQ(skl_multi_hit_count2(5), 1);
    EXPECT_EQ(skl_mh_flag, 0);
}

TEST(Skill, WeaponRequirement) {
    MasterData md;
    md.skill(5)[SKL::OFF_WEAPON_REQ] = 7;
    md.skill(6)[SKL::OFF_WEAPON_REQ] = 46; // what a unit without a weapon wields
    ASSERT_TRUE(md.bind());
    world_clear();
    uint8_t* u = unit_make(300);
    EXPECT_EQ(skl_weapon_match(nullptr, 5), 1);
    EXPECT_EQ(skl_weapon_match(u, 1), 1);
    EXPECT_EQ(skl_weapon_match(u, 5), 0);
    EXPECT_EQ(skl_weapon_match(u, 6), 2);
    EXPECT_EQ(skl_weapon_mastery(nullptr, 5), 1);
    EXPECT_EQ(skl_weapon_mastery(u, 5), 0);
    EXPECT_EQ(skl_weapon_mastery(u, 6), 0); // no mastery passives for that category
}

TEST(Skill, WeaponRulesOnAUnitWieldingAWeapon) {
    MasterData md;
    md.skill(5)[SKL::OFF_WEAPON_REQ] = 1;
    md.skill(6)[SKL::OFF_WEAPON_REQ] = 7;
    md.item(10, "つるぎ", 1, 1);
    md.item(2399, "はずす", 0, 0);
    ASSERT_TRUE(md.bind());
    world_clear();
    uint8_t* u = UnitSpec(8).equip({10}).make();
    EXPECT_EQ(skl_weapon_match(u, 5), 2);
    EXPECT_EQ(skl_weapon_match(u, 6), 0);
    EXPECT_EQ(skl_weapon_mastery(u, 5), 0);
    // The sword's three mastery passives, as the unit knows them: 5, 10 and 15 %.
    for (int32_t id = 824; id <= 826; id++) plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * id + 2, CHR::SKF_LEARNED);
    EXPECT_EQ(skl_weapon_mastery(u, 5), 30);
    plat::wr_u16(u, CHR::OFF_SKILL_FLAGS + 4 * 825 + 2, 0);
    EXPECT_EQ(skl_weapon_mastery(u, 5), 20);
    // Action 1 reaches by the weapon: a bow (category 15) gives area 4.
    md.item(11, "ゆみ", 1, 15);
    soubi_equip(u, bag_add(11), 0);
    EXPECT_EQ(skl_area_kind(u, 1), 4);
}

TEST(Skill, LearningByWatching) {
    MasterData md;
    plat::wr_i32(md.skill(5), SKL::OFF_WATCH_CHANCE, 1);
    plat::wr_i32(md.skill(6), SKL::OFF_WATCH_CHANCE, 2);
    plat::wr_i32(md.skill(7), SKL::OFF_AREA_KIND, 1); // unlearnable
    ASSERT_TRUE(md.bind());
    world_clear();
    uint8_t* u = unit_make(300);
    // From the generator's starting state the first number is 1: a roll of 1, learnt below a chance of 2 only.
    auto roll = [&](int32_t id) {
        rnd_state = RND_STATE{};
        skl_learn_roll(u, id);
        return plat::rd_u32(u, CHR::OFF_LEARN_MARK);
    };
    EXPECT_EQ(roll(5), 0u);
    plat::wr_u32(u, CHR::OFF_LEARN_MARK, 1);
    EXPECT_EQ(roll(5), 1u); // a failed roll leaves the earlier mark
    plat::wr_u32(u, CHR::OFF_LEARN_MARK, 0);
    EXPECT_EQ(roll(6), 1u);
    plat::wr_i32(u, CHR::OFF_LEARN_BONUS, -1); // the unit's own bonus takes part
    plat::wr_u32(u, CHR::OFF_LEARN_MARK, 0);
    EXPECT_EQ(roll(6), 0u);
    plat::wr_u32(u, CHR::OFF_ROLE, 2); // units made for a stage never learn
    plat::wr_i32(u, CHR::OFF_LEARN_BONUS, 0);
    EXPECT_EQ(roll(6), 0u);
    EXPECT_EQ(roll(16384 + 5), 1u); // the special-move form is always learnable
    EXPECT_EQ(roll(16384 + 7), 0u);
}

TEST(Skill, SlotEditingOnTheChosenUnit) {
    world_clear();
    uint8_t* u = unit_make(300);
    party_sel_unit = u;
    plat::wr_u32(u, CHR::OFF_SKILLSET_CUR, 2);
    auto slot = [&](uint32_t e) { return plat::rd_i32(u, CHR::skillset_entry(2, e)); };
    auto set = [&](uint32_t e, int32_t id) { plat::wr_i32(u, CHR::skillset_entry(2, e), id); };
    set(0, 100), set(1, 101), set(2, 102);
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 1);
    plat::wr_u32(u, CHR::OFF_SEL_SKILL, 777);

    skl_slot_set(1, 101); // already there: nothing changes, not even the current action
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SEL_SKILL), 777u);
    skl_slot_set(1, 100); // 100 moves from slot 0 to 1, 101 goes to slot 0
    EXPECT_EQ(slot(0), 101);
    EXPECT_EQ(slot(1), 100);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SEL_SKILL), 100u);
    skl_slot_set(4, 555); // a new skill into an empty slot
    EXPECT_EQ(slot(4), 555);
    skl_slot_set(2, kSkillSlotEmpty);
    EXPECT_EQ(slot(2), 0);
    set(3, 555);
    skl_slot_remove(555);
    EXPECT_EQ(slot(3), 0);
    EXPECT_EQ(slot(4), 0);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SEL_SKILL), 100u);
    // A damaged set number reads as set 0 instead of reaching past the record.
    plat::wr_u32(u, CHR::OFF_SKILLSET_CUR, 9999);
    skl_slot_set(0, 42);
    EXPECT_EQ(plat::rd_i32(u, CHR::skillset_entry(0, 0)), 42);
    party_sel_unit = nullptr;
    skl_slot_set(0, 1); // no unit chosen: nothing
}

} // namespace
