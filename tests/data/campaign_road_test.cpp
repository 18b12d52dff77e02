// The demo campaign's road on the built demo data, as a new game meets it: the home field's first enemies, every quest
// of the board fought on its stage with its enemies and boss, told by its events and paid with what it promises (the
// first treasure map drawn with it); the chapter boss of the walk and the demon king's maps; the ending's event; and
// the first rooms, the shop, the breeding pair and the alchemy recipes a newcomer reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "castle/room_table.hpp"
#include "castle/screens/siro_make.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/event_ids.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/growth/haigo.hpp"
#include "data/growth/stage_growth.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/run_tables.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "demo_para.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/map_tables.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_rewards.hpp"
#include "quest/stage_build.hpp"
#include "quest/stage_cells.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_create.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/savefile.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/event/mes_names.hpp"

namespace campaign_road_test {

constexpr int32_t kFirstMap = 2337;   // a quest's reward that draws a treasure map
constexpr int32_t kBossNotice = 410;  // the chapter boss's notice on the field
constexpr int32_t kQuestBossMark = 6; // the stage marker of a quest's boss
constexpr int64_t kChapterBossLevel = 100;
constexpr int32_t kSpecialQuests = 97; // the definitions from here on are the special and limit-break quests

bool named_kind(int32_t kind) {
    const uint8_t* k = kind > 0 ? kind_data_get(kind) : nullptr;
    return k && k[KIND::OFF_NAME] != 0;
}
bool named_item(int32_t item) {
    const char* name = item > 0 ? item_data_name(item) : nullptr;
    return name && name[0];
}
// A script the program can play: its name is known and it holds lines.
bool scripted(int32_t event) {
    return event > 0 && event < kMesNames && mes_line_count(event) > 0;
}

class CampaignRoad : public DemoPara {
protected:
    void SetUp() override {
        DemoPara::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mes_data_init();
        map_tables_load();
        savefile_init();
        savefile_set_buffer(save_static_block());
        save_mode_set(1);
        save_slot_set(1);
        save_bind();
        save_new_game(9, 3, "ゆうしゃ");
        ASSERT_NE(hero_unit_get(), nullptr);
    }
    void TearDown() override {
        save_unbind();
        savefile_reset();
        DemoPara::TearDown();
    }
    // The stage units made so far (enemies and bosses).
    static std::vector<uint8_t*> stage_units() {
        std::vector<uint8_t*> out;
        for (int32_t slot = 1; slot <= 240; slot++)
            if (uint8_t* u = chr_get_by_slot(slot); u && plat::rd_u32(u, CHR::OFF_IN_USE)) out.push_back(u);
        return out;
    }
    // The hero sent alone on the quest's record.
    static void sortie(const uint8_t* quest) {
        plat::wr_i32(sys_para, SP::OFF_SORTIE_LIST, plat::rd_i32(hero_unit_get(), CHR::OFF_UNIT_ID));
        plat::wr_u32(sys_para, SP::OFF_SORTIE_COUNT, 1);
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
        plat::wr_i32(sys_para, SP::OFF_RUN_MAP, plat::rd_i32(quest, QUEST::OFF_STAGE));
        plat::wr_i32(sys_para, SP::OFF_RUN_QUEST, plat::rd_i32(quest, QUEST::OFF_ID));
    }
    // A treasure map's stage is a sortie stage, its kinds are units of the data; a demon king's map holds its boss
    // alone.
    static void expect_playable_map(const uint8_t* map, const std::string& what, bool maou) {
        ASSERT_NE(map, nullptr) << what;
        EXPECT_NE(stage_map_id(plat::rd_u16(map, TIZU::OFF_STAGE)), 0) << what;
        int32_t enemies = 0, bosses = 0;
        for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++)
            if (const int32_t k = plat::rd_u16(map, TIZU::enemy(i))) {
                enemies++;
                EXPECT_TRUE(named_kind(k)) << what << " " << k;
            }
        for (uint32_t i = 0; i < TIZU::SPECIAL_USED; i++)
            if (const int32_t k = plat::rd_u16(map, TIZU::special(i))) {
                bosses++;
                EXPECT_TRUE(named_kind(k)) << what << " " << k;
            }
        EXPECT_EQ(enemies > 0, !maou) << what;
        EXPECT_GT(bosses, 0) << what;
    }
};

// The home field's first days draw their enemies from the first kind records (the first adventure levels read
// records 1-4): each a kind of the data that the new game's hero outlasts, and that pays experience and gold when
// beaten.
TEST_F(CampaignRoad, TheHomeFieldsFirstDaysMeetEnemiesTheHeroOutlasts) {
    run_tables_build();
    const int64_t hero_hp = plat::rd_i64(hero_unit_get(), CHR::OFF_FINAL);
    std::set<int32_t> kinds;
    for (uint32_t record = 1; record <= 4; record++)
        for (uint32_t word = 0; word < 3; word++)
            if (const int32_t k =
                    plat::rd_i32(sys_para, SP::OFF_FLOOR_KINDS + 4 * (SP::FLOOR_KIND_FIELDS * record + word)))
                kinds.insert(k);
    ASSERT_FALSE(kinds.empty());
    for (int32_t kind : kinds) {
        EXPECT_TRUE(named_kind(kind)) << kind;
        const uint8_t* u = chr_get_by_id(chr_create_at_level(kind, 1));
        ASSERT_NE(u, nullptr) << kind;
        EXPECT_LT(plat::rd_i64(u, CHR::OFF_FINAL), hero_hp) << kind;
        EXPECT_GT(chr_stat_base(u, 1), 0) << kind << ": its experience";
        EXPECT_GT(chr_stat_base2(u, 1), 0) << kind << ": its gold";
    }
}

// Every enemy kind the pick tables name for the home field (tables 1-200, eight kinds each) pays experience and gold
// when beaten, whichever adventure level meets it: the first days' records alone name only the little slime.
TEST_F(CampaignRoad, EveryEnemyKindOfThePickTablesPaysExperienceAndGold) {
    constexpr int32_t kEnemyTables = 200, kKindsEach = 8;
    std::set<int32_t> kinds;
    for (int32_t table = 1; table <= kEnemyTables; table++)
        for (int32_t i = 0; i < kKindsEach; i++)
            if (const int32_t k = pick20_value(table, i)) kinds.insert(k);
    ASSERT_GT(kinds.size(), 1u);
    for (int32_t kind : kinds) {
        const uint8_t* u = chr_get_by_id(chr_create_at_level(kind, 1));
        ASSERT_NE(u, nullptr) << kind;
        EXPECT_GT(chr_stat_base(u, 1), 0) << kind << ": its experience";
        EXPECT_GT(chr_stat_base2(u, 1), 0) << kind << ": its gold";
    }
}

// Each fixed quest the board offers: its events have scripts, its stage is fought with its enemy count and its boss
// (every unit a kind of the data, at the quest's level), and winning it pays its reward; the first treasure map
// comes with its map, a stage to sortie to.
TEST_F(CampaignRoad, EveryQuestIsFoughtOnItsStageAndPaysItsReward) {
    int32_t quests = 0;
    for (int32_t d = 1; d < kSpecialQuests; d++) {
        const uint8_t* def = quest_para_get(d);
        if (!def || plat::rd_i32(def, QUESTP::OFF_LEVEL) <= 0) continue;
        quests++;
        SCOPED_TRACE("quest " + std::to_string(d));
        EXPECT_TRUE(scripted(plat::rd_i32(def, QUESTP::OFF_EVENT_ACCEPT)));
        EXPECT_TRUE(scripted(plat::rd_i32(def, QUESTP::OFF_EVENT_WIN)));
        ASSERT_EQ(quest_offer_fixed(d), 1);
        uint8_t* quest = quest_find(quest_id_of_fixed(d));
        ASSERT_NE(quest, nullptr);
        const int32_t stage = plat::rd_i32(quest, QUEST::OFF_STAGE);
        ASSERT_NE(stage_map_id(stage), 0) << "stage " << stage;

        // A quest placed by hand keeps its own enemies and bosses (the first quest has none); any other stands the
        // table's count and boss on its stage.
        quest_events_fixed(quest);
        int32_t placed = 0, placed_bosses = 0;
        for (uint32_t i = 0; i < plat::rd_u32(quest, QUEST::OFF_EVENT_COUNT); i++) {
            const uint32_t type = plat::rd_u32(quest + QEVENT::at(i), QEVENT::OFF_TYPE);
            placed += type == QEVENT::TYPE_ENEMY;
            placed_bosses += type == QEVENT::TYPE_BOSS;
        }
        sortie(quest);
        quest_stage_build();
        int32_t enemies = 0, bosses = 0;
        for (const uint8_t* u : stage_units()) {
            const int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
            EXPECT_TRUE(named_kind(kind)) << kind;
            EXPECT_EQ(plat::rd_i64(u, CHR::OFF_LEVEL), plat::rd_i64(quest, QUEST::OFF_LEVEL)) << kind;
            if (plat::rd_u32(u, CHR::OFF_STAGE_MARKER) == kQuestBossMark) {
                bosses++;
                const int32_t boss = plat::rd_i32(def, QUESTP::OFF_BOSS_KIND);
                EXPECT_TRUE(placed > 0 || boss == 0 || kind == boss) << kind;
            } else {
                enemies++;
            }
        }
        EXPECT_GT(enemies, 0);
        EXPECT_EQ(enemies, placed > 0 ? placed : plat::rd_i32(def, QUESTP::OFF_ENEMY_COUNT));
        EXPECT_EQ(bosses, placed > 0 ? placed_bosses : 1);

        const int32_t item = plat::rd_i32(def, QUESTP::OFF_REWARD_ITEM);
        const int64_t gold = plat::rd_i32(def, QUESTP::OFF_REWARD_GOLD);
        EXPECT_TRUE(gold > 0 || named_item(item)) << "no reward";
        const int32_t maps = tizu_count();
        const int64_t gold_before = plat::rd_i64(sys_para, SP::OFF_GOLD);
        const int32_t items_before = bag_count_of(item);
        quest_reward_grant();
        if (gold > 0)
            EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_GOLD), gold_before + gold);
        else
            EXPECT_EQ(bag_count_of(item), items_before + 1);
        if (gold == 0 && item == kFirstMap) {
            ASSERT_EQ(tizu_count(), maps + 1);
            expect_playable_map(tizu_at(maps), "the first treasure map", false);
        }
        quest_mission_end();
    }
    EXPECT_GE(quests, 2);
    EXPECT_GT(bag_count_of(kFirstMap), 0) << "no quest pays the first treasure map";
}

// 草原の見回り's boss is the fire bird, whom ファイア's own text says fire hardly touches: both fire spells strike with
// one element, and the bird, made as the quest's stage and the field make it, takes a quarter of it; the bats that
// guard it take it whole.
TEST_F(CampaignRoad, TheMeadowsFireBirdTakesAQuarterOfTheFireSpells) {
    constexpr int32_t kFire = 48, kFireStorm = 49, kFireBird = 605, kBat = 601;
    constexpr int32_t kQuarter = 3, kWhole = 1;
    const int32_t fire = skl_stat_index(kFire);
    EXPECT_NE(fire, 0);
    EXPECT_EQ(skl_stat_index(kFireStorm), fire);
    ASSERT_EQ(quest_offer_fixed(2), 1);
    uint8_t* quest = quest_find(quest_id_of_fixed(2));
    ASSERT_NE(quest, nullptr);
    quest_events_fixed(quest);
    sortie(quest);
    quest_stage_build();
    int32_t birds = 0;
    for (const uint8_t* u : stage_units()) {
        const int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
        EXPECT_EQ(chr_resist_a(u, fire), kind == kFireBird ? kQuarter : kWhole) << kind;
        birds += kind == kFireBird && plat::rd_u32(u, CHR::OFF_STAGE_MARKER) == kQuestBossMark;
    }
    EXPECT_EQ(birds, 1) << "the meadow's boss";
    quest_mission_end();
    for (const int64_t level : {1, 16, 50})
        for (const int32_t kind : {kFireBird, kBat}) {
            const uint8_t* u = chr_get_by_id(chr_make_enemy(kind, level));
            ASSERT_NE(u, nullptr) << kind;
            EXPECT_EQ(chr_resist_a(u, fire), kind == kFireBird ? kQuarter : kWhole) << kind << " at " << level;
        }
}

// The walk's chapter boss of a new game's chapter can stand at its level, its notice and the event after the ending
// are scripted, and the demon king's maps the clear pays are playable.
TEST_F(CampaignRoad, TheChapterBossTheDemonKingAndTheEnding) {
    const int32_t boss = encounter_boss_kind(plat::rd_i32(sys_para, SP::OFF_CHAPTER));
    EXPECT_TRUE(named_kind(boss)) << boss;
    EXPECT_GT(chr_create_at_level(boss, kChapterBossLevel), 0) << boss;
    EXPECT_TRUE(scripted(kBossNotice));
    EXPECT_TRUE(scripted(kEventAfterEnding));
    for (int32_t i = 0; i < 4; i++) {
        const int32_t id = tizu_create_maou();
        expect_playable_map(tizu_find(id), "demon king's map " + std::to_string(i), true);
    }
    EXPECT_EQ(tizu_count_maou(), 4);
}

// What a newcomer builds and trades first: the rooms offered at the start each have their kit, the first shop sells
// priced goods, the monster house's pair breeds a kind of the data other than its parents, and every recipe turns
// items of the data into one.
TEST_F(CampaignRoad, TheFirstRoomsTheShopTheBreedingPairAndTheRecipes) {
    int32_t types[64];
    const int32_t n = siro_make_palette_types(types);
    ASSERT_GT(n, 0);
    for (int32_t i = 0; i < n; i++) EXPECT_TRUE(named_kind(siro_parts_item_tbl[types[i]])) << "room type " << types[i];

    const uint8_t* shop = list_data_find("店１");
    ASSERT_NE(shop, nullptr);
    ASSERT_GT(list_data_count(shop), 0);
    for (int32_t i = 0; i < list_data_count(shop); i++) {
        const int32_t item = list_data_id(shop, i);
        EXPECT_TRUE(named_item(item)) << item;
        EXPECT_GT(plat::rd_u32(item_data_get(item), ITEMD::OFF_BUY_PRICE), 0u) << item;
    }

    // The monster house's pair: made at level 1 and raised, as a player raises them.
    roster_build();
    struct Parent {
        int32_t kind;
        int64_t level;
    } const pair[2] = {{600, 20}, {601, 18}};
    uint8_t* parents[2];
    for (int32_t i = 0; i < 2; i++) {
        parents[i] = chr_get_by_id(chr_create_at_level(pair[i].kind, pair[i].level));
        ASSERT_NE(parents[i], nullptr);
        plat::wr_i64(parents[i], CHR::OFF_CREATION_LEVEL, 1);
    }
    uint32_t children[kHaigoResultMax];
    const int32_t count = haigo_result_kind(parents[0], parents[1], children);
    ASSERT_GT(count, 0);
    const bool new_kind = std::any_of(children, children + count, [&](uint32_t k) {
        return static_cast<int32_t>(k) != pair[0].kind && static_cast<int32_t>(k) != pair[1].kind;
    });
    EXPECT_TRUE(new_kind) << "the pair only breeds its own kinds";
    for (int32_t i = 0; i < count; i++) EXPECT_TRUE(named_kind(static_cast<int32_t>(children[i]))) << children[i];

    int32_t recipes = 0;
    for (const char* name : {"錬金レシピ１", "錬金レシピ２", "錬金レシピ３", "錬金レシピ４", "錬金レシピ５"}) {
        const uint8_t* recipe = list_data_find(name);
        if (!recipe) continue;
        const int32_t r = ++recipes;
        EXPECT_TRUE(named_item(list_data_id(recipe, 0))) << r;
        int32_t inputs = 0;
        for (int32_t w = 0; w < 3; w++)
            if (const int32_t item = static_cast<int32_t>(list_data_row(recipe, 0, w))) {
                inputs++;
                EXPECT_TRUE(named_item(item)) << r << " " << item;
            }
        EXPECT_GE(inputs, 2) << r;
    }
    EXPECT_GT(recipes, 0);
}

} // namespace campaign_road_test
