// The skill explanation window: what an own unit's next skill costs and says, in red when the unit cannot use it
// now; the HP share of an HP cost; and the sound of each kind of action.
#include "battle/rules/btl_costs.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "data/bag.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "scene_world.hpp"
#include "waku_entries.hpp"

namespace skill_win_test {

// Ids of the test records that SetUp fills. kHerbItem is the id in the item table and the bag; the
// others are skill ids, so kHerb (660) is the skill and 1889 the thing it uses up.
constexpr int32_t kFire = 48, kAllOut = 83, kStrike = 212, kHerb = 660, kHerbItem = 1889, kKick = 213;
// Added to a skill's id to select it as a special move: 212 + 16384 = 16596 still shows the
// figures of record 212, but its courage cost in place of its MP cost.
constexpr int32_t kSpecial = 16384;
// Fifty-four characters, the length of the window's line.
constexpr const char* kFireFirstLine =
    "ほのおの玉を投げつけて敵１体を焼く。ほのおに弱い敵には大きなダメージを与え、草の上ではしばらく燃え続けるので";

class SkillWin : public SceneWorld {
protected:
    void SetUp() override {
        SceneWorld::SetUp();
        // The description runs on past fifty-four characters, so the window has something to cut
        // off.
        skill(kFire, "ほのお", 1, 3, (std::string(kFireFirstLine) + "、油断した敵はそのまま逃げ出す。").c_str());
        skill(kAllOut, "すてみ", 4, 0, "命をかけた一撃");
        skill(kStrike, "かぶとわり", 4, 2, "敵の守備を下げる一撃");
        skill(kKick, "まわしげり", 4, 0, "敵をまとめて蹴りとばす");
        skill(kHerb, "やくそう", 9, 0, "やくそうでＨＰを回復する");
        // Differs from the strike's MP cost of 2, so the row shows which of the two costs was
        // read.
        plat::wr_i32(md.record(para::TBL_SKILL, kStrike), SKL::OFF_COURAGE_COST, 3);
        // A spear's skill costs one who holds no spear 3 tenths of the maximum HP.
        plat::wr_i32(md.record(para::TBL_SKILL, kKick), SKL::OFF_VALUE_D, 3);
        // The units made by hero() are given no weapon, so the kick charges them its HP share.
        plat::wr_i32(md.record(para::TBL_SKILL, kKick), SKL::OFF_WEAPON_REQ, 5);
        md.item(kHerbItem, "やくそう", 6, 40);
        ASSERT_TRUE(md.bind());
        waku_init_all();
    }
    void TearDown() override {
        // The window is a global and would outlive the test, so it is closed while the base world
        // still stands.
        btl_skill_win_close();
        SceneWorld::TearDown();
    }
    void skill(int32_t id, const char* name, uint8_t type, int32_t mp, const char* desc) {
        uint8_t* r = md.skill(id, name, type);
        plat::wr_i32(r, SKL::OFF_MP_COST, mp);
        para::put_text(r, SKL::OFF_DESC, SKL::DESC_LEN, desc);
    }
    // A party unit with the skill selected. Stat 0 is the maximum HP; the default 50 MP covers
    // every skill set up here.
    static uint8_t* hero(int32_t skill, int64_t max_hp = 400, int64_t mp = 50) {
        return BattleUnit(8).side(1).cell(3, 2).stat(0, max_hp).mp(mp).skill(skill).make();
    }
    // The entries of the row, by x, after the name.
    static std::vector<std::pair<int32_t, std::string>> costs() {
        // The name (x 5) and the description (x 404) are left out. The order of waku_entries is
        // kept and matters, because the tests compare whole vectors.
        std::vector<std::pair<int32_t, std::string>> out;
        for (const WakuEntry& e : waku_entries(btl_skill_win))
            if (e.x != 5 && e.x != 404) out.emplace_back(e.x, e.text);
        return out;
    }
    // The first entry at this x, or null. The pointer leads into a static copy that the next call
    // replaces, so read the field wanted at once and never hold two results together.
    static const WakuEntry* at(int32_t x) {
        static std::vector<WakuEntry> kept;
        kept = waku_entries(btl_skill_win);
        for (const WakuEntry& e : kept)
            if (e.x == x) return &e;
        return nullptr;
    }
};

TEST_F(SkillWin, TheWindowLiesAcrossTheBottomWithTheNameAndTheFirstLineOfTheDescription) {
    btl_skill_win_open(hero(kFire));
    WAKU_WINDOW* w = btl_skill_win;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 689);
    EXPECT_EQ(w->width, 1280);
    EXPECT_EQ(w->height, 32);
    EXPECT_EQ(w->priority, 44);
    EXPECT_EQ(w->frame_on, 0);
    EXPECT_EQ(w->margin_l, 5);
    EXPECT_EQ(w->margin_t, 28);
    ASSERT_NE(at(5), nullptr);
    EXPECT_EQ(at(5)->text, "ほのお");
    EXPECT_EQ(at(5)->fit, 160);
    // Fifty-four characters: the first line of the description, the rest is left for the party screens.
    ASSERT_NE(at(404), nullptr);
    EXPECT_EQ(at(404)->text, kFireFirstLine);
    // Fifty-four characters at 16 each: 54 * 16 = 864.
    EXPECT_EQ(at(404)->fit, 864);
    EXPECT_EQ(at(404)->y, 5);
    // Opening again replaces the window; closing leaves none.
    btl_skill_win_open(hero(kStrike + kSpecial));
    // One window taken, not two: the first was given back when the second opened.
    EXPECT_EQ(waku_count_free(), kWakuCount - 1);
    btl_skill_win_close();
    EXPECT_EQ(btl_skill_win, nullptr);
    EXPECT_EQ(waku_count_free(), kWakuCount);
    btl_skill_win_close(); // nothing open: nothing happens
}

TEST_F(SkillWin, EachKindOfSkillShowsWhatItCosts) {
    bag_add(kHerbItem);
    bag_add(kHerbItem);
    plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, 10);
    struct Case {
        const char* what;
        int32_t skill;
        int64_t max_hp;
        // Expected x and text of each entry. Costs and counts are padded with full-width spaces to
        // three places, the HP percentage is not.
        std::vector<std::pair<int32_t, std::string>> row;
    };
    // The kick's 25 % comes from whole-number steps: 3 tenths of 4 HP is 1.2, cut to 1, and 1 of 4
    // is 25 %, not 30 %. With a maximum of 0 the HP label and figure are both absent, while the MP
    // pair stays.
    const Case cases[] = {
        {"MP only", kFire, 400, {{308, "消費ＭＰ"}, {356, "　　３"}}},
        {"a special move shows its courage, though its skill costs MP",
         kStrike + kSpecial,
         400,
         {{308, "消費勇気"}, {356, "　　３"}}},
        {"an item's skill shows how many the bag holds", kHerb, 400, {{308, "個数"}, {356, "　　２"}}},
        {"a quarter of the maximum HP",
         kKick,
         4,
         {{208, "消費ＨＰ"}, {256, "２５％"}, {308, "消費ＭＰ"}, {356, "　　０"}}},
        {"the whole HP keeps its three digits",
         kAllOut,
         400,
         {{208, "消費ＨＰ"}, {256, "１００％"}, {308, "消費ＭＰ"}, {356, "　　０"}}},
        {"no maximum HP: nothing to pay, nothing divided", kAllOut, 0, {{308, "消費ＭＰ"}, {356, "　　０"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stock is laid in again after each clearing. The herb row expects exactly 2, so herbs
        // of earlier passes must not add up.
        battle_world_clear();
        bag_add(kHerbItem);
        bag_add(kHerbItem);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, 10);
        btl_skill_win_open(hero(c.skill, c.max_hp));
        EXPECT_EQ(costs(), c.row);
        ASSERT_NE(at(308), nullptr);
        EXPECT_EQ(at(308)->fit, 48);
        EXPECT_EQ(at(308)->r, 192) << "labels in pale cyan";
        EXPECT_EQ(at(356)->fit, 36);
        EXPECT_EQ(at(356)->r, 255) << "a usable skill's values in white";
        EXPECT_EQ(at(356)->g, 255);
    }
}

// A skill the unit cannot pay for now shows its name and figures in red; the labels and the description keep
// their colours.
TEST_F(SkillWin, AnUnusableSkillIsRed) {
    struct Case {
        const char* what;
        int32_t skill;
        int64_t mp;
        uint32_t courage;
    };
    // Each case lacks one thing only: 2 MP against a cost of 3, 2 courage against 3, or a bag left
    // empty after the clearing. The other means are ample, so the red can come from nothing else.
    for (const Case& c : {Case{"too little MP", kFire, 2, 10}, Case{"too little courage", kStrike + kSpecial, 50, 2},
                          Case{"no herb in the bag", kHerb, 50, 10}}) {
        SCOPED_TRACE(c.what);
        battle_world_clear();
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, c.courage);
        btl_skill_win_open(hero(c.skill, 400, c.mp));
        // The name and the cost figure turn red together.
        for (int32_t x : {5, 356}) {
            ASSERT_NE(at(x), nullptr) << x;
            EXPECT_EQ((std::vector<int>{at(x)->r, at(x)->g, at(x)->b}), (std::vector<int>{255, 0, 0})) << x;
        }
        EXPECT_EQ((std::vector<int>{at(308)->r, at(308)->g, at(308)->b}), (std::vector<int>{192, 255, 255}));
        EXPECT_EQ(at(404)->g, 255);
    }
}

TEST(HpCostShare, AWholePercentOfTheMaximumAndNothingWithoutOne) {
    struct Case {
        int64_t cost, max, pct;
    };
    // The share is rounded down (1 of 3 gives 33) and not capped at 100 (900 of 300 gives 300). A
    // maximum of 0 gives 0, and a cost whose hundredfold would overflow gives INT64_MAX.
    for (const Case& c : {Case{25, 100, 25}, Case{1, 4, 25}, Case{1, 3, 33}, Case{400, 400, 100}, Case{900, 300, 300},
                          Case{5, 0, 0}, Case{0, 0, 0}, Case{INT64_MAX, 1, INT64_MAX}}) {
        SCOPED_TRACE(std::to_string(c.cost) + " of " + std::to_string(c.max));
        EXPECT_EQ(btl_hp_cost_pct(c.cost, c.max), c.pct);
    }
}

// The sound of an action: a spell's by its effect class, none for types 6 and 7, else by whom it is used on.
TEST_F(SkillWin, EachActionHasItsSound) {
    struct Case {
        uint8_t type;
        int32_t effect_class;
        bool on_enemy;
        int32_t sound; // -1 none
    };
    // The effect class counts for type 2 alone: class 3 gives 57 there, but type 1 with class 3
    // gives 95, the sound for an enemy. Type 7 stays silent even with class 2. Used on a friend,
    // type 4 gives 94.
    const Case cases[] = {
        {2, 2, true, 57},  {2, 3, true, 57},  {2, 4, false, 57}, {2, 10, true, 57}, {2, 11, true, 57},
        {2, 12, true, 57}, {2, 5, true, 55},  {2, 13, true, 55}, {2, 6, true, 52},  {2, 7, true, 56},
        {2, 8, true, 54},  {2, 14, true, 54}, {2, 15, true, 49}, {2, 18, true, 49}, {2, 1, true, 66},
        {2, 9, false, 66}, {6, 1, true, -1},  {7, 2, true, -1},  {1, 3, true, 95},  {4, 1, false, 94},
        {0, 1, true, 95},
    };
    // Made once and used by all cases, which works because this loop never clears the battle
    // world.
    uint8_t* enemy = BattleUnit(683).side(2).cell(5, 2).make();
    uint8_t* friend_ = BattleUnit(8).side(1).cell(4, 2).make();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.effect_class));
        // Record 500 is rewritten for each case and bound again before the actor is made.
        uint8_t* r = md.skill(500, "ためし", c.type);
        r[SKL::OFF_SFX_KIND] = static_cast<uint8_t>(c.effect_class);
        ASSERT_TRUE(md.bind());
        uint8_t* actor = hero(500);
        // Cleared just before the call, so that only what skl_play_sound itself triggers is
        // counted.
        stand_in_calls().clear();
        skl_play_sound(actor, c.on_enemy ? enemy : friend_);
        // The whole list is compared: a second sound fails the case as much as a wrong one, and a
        // silent action must leave the list empty.
        const std::vector<std::string> want =
            c.sound < 0 ? std::vector<std::string>{} : std::vector<std::string>{"se_play " + std::to_string(c.sound)};
        std::vector<std::string> got;
        for (const std::string& call : stand_in_calls())
            if (call.rfind("se_play", 0) == 0) got.push_back(call);
        EXPECT_EQ(got, want);
    }
}

} // namespace skill_win_test
