/*
 * Builds the words shown for a quest from its record and, for fixed quests, its definition. Title,
 * description and reward are put together as strings and then copied into a static buffer that
 * belongs to each function. The reward window text works differently: it fills the shared message
 * substitution slots, first with placeholders and then with what the quest's kind asks for and
 * pays. Texts are cut on character boundaries, because they are double-byte Japanese.
 */
#include "quest/quest_texts.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/item.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_layout.hpp"
#include "data/ui_calls.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/siren.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

constexpr const char* kUnknown = "不明";
// Index 0 has no name. Village, town and castle repeat at 10-12, 13-15 and 16-18, so types 11, 14
// and 17 read the same.
constexpr const char* kPlaces[19] = {"",   "洞窟", "塔", "街道", "山道", "森", "原っぱ", "草原", "遺跡", "古城",
                                     "村", "街",   "城", "村",   "街",   "城", "村",     "街",   "城"};

// The generated kinds' descriptions, kinds 12..21 (19 is followed by the trial's name).
constexpr const char* kGeneratedDesc[10] = {"討伐任務", "アイテム調達", "資金調達", "アイテム売買", "防衛任務",
                                            "奪還任務", "魔物排除",     "試練",     "メダル",       "貸出"};

std::string gold_text(int64_t amount) {
    // The number is appended to what the buffer holds, so it has to start as an empty string.
    char text[64] = "";
    sjis_cat_num64(text, amount, 1);
    return std::string(text) + "Ｇ";
}

std::string item_text(int32_t item) {
    return item ? item_name(item) : "";
}

const char* to_static(char (&buf)[256], const std::string& text) {
    // The text is cut to 255 bytes before the copy; snprintf alone could split a two-byte
    // character at the end.
    std::snprintf(buf, sizeof(buf), "%s", plat::cp932_cut(text, sizeof(buf) - 1).c_str());
    return buf;
}

bool reward_is_item(int32_t reward_kind) {
    // Reward kinds 1 and 7 to 10 are paid as the definition's item.
    return reward_kind == 1 || (reward_kind >= 7 && reward_kind <= 10);
}

// A fixed quest's reward by the kind of its reward.
std::string fixed_reward(const uint8_t* def) {
    switch (const int32_t k = plat::rd_i32(def, QUESTP::OFF_REWARD_KIND)) {
    case 2:
        return gold_text(plat::rd_u32(def, QUESTP::OFF_REWARD_GOLD));
    case 3:
    case 4:
        return "仲間";
    case 5:
        return "錬金のレシピ";
    case 6:
        return "店の商品強化";
    case 11:
        return "宝の地図";
    default:
        return reward_is_item(k) ? item_text(plat::rd_i32(def, QUESTP::OFF_REWARD_ITEM)) : "";
    }
}

void subst_set(std::initializer_list<int32_t> tokens, const std::string& text) {
    for (int32_t t : tokens) quest_subst_set(t, text.c_str());
}

} // namespace

void quest_subst_set(int32_t token, const char* text) {
    char* slot = mes_subst_text(token);
    // A token without a slot is ignored, so callers need not check it.
    if (!slot) return;
    std::snprintf(slot, kMesSubstLen, "%s", plat::cp932_cut(text ? text : "", kMesSubstLen - 1).c_str());
}

const char* quest_place_name(int32_t place) {
    return place >= 0 && place < 19 ? kPlaces[place] : "";
}

const char* quest_desc(int32_t id) {
    static char buf[256];
    const uint8_t* r = quest_find(id);
    if (!r) return to_static(buf, kUnknown);
    if (quest_rec_generated(r)) {
        const int32_t kind = quest_rec_kind(r);
        // The table starts at kind 12: kind 13 reads entry 1 and kind 19 entry 7. Other kinds get
        // an empty text.
        if (kind < 12 || kind > 21) return to_static(buf, "");
        std::string text = kGeneratedDesc[kind - 12];
        if (kind == 19) text += siren_kind_name(id);
        return to_static(buf, text);
    }
    const int32_t d = plat::rd_i32(r, QUEST::OFF_DEFINITION);
    const uint8_t* def = quest_def(d);
    if (!def) return to_static(buf, kUnknown);
    // The title field may fill its whole length without a terminator, so the length is bounded
    // instead of trusting a zero byte.
    std::string title(reinterpret_cast<const char*>(def + QUESTP::OFF_TITLE),
                      strnlen(reinterpret_cast<const char*>(def + QUESTP::OFF_TITLE), QUESTP::TITLE_LEN));
    // A definition with an empty title shows a placeholder sentence that carries its definition
    // number.
    if (title.empty()) {
        char number[64] = "";
        sjis_cat_num(number, d, 1);
        title = std::string("ダミー文　クエスト") + number + "です";
    }
    return to_static(buf, title);
}

const char* quest_title(int32_t id) {
    static char buf[256];
    const uint8_t* r = quest_find(id);
    if (!r) return to_static(buf, kUnknown);
    if (!quest_rec_generated(r)) {
        const int32_t d = plat::rd_i32(r, QUEST::OFF_DEFINITION);
        if (!quest_def(d)) return to_static(buf, kUnknown);
        constexpr const char* kLimitBreak[5] = {"限界突破クエスト１", "限界突破クエスト２", "限界突破クエスト３",
                                                "限界突破クエスト４", "限界突破クエスト５"};
        // Definitions 111 to 115 use entries 0 to 4, so 113 shows the third limit break title.
        if (d >= 111 && d <= 115) return to_static(buf, kLimitBreak[d - 111]);
    }
    // The description is copied into this function's own buffer, so a later quest_desc call leaves
    // the returned title alone.
    return to_static(buf, quest_desc(id));
}

const char* quest_reward_text(int32_t id) {
    static char buf[256];
    const uint8_t* r = quest_find(id);
    if (!r) return to_static(buf, kUnknown);
    const int32_t kind = quest_rec_kind(r);
    const int32_t reward = plat::rd_i32(r, QUEST::OFF_REWARD);
    std::string text;
    if (quest_rec_generated(r)) {
        // Kind 15 pays gold, so it shows the amount. Kinds 12 to 14 and 16 to 19 show the item,
        // and kind 21 keeps an empty text.
        if (kind == 15)
            text = gold_text(plat::rd_i64(r, QUEST::OFF_GOLD_PAID));
        else if ((kind >= 12 && kind <= 14) || (kind >= 16 && kind <= 19))
            text = item_text(reward);
    } else if (const uint8_t* def = quest_rec_def(r)) {
        text = fixed_reward(def);
    }
    // Some kinds name their reward whatever the definition says.
    if (kind == 9 || kind == 19)
        text = item_text(reward);
    else if (kind == 10 || kind == 20)
        text = medal_is_full() ? "選択式" : item_text(reward);
    else if (kind == 22)
        text = "熟練度制限解放";
    else if (kind >= 23 && kind <= 26)
        text = "最大コスト＋１０００";
    else if (kind == 27)
        text = "全員最大コストＭＡＸ";
    return to_static(buf, text);
}

void quest_reward_window_text(int32_t id) {
    quest_subst_set(kSubstGold, "ｘｘｘＧ");
    // Tokens 52 to 59 get placeholders before the look-up, so a text left by an earlier quest does
    // not show, even when this one is missing.
    for (int32_t t = kSubstItem; t <= kSubstFactor; t++) quest_subst_set(t, "ｘｘｘ");
    const uint8_t* r = quest_find(id);
    if (!r) return;
    const int32_t reward = plat::rd_i32(r, QUEST::OFF_REWARD);
    const int32_t wanted = plat::rd_i32(r, QUEST::OFF_WANTED);
    const int64_t paid = plat::rd_i64(r, QUEST::OFF_GOLD_PAID);
    switch (quest_rec_kind(r)) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
        if (const uint8_t* def = quest_rec_def(r)) {
            // Gold fills all three tokens; an item leaves the gold token at its placeholder.
            if (const uint32_t gold = plat::rd_u32(def, QUESTP::OFF_REWARD_GOLD))
                subst_set({kSubstItem, kSubstItemB, kSubstGold}, gold_text(gold));
            else
                subst_set({kSubstItem, kSubstItemB}, item_text(plat::rd_i32(def, QUESTP::OFF_REWARD_ITEM)));
            const int32_t reward_kind = plat::rd_i32(def, QUESTP::OFF_REWARD_KIND);
            // These two kinds replace only kSubstItem; kSubstItemB keeps the gold or item text set
            // above.
            if (reward_kind == 6) quest_subst_set(kSubstItem, "店の商品強化");
            if (reward_kind == 11) quest_subst_set(kSubstItem, "宝の地図");
        }
        break;
    case 12:
    case 16:
    case 17:
    case 18:
        subst_set({kSubstItem, kSubstItemA, kSubstItemB}, item_text(reward));
        // When the quest pays gold too, the amount is written last and replaces the item's name in
        // the three item tokens.
        if (paid) subst_set({kSubstItem, kSubstItemA, kSubstItemB, kSubstGold}, gold_text(paid));
        break;
    case 13:
        // In kinds 13 to 15, ItemA holds what the player hands over and ItemB what comes back. The
        // plain item token names the wanted item for 13 and 15 and the reward for 14.
        subst_set({kSubstItemA, kSubstItem}, item_text(wanted));
        subst_set({kSubstItemB}, item_text(reward));
        break;
    case 14:
        subst_set({kSubstGold, kSubstItemA}, gold_text(plat::rd_i64(r, QUEST::OFF_GOLD_DEMANDED)));
        subst_set({kSubstItem, kSubstItemB}, item_text(reward));
        break;
    case 15:
        subst_set({kSubstItem, kSubstItemA}, item_text(wanted));
        subst_set({kSubstGold, kSubstItemB}, gold_text(paid));
        break;
    case 19:
        subst_set({kSubstItem, kSubstItemB}, item_text(reward));
        // The siren's texts come after the item, so whatever they set stands.
        siren_reward_text(id);
        break;
    default:
        break;
    }
}
