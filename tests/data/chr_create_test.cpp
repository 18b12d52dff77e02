// Making units: the hero of a new game, the creators and their marks, names for new units, tavern offers and
// hiring, and the conversion of a unit into another kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "call_record.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item_inst_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "record_fields.hpp"
#include "ui/ui_services.hpp"

namespace {

int64_t final_of(const uint8_t* u, uint32_t s) {
    return plat::rd_i64(u, CHR::OFF_FINAL + 8 * s);
}
int32_t entry(const uint8_t* u, uint32_t set, uint32_t e) {
    return plat::rd_i32(u, CHR::skillset_entry(set, e));
}
uint16_t flags(const uint8_t* u, int32_t skill) {
    return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * skill + 2);
}

class Create : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        stand_in_calls().clear();
        event_sel_kind = 0;
        // The hero: an adventurer (class 10) whose gear for slots 0-4 is fixed by its kind.
        md.kind_of(8, "ヒーロー")
            .cls(10)
            .curve({40, 10, 20, 16, 12, 12, 14, 18, 16, 8})
            .base({35, 12, 14, 11, 6, 5, 7, 9, 8, 4})
            .dwords(20, {3, 1, 2})  // movement, physical and magic range
            .dwords(24, {90, 5, 4}) // stats 10 and 11, revival turns + 1
            .dwords(27, {3, 2, 1, 2, 3, 4})
            .dword(36, 100)
            .dword(37, 7)
            .dword(58, 11)
            .skills({1, 48, 84, 37, 212}) // 37 is no listed skill
            .cost(30, 200)
            .accessories(2, 0)
            .weapon_groups({1, 20, 34, 45})
            .start_items({10, 20, 30, 40, 50});
        md.item_of(10, "どうのつるぎ", 1, 1).bonus(2, 8).second(2, 10).cost(5);
        md.item_of(20, "たびびとのふく", 2, 20).bonus(3, 5).bonus(0, 10).cost(4);
        md.item_of(30, "かわのたて", 3, 45).bonus(3, 3).bonus(6, 2).cost(3);
        md.item_of(40, "かわのぼうし", 4, 34).bonus(6, 4).bonus(10, 1).cost(2); // item stat 10 is movement
        md.item_of(50, "ちからのゆびわ", 5, 33).bonus(9, 5).second(0, 10).cost(1);
        plat::wr_i32(md.skill(48, "ファイア"), SKL::OFF_VALUE_E, 2);
        md.skill(1, "こうげき")[SKL::OFF_CLASS] = 3;
        // A monster with special skills, and an adventurer with names of its own.
        md.kind_of(600, "ぷるぷる").skills({1, 40, 402}).specials({855, 0, 37, 900, 402}).cost(10, 20);
        md.kind_of(2, "まほうつかい").cls(11).skills({1, 84}).aliases({"アリス", "ベティ"});
        md.item(2399, "はずす", 0, 0);
        ASSERT_TRUE(md.bind());
    }
    MasterData md;
};

TEST_F(Create, TheHeroOfANewGameWithItsGearAndHandComputedStats) {
    int32_t id = nakama_add_lv1(8);
    EXPECT_EQ(id, 256);
    uint8_t* hero = chr_get_by_slot(245);
    ASSERT_EQ(chr_get_by_id(256), hero);
    EXPECT_STREQ(reinterpret_cast<const char*>(hero + CHR::OFF_NAME), "ヒーロー");
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_ROLE), 1u);
    EXPECT_EQ(hero[CHR::OFF_GROUP], 1);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_LEVEL), 1);
    EXPECT_EQ(hero[CHR::OFF_GEAR_GIVEN], 1);
    EXPECT_EQ(hero[CHR::OFF_NEW_MARK], 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 8], 1);
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + 8], 1);
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_SERIAL), 2u); // numbered at creation, then again as a companion
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_UNIT_SERIAL), 2u);

    // The five starting items, one per slot, each worn by the hero.
    const int32_t items[5] = {10, 20, 30, 40, 50};
    for (uint32_t s = 0; s < 5; s++) {
        const uint8_t* inst = bag_handle_resolve(plat::rd_u32(hero, CHR::equip_slot(0, s)));
        ASSERT_NE(inst, nullptr) << s;
        EXPECT_EQ(inst_item_id(inst), items[s]);
        EXPECT_EQ(plat::rd_u16(inst, IINST::OFF_WEARER), 256);
    }

    // The first skill set: the template's ids that are listed skills, the first one selected.
    EXPECT_EQ(entry(hero, 0, 0), 1);
    EXPECT_EQ(entry(hero, 0, 1), 48);
    EXPECT_EQ(entry(hero, 0, 2), 84);
    EXPECT_EQ(entry(hero, 0, 3), 0);
    EXPECT_EQ(entry(hero, 0, 4), 212);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_SEL_SKILL), 1);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_SEL_CLASS), 3);

    // By hand, at level 1 (the curve gives nothing below 2 %): base = template dwords 10-19, MP + the level;
    // flat bonuses of the five items; the sword's +10 % attack and the ring's +10 % HP.
    const int64_t want[32] = {
        (35 + 10) * 110 / 100, // HP: clothes +10, ring +10 %
        12 + 1,                // MP + level
        (14 + 8) * 110 / 100,  // attack: sword +8 and +10 %
        11 + 5 + 3,            // defence: clothes, shield
        6,
        5,
        7 + 2 + 4, // magic defence: shield, hat
        9,
        8,
        4 + 5, // charm: ring
        90,    // stat 10 = dword 24
        5,     // stat 11 = dword 25
        3 + 1, // movement = dword 20, the hat's movement
        1,     // physical range = dword 21
        2,     // magic range = dword 22
        3,     // stat 15 = dword 27
        2,     // stat 16 = dword 28
        4 - 1, // revival = dword 26 - 1
        100,   // stat 18 = dword 36
        7,     // stat 19 = dword 37
        1,
        2,
        3,
        4,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        11, // stat 31 = dword 58
    };
    for (uint32_t s = 0; s < 32; s++) EXPECT_EQ(final_of(hero, s), want[s]) << "stat " << s;
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_HP), 49);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_MP), 13);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_COST_LIMIT), 30); // the kind's cost value, nothing grown yet
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_COST_USED), 5 + 4 + 3 + 2 + 1 + 2); // the gear and skill 48
    EXPECT_EQ(plat::rd_u32(hero, CHR::OFF_ACC_USABLE), 2u);
}

TEST_F(Create, StartingGearOnlyForNewAdventurersOnNormalDifficulty) {
    struct Case {
        const char* what;
        int32_t kind;
        uint32_t difficulty;
        int64_t adventure_level;
        bool gear;
    } cases[] = {{"adventurer", 8, 3, 1, true},
                 {"hard difficulty", 8, 4, 1, false},
                 {"a monster", 600, 3, 1, false},
                 {"later in the game the shop's best (none here)", 8, 3, 2, false}};
    for (const Case& c : cases) {
        world_clear();
        plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, c.difficulty);
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, c.adventure_level);
        uint8_t* u = chr_get_by_id(nakama_add_lv1(c.kind));
        ASSERT_NE(u, nullptr) << c.what;
        EXPECT_EQ(plat::rd_u32(u, CHR::equip_slot(0, 0)) != 0, c.gear) << c.what;
        EXPECT_EQ(u[CHR::OFF_GEAR_GIVEN], 1) << c.what;
    }
    // Given once: a second call adds nothing to the bag.
    world_clear();
    uint8_t* hero = chr_get_by_id(nakama_add_lv1(8));
    chr_starting_gear(hero);
    EXPECT_EQ(bag_count_of(10), 1);
}

TEST_F(Create, FromTheKindMarksAndBanks) {
    // A monster's special skills follow it from its template: listed ones only, and they are marked seen.
    int32_t id = chr_create(600, "ぷる", 4, kBankPool);
    uint8_t* u = chr_get_by_id(id);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS), 855);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4), 900);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 8), 402);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 12), 0);
    EXPECT_EQ(sys_para[SP::OFF_SKILL_SEEN + 855], 1);
    EXPECT_EQ(sys_para[SP::OFF_SKILL_SEEN + 37], 0);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_CREATION_LEVEL), 4);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_TMPL_VALUE1), 10);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_COST_MAX_LIMIT), 20);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), final_of(u, 0)); // full
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STAGE_UNIT), 0u);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_SERIAL), 1u);

    // A stage unit: role 2, the kind it was made as, no number; in probe mode its kind is not marked seen.
    plat::wr_u32(sys_para, SP::OFF_PROBE_MODE, 1);
    uint8_t* stage = chr_get_by_id(chr_create_stage_unit(2, 0, 3));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(plat::rd_u32(stage, CHR::OFF_ROLE), 2u);
    EXPECT_EQ(plat::rd_u32(stage, CHR::OFF_STAGE_UNIT), 1u);
    EXPECT_EQ(plat::rd_i32(stage, CHR::OFF_STAGE_KIND), 2);
    EXPECT_EQ(plat::rd_u32(stage, CHR::OFF_SERIAL), 0u);
    EXPECT_EQ(plat::rd_i32(stage, CHR::OFF_UNIT_ID), 3072);
    EXPECT_EQ(sys_para[SP::OFF_KIND_SEEN + 2], 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(stage + CHR::OFF_NAME), "まほうつかい");

    // On the hard difficulties a new companion starts with two skills; a stage unit keeps all five.
    world_clear();
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 6);
    uint8_t* hard = chr_get_by_id(chr_create_at_level(8, 1));
    EXPECT_EQ(entry(hard, 0, 1), 48);
    EXPECT_EQ(entry(hard, 0, 2), 0);
    EXPECT_EQ(entry(hard, 0, 4), 0);
    uint8_t* hard_stage = chr_get_by_id(chr_create_stage_unit(8, 10, 1));
    EXPECT_EQ(entry(hard_stage, 0, 2), 84);
    EXPECT_EQ(plat::rd_u32(hard_stage, CHR::OFF_MISSION_MARK), 2u);

    // A kind outside the table leaves an empty record in use.
    world_clear();
    uint8_t* none = chr_get_by_id(chr_new(1498, "？", 5, kBankPool));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(plat::rd_u32(none, CHR::OFF_KIND), 0u);
    EXPECT_EQ(plat::rd_i64(none, CHR::OFF_LEVEL), 0);
}

TEST_F(Create, CreatorsLearnTheirSkillsAndTheEventsKindJoinsAtTheAdventureLevel) {
    // Kind 2 learns 49 at level 3 and 50 at level 5 from its learning set: made at level 3 it knows 49 only.
    uint8_t* set = md.record(para::TBL_SKILL_LEARN, 1);
    plat::wr_u32(set, SLEARN::OFF_COUNT, 2);
    set[SLEARN::OFF_LEVELS] = 3;
    set[SLEARN::OFF_LEVELS + 1] = 5;
    plat::wr_u16(set, SLEARN::OFF_SKILLS, 49);
    plat::wr_u16(set, SLEARN::OFF_SKILLS + 2, 50);
    md.kind_of(2).learn_set(0, 1);
    uint8_t* made = chr_get_by_id(chr_create_at_level(2, 3));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(flags(made, 49) & (CHR::SKF_USABLE | CHR::SKF_LEARNED), CHR::SKF_USABLE | CHR::SKF_LEARNED);
    EXPECT_EQ(flags(made, 50), 0);
    event_sel_kind = 2;
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 7);
    uint8_t* u = chr_get_by_id(nakama_add());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(plat::rd_i32(u, CHR::OFF_KIND), 2);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_LEVEL), 7);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 2], 1);
    EXPECT_EQ(u[CHR::OFF_GEAR_GIVEN], 1);
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    u = chr_get_by_id(nakama_add());
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_LEVEL), 1);
}

TEST_F(Create, TavernOfferThenHire) {
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 12);
    int32_t id = chr_offer_prepare(2);
    uint8_t* u = chr_get_by_id(id);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_LEVEL), 12);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_CREATION_LEVEL), 1);
    EXPECT_EQ(u[CHR::OFF_GROUP], 12);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_OFFERED);
    EXPECT_FALSE(chr_kind_is_hired(2));
    EXPECT_EQ(chr_offer_prepare(2), id); // the same record again
    EXPECT_EQ(chr_hire(2), id);
    EXPECT_TRUE(chr_kind_is_hired(2));
    EXPECT_EQ(u[CHR::OFF_GROUP], 1);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(u, CHR::OFF_HIRED), 1u);
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TAVERN_HIRES), 1u);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 2], 1);
    EXPECT_EQ(plat::rd_i64(u, CHR::OFF_HP), final_of(u, 0));
    // On the hard difficulties the hired unit starts at level 1.
    plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, 4);
    uint8_t* again = chr_get_by_id(chr_hire(8));
    EXPECT_EQ(plat::rd_i64(again, CHR::OFF_LEVEL), 1);
    EXPECT_EQ(plat::rd_i64(again, CHR::OFF_CREATION_LEVEL), 1);
}

TEST_F(Create, NamesForNewUnits) {
    char name[kChrPickNameBuffer];
    chr_pick_name(245, name);
    EXPECT_EQ(std::strlen(name), 12u);
    chr_pick_name(242, name);
    EXPECT_EQ(std::strlen(name), 10u);
    // The alternative names in order, while no unit bears them.
    chr_pick_name(2, name);
    EXPECT_STREQ(name, "アリス");
    UnitSpec(2).name("アリス").make();
    chr_pick_name(2, name);
    EXPECT_STREQ(name, "ベティ");
    UnitSpec(600).name("ベティ").make();
    chr_pick_name(2, name);
    EXPECT_STREQ(name, "まほうつかい"); // 12 bytes: whole
    chr_pick_name(600, name);
    EXPECT_STREQ(name, "ぷるぷる"); // no alternative names

    struct Case {
        const char* own;
        const char* want;
    } cases[] = {
        {"ながいながいなまえのまもの", "ながいながい"}, // cut to 12 bytes
        {"Aながいながいなまえ", "Aながいなが"},         // byte 11 would split a character: cut before it
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        {"ふつう", "ふつう"},
    };
    for (const Case& c : cases) {
        md.kind(700, c.own);
        chr_pick_name(700, name);
        EXPECT_STREQ(name, c.want) << c.own;
        EXPECT_EQ(name[12], 0);
        EXPECT_EQ(name[15], 0);
    }
}

TEST_F(Create, ConversionIntoAnotherKind) {
    md.kind_of(601, "はねこうもり").skills({402, 1});
    uint8_t* source = chr_get_by_id(chr_create(600, "ぷーちゃん", 30, kBankPool));
    ASSERT_NE(source, nullptr);
    uint32_t sword = bag_add(10);
    soubi_equip(source, sword, 0);
    plat::wr_u16(source, CHR::OFF_SKILL_FLAGS + 4 * 212 + 2, CHR::SKF_LEARNED);
    plat::wr_u32(source, CHR::OFF_ROOM_TYPE, 9);
    plat::wr_u32(source, CHR::OFF_STATE, CHR::STATE_WARMING);
    plat::wr_i64(source, CHR::OFF_GROWTH + 16, 77);
    const std::vector<uint8_t> before(source, source + CHR::SIZE);
    event_sel_kind = 0;

    int32_t id = chr_convert(600, 601);
    uint8_t* made = chr_get_by_id(id);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, source);
    EXPECT_EQ(plat::rd_i32(made, CHR::OFF_KIND), 601);
    EXPECT_EQ(plat::rd_i32(made, CHR::OFF_BASE_KIND), 601);
    EXPECT_EQ(plat::rd_i32(made, CHR::OFF_UNIT_ID), id);
    EXPECT_EQ(plat::rd_u32(made, CHR::OFF_SERIAL), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(made + CHR::OFF_NAME), "ぷーちゃん");
    EXPECT_EQ(plat::rd_i64(made, CHR::OFF_LEVEL), 30);
    EXPECT_EQ(plat::rd_i64(made, CHR::OFF_GROWTH + 16), 77); // the rest is the source's
    EXPECT_EQ(plat::rd_u32(made, CHR::OFF_ROOM_TYPE), 0u);
    EXPECT_EQ(plat::rd_u32(made, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_u32(made, CHR::OFF_ROLE), 1u);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + 601], 1);
    EXPECT_EQ(flags(made, 212), CHR::SKF_LEARNED);
    EXPECT_EQ(entry(made, 0, 0), 402); // the new kind's first set, no equipment
    EXPECT_EQ(plat::rd_u32(made, CHR::equip_slot(0, 0)), 0u);
    EXPECT_RECORD_EQ(kChrParaFields, std::span<const uint8_t>(source, CHR::SIZE), before) << "the source changed";
    // A hired unit of the new kind already exists: nothing happens.
    const std::vector<uint8_t> block(game_para, game_para + SAVE::GAME_PARA_SIZE);
    EXPECT_EQ(chr_convert(600, 601), 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), game_para));
    EXPECT_EQ(chr_convert(999, 602), 0); // no unit of the source kind
}

} // namespace
