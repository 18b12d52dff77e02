// The playback of an action, frame by frame: what it shows in which order, what it pays, the commit and the
// after-step, defeats with their rewards and drops, calls and second counters, bonus skills and level-ups, and the
// castle strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/save_tizu.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "play_world.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "random_script.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/input/key_words.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace playback_test {

constexpr uint32_t kPendingExp = 3200, kPendingPoolExp = 2333416, kLifetimeExp = 3032;
constexpr uint32_t kGold = 2332704;
constexpr uint32_t kCourage = 830408, kStacks = 80268, kExpPct = 835436, kExpGoldPct = 835440, kSureDrop = 835444;

int32_t chr_skill_count_uses(const uint8_t* u, int32_t skill) {
    const int32_t base = skill >= 16384 ? skill - 16384 : skill;
    return plat::rd_u16(u, 9628 + 4 * static_cast<uint32_t>(base));
}
int32_t status_turns(uint8_t* u, int32_t id) {
    const uint8_t* e = btl_status_find(u, id);
    return e ? e[5] : -1;
}

using Playback = PlayWorld;

// A headless battle step: the first population of a new game, then one party attack on the nearest enemy, played
// back until the playback reports the end.
TEST_F(Playback, ABattleStepFromTheFirstPopulation) {
    home_strip_kinds();
    kept_table_fresh();
    {
        RandomScript script;
        btl_spawn_initial();
    }
    // The enemy at (6, 5) of the golden first population, worth 40 experience and 7 gold, with 30 HP.
    uint8_t* enemy = chr_get_by_id(btl_cell_enemy(btl_cell(6, 5)));
    ASSERT_NE(enemy, nullptr);
    plat::wr_i64(enemy, CHR::OFF_HP, 30);
    plat::wr_i64(enemy, CHR::OFF_STAGE_EXP, 40);
    plat::wr_i64(enemy, CHR::OFF_STAGE_GOLD, 7);
    action(1).effect(1).area(5);
    uint8_t* hero = BattleUnit(8).cell(5, 5).stat(2, 200).stat(18, 100).skill(1).make();
    btl_actor = unit_id(hero);
    btl_act_aim = btl_cell(6, 5);
    stand_in_calls().clear();

    RandomScript script;
    // Resolution: the two passive searches. Commit: hit, guard, block, critical, spell critical, the amount, the
    // extra effect. From the table: evasion, landing; the drop roll (none at 99).
    script.rnd({7, 7, 10, 99, 99, 99, 99, 3, 99}).table({50, 50, 99});
    btl_exec_actor();
    ASSERT_EQ(btl_play_state, kPlayStart);
    std::vector<int32_t> path;
    int64_t pending = -1;
    for (int32_t f = 0; f < 100; f++) {
        if (path.empty() || path.back() != btl_play_state) path.push_back(btl_play_state);
        if (btl_play_state == kPlayDefeatsWait && pending < 0) pending = plat::rd_i64(hero, kPendingExp);
        if (btl_playback_update()) break;
        battle_effects_frame();
    }
    EXPECT_EQ(path, (std::vector<int32_t>{kPlayStart, kPlayPay, kPlayCommit, kPlayCommitWait, kPlayDefeats,
                                          kPlayDefeatsWait, kPlayLevelUp, kPlayEnd}));
    // A plain attack shows no start effect: only its sound; then the number, the gauge, the flash of the hero's
    // blow, the enemy's hit sound and the blow's own sound as the flash starts; the forced end of the pop-ups; the
    // fall.
    const int64_t dealt = 94 + 3 % 6; // attack 200 / 2 against no defence: from 100 - 100 / 16 up to 100
    EXPECT_EQ(shown({{enemy, "E"}, {hero, "H"}}),
              (std::vector<std::string>{"se_play 92", "btl_popup_hp_damage E " + std::to_string(dealt),
                                        "btl_eff_bar_mp E -30", "btl_eff_start_kind19 E H", "se_play 95", "se_play 95",
                                        "btl_popup_idle", "btl_eff_start 6 E", "se_play 108"}));
    EXPECT_EQ(pending, 40) << "the defeated enemy's experience waits for its killer";
    EXPECT_EQ(plat::rd_i64(hero, kLifetimeExp), 40);
    EXPECT_EQ(plat::rd_i64(sys_para, kTallies + 8 * static_cast<uint32_t>(plat::rd_i32(enemy, CHR::OFF_BASE_KIND))), 1);
    EXPECT_EQ(btl_damage_count, 1);
    EXPECT_EQ(script.rnd_left() + script.table_left(), 0u);
}

TEST_F(Playback, NothingToPlayEndsAtOnce) {
    action(1).effect(1).area(5);
    uint8_t* hero = BattleUnit(8).cell(5, 3).skill(1).make();
    btl_actor = unit_id(hero);
    btl_act_aim = btl_cell(6, 3); // nobody there
    btl_exec_actor();
    EXPECT_EQ(btl_play_state, kPlayNone);
    // A won special encounter of kind 1-3 ends with the playback.
    plat::wr_u32(sys_para, kEncounterKind, 2);
    plat::wr_u32(sys_para, kEncounterKind + 4, 1);
    EXPECT_EQ(btl_playback_update(), 1);
    EXPECT_EQ(plat::rd_u32(sys_para, kEncounterKind), 0u);
    EXPECT_TRUE(shown().empty());
    btl_play_state = kPlayIdle;
    EXPECT_EQ(btl_playback_update(), 0) << "state 0 waits for an action";
}

// State 10 for one actor: its start effect, the state that follows and the one sound.
TEST_F(Playback, TheStartOfAnAction) {
    action(48);                            // a spell by the skill lists
    action(26).element(26);                // dark: its own sound
    action(27).status(kStatusDispelGroup); // a power kind of 154
    action(422);                           // a tension skill: the skill sound
    action(660);                           // consumes item 1889: silent
    struct Case {
        const char* what;
        int32_t skill;
        uint32_t side, sub_mode;
        bool cost;
        std::vector<std::string> calls;
        int32_t next;
    } cases[] = {
        {"a party unit's plain attack", 1, 1, 0, false, {"se_play 92"}, kPlayPay},
        {"an enemy's", 1, 2, 0, false, {"se_play 93"}, kPlayPay},
        {"a spell", 48, 1, 0, false, {"btl_eff_start 38 A", "se_play 34"}, kPlayStartWait},
        {"a special move", 16385, 1, 0, false, {"btl_eff_start 37 A", "se_play 37"}, kPlayStartWait},
        {"a paid cost", 1, 1, 0, true, {"btl_eff_kind26 A", "btl_eff_start 37 A", "se_play 37"}, kPlayStartWait},
        {"an element of 26", 26, 1, 0, false, {"se_play 59"}, kPlayPay},
        {"a power kind of 154", 27, 1, 0, false, {"se_play 49"}, kPlayPay},
        {"skill 422", 422, 1, 0, false, {"se_play 37"}, kPlayPay},
        {"an item's skill", 660, 1, 0, false, {}, kPlayPay},
        {"a counter-attack", 1, 1, 1, false, {"btl_eff_start 28 A", "se_play 62"}, kPlayStartWait},
        {"a second counter", 1, 2, 2, true, {"btl_eff_kind26 A", "btl_eff_start 9 A", "se_play 62"}, kPlayStartWait},
        {"a follow-up", 1, 1, 4, false, {"btl_eff_start 29 A", "se_play 62"}, kPlayStartWait},
    };
    for (const Case& c : cases) {
        clear();
        uint8_t* a = BattleUnit(8).side(c.side).skill(c.skill).make();
        btl_log_reset(nullptr, BTL_MODE_REAL, c.sub_mode);
        btl_log_add_actor(unit_id(a));
        if (c.cost) plat::wr_i64(a, CHR::OFF_COST_MP, 3);
        btl_play_state = kPlayStart;
        EXPECT_EQ(btl_playback_update(), 0);
        EXPECT_EQ(btl_play_state, c.next) << c.what;
        EXPECT_EQ(shown({{a, "A"}}), c.calls) << c.what;
        EXPECT_EQ(chr_skill_count_uses(a, c.skill), 1) << c.what;
    }
}

// Every effect wait ends when the field is quiet, or after 300 frames with the pop-ups forced to their end.
TEST_F(Playback, EffectWaitsGiveUpAfter300Frames) {
    action(48);
    uint8_t* a = BattleUnit(8).skill(48).make();
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    btl_play_state = kPlayStart;
    btl_playback_update(); // the spell's frames start
    battle_effects_frame();
    int32_t frames = 0;
    for (; btl_play_state == kPlayStartWait && frames < 1000; frames++) {
        btl_playback_update();
        battle_effects_frame();
    }
    EXPECT_EQ(frames, 15) << "seven frames of two ticks, freed on the fifteenth step, quiet on the next poll";
    EXPECT_EQ(calls("btl_popup_idle"), 0);
    ASSERT_NE(btl_eff_start(kBtlEffFade, unit_id(a)), nullptr); // never stepped: the field stays busy
    btl_play_state = kPlayStartWait;
    for (frames = 0; btl_play_state == kPlayStartWait && frames < 1000; frames++) btl_playback_update();
    EXPECT_EQ(frames, 300);
    EXPECT_EQ(btl_play_state, kPlayPay);
    EXPECT_EQ(calls("btl_popup_idle"), 1);
}

// State 16: the charge given up, status 159's countdown, the item used, the costs from current (and working)
// HP and MP, the courage, the gold of skill 513 and the forced fall of skill 83.
TEST_F(Playback, ThePaymentOfAnAction) {
    action(513);
    action(83);
    plat::wr_u32(sys_para, kCourage, 5);
    plat::wr_i64(sys_para, kGold, 5000);
    plat::wr_u32(sys_para, kStacks + 4 * 1889, 2);
    uint8_t* a = BattleUnit(8).skill(513).status(kStatusTension, 100, 2).status(kStatusPlayback, 3).make();
    uint8_t* b = BattleUnit(9).skill(83).status(kStatusPlayback, 3).make();
    uint8_t* c = BattleUnit(10).skill(660).make();
    uint8_t* d = BattleUnit(11).skill(16385).status(kStatusPlayback, 3).make(); // a special move: no countdown
    btl_log_begin_real();
    for (const uint8_t* u : {a, b, c, d}) btl_log_add_actor(unit_id(u));
    plat::wr_i64(a, CHR::OFF_COST_HP, 30);
    plat::wr_i64(a, CHR::OFF_COST_MP, 4);
    plat::wr_u32(a, CHR::OFF_COST_COURAGE, 3);
    a[CHR::OFF_ACT_FLAGS] = 1; // the charge was used
    plat::wr_i64(b, CHR::OFF_COST_MP, 20);
    plat::wr_u32(b, CHR::OFF_COST_COURAGE, 3);
    btl_act_state = kActPlayback;
    btl_play_state = kPlayPay;
    btl_playback_update();
    EXPECT_EQ(btl_play_state, kPlayCommit);
    EXPECT_EQ(plat::rd_i64(a, CHR::OFF_HP), 70);
    EXPECT_EQ(plat::rd_i64(a, CHR::OFF_HP_WORK), 70);
    EXPECT_EQ(plat::rd_i64(a, CHR::OFF_MP), 6);
    EXPECT_EQ(plat::rd_i64(b, CHR::OFF_MP), 0) << "not below 0";
    EXPECT_EQ(plat::rd_i64(b, CHR::OFF_MP_WORK), 0);
    EXPECT_EQ(plat::rd_u32(sys_para, kCourage), 0u) << "5 - 3, then 2 - 3 stops at 0";
    EXPECT_EQ(plat::rd_i64(sys_para, kGold), 4000) << "5,000 less the 1,000 of skill 513";
    EXPECT_EQ(static_cast<int16_t>(plat::rd_u16(b, CHR::OFF_KO_MARK)), 10);
    EXPECT_EQ(plat::rd_u32(sys_para, kStacks + 4 * 1889), 1u);
    EXPECT_EQ(a[CHR::OFF_ACT_FLAGS], 0);
    EXPECT_EQ(btl_status_count(a, kStatusTension), 0) << "given up while its own action plays back";
    EXPECT_EQ(status_turns(a, 159), 2);
    EXPECT_EQ(status_turns(b, 159), 2);
    EXPECT_EQ(status_turns(d, 159), 3);
    // Outside the playback of its own action the charge stays.
    clear();
    a = BattleUnit(8).skill(1).status(kStatusTension, 100, 2).make();
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    a[CHR::OFF_ACT_FLAGS] = 1;
    btl_act_state = 5;
    btl_play_state = kPlayPay;
    btl_playback_update();
    EXPECT_EQ(btl_status_count(a, kStatusTension), 1);
    EXPECT_EQ(a[CHR::OFF_ACT_FLAGS], 0);
}

// Bonus skills end the playback after their notice, without a commit.
TEST_F(Playback, BonusSkills) {
    struct Case {
        int32_t skill;
        uint16_t draw;
        uint32_t field;
        uint16_t value;
        std::vector<std::string> lines;
    } cases[] = {
        {449, 0, kSureDrop, 1, {"次に敵を倒した時のアイテムドロップが１００％になった！！"}},
        {457,
         19,
         kExpGoldPct,
         300,
         {"このターンの間、敵から貰える経験値とゴールドが３００％になり、", "アイテムがドロップしやすくなった！！"}},
        {457,
         20,
         kExpGoldPct,
         110,
         {"このターンの間、敵から貰える経験値とゴールドが１１０％になり、", "アイテムがドロップしやすくなった！！"}},
        {496, 9, kExpPct, 200, {"このターンの間、敵から貰える経験値が２００％になった！！"}},
        {496, 10, kExpPct, 110, {"このターンの間、敵から貰える経験値が１１０％になった！！"}},
    };
    for (const Case& c : cases) {
        clear();
        action(c.skill);
        uint8_t* a = BattleUnit(8).skill(c.skill).make();
        btl_log_begin_real();
        btl_log_add_actor(unit_id(a));
        RandomScript script;
        if (c.skill != 449) script.rnd({c.draw});
        btl_play_state = kPlayPay;
        btl_playback_update();
        EXPECT_EQ(btl_play_state, kPlayBonusNotice) << c.skill;
        EXPECT_EQ(plat::rd_u16(sys_para, c.field), c.value) << c.skill;
        ASSERT_EQ(info_popup.count, static_cast<int32_t>(c.lines.size())) << c.skill;
        for (size_t i = 0; i < c.lines.size(); i++) EXPECT_STREQ(info_popup.lines[i], c.lines[i].c_str()) << c.skill;
        EXPECT_EQ(shown(), (std::vector<std::string>{"se_play 37"})) << c.skill;
        // The notice waits for a confirm.
        key_trg = 0;
        btl_playback_update();
        EXPECT_EQ(btl_play_state, kPlayBonusNotice);
        key_trg = KEY_CONFIRM;
        btl_playback_update();
        key_trg = 0;
        EXPECT_EQ(btl_play_state, kPlayEnd);
        EXPECT_EQ(btl_playback_update(), 1);
        EXPECT_EQ(btl_num_count, 0) << "nothing committed";
    }
    // In a mission the fields of the mission flag take the bonus.
    plat::wr_u32(sys_para, kMission, 1);
    action(449);
    uint8_t* a = BattleUnit(8).skill(449).make();
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    btl_play_state = kPlayPay;
    btl_playback_update();
    EXPECT_EQ(plat::rd_u16(sys_para, kSureDrop + 2), 1);
    // Skill 134 only shows its line.
    action(134);
    a = BattleUnit(9).skill(134).make();
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    stand_in_calls().clear();
    btl_play_state = kPlayPay;
    btl_playback_update();
    EXPECT_EQ(btl_play_state, kPlayBonusNotice);
    EXPECT_STREQ(info_popup.lines[0], "なんかする！！");
    EXPECT_STREQ(info_popup.title, "");
    EXPECT_TRUE(shown().empty());
}

// Skill 507 calls reinforcements inside the playback (none in a mission), then the level-ups follow.
TEST_F(Playback, TheReinforcementBonus) {
    home_strip_kinds();
    action(507);
    uint8_t* a = BattleUnit(8).skill(507).stat(18, 100).make(); // an experience rate: no level to report
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    logic_ticks = 8;
    btl_play_state = kPlayPay;
    RandomScript script;
    const std::vector<int32_t> path = play();
    logic_ticks = 0;
    ASSERT_GE(path.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(path.begin(), path.begin() + 3),
              (std::vector<int32_t>{kPlayPay, kPlayAppear, kPlayAppearBlink}));
    EXPECT_EQ(std::vector<int32_t>(path.end() - 4, path.end()),
              (std::vector<int32_t>{kPlayAppearStand, kPlayAppearDone, kPlayLevelUp, kPlayEnd}));
    EXPECT_GT(enemies().size(), 0u);
    for (const Placed& p : enemies()) EXPECT_EQ(p.state, 4u) << p;

    clear();
    home_strip_kinds();
    plat::wr_u32(sys_para, kMission, 1);
    a = BattleUnit(8).skill(507).stat(18, 100).make();
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    btl_play_state = kPlayPay;
    EXPECT_EQ(play(), (std::vector<int32_t>{kPlayPay, kPlayAppear, kPlayAppearDone, kPlayLevelUp, kPlayEnd}));
    EXPECT_TRUE(enemies().empty());
}

// State 20: each unit the commit touched shows its reaction; one sound for the batch.
TEST_F(Playback, TheReactionsOfACommit) {
    action(50).element(2);
    action(401);
    struct Units {
        uint8_t *a, *t, *m;
    };
    struct Case {
        const char* what;
        bool enemy_acts;
        std::function<void(Units&, BTL_RESULT&)> setup;
        std::vector<std::string> calls;
        int32_t damaged;
    } cases[] = {
        {"a blow on an enemy",
         false,
         [](Units&, BTL_RESULT&) {},
         {"btl_popup_hp_damage T 10", "btl_eff_bar_mp T -10", "btl_eff_start_kind19 T A", "se_play 95"},
         1},
        {"an enemy's blow on a party unit",
         true,
         [](Units&, BTL_RESULT&) {},
         {"btl_popup_hp_damage T 10", "btl_eff_bar_mp T -10", "btl_eff_start_kind19 T A", "se_play 94"},
         1},
        {"a party unit's critical",
         false,
         [](Units&, BTL_RESULT& r) { r.crit_chance = 100, r.hp_dmg_crit = 20; },
         {"btl_popup_hp_damage T 20", "btl_eff_bar_mp T -20", "btl_eff_start_kind19 T A", "btl_eff_start 31 T",
          "se_play 41"},
         1},
        {"an enemy's critical",
         true,
         [](Units&, BTL_RESULT& r) { r.crit_chance = 100; },
         {"btl_popup_hp_damage T 10", "btl_eff_bar_mp T -10", "btl_eff_start_kind19 T A", "btl_eff_start 32 T",
          "se_play 42"},
         1},
        {"a spell critical",
         false,
         [](Units&, BTL_RESULT& r) { r.mp_crit_chance = 100; },
         {"btl_popup_hp_damage T 10", "btl_eff_bar_mp T -10", "btl_eff_start_kind19 T A", "btl_eff_start 33 T",
          "se_play 95"},
         1},
        {"a blow of element 2",
         false,
         [](Units&, BTL_RESULT& r) { r.skill = 50; },
         {"btl_popup_hp_damage T 10", "btl_eff_bar_mp T -10", "btl_eff_start_kind19 T A", "se_play 48"},
         1},
        {"a miss", false, [](Units&, BTL_RESULT& r) { r.hit_chance = 0; }, {"btl_eff_start 5 T", "se_play 40"}, 0},
        {"a guard",
         false,
         [](Units&, BTL_RESULT& r) { r.guard_chance = 100; },
         {"btl_eff_start 42 T", "se_play 40"},
         0},
        {"a dodge",
         false,
         [](Units&, BTL_RESULT& r) { r.evade_chance = 100; },
         {"btl_eff_start 41 T", "se_play 40"},
         0},
        {"a recovery",
         false,
         [](Units& u, BTL_RESULT& r) {
             r.kind = BTL_RESULT_HP_HEAL, r.hp_heal_min = r.hp_heal_max = 10;
             plat::wr_i64(u.t, CHR::OFF_HP, 50);
             plat::wr_i64(u.t, CHR::OFF_HP_WORK, 50);
             btl_log_real.outcome = 1;
         },
         {"btl_popup_hp_heal T 10", "btl_eff_bar_hp T 10", "btl_eff_start 35 T", "se_play 57"},
         0},
        {"a revival",
         false,
         [](Units& u, BTL_RESULT& r) {
             r.kind = BTL_RESULT_REVIVAL, r.revive_chance = 100, r.revive_amount = 30;
             plat::wr_i64(u.t, CHR::OFF_HP, 0);
             plat::wr_u32(u.t, CHR::OFF_STATE, CHR::STATE_ACTED);
         },
         {"btl_eff_bar_mp T 30", "btl_eff_start 10 T", "se_play 57"},
         0},
        {"a state by the first counter",
         false,
         [](Units&, BTL_RESULT& r) { r.kind = BTL_RESULT_STATUS, r.message_counts[BTL_MSG_BUFF] = 1; },
         {"btl_popup_status10 T 1", "se_play 55"},
         0},
        {"by the second",
         false,
         [](Units&, BTL_RESULT& r) { r.kind = BTL_RESULT_STATUS, r.message_counts[BTL_MSG_INFLICTED] = 1; },
         {"btl_popup_status11 T 1", "se_play 54"},
         0},
        {"by the third",
         false,
         [](Units&, BTL_RESULT& r) { r.kind = BTL_RESULT_STATUS, r.message_counts[BTL_MSG_CURED] = 1; },
         {"btl_popup_status10 T 1", "se_play 57"},
         0},
        {"by skill 401",
         false,
         [](Units&, BTL_RESULT& r) { r.kind = BTL_RESULT_STATUS, r.skill = 401, r.message_counts[BTL_MSG_BUFF] = 1; },
         {"btl_popup_status11 T 401", "se_play 54"},
         0},
        {"an inflicted state",
         false,
         [](Units&, BTL_RESULT& r) { r.kind = BTL_RESULT_INFLICTED; },
         {"btl_popup_status11 T 1", "se_play 56"},
         0},
        {"turned back on the actor",
         false,
         [](Units& u, BTL_RESULT& r) {
             r.reflected = 1, r.target = unit_id(u.a), r.aimed = unit_id(u.t);
             plat::wr_i32(u.a, CHR::OFF_LAST_ATTACKER, unit_id(u.a)); // as the resolution leaves it: its own blow
         },
         {"btl_popup_hp_damage A 10", "btl_eff_bar_mp A -10", "btl_eff_start_kind19 A A", "btl_eff_start 34 T",
          "se_play 94"},
         1},
        {"a drain",
         false,
         [](Units& u, BTL_RESULT& r) {
             r.drain_pct = 50;
             plat::wr_i64(u.a, CHR::OFF_HP, 50);
             plat::wr_i64(u.a, CHR::OFF_HP_WORK, 50);
         },
         {"btl_popup_hp_damage T 10", "btl_eff_bar_mp T -10", "btl_eff_start_kind19 T A", "btl_eff_bar_mp A 5",
          "btl_eff_start 35 A", "se_play 57"},
         1},
        {"nothing", false, [](Units&, BTL_RESULT& r) { r.kind = BTL_RESULT_NONE; }, {}, 0},
    };
    for (const Case& c : cases) {
        clear();
        Units u;
        u.a = BattleUnit(8).side(c.enemy_acts ? 2 : 1).cell(3, 3).make();
        u.t = BattleUnit(30).side(c.enemy_acts ? 1 : 2).cell(5, 3).make();
        u.t[CHR::OFF_EFFECT_CLASS] = 1;
        btl_damage_count = 0;
        btl_log_begin_real();
        BTL_RESULT& r = result(u.a, u.t);
        c.setup(u, r);
        btl_play_state = kPlayCommit;
        btl_playback_update();
        EXPECT_EQ(btl_play_state, c.calls.empty() ? kPlayLevelUp : kPlayCommitWait) << c.what;
        EXPECT_EQ(shown({{u.a, "A"}, {u.t, "T"}}), c.calls) << c.what;
        EXPECT_EQ(btl_damage_count, c.damaged) << c.what;
    }
}

// A unit struck while it holds the charge-on-hit state gains charge: the state itself, then a level each hit on a
// draw below 50, 25 and 12.
TEST_F(Playback, ChargeFromBlows) {
    struct Case {
        int32_t level; // -1: no charge yet
        uint16_t draw;
        int32_t after;
    } cases[] = {{-1, 99, 0}, {0, 49, 1}, {0, 50, 0}, {1, 24, 2}, {1, 25, 1}, {2, 11, 3}, {2, 12, 2}, {3, 0, 3}};
    for (const Case& c : cases) {
        clear();
        uint8_t* a = BattleUnit(8).cell(3, 3).make();
        BattleUnit target = BattleUnit(30).side(2).cell(5, 3).status(kStatusChargeOnHit);
        if (c.level >= 0) target.status(kStatusTension, 100, c.level);
        uint8_t* t = target.make();
        t[CHR::OFF_EFFECT_CLASS] = 1;
        btl_log_begin_real();
        BTL_RESULT& r = result(a, t);
        r.hp_dmg_min = r.hp_dmg_max = r.hp_dmg_crit = 1;
        RandomScript script;
        // Hit, guard, block, critical, spell critical, extra; the charge's own draw when a level can rise.
        std::vector<uint16_t> draws = {0, 99, 99, 99, 99, 99};
        if (c.level >= 0 && c.level < 3) draws.push_back(c.draw);
        script.rnd(draws).table({99, 0}); // evasion, landing
        btl_play_state = kPlayCommit;
        btl_playback_update();
        EXPECT_EQ(script.rnd_left(), 0u);
        const uint8_t* e = btl_status_find(t, kStatusTension);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e[6], c.after) << c.level << " " << c.draw;
        const bool gained = c.level < 0 || c.after > c.level;
        EXPECT_EQ(calls("btl_eff_start 37 " + std::to_string(unit_id(t))), gained ? 1 : 0);
        EXPECT_EQ(calls("se_play 37"), gained ? 1 : 0) << "in addition to the hit sound";
        EXPECT_EQ(plat::rd_u32(t, CHR::OFF_CHARGE_HIT_MARK), 0u);
    }
}

// State 30 and what follows: falls, drops, rewards, the offer to join; calls for help and second counters from
// the units still standing; the broken states that end with the action.
TEST_F(Playback, DefeatsAndTheUnitsStillStanding) {
    md.item(1889, "クスリ");
    md.item(1890, "ウリモノ");
    uint8_t* a = BattleUnit(8).cell(3, 3).stat(18, 100).make();
    uint8_t* b = BattleUnit(9).cell(3, 4).stat(18, 100).status(kStatusSleep).make(); // woke up: its sleep ends
    md.kind_of(630, "マモノ").rank(1);
    auto enemy = [&](int32_t col, int32_t row, int32_t killer) {
        uint8_t* u = BattleUnit(630).side(2).cell(col, row).make();
        plat::wr_i32(u, CHR::OFF_LAST_ATTACKER, unit_id(killer == 0 ? a : b));
        plat::wr_i32(u, CHR::OFF_LAST_SKILL_ON, 1);
        plat::wr_i64(u, CHR::OFF_STAGE_EXP, 40);
        return u;
    };
    uint8_t* fallen = enemy(5, 3, 0);
    plat::wr_i64(fallen, CHR::OFF_HP, 0);
    plat::wr_i32(fallen, CHR::OFF_FIXED_DROP, 1889);
    uint8_t* sacrificed = enemy(6, 3, 1);
    plat::wr_i64(sacrificed, CHR::OFF_HP, 0);
    plat::wr_i32(sacrificed, CHR::OFF_LAST_SKILL_ON, 16384 + 83); // the self-sacrifice, as a special move too
    plat::wr_i32(sacrificed, CHR::OFF_FIXED_DROP, 1890);
    sys_para[33540 + 1890] = 1; // sold at once
    uint8_t* caller = enemy(7, 3, 0);
    caller[CHR::OFF_CALL_RATE] = 30;
    uint8_t* striker = BattleUnit(31).side(2).cell(8, 3).status(82).make();
    plat::wr_i32(striker, CHR::OFF_LAST_ATTACKER, unit_id(a));
    striker[CHR::OFF_EFFECT_CLASS] = 1;
    uint8_t* asleep = BattleUnit(32).side(2).cell(9, 3).status(kStatusSleep).status(82).make();
    asleep[CHR::OFF_EFFECT_CLASS] = 1;
    b[CHR::OFF_ACT_FLAGS + 1] = 1; // sleep broken
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    btl_log_add_actor(unit_id(b));
    for (const uint8_t* u : {fallen, sacrificed, caller, striker, asleep}) btl_log_add_affected(unit_id(u));
    plat::wr_u16(b, CHR::OFF_KO_MARK, 10); // b gave itself up: it falls too
    // A recruiter stands in the party, and the fallen monsters are sure to rise and ask to join.
    plat::wr_i32(a, CHR::OFF_JOB, 526);
    for (uint8_t* u : {fallen, sacrificed}) plat::wr_i32(u, CHR::OFF_RECRUIT_PERMILLE, 100);

    RandomScript script;
    script.table({29, 0}); // the call below 30; the second counter
    btl_play_state = kPlayDefeats;
    const std::vector<int32_t> path = play();
    EXPECT_EQ(path, (std::vector<int32_t>{kPlayDefeats, kPlayDefeatsWait, kPlayDefeatDrops, kPlayDefeatDropsWait,
                                          kPlayLevelUp, kPlayEnd}));
    const std::string sold_text = std::string(item_name(1890)) + "を　てにいれ、１Ｇ　で買い取ってもらった！！";
    const std::vector<std::string> want = {
        "btl_eff_start 6 B",
        "btl_eff_start 6 F",
        "btl_eff_start 6 S",
        "se_play 108", // the three falls fade out
        "se_play 108",
        "se_play 108",
        "btl_serifu_unit A 0",
        "btl_serifu_text A " + std::string(item_name(1889)) + "を　てにいれた！！",
        "btl_serifu_text A " + sold_text,
    };
    EXPECT_EQ(shown({{a, "A"}, {b, "B"}, {fallen, "F"}, {sacrificed, "S"}}), want);
    EXPECT_EQ(plat::rd_i64(a, kLifetimeExp), 40) << "the fallen enemy's experience went to its killer";
    EXPECT_EQ(plat::rd_i64(b, kLifetimeExp), 0) << "the self-sacrifice earns nothing";
    EXPECT_EQ(plat::rd_i64(a, CHR::OFF_DROP_COUNTER), 1);
    EXPECT_EQ(plat::rd_i64(b, CHR::OFF_DROP_COUNTER), 1);
    EXPECT_EQ(btl_defeat_drop_count, 2);
    EXPECT_EQ(bag_count_of(1889), 1);
    EXPECT_EQ(bag_count_of(1890), 0) << "sold, not kept";
    EXPECT_EQ(plat::rd_i64(sys_para, kGold), 1) << "half of no price, at least 1";
    EXPECT_EQ(plat::rd_i64(sys_para, 2333192), 2) << "items obtained";
    EXPECT_EQ(plat::rd_i64(a, CHR::OFF_ENEMIES_DEFEATED), 1) << "each enemy counted for its killer";
    EXPECT_EQ(plat::rd_i64(b, CHR::OFF_ENEMIES_DEFEATED), 1);
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_DEFEATS), 2);
    EXPECT_EQ(btl_recruit_pending, 1);
    EXPECT_EQ(plat::rd_i32(btl_recruit_buf, CHR::OFF_UNIT_ID), unit_id(sacrificed)) << "the last to offer";
    ASSERT_EQ(btl_call_count, 1);
    EXPECT_EQ(btl_call_list[0], unit_id(caller));
    ASSERT_EQ(btl_counter2_count, 1);
    EXPECT_EQ(btl_counter2_list[0], unit_id(striker));
    EXPECT_EQ(btl_status_count(b, kStatusSleep), 0);
    EXPECT_EQ(b[CHR::OFF_ACT_FLAGS + 1], 0);
    EXPECT_EQ(script.table_left(), 0u);

    // After a counter-attack nobody calls or strikes back again; the lists start empty.
    btl_log_real.sub_mode = BTL_SUB_COUNTERS;
    btl_play_state = kPlayDefeats;
    btl_playback_update();
    EXPECT_EQ(btl_call_count + btl_counter2_count, 0);
}

// What a defeated enemy drops: nothing while drops are blocked; its own item (a fixed quest's boss item once);
// a marked boss of a quest or of a treasure map that allows it draws from the run's list; anyone else rolls.
TEST_F(Playback, TheDropOfADefeatedEnemy) {
    md.item(1889, "クスリ");
    md.list(0, "レアドロップ", {1889});
    save_tizu_unpack();
    uint8_t* quest = quest_alloc();
    plat::wr_i32(quest, QUEST::OFF_DEFINITION, 30);
    uint8_t* map = tizu_alloc();
    auto boss = [](int32_t fixed) {
        uint8_t* u = BattleUnit(30).side(2).marked().make();
        plat::wr_u32(u, CHR::OFF_MISSION_MARK, 1);
        plat::wr_i32(u, CHR::OFF_FIXED_DROP, fixed);
        return u;
    };
    struct Case {
        const char* what;
        uint32_t run;
        uint8_t map_flags;
        bool marked;
        int32_t fixed;
        std::vector<uint16_t> rnd;
        std::vector<int32_t> table;
        int32_t item;
    } cases[] = {
        {"a quest's marked boss draws from the list", 2, 0, true, 0, {0}, {}, 1889},
        {"a map's marked boss too", 1, 0, true, 0, {0}, {}, 1889},
        {"unless its map forbids it: the normal roll", 1, 16, true, 0, {}, {99}, 0},
        {"an unmarked enemy rolls", 2, 0, false, 0, {}, {99}, 0},
        {"outside a run a marked one rolls", 0, 0, true, 0, {}, {99}, 0},
        {"its own item, without a draw", 0, 0, false, 2000, {}, {}, 2000},
    };
    for (const Case& c : cases) {
        plat::wr_u32(sys_para, 2369288, c.run);
        plat::wr_i32(sys_para, 2369292, plat::rd_i32(map, TIZU::OFF_ID));
        plat::wr_i32(sys_para, 2369296, plat::rd_i32(quest, QUEST::OFF_ID));
        map[TIZU::OFF_FLAGS] = c.map_flags;
        uint8_t* u = c.marked ? boss(c.fixed) : BattleUnit(30).side(2).make();
        if (!c.marked) plat::wr_i32(u, CHR::OFF_FIXED_DROP, c.fixed);
        btl_defeat_drop_count = 0;
        RandomScript script;
        script.rnd(c.rnd).table(c.table);
        EXPECT_EQ(btl_defeat_drop(u), c.item) << c.what;
        EXPECT_EQ(btl_defeat_drop_count, c.item ? 1 : 0) << c.what;
        EXPECT_EQ(script.rnd_left() + script.table_left(), 0u) << c.what;
    }
    EXPECT_EQ(sys_para[2293164 + 30], 0);
    // A fixed quest's boss hands out its item and remembers it for the definition.
    plat::wr_u32(sys_para, 2369288, 2);
    EXPECT_EQ(btl_defeat_drop(boss(2001)), 2001);
    EXPECT_EQ(sys_para[2293164 + 30], 1);
    // While drops are blocked nothing drops.
    sys_para[2369749] = 1;
    btl_defeat_drop_count = 0;
    EXPECT_EQ(btl_defeat_drop(boss(2001)), 0);
    EXPECT_EQ(btl_defeat_drop_count, 0);
}

// Drops gathered by the commit (steals) are announced by the first living actor, then the defeats follow.
TEST_F(Playback, TheCommitsDrops) {
    md.item(1889, "クスリ");
    uint8_t* a = BattleUnit(8).hp(0).make();
    uint8_t* b = BattleUnit(9).make();
    btl_log_begin_real();
    btl_log_add_actor(unit_id(a));
    btl_log_add_actor(unit_id(b));
    btl_drop_list[0] = 1889;
    btl_drop_count = 1;
    btl_play_state = kPlayDrops;
    btl_playback_update();
    EXPECT_EQ(btl_play_state, kPlayDropsWait);
    EXPECT_EQ(btl_play_speaker, unit_id(b));
    EXPECT_EQ(shown({{b, "B"}}),
              (std::vector<std::string>{"btl_serifu_unit B 0",
                                        "btl_serifu_text B " + std::string(item_name(1889)) + "を　てにいれた！！"}));
    EXPECT_EQ(bag_count_of(1889), 1);
    btl_playback_update();
    EXPECT_EQ(btl_play_state, kPlayDropsWait) << "the balloon is read first";
    serifu_close(); // read by the player
    btl_playback_update();
    EXPECT_EQ(btl_play_state, kPlayDefeats) << "the balloon was closed";
    // With no actor standing the first living deployed unit speaks, else the hero.
    btl_log_begin_real();
    btl_play_state = kPlayDrops;
    btl_playback_update();
    EXPECT_EQ(btl_play_speaker, unit_id(b)) << "the first deployed unit with HP";
}

// Level-ups are reported one unit a visit of state 100, each after the balloon of the one before. A unit standing
// on the field cannot pay for its levels yet: it is passed over, its experience kept.
TEST_F(Playback, LevelUpsOneUnitAVisit) {
    uint8_t* a = BattleUnit(8).stat(18, 100).make();
    uint8_t* b = BattleUnit(9).stat(18, 100).make();
    uint8_t* c = BattleUnit(10).stat(18, 100).state(CHR::STATE_READY).make();
    uint8_t* d = BattleUnit(11).stat(18, 100).state(CHR::STATE_READY).make();
    for (uint8_t* u : {a, c, d}) plat::wr_i64(u, 2616, 1000000); // experience for a few levels
    btl_play_state = kPlayStart;
    btl_log_begin_real();
    std::vector<int32_t> path;
    for (int32_t f = 0; f < 50; f++) {
        path.push_back(btl_play_state);
        if (btl_playback_update()) break;
        if (serifu_active()) serifu_close(); // read by the player
    }
    EXPECT_EQ(path, (std::vector<int32_t>{kPlayStart, kPlayPay, kPlayCommit, kPlayLevelUp, kPlayLevelUpWait,
                                          kPlayLevelUp, kPlayLevelUpWait, kPlayLevelUp, kPlayEnd}));
    EXPECT_EQ(plat::rd_i64(a, CHR::OFF_LEVEL), 1);
    EXPECT_EQ(plat::rd_i64(a, 2616), 1000000);
    EXPECT_EQ(plat::rd_i64(b, CHR::OFF_LEVEL), 1);
    EXPECT_GT(plat::rd_i64(c, CHR::OFF_LEVEL), 1);
    EXPECT_GT(plat::rd_i64(d, CHR::OFF_LEVEL), 1);
}

// After a blow, the striker whose experience covers two levels: standing on the field (states 4-8) it cannot pay
// for them, and the playback ends with no report and nothing to wait for; anywhere else it rises, says so in its
// balloon, and the playback waits until the balloon is read.
TEST_F(Playback, ALevelIsReportedOnlyWhereItIsPaid) {
    constexpr const char* kLevelUpLine = "つよくなった！";
    // A full report with the units' own lines shown; the settings as they were for the tests after.
    struct Settings {
        uint8_t level_info = sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO];
        uint32_t talk = plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK);
        ~Settings() {
            sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO] = level_info;
            plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, talk);
        }
    } kept;
    sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO] = 0;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 1);
    for (uint32_t state : {4u, 5u, 6u, 7u, 8u, 0u, 3u, 9u}) {
        clear();
        stand_in_calls().clear();
        serifu_close();
        plat::wr_u16(md.kind(8), KIND::OFF_SERIFU_SET, 5);
        std::strcpy(reinterpret_cast<char*>(md.record(para::TBL_SERIFU, 5) + SERIFU::OFF_LINES + 7 * SERIFU::LINE_LEN),
                    kLevelUpLine);
        uint8_t* striker = BattleUnit(8).cell(3, 3).stat(18, 100).state(state).make();
        plat::wr_i64(striker, CHR::OFF_EXP, 2 + 6); // the steps to levels 2 and 3
        uint8_t* enemy = BattleUnit(30).side(2).cell(4, 3).make();
        btl_log_begin_real();
        result(striker, enemy);
        btl_play_state = kPlayStart;

        // Nobody reads the balloon: a playback that waits for it is still waiting after 600 frames.
        bool done = false, waited = false;
        for (int32_t f = 0; f < 600 && !done; f++) {
            done = btl_playback_update() == 1;
            battle_effects_frame();
            waited = waited || btl_play_state == kPlayLevelUpWait;
        }
        std::vector<std::string> lines;
        for (int32_t i = 0; i < serifu_lines.count && serifu_active(); i++) lines.emplace_back(serifu_lines.text[i]);
        EXPECT_EQ(plat::rd_i64(enemy, CHR::OFF_HP), 90) << "the blow landed";
        const bool on_field = state >= 4 && state <= 8;
        const std::vector<std::string> all = shown();
        const bool sound = std::find(all.begin(), all.end(), "se_play 36") != all.end();
        if (on_field) {
            EXPECT_TRUE(done) << state;
            EXPECT_FALSE(waited) << state;
            EXPECT_FALSE(sound) << state;
            EXPECT_TRUE(lines.empty()) << state;
            EXPECT_EQ(plat::rd_i64(striker, CHR::OFF_LEVEL), 1) << state;
            EXPECT_EQ(plat::rd_i64(striker, CHR::OFF_EXP), 8) << state;
            continue;
        }
        EXPECT_FALSE(done) << state;
        EXPECT_EQ(btl_play_state, kPlayLevelUpWait) << state;
        EXPECT_TRUE(sound) << state;
        EXPECT_EQ(plat::rd_i64(striker, CHR::OFF_LEVEL), 3) << state;
        EXPECT_EQ(plat::rd_i64(striker, CHR::OFF_EXP), 0) << state;
        ASSERT_EQ(lines.size(), 2u) << state;
        EXPECT_EQ(lines[0], kLevelUpLine) << state;
        const std::string closing = "　あがった";
        ASSERT_GE(lines[1].size(), closing.size());
        EXPECT_EQ(lines[1].substr(lines[1].size() - closing.size()), closing) << state;
        serifu_close(); // read
        EXPECT_EQ(play(), (std::vector<int32_t>{kPlayLevelUpWait, kPlayLevelUp, kPlayEnd})) << state;
    }
}

// The castle strike on two rows: every enemy there but the chest; a unit of ability 952 takes a hundredth, at least
// 1; the fallen give their experience to the pool.
TEST_F(Playback, TheCastleStrike) {
    md.kind_of(33, "テキ").specials({952});
    uint8_t* weak = BattleUnit(30).side(2).cell(4, 2).hp(20).make();
    plat::wr_i64(weak, CHR::OFF_STAGE_EXP, 15);
    uint8_t* strong = BattleUnit(31).side(2).cell(9, 3).hp(500).make();
    uint8_t* fortified = BattleUnit(33).side(2).cell(12, 3).hp(500).specials({952}).make();
    BattleUnit(661).side(2).cell(6, 2).make();                             // a chest
    BattleUnit(32).side(2).cell(7, 4).make();                              // another row
    uint8_t* party = BattleUnit(8).cell(5, 3).hp(50).stat(18, 100).make(); // not an enemy
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 16); // the castle strikes with three times the level: 48
    btl_castle_strike_begin(btl_cell(3, 2), 2);
    ASSERT_EQ(btl_log_real.target_count, 3);
    const std::vector<int32_t> path = play();
    EXPECT_EQ(path, (std::vector<int32_t>{kPlayCastleStrike, kPlayCastleDamage, kPlayCastleWait, kPlayDefeats,
                                          kPlayDefeatsWait, kPlayLevelUp, kPlayEnd}));
    EXPECT_EQ(plat::rd_i64(weak, CHR::OFF_HP), 0);
    EXPECT_EQ(plat::rd_i64(strong, CHR::OFF_HP), 452);
    EXPECT_EQ(plat::rd_i64(fortified, CHR::OFF_HP), 499);
    EXPECT_EQ(plat::rd_i64(party, CHR::OFF_HP), 50);
    EXPECT_EQ(plat::rd_i64(sys_para, kPendingPoolExp), 0) << "shared out after the defeats";
    EXPECT_EQ(
        shown({{weak, "W"}, {strong, "S"}, {fortified, "F"}}),
        (std::vector<std::string>{"se_play 51", "btl_eff_bar_mp W -20", "btl_eff_start_kind19 W 0",
                                  "btl_eff_bar_mp S -48", "btl_eff_start_kind19 S 0", "btl_eff_bar_mp F -1",
                                  "btl_eff_start_kind19 F 0", "btl_popup_hp_damage W 48", "btl_popup_hp_damage S 48",
                                  "btl_popup_hp_damage F 1", "btl_eff_start 6 W", "se_play 108"}));
    EXPECT_EQ(plat::rd_i64(sys_para, SP::OFF_STAT_DEFEATS), 1) << "its fall counted, with no killer";
}

} // namespace playback_test
