// The home field's first days as a new player plays them by the README's walk (first_days_walk.hpp), on the demo's
// own data. From each of a few starting states of the random sources the walk plays the whole first hour and loses
// no defence, ending it at adventure level 20 or more; the first days' enemies fall to a few blows of the new hero,
// and the field's enemies up to the level-25 step to a few of the walk's party; and the castle alone holds against a
// lone little slime, unless the player leaves it be.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/flow/nakama.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_create.hpp"
#include "first_days_walk.hpp"

namespace turn_test {
namespace {

constexpr int64_t kLastBoundLevel = 25; // the hour's step: its boss comes at this level
constexpr int32_t kFire = 48;           // the castle's ファイア

// The party on the field, seven to a column in columns 2 and 4, each with its plain blow chosen.
void stand_in_rows(const std::vector<uint8_t*>& party) {
    for (size_t i = 0; i < party.size(); i++) {
        const int32_t col = 2 + 2 * static_cast<int32_t>(i / BTL_VIEW_ROWS);
        chr_place_on_cell(unit_id(party[i]), btl_cell(col, static_cast<int32_t>(i % BTL_VIEW_ROWS)));
        plat::wr_i32(party[i], CHR::OFF_SEL_SKILL, kBlow);
    }
    deploy_lift_all();
}
// The most HP one plain blow of the member surely takes from the foe, stood beside it.
int64_t least_blow(uint8_t* member, uint8_t* foe, int64_t hp) {
    plat::wr_i32(foe, CHR::OFF_CELL_X, btl_unit::col(member) + 1);
    plat::wr_i32(foe, CHR::OFF_CELL_Y, btl_unit::row(member));
    int64_t lo = 0, hi = hp;
    while (lo < hi) {
        const int64_t mid = (lo + hi + 1) / 2;
        plat::wr_i64(foe, CHR::OFF_HP, mid);
        if (btl_ai_simulate(member, foe) == 2)
            lo = mid;
        else
            hi = mid - 1;
    }
    plat::wr_i64(foe, CHR::OFF_HP, hp);
    return lo;
}

// The whole hour from one starting state: a lost defence ends the walk there (it throws the party back to the
// quarter marker below), otherwise the level after the hour's last turn is read. Each state runs in a program of its
// own (own_process.txt), side by side with the others. Played from the states of seeds 1-30 as well, the walk holds
// the hour from all but seed 7's, where the level-25 step's fights leave the whole party resting and the castle spends
// its fire on the boss's escorts: the walk keeps no member back for a defence, as the guide tells a player to.
class FirstDaysHour : public FirstDays, public testing::WithParamInterface<Start> {};

TEST_P(FirstDaysHour, TheWalksPartyHoldsTheHour) {
    new_walk(GetParam());
    if (HasFatalFailure()) return;
    while (turns < kHourOfTurns && defences_lost == 0) {
        play_turn();
        if (HasFatalFailure()) break;
    }
    std::printf("first hour from %s: adventure level %lld after %d turns, %d defences of which %d lost\n",
                GetParam().name, static_cast<long long>(btl_adventure_level()), turns, defences, defences_lost);
    EXPECT_EQ(defences_lost, 0) << "of " << defences << " defences, by turn " << turns;
    EXPECT_GE(btl_adventure_level(), kGoalLevel) << "after " << turns << " turns";
}

INSTANTIATE_TEST_SUITE_P(Starts, FirstDaysHour, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<Start>& info) { return std::string(info.param.name); });

// A little slime of the field's first day walks into the castle and the player places nobody beside it: the castle,
// struck for a point of its HP a blow, strikes back when the player has it act, and stands; left be, it falls.
TEST_F(FirstDays, TheCastleAloneHoldsAgainstALoneLittleSlimeUnlessLeftBe) {
    for (const bool left_be : {false, true}) {
        main_term();
        new_walk();
        if (HasFatalFailure()) return;
        int32_t ids[SAVE::CHR_COUNT];
        const int32_t n = btl_enemy_list(ids);
        const int32_t* slime =
            std::find_if(ids, ids + n, [](int32_t id) { return btl_unit::kind(chr_get(id)) == kLittleSlime; });
        ASSERT_NE(slime, ids + n);
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_LIST, static_cast<uint32_t>(*slime));
        plat::wr_u32(sys_para, SP::OFF_DEFENCE_COUNT, 1);
        plat::wr_u32(chr_get(*slime), CHR::OFF_DEFENCE_MARK, 1);
        the_turn_ends();
        ASSERT_TRUE(defence());
        while (defence() && turns <= kDefenceTurns) {
            uint8_t* castle = chr_get(chr_id_of_kind(kCastleKind));
            ASSERT_NE(castle, nullptr);
            if (!left_be && state(castle) == CHR::STATE_STANDING) act(castle);
            if (HasFatalFailure()) return;
            the_turn_ends();
            if (HasFatalFailure()) return;
        }
        EXPECT_FALSE(defence()) << "left be: " << left_be;
        EXPECT_EQ(defences_lost, left_be ? 1 : 0) << "left be: " << left_be;
    }
}

// The level-25 step's boss, made as the field sends it into the spawn column on the way to the step, falls to two
// casts of the castle's ファイア: when the step's fights leave the whole party resting, the castle meets the boss's
// defence alone and has two turns of casting while the boss walks up to it. The cast's least damage is the one the
// rules would deal.
TEST_F(FirstDays, TheCastlesFireFellsTheStepsBossInTwoCasts) {
    constexpr int64_t kCasts = 2;
    new_walk();
    if (HasFatalFailure()) return;
    btl_enemies_clear();
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, kLastBoundLevel - 1);
    btl_spawn_column(BTL_SPAWN_COL);
    int32_t ids[SAVE::CHR_COUNT];
    const int32_t n = btl_enemy_list(ids);
    const int32_t* boss =
        std::find_if(ids, ids + n, [](int32_t id) { return plat::rd_u32(chr_get(id), CHR::OFF_STAGE_MARKER) != 0; });
    ASSERT_NE(boss, ids + n) << "the step's boss in the spawn column";
    uint8_t* castle = chr_get(bouei_castle_create());
    ASSERT_NE(castle, nullptr);
    plat::wr_i32(castle, CHR::OFF_SEL_SKILL, kFire);
    uint8_t* foe = chr_get(*boss);
    const int64_t hp = btl_unit::hp(foe);
    EXPECT_GE(kCasts * least_blow(castle, foe, hp), hp)
        << "kind " << btl_unit::kind(foe) << " at level " << btl_unit::level(foe) << " with " << hp << " HP";
}

// The first days' enemies stay as weak as the demo made them: every kind the pick tables send to the home field up
// to adventure level 20, made there as the field makes it, falls to three plain blows of the new game's hero, so
// that a party of three fells one in a turn. The blow's least damage is the one the rules would deal.
TEST_F(FirstDays, TheFirstDaysEnemiesFallToThreeBlowsOfTheNewHero) {
    constexpr int32_t kBlows = 3, kPickValues = 8;
    new_walk();
    if (HasFatalFailure()) return;
    btl_enemies_clear();
    uint8_t* hero = hero_unit_get();
    ASSERT_NE(hero, nullptr);
    chr_place_on_cell(unit_id(hero), btl_cell(2, 3));
    deploy_lift_all();
    plat::wr_i32(hero, CHR::OFF_SEL_SKILL, kBlow);
    int met = 0;
    for (int32_t level = 1; level <= kGoalLevel; level++) // pick record r names the kinds of level r
        for (int32_t v = 0; v < kPickValues; v++) {
            const int32_t kind = pick20_value(level, v);
            if (kind <= 0) continue;
            uint8_t* foe = btl_spawn_make(kind, level, 3, 3, CHR::STATE_STANDING);
            ASSERT_NE(foe, nullptr) << kind;
            const int64_t hp = btl_unit::derived_value(foe, 0);
            plat::wr_i64(foe, CHR::OFF_HP, (hp + kBlows - 1) / kBlows);
            EXPECT_EQ(btl_ai_simulate(hero, foe), 2)
                << "kind " << kind << " at level " << level << " with " << hp << " HP outlasts " << kBlows << " blows";
            btl_unit_reset(foe);
            met++;
        }
    EXPECT_GT(met, kGoalLevel);
}

// The field's enemies stay as weak as the demo made them, up to the level-25 step: every kind the field's picks send
// at an adventure level up to 25 (its pick of the level's kinds and its pick of aura enemies, each asked until it
// has named all it may), made there as the field makes it, falls to three plain blows of the walk's party at that
// level, as the first days' kinds fall to three of the new hero (above); the party's blow is what its members' blows
// come to on average, for any of them may be the one who meets the foe. The party is the new game's hero at level 1 and
// every companion who joined on the walk by then, at the level she joined with and with the gear she came with (the
// tavern's hire, whose level depends on the player, left out). A blow's least damage is the one the rules would
// deal. The step's boss at level 25 is the hour's to meet.
TEST_F(FirstDays, TheFieldsEnemiesFallToThreeBlowsOfTheWalksParty) {
    constexpr int32_t kBlows = 3, kPicks = 100;
    new_walk();
    if (HasFatalFailure()) return;
    btl_enemies_clear();
    std::vector<uint8_t*> party = {hero_unit_get()};
    ASSERT_NE(party[0], nullptr);
    int met = 0;
    for (int64_t level = 1; level <= kLastBoundLevel; level++) {
        plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, level);
        if (const int32_t kind = nakama_walk_pick()) {
            event_sel_kind = static_cast<uint32_t>(kind);
            party.push_back(chr_get(nakama_add()));
            ASSERT_NE(party.back(), nullptr) << kind;
        }
        stand_in_rows(party);
        std::set<int32_t> kinds;
        plat::wr_u32(sys_para, SP::OFF_GAME_RAND_POS, 0); // the kept table read through once from its start
        for (int32_t i = 0; i < kPicks; i++) {
            kinds.insert(btl_spawn_pick_kind(level));
            kinds.insert(btl_aura_kind_pick(level));
        }
        kinds.erase(0);
        for (const int32_t kind : kinds) {
            uint8_t* foe = btl_spawn_make(kind, level, 0, 0, CHR::STATE_STANDING);
            ASSERT_NE(foe, nullptr) << kind;
            const int64_t hp = btl_unit::derived_value(foe, 0);
            int64_t blows = 0; // the members' blows, added up
            for (uint8_t* m : party) blows += least_blow(m, foe, hp);
            EXPECT_GE(kBlows * blows, hp * static_cast<int64_t>(party.size()))
                << "kind " << kind << " at level " << level << " with " << hp << " HP outlasts " << kBlows
                << " blows of a party of " << party.size() << " whose blows come to " << blows;
            btl_unit_reset(foe);
            met++;
        }
    }
    EXPECT_GT(party.size(), 5u) << "the companions who joined on the walk";
    EXPECT_GT(met, kLastBoundLevel);
}
} // namespace
} // namespace turn_test
