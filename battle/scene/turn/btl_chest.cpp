// The treasure chest beside a unit: it opens, its prize is drawn (the special drop item while its schedule of
// adventure levels is due, else a rare item the bag can take, else a little gold) and the unit says what it found.
#include <cstdio>

#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "data/bag.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/item_lists.hpp"

namespace {

constexpr int32_t kEffectOpen = 6;
constexpr int32_t kSpecialItem = 2221, kSpecialItemCap = 21;
constexpr int32_t kRareClass = 4;
constexpr int64_t kNothingGold = 10;
constexpr int32_t kLineFound = 0;

enum Step : int32_t { kOpen = 0, kOpening = 10, kPrize = 20, kSaid = 30 };

// The special drop item's schedule: its flag in the world record, and the adventure level it falls due at.
struct Due {
    uint32_t flag;
    int64_t level;
};
constexpr Due kSchedule[] = {{9, 20}, {10, 66}, {11, 99}, {12, 133}, {13, 166}, {14, 199}, {21, 201}};
constexpr uint32_t kLastFlag = 21;
// The last entry waits until all of these companion kinds have been hired.
constexpr int32_t kHiredKinds[] = {5,  11, 13,  15,  17,  25,  30,  32,  36,  37, 53,
                                   54, 97, 109, 120, 141, 155, 157, 196, 231, 494};

bool taken(const Due& d) {
    return !sys_para || sys_para[SP::OFF_LEVEL_MILESTONES + d.flag] != 0;
}
bool all_hired() {
    for (int32_t kind : kHiredKinds)
        if (!chr_kind_is_hired(kind)) return false;
    return true;
}

} // namespace

int32_t chest_special_due(int32_t mode) {
    const int64_t level = btl_adventure_level();
    for (const Due& d : kSchedule) {
        if (taken(d) || (d.flag == kLastFlag && !all_hired())) continue;
        const int64_t threshold = mode == 1 ? d.level - 1 : d.level;
        if (level == threshold) return 2;
        if (level > threshold) return 1;
    }
    return 0;
}

void chest_special_mark() {
    const int64_t level = btl_adventure_level();
    for (const Due& d : kSchedule) {
        if (taken(d) || d.level > level) continue;
        sys_para[SP::OFF_LEVEL_MILESTONES + d.flag] = 1;
        return;
    }
}

int32_t chest_item_draw() {
    if (bag_count_of(kSpecialItem) < kSpecialItemCap && chest_special_due(0) != 0) {
        chest_special_mark();
        return kSpecialItem;
    }
    drop_list_shop(kRareClass);
    return item_cand_pick();
}

void btl_act_treasure() {
    switch (btl_act_step) {
    case kOpen:
        btl_eff_start(kEffectOpen, btl_act_target);
        if (sys_para) btl_count64(sys_para, SP::OFF_STAT_CHESTS);
        btl_act_step = kOpening;
        break;
    case kOpening:
        if (btl_eff_idle()) btl_act_step = kPrize;
        break;
    case kPrize: {
        char text[512];
        const int32_t item = chest_item_draw();
        if (item != 0) {
            btl_item_take(item, text, sizeof text);
        } else {
            gold_add(kNothingGold);
            std::snprintf(text, sizeof text, "%s", "１０Ｇ　手にいれた！！");
        }
        btl_serifu_unit(btl_actor, kLineFound);
        btl_serifu_text(btl_actor, text);
        btl_act_step = kSaid;
        break;
    }
    case kSaid:
        if (serifu_active()) break;
        btl_act_finish();
        btl_act_state = kActDone;
        break;
    default:
        break;
    }
}
