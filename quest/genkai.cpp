// The limit-break quests' rules on who may join them, and the developer's check of the fixed quests.
#include "data/chr_para_layout.hpp"
#include "data/main_scene_calls.hpp"
#include "data/save.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_offers.hpp"
#include "quest/quest_records.hpp"
#include "quest/stage_build.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace {

constexpr int32_t kPurposeQuestSetup = 45;
// Quests 111 to 114 each have one mark byte in the unit, while 115 looks at all four.
constexpr int32_t kFirstLimitBreak = 111, kLastFlagged = 114, kAllFlags = 115;
constexpr int32_t kLastChecked = 106;

// The fixed quest the set-up screen is open on, else 0.
int32_t selected_definition() {
    return go_win_purpose == kPurposeQuestSetup ? sortie_fixed_definition() : 0;
}

} // namespace

// With no fixed quest selected the definition is 0, which reaches the default case and blocks
// nobody.
bool genkai_unit_blocked(const uint8_t* unit) {
    if (!unit) return false;
    const int32_t d = selected_definition();
    const int64_t cost = plat::rd_i64(unit, CHR::OFF_COST_LIMIT);
    switch (d) {
    case 111:
        // A limit of 998 is kept out and 999 may join.
        return cost < 999;
    case 112:
    case 113:
    case 114:
        return cost < 1999;
    case kAllFlags: {
        bool all = true;
        for (uint32_t i = 0; i < 4; i++) all = all && unit[CHR::OFF_LIMIT_BREAK_MARKS + i];
        // Either a high limit or the full set of marks is enough: at a limit of 3000, three marks
        // are blocked and four may join.
        return cost < 4999 && !all;
    }
    default:
        return false;
    }
}

// Quest 113 reads the mark at index 2. Quest 115 is past the range and gives false.
bool genkai_unit_done(const uint8_t* unit) {
    const int32_t d = selected_definition();
    if (!unit || d < kFirstLimitBreak || d > kLastFlagged) return false;
    return unit[CHR::OFF_LIMIT_BREAK_MARKS + (d - kFirstLimitBreak)] != 0;
}

void quest_check_dump() {
    if (!sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE]) return;
    for (int32_t d = 1; d <= kLastChecked; d++) {
        // Quests that have a fixed entry are passed over; the others are offered and then logged.
        if (quest_has_fixed(d)) continue;
        quest_offer_fixed(d);
        log_txt_printf("}},{{\t//\tQUEST_%d ERR\n", d);
    }
}
