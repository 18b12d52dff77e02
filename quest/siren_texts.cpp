// Names, help messages and message texts of the trial kinds.
#include <cstdio>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_texts.hpp"
#include "quest/siren.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

struct TrialKind {
    const char* name;  // in titles
    const char* brief; // the "＃禁止名＃" text
    int32_t help;      // message id
};
// Indexed by trial kind, so the 18 rows have to keep their order. Kinds 9 to 11 share message 443,
// and likewise 12 and 13, 14 and 15, 16 and 17 share theirs; the brief text tells them apart.
constexpr TrialKind kKinds[18] = {
    {"？？", "", 433},
    {"連続前進", "連続前進", 435},
    {"出撃人数", "出撃人数", 436},
    {"前進禁止", "前進禁止", 437},
    {"再行動", "再行動", 438},
    {"踏み潰し", "踏み潰し", 439},
    {"クエストクリアー", "クエストクリアー", 440},
    {"宝の地図クリアー", "宝の地図クリアー", 441},
    {"敵倒し数", "敵倒し数", 442},
    {"女性出撃禁止", "女性", 443},
    {"男性出撃禁止", "男性", 443},
    {"モンスター出撃禁止", "モンスター", 443},
    {"魔法禁止", "魔法", 444},
    {"回復禁止", "回復", 444},
    {"移動半分", "移動", 445},
    {"射程半分", "射程", 445},
    {"移動１", "移動", 446},
    {"射程１", "射程", 446},
};
constexpr const char* kBonusNames[4] = {"？？", "ドロップ率", "ゴールド", "経験値"};
constexpr int32_t kFirstHelp = 433;

// The kind row of a trial record; an unknown kind reads as kind 0.
const TrialKind& kind_of(const uint8_t* r) {
    const int32_t k = r ? plat::rd_i32(r, QUEST::OFF_TRIAL_KIND) : 0;
    return kKinds[k >= 0 && k < 18 ? k : 0];
}

void subst_number(int32_t token, uint32_t value) {
    char text[64] = "";
    sjis_cat_num64(text, value, 1);
    quest_subst_set(token, text);
}

} // namespace

int32_t siren_help_id(int32_t id) {
    const uint8_t* r = quest_find(id);
    return r ? kind_of(r).help : 0;
}

int32_t siren_help_first(int32_t id) {
    return quest_find(id) ? kFirstHelp : 0;
}

const char* siren_kind_name(int32_t id) {
    // The buffer is shared by all calls: the next one overwrites the name, so a caller who needs
    // two has to copy the first.
    static char name[64];
    std::snprintf(name, sizeof(name), "%s", kind_of(quest_find(id)).name);
    return name;
}

void siren_reward_text(int32_t id) {
    // Placeholders go in first, so that an unknown id doesn't leave the previous trial's values in
    // the message. The loop relies on the token numbers from kSubstNumber to kSubstFactor being
    // consecutive.
    for (int32_t t = kSubstNumber; t <= kSubstFactor; t++) quest_subst_set(t, "ｘｘｘ");
    const uint8_t* r = quest_find(id);
    if (!r) return;
    subst_number(kSubstFactor, plat::rd_u32(r, QUEST::OFF_FACTOR));
    subst_number(kSubstNumber, plat::rd_u32(r, QUEST::OFF_GOAL));
    subst_number(kSubstBanNumber, plat::rd_u32(r, QUEST::OFF_BAN_GOAL));
    quest_subst_set(kSubstBanName, kind_of(r).brief);
    // Read unsigned, so a negative kind falls under the same limit and gets name 0.
    const uint32_t bonus = plat::rd_u32(r, QUEST::OFF_BONUS_KIND);
    quest_subst_set(kSubstBonusName, kBonusNames[bonus < 4 ? bonus : 0]);
    // Apart from the texts, the trial's measure is left in sys_para.
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_TRIAL_MEASURE, plat::rd_u32(r, QUEST::OFF_MEASURE));
}
