// The demo master data built from demo/para and packed into QX_BASE.DAT: it loads through the archives, its derived
// flags follow the category lists, and the records and lists the game looks up by literal name are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/rules/btl_grid.hpp"
#include "battle/scene/flow/nakama_join_table.hpp"
#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/event_ids.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/haigo.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/level_reports.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/skill_lists.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/roster_families.hpp"
#include "data/units/sakaba.hpp"
#include "data/units/unit_rules.hpp"
#include "data_fixtures.hpp"
#include "demo_archives.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"
#include "shell/main/boot.hpp"
#include "ui/message/serifu.hpp"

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
    EXPECT_EQ(skl_find_by_name("\x87\x41かぶとわり"), 212); // the sword's mark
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

// Every list of the demo holds as many ids as its count says: its ids stand in the first places and every place
// past the count is empty (a shop list with one id more than its count leaves its last good out of the shop).
TEST_F(DemoParaDat, EveryListCountsItsIds) {
    auto* image = static_cast<uint8_t*>(cls_filectrl_load_data(kParaDatLabel));
    ASSERT_NE(image, nullptr);
    const uint8_t* lists = image + plat::rd_u32(image, para::offset_word(para::TBL_LIST) * 4);
    const uint32_t count = plat::rd_u32(image, para::count_word(para::TBL_LIST) * 4);
    int32_t named = 0;
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* list = lists + i * para::LIST_SIZE;
        if (plat::rd_u32(list, LIST::OFF_TYPE) != LIST::TYPE_NAMED) continue;
        named++;
        int32_t used = 0; // the places up to the last id that is not empty
        for (int32_t at = 0; at < static_cast<int32_t>(LIST::ID_MAX); at++)
            if (plat::rd_u16(list, LIST::OFF_IDS + 2 * at) != 0) used = at + 1;
        EXPECT_EQ(static_cast<int16_t>(plat::rd_u16(list, LIST::OFF_COUNT)), used) << "list " << i;
    }
    EXPECT_GT(named, 20);
    mem_free(image);
}

// The treasure chest that the stages place is a kind of its own, named for what it is: units made of it carry the
// name onto the unit panel.
TEST_F(DemoParaDat, TheChestIsNamedAsAChest) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    EXPECT_STREQ(reinterpret_cast<const char*>(kind_data_at(kKindChest)), "たからばこ");
}

// An item's awakenings read as the ability's name, one plus sign and the amount ("攻撃力＋５％"): no ability an
// item of the demo awakens names a sign of its own.
TEST_F(DemoParaDat, EveryAwakeningReadsWithOnePlusSign) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    int32_t awakenings = 0;
    for (int32_t id = 1; id < static_cast<int32_t>(para::ITEM_COUNT); id++) {
        const uint8_t* item = item_data_get(id);
        if (!item) continue;
        for (uint32_t e = 0; e < ITEMD::FEATURE_PAIRS; e++) {
            const int32_t skill = plat::rd_i32(item, ITEMD::OFF_FEATURES + 8 * e);
            const int32_t amount = plat::rd_i32(item, ITEMD::OFF_FEATURES + 8 * e + 4);
            if (skill <= 0) continue;
            awakenings++;
            const std::string shown = skl_name_with_value(skill, amount);
            EXPECT_EQ(shown.find("＋＋"), std::string::npos) << "item " << id << " skill " << skill;
            EXPECT_NE(shown.rfind(skl_name(skill), 0), std::string::npos) << "item " << id << " skill " << skill;
        }
    }
    EXPECT_GT(awakenings, 0);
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

// An adventurer of the kind offered at the tavern and hired as the player hires her.
const uint8_t* hire_at_the_tavern(int32_t kind) {
    sakaba_offer_add(kind);
    sakaba_offer_release_all();
    sakaba_pick = static_cast<uint32_t>(kind);
    sakaba_offer_take();
    sakaba_pick = 0;
    return chr_get_by_kind(kind);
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

    // Hired as the tavern hires, at the levels the castle is open (a lost defence throws it back to 1): prepared at
    // the adventure level, paid for and given the kind's own start items or the shop's best gear, each can be sent
    // out, its gear within its cost limit.
    for (int32_t kind = 1; kind <= kSakabaKindMax; kind++) {
        if (!kind_tmpl_get(kind)[KIND::TMPL_OFF_TAVERN_OFFERABLE]) continue;
        for (int64_t level : {1, 2, 4, 20, 100, 1000}) {
            world_clear();
            sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1;
            plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
            const uint8_t* hired = hire_at_the_tavern(kind);
            ASSERT_TRUE(chr_kind_is_hired(kind)) << kind;
            EXPECT_GT(plat::rd_i64(hired, CHR::OFF_COST_USED), 0) << kind << " at level " << level;
            EXPECT_LE(plat::rd_i64(hired, CHR::OFF_COST_USED), plat::rd_i64(hired, CHR::OFF_COST_LIMIT))
                << kind << " at level " << level;
        }
    }

    world_clear();
    sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1;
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

// Every companion of the join table made as her event makes her, at the levels the walk reaches (each of the
// first hundred, then every 50th to 1,000): the gear she comes with (her kind's own start items at level 1, the
// shop's best after) stays within her cost limit, so she can be placed as soon as she joins, and one who may wear the
// first shop's clothes wears some gear. Each kind's first fault is named.
TEST_F(DemoParaDat, CompanionsWhoJoinWearTheirGearWithinTheirCostLimit) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    const int32_t clothes = item_find_by_name("たびびとのふく");
    ASSERT_GT(clothes, 0);
    std::vector<int64_t> levels;
    for (int64_t level = 1; level <= 100; level++) levels.push_back(level);
    for (int64_t level = 150; level <= 1000; level += 50) levels.push_back(level);
    std::map<int32_t, std::string> faults;
    for (int64_t level : levels) {
        world_clear();
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
        for (const NAKAMA_JOIN_EVENT& join : nakama_join_events) {
            event_sel_kind = static_cast<uint32_t>(join.kind);
            const uint8_t* unit = chr_get_by_id(nakama_add());
            ASSERT_NE(unit, nullptr) << join.kind << " at level " << level;
            const int64_t used = plat::rd_i64(unit, CHR::OFF_COST_USED);
            const int64_t limit = plat::rd_i64(unit, CHR::OFF_COST_LIMIT);
            const bool bare = used == 0 && chr_can_equip(nullptr, join.kind, clothes);
            if ((used > limit || bare) && !faults.count(join.kind))
                faults[join.kind] = "at level " + std::to_string(level) + " her gear costs " + std::to_string(used) +
                                    " against her limit " + std::to_string(limit);
        }
    }
    event_sel_kind = 0;
    for (const auto& [kind, fault] : faults) ADD_FAILURE() << "kind " << kind << ": " << fault;
}

// Whoever comes through the tavern or her event once the castle is open comes armed, at each band of the shop's
// lineup and far past the last: every such kind that may wear one of the demo's weapons wears the shop's best of
// them. Each kind's first unarmed level is named.
TEST_F(DemoParaDat, HiresAndJoinersWhoMayWearAWeaponComeWithOne) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    constexpr int32_t kNoWeapon = 46; // the weapon category of empty hands
    std::vector<int32_t> weapons;
    for (int32_t id = 1; id < static_cast<int32_t>(para::ITEM_COUNT); id++)
        if (item_data_get(id) && item_equip_slot(id) == static_cast<int32_t>(CHR::SLOT_WEAPON) && !item_is_base(id))
            weapons.push_back(id);
    ASSERT_FALSE(weapons.empty());
    auto armed_kind = [&](int32_t kind) {
        return std::any_of(weapons.begin(), weapons.end(),
                           [&](int32_t id) { return chr_can_equip(nullptr, kind, id); });
    };
    struct Comer {
        int32_t kind;
        bool hired;
    };
    std::vector<Comer> comers;
    for (int32_t kind = 1; kind <= kSakabaKindMax; kind++)
        if (kind_tmpl_get(kind)[KIND::TMPL_OFF_TAVERN_OFFERABLE]) comers.push_back({kind, true});
    for (const NAKAMA_JOIN_EVENT& join : nakama_join_events) comers.push_back({join.kind, false});
    std::map<std::string, int64_t> unarmed;
    int armed_comers = 0;
    for (const Comer& c : comers) {
        if (!armed_kind(c.kind)) continue;
        armed_comers++;
        const std::string who = (c.hired ? "hired kind " : "joining kind ") + std::to_string(c.kind);
        for (int64_t level : {2, 4, 11, 15, 20, 26, 50000}) {
            world_clear();
            sys_para[SP::OFF_EVENT_SEEN + kEventUnlockCastle] = 1;
            plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
            const uint8_t* unit = nullptr;
            if (c.hired) {
                unit = hire_at_the_tavern(c.kind);
            } else {
                event_sel_kind = static_cast<uint32_t>(c.kind);
                unit = chr_get_by_id(nakama_add());
                event_sel_kind = 0;
            }
            ASSERT_NE(unit, nullptr) << who << " at level " << level;
            if (chr_weapon_type(unit) == kNoWeapon && !unarmed.count(who)) unarmed[who] = level;
        }
    }
    EXPECT_GT(armed_comers, 0);
    for (const auto& [who, level] : unarmed) ADD_FAILURE() << who << " comes unarmed at adventure level " << level;
}

// The weapon rows of the item list, each with the endings of the names its weapons carry in the demo; only a
// boomerang, a fan and a whip may change the shape of a plain blow.
struct WeaponRow {
    int32_t category;
    std::vector<std::string_view> endings;
    bool reshapes_blow;
};
const WeaponRow kWeaponRows[] = {
    {1, {"たんけん", "ナイフ"}, false}, // 短剣, before 剣's けん
    {2, {"つるぎ", "けん", "ソード"}, false},
    {5, {"やり"}, false},
    {8, {"おの"}, false},
    {9, {"ハンマー"}, false},
    {10, {"つめ"}, false},
    {12, {"ブーメラン"}, true},
    {14, {"こんぼう"}, false},
    {15, {"おうぎ"}, true},
    {16, {"むち"}, true},
    {17, {"つえ"}, false},
    {18, {"ゆみ"}, false},
};

const WeaponRow* weapon_row_named(std::string_view name) {
    for (const WeaponRow& row : kWeaponRows)
        for (std::string_view ending : row.endings)
            if (name.ends_with(ending)) return &row;
    return nullptr;
}

// Every weapon of the demo stands in the item list's row its name says, so the list, the shop's marks and the
// blow's shape treat it as what it is: worn by an adventurer who may wear it, a sword, staff or bow strikes with
// the plain blow's own shape. Every weapon skill asks for a kind of weapon the demo has.
TEST_F(DemoParaDat, WeaponsStandInTheRowsTheirNamesSay) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    world_clear();
    std::set<int32_t> categories;
    for (int32_t id = 1; id < static_cast<int32_t>(para::ITEM_COUNT); id++) {
        const uint8_t* item = item_data_get(id);
        if (!item || item_equip_slot(id) != static_cast<int32_t>(CHR::SLOT_WEAPON) || item_is_base(id)) continue;
        const char* name = reinterpret_cast<const char*>(item + ITEMD::OFF_NAME);
        const WeaponRow* row = weapon_row_named(name);
        ASSERT_NE(row, nullptr) << "item " << id << " names no kind of weapon";
        const int32_t category = item[ITEMD::OFF_CATEGORY];
        EXPECT_EQ(category, row->category) << "item " << id;
        EXPECT_EQ(item_icon_category(id), row->category) << "item " << id;
        categories.insert(category);

        int32_t wearer = 0;
        for (int32_t kind = 1; kind < static_cast<int32_t>(para::KIND_COUNT) && !wearer; kind++)
            if (kind_is_human(kind) && kind_data_get(kind)[KIND::OFF_NAME] && chr_can_equip(nullptr, kind, id))
                wearer = kind;
        ASSERT_NE(wearer, 0) << "no adventurer may wear item " << id;
        uint8_t* unit = chr_get_by_id(chr_create_at_level(wearer, 1));
        ASSERT_NE(unit, nullptr) << wearer;
        ASSERT_EQ(soubi_equip(unit, bag_add(id), static_cast<int32_t>(CHR::SLOT_WEAPON)),
                  static_cast<int32_t>(CHR::SLOT_WEAPON))
            << "item " << id;
        EXPECT_EQ(chr_weapon_type(unit), category) << "item " << id;
        if (!row->reshapes_blow) {
            EXPECT_EQ(skl_area_kind(unit, 1), skl_area_kind(nullptr, 1)) << "item " << id;
        }
    }
    EXPECT_FALSE(categories.empty());
    for (int32_t skill = 1; skill <= kSkillIdMax; skill++) {
        const int32_t wanted = skl_weapon_req(skill);
        EXPECT_TRUE(wanted == 0 || categories.count(wanted)) << "skill " << skill << " asks for " << wanted;
    }
}

// The passives that follow the swords: the warriors' ちからじまん lets one who learned it keep wearing a sword in
// a job whose kind wears none, and the sword masteries the warrior's and the knight's skill sets teach count for
// the demo's swords.
TEST_F(DemoParaDat, TheSwordPassivesCountForTheSwords) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    world_clear();
    constexpr int32_t kWarrior = 1, kWarriorJob = 512, kKnightJob = 521, kHelmSplitter = 212;
    const int32_t sword = item_find_by_name("どうのつるぎ");
    ASSERT_GT(sword, 0);
    ASSERT_EQ(skl_weapon_req(kHelmSplitter), item_weapon_category(sword));

    uint8_t* veteran = chr_get_by_id(chr_create_at_level(kWarrior, 20));
    ASSERT_NE(veteran, nullptr);
    const uint32_t held = bag_add(sword);
    ASSERT_EQ(soubi_equip(veteran, held, static_cast<int32_t>(CHR::SLOT_WEAPON)),
              static_cast<int32_t>(CHR::SLOT_WEAPON));
    job_sel = kWarriorJob;
    job_change(veteran);
    ASSERT_EQ(plat::rd_i32(veteran, CHR::OFF_JOB), kWarriorJob);
    EXPECT_TRUE(chr_can_equip_inst(veteran, held));

    for (int32_t job : {kWarriorJob, kKnightJob}) {
        uint8_t* unit = chr_get_by_id(chr_create_at_level(kWarrior, 1));
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(soubi_equip(unit, bag_add(sword), static_cast<int32_t>(CHR::SLOT_WEAPON)),
                  static_cast<int32_t>(CHR::SLOT_WEAPON));
        EXPECT_EQ(skl_weapon_mastery(unit, kHelmSplitter), 0) << job;
        int32_t list[kLearnListMax];
        for (int32_t level = 1; level <= 10; level++) {
            const int32_t n = kind_group_skills_at(job_skillset_id(job), level, list);
            for (int32_t i = 0; i < n; i++) {
                const uint32_t off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(list[i]) + 2;
                plat::wr_u16(unit, off, static_cast<uint16_t>(plat::rd_u16(unit, off) | CHR::SKF_LEARNED));
            }
        }
        EXPECT_GT(skl_weapon_mastery(unit, kHelmSplitter), 0) << job;
    }
}

// What the demo's units grow by: the hero's learning set, the standard jobs with their skills and skill sets, a
// level-up line for every kind that rises, and kinds for each of breeding's roads.
TEST_F(DemoParaDat, GrowthJobsAndBreedingRoads) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    world_clear();
    roster_build();
    uint8_t* hero = chr_get_by_id(nakama_add_lv1(kKindHero));
    ASSERT_NE(hero, nullptr);
    plat::wr_i64(hero, CHR::OFF_LEVEL, 10);
    plat::wr_i64(hero, CHR::OFF_LAST_LEVEL, 10);
    plat::wr_i64(hero, CHR::OFF_EXP, 243);
    chr_recalc(hero);
    chr_levels_ready(plat::rd_i32(hero, CHR::OFF_UNIT_ID));
    chr_level_up_report(hero);
    EXPECT_EQ(plat::rd_i64(hero, CHR::OFF_LEVEL), 12);
    for (int32_t skill : {49, 85})
        EXPECT_NE(plat::rd_u16(hero, CHR::OFF_SKILL_FLAGS + 4 * skill + 2) & CHR::SKF_LEARNED, 0) << skill;
    serifu_close();

    // Every standard job: a named kind with a curve, skills by job level, the forms of a master, its skill set.
    int32_t list[kLearnListMax];
    for (int32_t job : {511, 512, 513, 514, 515, 516, 517, 518, 519, 521, 522, 523, 524, 525, 526}) {
        EXPECT_STREQ(reinterpret_cast<const char*>(kind_data_get(job)), job_name(job)) << job;
        EXPECT_NE(plat::rd_u32(kind_tmpl_get(job), 0), 0u) << job;
        EXPECT_GT(kind_group_skills_at(job, 1, list), 0) << job;
        EXPECT_GT(kind_group_skills_at(job, 10, list), 0) << job;
        int32_t taught = 0;
        for (int32_t level = 1; level <= 8; level++) taught += kind_group_skills_at(job_skillset_id(job), level, list);
        EXPECT_GT(taught, 0) << job;
    }
    job_sel = 512;
    job_change(hero);
    EXPECT_EQ(plat::rd_i32(hero, CHR::OFF_JOB), 512);

    // The level-up line of every kind that can rise.
    for (int32_t kind = 1; kind < static_cast<int32_t>(para::KIND_COUNT); kind++) {
        const uint8_t* k = kind_data_get(kind);
        if (!k[KIND::OFF_NAME] || (kind >= 511 && kind <= 549)) continue;
        const char* line = kind_serifu_line(kind, 7);
        EXPECT_TRUE(line && line[0]) << "kind " << kind;
    }

    // One pair for each road of breeding, and every kind they give is a kind of the data.
    auto parent = [](int32_t kind, int64_t gained, int64_t generation) {
        uint8_t* u = chr_get_by_id(chr_create_at_level(kind, 1 + gained));
        plat::wr_i64(u, CHR::OFF_CREATION_LEVEL, 1);
        plat::wr_i64(u, CHR::OFF_GENERATION, generation);
        return u;
    };
    struct Road {
        int32_t p, q;
        int64_t gained, generation;
        std::vector<uint32_t> kinds;
    } roads[] = {{245, 600, 0, 0, {245}},
                 {650, 602, 0, 0, {1285}},
                 {39, 600, 0, 0, {855}},
                 {600, 603, 30, 0, {613, 600, 603}},
                 {829, 601, 0, 10, {829, 601, 864}}};
    for (const Road& r : roads) {
        uint8_t* p = parent(r.p, r.gained, r.generation);
        uint8_t* q = parent(r.q, 0, 0);
        uint32_t out[kHaigoResultMax];
        int32_t n = haigo_result_kind(p, q, out);
        EXPECT_EQ(std::vector<uint32_t>(out, out + n), r.kinds) << r.p << " and " << r.q;
        for (int32_t i = 0; i < n; i++) {
            EXPECT_NE(kind_data_get(static_cast<int32_t>(out[i]))[KIND::OFF_NAME], 0) << out[i];
            static uint8_t child[CHR::SIZE];
            haigo_make(static_cast<int32_t>(out[i]), plat::rd_i32(p, CHR::OFF_UNIT_ID),
                       plat::rd_i32(q, CHR::OFF_UNIT_ID), child);
            EXPECT_GT(plat::rd_i64(child, CHR::OFF_FINAL), 0) << out[i];
        }
    }
}

// The battle's skill line under the panels shows one line of 54 full-width characters of a description: every
// description of the demo is read there whole.
TEST_F(DemoParaDat, EverySkillDescriptionFitsTheSkillLine) {
    para_dat_load();
    ASSERT_TRUE(para_dat_loaded());
    constexpr int32_t kSkillLineChars = 54;
    int32_t described = 0;
    for (int32_t id = 0; id <= kSkillIdMax; id++) {
        const char* desc = skl_desc(id);
        if (!desc || !desc[0]) continue;
        described++;
        char first[2 * kSkillLineChars + 1];
        EXPECT_EQ(skl_desc_lines(id, kSkillLineChars, first, nullptr, nullptr), 1) << id << ": " << first;
    }
    EXPECT_GT(described, 0);
}

} // namespace
