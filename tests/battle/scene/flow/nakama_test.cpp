// Monsters and companions who join: who may recruit, the points a kind gathers, the roll that makes a defeated
// monster rise, the companion made from it (played as the player meets it: the offer, yes, the name), the joins of
// the walk and of the allies' turn, the join events, the enemy spawn's two answers and the enemy's target shuffle.
#include <algorithm>
#include <vector>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "data/units/chr_records.hpp"
#include "flow_world.hpp"
#include "random_script.hpp"
#include "shell/common/random.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace flow_test {
namespace {

constexpr int32_t kMonster = 630;
constexpr int32_t kRecruiterJob = 526;

class Nakama : public FlowWorld {
protected:
    void SetUp() override {
        FlowWorld::SetUp();
        md.kind_of(kMonster, "マモノ").cls(1).rank(1).curve({20, 5}).base({20, 5});
    }
    static uint16_t points(int32_t kind = kMonster) {
        return plat::rd_u16(sys_para, SP::OFF_RECRUIT_POINTS + 2 * static_cast<uint32_t>(kind));
    }
    static void set_points(uint16_t v, int32_t kind = kMonster) {
        plat::wr_u16(sys_para, SP::OFF_RECRUIT_POINTS + 2 * static_cast<uint32_t>(kind), v);
    }
    // A monster of the field's enemies, sure to rise when it falls (its own chance of 1,000 per mille).
    uint8_t* risen_monster(int32_t col, int32_t row) {
        uint8_t* m = enemy_at(col, row, 1);
        plat::wr_i32(m, CHR::OFF_KIND, kMonster);
        plat::wr_i32(m, CHR::OFF_BASE_KIND, kMonster);
        plat::wr_i32(m, CHR::OFF_RECRUIT_PERMILLE, 100);
        return m;
    }
    static void recruiter(uint8_t* u) { plat::wr_i32(u, CHR::OFF_JOB, kRecruiterJob); }
    // A new game's field with the hero recruiting and a monster beside him that rises when it falls.
    uint8_t* recruiter_and_monster() {
        new_field();
        recruiter(hero_at(4, 3));
        return risen_monster(5, 3);
    }
    // Clicks the centre of the hit item whose first value is v.
    void click_item(WAKU_WINDOW* w, int32_t v) {
        ASSERT_NE(w, nullptr);
        for (int32_t i = 0; i < w->hit->count; i++) {
            const HIT_DATA& it = w->hit->items[i];
            if (it.value1 == v) return click(it.x + it.w / 2, it.y + it.h / 2);
        }
        FAIL() << "no item " << v;
    }
    // The name entry's end key pressed with the keyboard.
    void accept_the_name() {
        ASSERT_TRUE(run_until([] { return name_input.keys != nullptr; }, 20));
        key_kbd_mode = 1;
        int32_t end = -1;
        for (int32_t i = 0; i < kNameKeyCount; i++)
            if (std::string(kNameKeys[i].hira) == "#F") end = i;
        name_input.keys->current = end;
        frame(KEY_ENTER);
    }
};

// Who recruits: a deployed member with HP, not away, in the recruiter's job or of a recruiting kind in no other
// job; nobody while scouting is off, drops are blocked or the monster companions are at their cap.
TEST_F(Nakama, WhoRecruits) {
    new_field();
    uint8_t* hero = hero_at(4, 3);
    EXPECT_EQ(nakama_recruiter_count(), 0);
    recruiter(hero);
    EXPECT_EQ(nakama_recruiter_count(), 1);
    uint8_t* beast = BattleUnit(51).cell(4, 4).make();
    EXPECT_EQ(nakama_recruiter_count(), 2) << "a kind that recruits by itself";
    plat::wr_i32(beast, CHR::OFF_JOB, 512);
    EXPECT_EQ(nakama_recruiter_count(), 1) << "in another job it does not";
    plat::wr_i32(beast, CHR::OFF_JOB, 0);
    plat::wr_i64(beast, CHR::OFF_HP, 0);
    EXPECT_EQ(nakama_recruiter_count(), 1) << "without HP";
    plat::wr_i64(beast, CHR::OFF_HP, 10);
    plat::wr_u32(beast, CHR::OFF_BATTLE_MARK, 1);
    EXPECT_EQ(nakama_recruiter_count(), 1) << "away";
    set_u32(SP::OFF_SCOUT_OFF, 1);
    EXPECT_EQ(nakama_recruiter_count(), 0) << "scouting off";
    set_u32(SP::OFF_SCOUT_OFF, 0);
    sys_para[SP::OFF_DROP_BLOCK] = 1;
    EXPECT_EQ(nakama_recruiter_count(), 0);
    sys_para[SP::OFF_DROP_BLOCK] = 0;
    set_u32(SP::OFF_PARTY_LIMIT_SET, 1);
    set_u32(SP::OFF_PARTY_LIMIT, static_cast<uint32_t>(pool_monster_count()));
    EXPECT_EQ(nakama_recruiter_count(), 0) << "the monster companions at their cap";
}

// The points of a hit monster's kind: 1, 10 with ability 964, twice that with item 1746, doubled again while a
// member has ability 970; nothing for a kind of class 8, a unit not of the enemy, or with no recruiter.
TEST_F(Nakama, RecruitPoints) {
    new_field();
    uint8_t* hero = hero_at(4, 3);
    uint8_t* m = risen_monster(5, 3);
    nakama_recruit_points_add(hero, m);
    EXPECT_EQ(points(), 0) << "no recruiter";
    recruiter(hero);
    nakama_recruit_points_add(hero, m);
    EXPECT_EQ(points(), 1);
    set_points(0);
    plat::wr_i32(hero, CHR::OFF_SPECIAL_SKILLS, 964);
    nakama_recruit_points_add(hero, m);
    EXPECT_EQ(points(), 10);
    set_points(0);
    plat::wr_i32(hero, CHR::OFF_SPECIAL_SKILLS + 4, 970);
    nakama_recruit_points_add(hero, m);
    EXPECT_EQ(points(), 20);
    nakama_recruit_points_add(hero, hero);
    EXPECT_EQ(points(8), 0) << "a party member";
    set_points(65530);
    nakama_recruit_points_add(hero, m);
    EXPECT_EQ(points(), 65535) << "held at the word's top";
    md.kind_of(kMonster).cls(8);
    set_points(0);
    nakama_recruit_points_add(hero, m);
    EXPECT_EQ(points(), 0) << "class 8 never joins";
}

// The roll: (points + bonus) x 1,000 / divisor + per mille x 10 against a draw below 1,000; the divisor by rank,
// times the kind's companions owned plus one (squared on the hard difficulties) unless a member has ability 970.
TEST_F(Nakama, TheRoll) {
    uint8_t* m = recruiter_and_monster();
    uint8_t* hero = hero_unit_get();
    plat::wr_i32(m, CHR::OFF_RECRUIT_PERMILLE, 0);
    const auto roll = [m](uint16_t draw) {
        RandomScript script;
        script.rnd({draw});
        return nakama_recruit_roll(m);
    };
    // Rank 1: divisor 30. 3 points: 100 per mille.
    set_points(3);
    EXPECT_EQ(roll(99), 1);
    EXPECT_EQ(roll(100), 0);
    EXPECT_EQ(roll(1099), 1) << "the draw taken modulo 1,000";
    // One owned: divisor 60, 50 per mille; ability 970 takes the owned ones out of it.
    UnitSpec(kMonster).make();
    EXPECT_EQ(roll(49), 1);
    EXPECT_EQ(roll(50), 0);
    plat::wr_i32(hero, CHR::OFF_SPECIAL_SKILLS, 970);
    EXPECT_EQ(roll(99), 1);
    plat::wr_i32(hero, CHR::OFF_SPECIAL_SKILLS, 0);
    // Hard: (1 + 1)^2 = 4 times: 25 per mille.
    set_u32(SP::OFF_DIFFICULTY, 4);
    EXPECT_EQ(roll(24), 1);
    EXPECT_EQ(roll(25), 0);
    set_u32(SP::OFF_DIFFICULTY, 3);
    // The monster's own bonus and per mille.
    plat::wr_i32(m, CHR::OFF_RECRUIT_BONUS, 3);
    plat::wr_i32(m, CHR::OFF_RECRUIT_PERMILLE, 2);
    EXPECT_EQ(roll(119), 1) << "6 x 1,000 / 60 + 20";
    EXPECT_EQ(roll(120), 0);

    // Never: rank 0, an aura kind, a human kind, class 8, no recruiter; each without a draw.
    const struct {
        const char* what;
        int32_t kind;
        uint8_t rank, cls;
    } nevers[] = {{"rank 0", kMonster, 0, 1},
                  {"an aura kind", 690, 1, 1},
                  {"a human kind", 30, 1, 1},
                  {"class 8", kMonster, 1, 8}};
    plat::wr_i32(m, CHR::OFF_RECRUIT_PERMILLE, 100);
    for (const auto& n : nevers) {
        md.kind_of(n.kind).rank(n.rank).cls(n.cls);
        plat::wr_i32(m, CHR::OFF_KIND, n.kind);
        plat::wr_i32(m, CHR::OFF_BASE_KIND, n.kind);
        RandomScript script;
        EXPECT_EQ(nakama_recruit_roll(m), 0) << n.what;
    }
}

// The player meets a risen monster: it asks, the player says yes and accepts its name; a companion of its kind and
// level joins with a quarter of its first growth values, and its kind's points start again from 0.
TEST_F(Nakama, ARecruitmentAsThePlayerMeetsIt) {
    uint8_t* m = recruiter_and_monster();
    plat::wr_i64(m, CHR::OFF_LEVEL, 7);
    plat::wr_i64(m, CHR::OFF_GROWTH, 400);
    plat::wr_i64(m, CHR::OFF_GROWTH + 8, 1000);
    plat::wr_i64(m, CHR::OFF_PERMANENT, 40);
    plat::wr_i64(m, CHR::OFF_PERMANENT + 8 * 2, 12);
    set_points(4);
    enter_field();
    click_cell(4, 3);
    point(cell_x(5), cell_y(3));
    click_cell(5, 3);
    ASSERT_TRUE(run_until([] { return btl_act_state == kActRecruit && nakama_win.win != nullptr; }, 600));
    EXPECT_EQ(nakama_win.shown, 2) << "the monster rises";
    frame(KEY_ENTER);
    ASSERT_TRUE(run_until([] { return yesno_window != nullptr; }, 20));
    EXPECT_EQ(nakama_win.shown, 3) << "and is asked about";
    click_item(yesno_window, 0); // はい
    accept_the_name();
    ASSERT_TRUE(run_until([] { return nakama_win.state == 40; }, 20));
    ASSERT_EQ(nakama_win.count, 1);
    EXPECT_NE(std::string(nakama_win.lines[0]).find("が　なかまに　なった！"), std::string::npos);
    frame(KEY_ENTER);
    ASSERT_TRUE(run_to_rest());
    EXPECT_EQ(nakama_win.win, nullptr) << "closed with the action";

    EXPECT_EQ(kind_pool_count(kMonster), 1);
    const uint8_t* c = chr_hired_of_kind(kMonster);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(plat::rd_u32(c, CHR::OFF_ROLE), CHR::ROLE_PLAYER);
    EXPECT_EQ(plat::rd_u32(c, CHR::OFF_STATE), CHR::STATE_READY);
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_LEVEL), 7);
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_GROWTH), 400 / 4 + 40 / 4) << "a quarter, the bonus folded in";
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_GROWTH + 8), 200) << "a quarter, held to 200";
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_GROWTH + 8 * 2), 12) << "folded in whole";
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_PERMANENT), 0);
    EXPECT_EQ(plat::rd_i64(c, CHR::OFF_HP), plat::rd_i64(c, CHR::OFF_FINAL));
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(sys_para[SP::OFF_KIND_OWNED + kMonster], 1);
    EXPECT_EQ(i64(SP::OFF_STAT_SCOUTS), 1);
}

// With every record of the player's units taken the monster cannot join: the offer ends without announcing a
// companion, and the kind keeps its points.
TEST_F(Nakama, NoFreeRecordAnnouncesNothing) {
    uint8_t* m = recruiter_and_monster();
    std::copy(m, m + CHR::SIZE, btl_recruit_buf);
    set_points(9);
    enter_field();
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (plat::rd_u32(u, CHR::OFF_IN_USE) == 0) plat::wr_u32(u, CHR::OFF_IN_USE, 1);
    }
    nakama_offer(btl_recruit_buf);
    // The offer stepped with the keys of the frame, then the rest of the frame.
    const auto step = [this](uint32_t trg) {
        key_trg = trg;
        const int32_t over = nakama_offer_update();
        frame();
        return over;
    };
    EXPECT_EQ(step(KEY_ENTER), 0);
    ASSERT_NE(yesno_window, nullptr);
    yesno_window->hit->current = 0;
    EXPECT_EQ(step(KEY_ENTER), 0); // はい
    int32_t over = 0;
    for (int i = 0; i < 20 && !over; i++) {
        over = step(0);
        if (name_input.keys && !over) {
            for (int32_t k = 0; k < kNameKeyCount; k++)
                if (std::string(kNameKeys[k].hira) == "#F") name_input.keys->current = k;
            over = step(KEY_ENTER);
        }
    }
    EXPECT_EQ(over, 1) << "the offer is over";
    for (int32_t k = 0; k < nakama_win.count; k++)
        EXPECT_EQ(std::string(nakama_win.lines[k]).find("なかまに　なった"), std::string::npos) << k;
    EXPECT_EQ(kind_pool_count(kMonster), 0);
    EXPECT_EQ(points(), 9);
    nakama_win_close();
}

// The walk's companions: the six fixed ones by level, then one of eleven each eighth level (each slot once, as many
// as catch the party up), any of them past level 100; nobody while all are hired.
TEST_F(Nakama, TheWalksCompanions) {
    new_field();
    const auto at = [this](int64_t lvl) {
        set_i64(SP::OFF_ADVENTURE_LEVEL, lvl);
        return nakama_walk_pick();
    };
    EXPECT_EQ(at(2), 0);
    EXPECT_EQ(at(3), 35);
    UnitSpec(35).make();
    EXPECT_EQ(at(4), 0);
    EXPECT_EQ(at(5), 11);
    for (int32_t kind : {11, 51, 217, 231, 219}) UnitSpec(kind).make();
    EXPECT_EQ(at(46), 0) << "not a multiple of 8";
    // Level 24, slot 3: three of the eleven hired already, one more joins, then nobody.
    for (int32_t kind : {15, 37, 36}) UnitSpec(kind).make();
    const int32_t fourth = at(24);
    EXPECT_NE(fourth, 0);
    UnitSpec(fourth).make();
    EXPECT_EQ(at(24), 0) << "the slot's companion has joined";
    EXPECT_EQ(at(25), 0);
    // Past level 100 any not hired yet, whatever the slots say.
    EXPECT_NE(at(120), 0);
    for (int32_t kind : {15, 37, 36, 53, 54, 109, 5, 120, 97, 141, 494})
        if (!chr_kind_is_hired(kind)) UnitSpec(kind).make();
    EXPECT_EQ(at(120), 0);
    EXPECT_EQ(at(32), 0);
}

// The allies' turn companions: only the four with a condition of their own, never during a stage.
TEST_F(Nakama, TheAlliesTurnCompanions) {
    new_field();
    EXPECT_EQ(nakama_special_pick(), 0);
    set_i64(SP::OFF_STAT_SHOP_TOTAL, 10000);
    EXPECT_EQ(nakama_special_cond(42), 1);
    EXPECT_EQ(nakama_special_pick(), 42);
    set_u32(SP::OFF_MISSION_FLAG, 1);
    EXPECT_EQ(nakama_special_pick(), 0) << "during a stage";
    set_u32(SP::OFF_MISSION_FLAG, 0);
    UnitSpec(42).make();
    EXPECT_EQ(nakama_special_pick(), 0) << "hired already";
    // Kinds 44 and 206 join once the party's own unit of kind 43 or 202 has fought: an enemy of that kind that
    // fought (listed before the party's, or with none of the party's) does not count.
    for (int32_t kind : {43, 202}) {
        uint8_t* foe = BattleUnit(kind).side(2).cell(9, 3).make();
        plat::wr_i64(foe, CHR::OFF_BATTLE_COUNT, 1);
        const int32_t joiner = kind == 43 ? 44 : 206;
        EXPECT_EQ(nakama_special_cond(joiner), 0) << "only an enemy of kind " << kind;
        uint8_t* own = UnitSpec(kind).make();
        EXPECT_EQ(nakama_special_cond(joiner), 0) << "the party's has not fought yet";
        plat::wr_i64(own, CHR::OFF_BATTLE_COUNT, 1);
        EXPECT_EQ(nakama_special_cond(joiner), 1) << kind;
        chr_delete(foe);
    }
    EXPECT_EQ(nakama_special_pick(), 44);
    for (int32_t kind : {225, 228, 231, 233}) BattleUnit(kind).cell(3, kind % 7).make();
    EXPECT_EQ(nakama_special_cond(236), 0);
    BattleUnit(234).cell(5, 5).make();
    EXPECT_EQ(nakama_special_cond(236), 1);
    EXPECT_EQ(nakama_special_pick(), 236) << "first in the order";
    EXPECT_EQ(nakama_special_cond(153), 0) << "no condition of its own";
}

TEST(NakamaJoinEvents, TheTable) {
    const struct {
        int32_t kind, event;
    } cases[] = {{17, 340}, {35, 357}, {11, 358}, {5, 371}, {494, 526}, {75, 377}, {101, 383}, {8, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(nakama_join_event_id(c.kind), c.event) << c.kind;
}

// The aura kinds of a level: none below 20, the tiers' kinds by the level's thresholds (earlier on the hard
// difficulties); the variant chance by ability 971 among the party.
TEST_F(Nakama, TheSpawnsAnswers) {
    new_field();
    const auto tier_of = [](int64_t lvl) {
        std::vector<int32_t> kinds;
        for (uint16_t d = 0; d < 64; d++) {
            RandomScript script;
            script.rnd({d});
            const int32_t k = btl_aura_kind_pick(lvl);
            if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
        }
        return kinds.size();
    };
    EXPECT_EQ(tier_of(19), 1u) << "only 0";
    EXPECT_EQ(btl_aura_kind_pick(19), 0);
    EXPECT_EQ(tier_of(20), 1u) << "682";
    EXPECT_EQ(tier_of(40), 2u);
    EXPECT_EQ(tier_of(100), 6u) << "tiers 0-3: 101 is the next threshold";
    EXPECT_EQ(tier_of(100000), 31u);
    set_u32(SP::OFF_DIFFICULTY, 6);
    EXPECT_EQ(tier_of(100), 15u) << "tiers 0-5 on the hard difficulties";
    set_u32(SP::OFF_DIFFICULTY, 3);

    EXPECT_EQ(btl_spawn_variant_chance(), 10);
    hero_at(4, 3);
    plat::wr_i32(hero_unit_get(), CHR::OFF_SPECIAL_SKILLS, 971);
    EXPECT_EQ(btl_spawn_variant_chance(), 20);
}

// The enemy's targets shuffled by the runtime generator: each place draws an entry (the draw mod n), drawing again
// while that entry is taken, and after 4 x n draws again takes the first entry left.
TEST(ListShuffle, APermutationFromTheGenerator) {
    const auto shuffled = [](std::vector<int32_t> ids) {
        btl_target_list.count = static_cast<int32_t>(ids.size());
        btl_list_shuffle(ids.data());
        btl_target_list.count = 0;
        return ids;
    };
    {
        // The generator from its first state draws 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464,
        // 5705, 28145, 23281, 16827, 9961: mod 6 the places take 5 | 5 4 | 4 5 4 0 | 0 4 2 | 5 5 1 | 3.
        RandomScript script;
        EXPECT_EQ(shuffled({10, 11, 12, 13, 14, 15}), (std::vector<int32_t>{15, 14, 10, 12, 11, 13}));
        EXPECT_EQ(crt_rand(), 9961) << "fourteen draws taken";
    }
    {
        // Of four: 2 | 2 6 1 | seventeen draws of a taken entry, then the first left (0, not 3) | 3.
        RandomScript script;
        script.crt({2, 2, 6, 1}).crt(std::vector<int>(17, 5)).crt({7});
        EXPECT_EQ(shuffled({10, 11, 12, 13}), (std::vector<int32_t>{12, 11, 10, 13}));
        EXPECT_EQ(script.crt_left(), 0u);
    }
}

} // namespace
} // namespace flow_test
