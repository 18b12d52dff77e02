// What the board and the messages say of a quest: titles, descriptions, rewards and the substitution texts.
#include <gtest/gtest.h>

#include <string>

#include "data/item.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_texts.hpp"
#include "quest_world.hpp"
#include "ui/story_services.hpp"

namespace {

using namespace quest_test;

// Checks quest wording by putting quests on the board and asking for their texts by id. make()
// writes a record directly, while fixed() offers a prepared definition and looks up the id it got.
// Titles, descriptions and rewards come back as strings, but the reward window works indirectly:
// quest_reward_window_text fills shared substitution slots, which are then read back token by
// token. Each such call sets the slots anew, so its expectations have to follow before the next
// call.
class QuestTexts : public QuestWorld {
protected:
    int32_t make(int32_t kind, bool generated_quest, int32_t reward = 0) {
        uint8_t* r = quest_alloc();
        r[QUEST::OFF_GENERATED] = generated_quest ? 1 : 0;
        plat::wr_i32(r, QUEST::OFF_KIND, kind);
        plat::wr_i32(r, QUEST::OFF_REWARD, reward);
        return plat::rd_i32(r, QUEST::OFF_ID);
    }
    // The result of the offer is not looked at: if it is refused, the id is 0 and the text checks
    // fail. The definition must therefore be offerable when this is called.
    int32_t fixed(int32_t d) {
        quest_offer_fixed(d);
        return quest_id_of_fixed(d);
    }
    std::string name(int32_t item) { return item_name(item); }
    std::string subst(int32_t token) { return mes_subst_text(token); }
    // Compares only the slots that are listed; a slot left out may hold anything.
    void expect_subst(std::initializer_list<std::pair<int32_t, std::string>> want) {
        for (const auto& [token, text] : want) EXPECT_EQ(subst(token), text) << token;
    }
};

TEST_F(QuestTexts, TitlesAndDescriptions) {
    def(10).any().kind(1).title("はじめてのおつかい");
    def(11).any().kind(1);
    // The limit break quests have a built-in title numbered by their place from 111 on, so 112 is
    // number 2. The definition's own title appears as the description instead.
    def(112).kind(1).title("げんかい");
    const int32_t named = fixed(10), unnamed = fixed(11), limit = fixed(112);
    struct Case {
        int32_t id;
        const char *title, *desc;
    };
    // The make() calls run while the table is built, so these quests are on the board before the
    // first check.
    const Case cases[] = {
        {named, "はじめてのおつかい", "はじめてのおつかい"},
        {unnamed, "ダミー文　クエスト１１です", "ダミー文　クエスト１１です"},
        {limit, "限界突破クエスト２", "げんかい"},
        {make(12, true), "討伐任務", "討伐任務"},
        {make(15, true), "アイテム売買", "アイテム売買"},
        {make(17, true), "奪還任務", "奪還任務"},
        {make(21, true), "貸出", "貸出"},
        {make(11, true), "", ""}, // a generated kind without a text
        {999, "不明", "不明"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(quest_title(c.id), c.title) << c.id;
        EXPECT_STREQ(quest_desc(c.id), c.desc) << c.id;
    }
    // A fixed quest whose definition went missing is unknown.
    plat::wr_i32(quest(named), QUEST::OFF_DEFINITION, 250);
    // The id is the same as before. Only the definition number in its record changed, so the title
    // is looked up through that number on each call.
    EXPECT_STREQ(quest_title(named), "不明");
}

TEST_F(QuestTexts, RewardTexts) {
    def(20).any().kind(1).set(QUESTP::OFF_REWARD_KIND, 1).set(QUESTP::OFF_REWARD_ITEM, kArmour + 4);
    def(21).any().kind(2).set(QUESTP::OFF_REWARD_KIND, 2).set(QUESTP::OFF_REWARD_GOLD, 1500);
    def(22).any().kind(6).set(QUESTP::OFF_REWARD_KIND, 4);
    def(23).any().kind(7).set(QUESTP::OFF_REWARD_KIND, 5);
    def(24).any().kind(8).set(QUESTP::OFF_REWARD_KIND, 6);
    def(25).any().kind(1).set(QUESTP::OFF_REWARD_KIND, 11);
    def(26).any().kind(22).set(QUESTP::OFF_REWARD_KIND, 2).set(QUESTP::OFF_REWARD_GOLD, 7);
    def(27).any().kind(24);
    def(28).any().kind(27);
    // Names no reward item: a medal quest takes its item from list 20 at the medal counter, here
    // the single entry at position 0.
    def(29).any().kind(10).set(QUESTP::OFF_REWARD_KIND, 1);
    md.list(20, "アリスのメダル数", {kRare + 2});
    const int32_t medal = fixed(29);
    uint8_t* trade = quest(make(15, true));
    plat::wr_i64(trade, QUEST::OFF_GOLD_PAID, 320);
    struct Case {
        int32_t id;
        std::string text;
    };
    // For fixed quests the definition's reward kind picks the wording, unless the quest's own kind
    // (22, 24, 27) settles it. Gold is written in full-width digits. Kind 21 shows nothing even
    // though an item is set in its record.
    const Case cases[] = {
        {fixed(20), name(kArmour + 4)},
        {fixed(21), "１５００Ｇ"},
        {fixed(22), "仲間"},
        {fixed(23), "錬金のレシピ"},
        {fixed(24), "店の商品強化"},
        {fixed(25), "宝の地図"},
        {fixed(26), "熟練度制限解放"}, // the quest's kind names the reward whatever the definition says
        {fixed(27), "最大コスト＋１０００"},
        {fixed(28), "全員最大コストＭＡＸ"},
        {medal, name(kRare + 2)},
        {make(12, true, kWeapon + 3), name(kWeapon + 3)},
        {make(13, true, 0), ""},
        {make(19, true, kRare + 5), name(kRare + 5)},
        {plat::rd_i32(trade, QUEST::OFF_ID), "３２０Ｇ"},
        {make(21, true, kRare + 5), ""},
        {999, "不明"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(quest_reward_text(c.id)), c.text) << c.id;
    plat::wr_u32(sys_para, SP::OFF_MEDAL_COUNTER, 25);
    // The quest was offered before the counter changed, so the counter is read when the text is
    // asked for. At 25 the player chooses, and no single item is named.
    EXPECT_STREQ(quest_reward_text(medal), "選択式");
}

TEST_F(QuestTexts, RewardWindowTextsByKind) {
    // Placeholders for slots without a value; the gold slot keeps its unit sign.
    const std::string x = "ｘｘｘ", xg = "ｘｘｘＧ";
    quest_reward_window_text(999);
    expect_subst({{kSubstGold, xg}, {kSubstItem, x}, {kSubstFactor, x}});

    def(30).any().kind(1).set(QUESTP::OFF_REWARD_GOLD, 800);
    quest_reward_window_text(fixed(30));
    expect_subst({{kSubstItem, "８００Ｇ"}, {kSubstItemB, "８００Ｇ"}, {kSubstGold, "８００Ｇ"}, {kSubstItemA, x}});
    def(31).any().kind(2).set(QUESTP::OFF_REWARD_KIND, 11).set(QUESTP::OFF_REWARD_ITEM, kRare + 1);
    quest_reward_window_text(fixed(31));
    // The gold slot is back to its placeholder, so the 800 of the previous quest does not linger.
    expect_subst({{kSubstItem, "宝の地図"}, {kSubstItemB, name(kRare + 1)}, {kSubstGold, xg}});

    const int32_t battle = make(16, true, kArmour + 1);
    quest_reward_window_text(battle);
    expect_subst({{kSubstItem, name(kArmour + 1)}, {kSubstItemA, name(kArmour + 1)}, {kSubstGold, xg}});
    plat::wr_i64(quest(battle), QUEST::OFF_GOLD_PAID, 45);
    quest_reward_window_text(battle);
    // As soon as the quest pays gold, the sum replaces the item name in the item slots too,
    // although the record still has the item.
    expect_subst({{kSubstItem, "４５Ｇ"}, {kSubstItemA, "４５Ｇ"}, {kSubstItemB, "４５Ｇ"}, {kSubstGold, "４５Ｇ"}});

    const int32_t procure = make(13, true, kMaterial + 1);
    plat::wr_i32(quest(procure), QUEST::OFF_WANTED, kWeapon + 2);
    quest_reward_window_text(procure);
    // In the errand kinds 13 to 15, kSubstItemA is what the player hands over and kSubstItemB what
    // comes back. kSubstItem names the item concerned, which for kind 13 is the wanted one.
    expect_subst(
        {{kSubstItem, name(kWeapon + 2)}, {kSubstItemA, name(kWeapon + 2)}, {kSubstItemB, name(kMaterial + 1)}});

    const int32_t funds = make(14, true, kMaterial + 1);
    plat::wr_i64(quest(funds), QUEST::OFF_GOLD_DEMANDED, 150);
    quest_reward_window_text(funds);
    // Here gold is handed over and an item received, so kSubstItem follows the reward and agrees
    // with kSubstItemB.
    expect_subst({{kSubstGold, "１５０Ｇ"},
                  {kSubstItemA, "１５０Ｇ"},
                  {kSubstItem, name(kMaterial + 1)},
                  {kSubstItemB, name(kMaterial + 1)}});

    const int32_t trade = make(15, true);
    plat::wr_i32(quest(trade), QUEST::OFF_WANTED, kWeapon + 2);
    plat::wr_i64(quest(trade), QUEST::OFF_GOLD_PAID, 60);
    quest_reward_window_text(trade);
    expect_subst({{kSubstItem, name(kWeapon + 2)},
                  {kSubstItemA, name(kWeapon + 2)},
                  {kSubstGold, "６０Ｇ"},
                  {kSubstItemB, "６０Ｇ"},
                  {kSubstNumber, x}});
}

TEST_F(QuestTexts, SubstitutionSlotsHoldThirtyOneBytesWholeCharacters) {
    quest_subst_set(kSubstItem, "あいうえおかきくけこさしすせそたち"); // 34 bytes
    // Each kana takes two bytes, so 15 of them fill 30; a 16th would need 32 and is left out whole
    // rather than cut in half.
    EXPECT_EQ(subst(kSubstItem), "あいうえおかきくけこさしすせそ");
    quest_subst_set(kSubstItem, "aあいうえおかきくけこさしすせそた");
    // The one-byte letter shifts the rest: 1 + 15 * 2 = 31 uses the slot to its last byte.
    EXPECT_EQ(subst(kSubstItem), "aあいうえおかきくけこさしすせそ");
    EXPECT_EQ(std::string(quest_place_name(11)), "街");
    EXPECT_EQ(std::string(quest_place_name(19)), "");
}

} // namespace
