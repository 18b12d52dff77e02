// The unit records: what a unit has done over its life, by record index, and their labels.
#include <cstdint>

#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/skill.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"

// clang-format off
const char* const kiroku_label_tbl[kKirokuLabels] = {
    "与えた最大ダメージ", "最大再行動回数", "出撃回数", "最大の生存ターン数", "クエスト出撃成功回数",
    "地図の攻略成功回数", "地図の派遣成功回数", "地図の探索成功回数", "敵を倒した数", "ボスを倒した数",
    "敵を倒して手にいれたゴールド", "敵を倒して手にいれたＥＸＰ", "敵を倒して手にいれたアイテム", "盗んだ回数",
    "必殺使用回数", "死んだ回数総計", "温め回数", "複製回数", "マスターしたジョブ", "持っているスキル",
    "持っている必殺技"};
// clang-format on

namespace {

// The u64 field of each record index up to 17.
constexpr uint32_t kFields[18] = {2648, 2672, 2680, 2688, 2752, 2760, 2768, 2776, 2936,
                                  2944, 3024, 3032, 3040, 3016, 3096, 2976, 3064, 3072};
constexpr int32_t kMastered = 18, kSkills = 19, kSpecials = 20;
constexpr int32_t kSkillIdLast = 2399;

// Listed skills whose flags hold both bits.
int64_t held_with(const uint8_t* unit, uint16_t bits) {
    int64_t n = 0;
    for (int32_t id = 1; id <= kSkillIdLast; id++) {
        const uint16_t f = plat::rd_u16(unit, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(id) + 2);
        if ((f & bits) == bits && skl_is_listed(id)) n++;
    }
    return n;
}

} // namespace

int64_t chr_record_value(const uint8_t* unit, int32_t index) {
    if (!unit || index < 0 || index >= kKirokuLabels) return 0;
    switch (index) {
    case kMastered:
        return job_count_mastered(unit);
    case kSkills:
        return held_with(unit, CHR::SKF_USABLE | CHR::SKF_LEARNED);
    case kSpecials:
        return held_with(unit, CHR::SKF_USABLE | CHR::SKF_SPECIAL_LEARNED);
    default:
        return plat::rd_i64(unit, kFields[index]);
    }
}
