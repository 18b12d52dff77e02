// The demo master data built from demo/para and packed into QX_BASE.DAT: it loads through the archives, its derived
// flags follow the category lists, and the records and lists the game looks up by literal name are there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/skill_lists.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/roster_families.hpp"
#include "data/units/sakaba.hpp"
#include "data/units/unit_rules.hpp"
#include "data_fixtures.hpp"
#include "demo_archives.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/main/boot.hpp"

namespace {

// The demo archives of the built game folder; the tests load the master data from them.
class DemoParaDat : public DemoArchives {
protected:
    void TearDown() override {
        para_dat_unbind();
        DemoArchives::TearDown();
    }
};

TEST_F(DemoParaDat, LoadsFromTheArchiveWithItsTablesAndLists) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    EXPECT_EQ(para_count(para::TBL_SKILL), para::SKILL_COUNT);
    EXPECT_EQ(para_count(para::TBL_ITEM), para::ITEM_COUNT);
    EXPECT_EQ(para_count(para::TBL_KIND), para::KIND_COUNT);
    EXPECT_GE(para_count(para::TBL_PICK), 281u);
    EXPECT_NE(stage_para_get(699), nullptr);
    EXPECT_NE(quest_para_get(199), nullptr);

    for (int32_t id = 0; id <= kSkillIdMax; id++) {
        bool listed = false;
        for (int n = 1; n <= kSkillCategoryLists; n++) listed = listed || skl_in_ranges(skl_category_list(n), id);
        ASSERT_EQ(skl_is_listed(id), listed ? 1 : 0) << id;
    }
    EXPECT_EQ(skl_data_get(16384 + 48), skl_data_get(48));
    EXPECT_STREQ(skl_name(16384 + 48), "★ファイア");
    EXPECT_EQ(skl_find_by_name("\x87\x40かぶとわり"), 212);
    EXPECT_EQ(item_find_by_name("やくそう"), 1889);
    EXPECT_STREQ(kind_alias_entry(8, 1), "ベルン");
    EXPECT_STREQ(serifu_line(kind_serifu_set(8), 7), "もっと強くなったぞ！");

    const uint8_t* shop = list_data_find("店１");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(list_data_id(shop, 4), 1889);
    EXPECT_NE(list_data_find("店１３"), nullptr);
    const uint8_t* recipe = list_data_find("錬金レシピ１");
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(list_data_row(recipe, 0, 1), 1500u);
    EXPECT_NE(list_data_find("試練リスト"), nullptr);

    // What treasure maps are made from: the metal kinds, the enemy groups by level and the demon-king groups.
    const int32_t metal[4] = {902, 987, 1105, 1153};
    for (int32_t m = 0; m < 4; m++) EXPECT_EQ(pick20_value(271 + m, 0), metal[m]);
    for (int32_t g = 301; g <= 404; g++) EXPECT_NE(pick20_value(g, 2), 0) << g;
    EXPECT_EQ(pick20_value(464, 0), 245);
    EXPECT_STREQ(reinterpret_cast<const char*>(kind_data_at(1105)), "きんのかたまり");
}

// The hero of a new game from the demo data: its five starting items worn, its values computed; every kind of
// the catalogue is a named kind of the data, and every adventurer and monster there can be made.
TEST_F(DemoParaDat, TheHeroAndTheCatalogueKinds) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    world_clear();
    uint8_t* hero = chr_get_by_id(nakama_add_lv1(kKindHero));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_UNIT_ID), 256);
    const uint8_t* kd = kind_data_get(kKindHero);
    for (uint32_t s = 0; s < KIND::START_ITEM_COUNT; s++) {
        const uint8_t* inst = bag_handle_resolve(plat::rd_u32(hero, CHR::equip_slot(0, s)));
        ASSERT_NE(inst, nullptr) << "slot " << s;
        EXPECT_EQ(inst_item_id(inst), plat::rd_u16(kd, KIND::OFF_START_ITEMS + 2 * s));
    }
    EXPECT_GT(plat::rd_i64(hero, CHR::OFF_FINAL), 0);
    EXPECT_GT(plat::rd_i64(hero, CHR::OFF_FINAL + 8 * 12), 0); // it can move
    EXPECT_GT(plat::rd_i64(hero, CHR::OFF_COST_USED), 0);

    roster_build();
    for (int32_t g = 0; g < kRosterGroups; g++)
        for (int32_t i = 0; i < roster_tbl.count[g]; i++) {
            int32_t kind = roster_tbl.kinds[g][i];
            ASSERT_NE(kind_data_get(kind)[KIND::OFF_NAME], 0) << "kind " << kind << " of group " << g;
            ASSERT_GT(chr_create_at_level(kind, 5), 0) << kind;
        }
    EXPECT_GT(pool_monster_count(), 0);
    for (int32_t kind : {1, 2, 3, 4, 5, 6, 7}) EXPECT_TRUE(kind_is_male(kind) || kind_is_female(kind)) << kind;
}

TEST_F(DemoParaDat, TavernAdventurersOfAllThreeTiers) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    world_clear();
    bool tiers[3] = {};
    for (int32_t kind = 1; kind <= kSakabaKindMax; kind++) {
        const uint8_t* t = kind_tmpl_get(kind);
        if (!t[KIND::TMPL_OFF_TAVERN_OFFERABLE]) continue;
        const uint8_t tier = t[KIND::TMPL_OFF_TAVERN_TIER];
        tiers[tier <= 2 ? 0 : tier <= 4 ? 1 : 2] = true;
        EXPECT_GT(t[KIND::TMPL_OFF_TAVERN_DAYS], 0) << kind;
        EXPECT_GT(sakaba_offer_price(kind), 0) << kind;
        EXPECT_TRUE(kind_is_male(kind) || kind_is_female(kind)) << kind;
    }
    EXPECT_TRUE(tiers[0] && tiers[1] && tiers[2]);
    sys_para[SP::OFF_EVENT_SEEN + 392] = 1;
    sakaba_offer_first_fill();
    EXPECT_EQ(plat::rd_u32(sys_para, SP::OFF_TAVERN_OFFER_COUNT), 5u);
    sakaba_offer_release_all();
    for (int32_t seat = 0; seat < 7; seat++) {
        const int32_t kind = sakaba_offer_at_seat(seat);
        if (kind) {
            EXPECT_NE(chr_get_by_kind(kind), nullptr) << kind;
        }
    }
}

} // namespace
