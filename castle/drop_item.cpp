/*
 * Answers the special-drop item's questions from one flag byte per character slot in the world
 * record: uses spent, characters still eligible, a reward waiting. No separate counter is stored.
 * drop_item_reward_find leaves its slot and item in two globals that drop_item_reward_show and
 * drop_item_reward_give work from, so both need a find that returned 1.
 */
#include "castle/drop_item.hpp"
#include "castle/kaitori.hpp"

#include <algorithm>
#include <cstdio>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/sound/sound.hpp"

const DROP_ITEM_PAIR drop_item_tbl[kDropPairs] = {
    {2, 5},    {7, 15},   {5, 11},   {12, 25},  {8, 17},   {6, 13},   {15, 30},
    {16, 32},  {17, 36},  {18, 37},  {23, 53},  {24, 54},  {42, 97},  {44, 109},
    {47, 120}, {51, 141}, {61, 231}, {74, 196}, {75, 157}, {76, 155}, {77, 494},
};
const int32_t drop_item_reward_tbl[kDropPairs + 1] = {1726, 1777, 1779, 1792, 1774, 1793, 1801, 1802, 1771, 1747, 1714,
                                                      1482, 1799, 1800, 1797, 1798, 1796, 1737, 1794, 1795, 1737, -1};

int32_t drop_item_list[kDropPairs];
int32_t drop_item_list_count = 0;
int32_t drop_item_reward_slot = 0;
int32_t drop_item_reward_item = 0;

namespace {
constexpr uint32_t kSlotStride = 16;
} // namespace

// Flags lie 16 bytes apart, so slot 5 is read 80 bytes past OFF_SPECIAL_DROP. Without a world
// record every slot reads as unused.
uint8_t drop_item_flag(int32_t slot) {
    return sys_para && slot >= 0 ? sys_para[SP::OFF_SPECIAL_DROP + kSlotStride * slot] : 0;
}
void drop_item_flag_set(int32_t slot, uint8_t flag) {
    if (sys_para && slot >= 0) sys_para[SP::OFF_SPECIAL_DROP + kSlotStride * slot] = flag;
}

int32_t drop_item_used_count() {
    int32_t n = 0;
    for (const DROP_ITEM_PAIR& p : drop_item_tbl)
        if (drop_item_flag(p.slot) != 0) ++n;
    return n;
}

// 25 held items count as 21, and with 4 flags set 17 uses remain. The outer max gives 0 when fewer
// items are held than flags are set.
int32_t drop_item_uses_left() {
    return std::max(std::min(bag_count_of(kDropItem), kDropPairs) - drop_item_used_count(), 0);
}

int32_t drop_item_eligible() {
    drop_item_list_count = 0;
    for (const DROP_ITEM_PAIR& p : drop_item_tbl) {
        if (drop_item_flag(p.slot) != 0) continue;
        const uint8_t* u = chr_get_by_kind(p.kind);
        if (!u || plat::rd_u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER ||
            plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_OFFERED)
            continue;
        drop_item_list[drop_item_list_count++] = p.slot;
    }
    return drop_item_list_count;
}

bool drop_item_chr_used(int32_t kind) {
    for (const DROP_ITEM_PAIR& p : drop_item_tbl)
        if (p.kind == kind) return drop_item_flag(p.slot) != 0;
    return false;
}

int32_t drop_item_reward_find() {
    // Before the first use no reward is pending, and the use count cannot index the table.
    const int32_t n = std::clamp(drop_item_used_count() - 1, 0, kDropPairs - 1);
    const int32_t item = drop_item_reward_tbl[n];
    for (const DROP_ITEM_PAIR& p : drop_item_tbl) {
        // The item follows the number of uses, not the slot: with three flags set n is 2 and the
        // item is 1779, whichever slot is pending. When the bag cannot take it the flag stays at
        // seen, so a later search can find it again.
        if (drop_item_flag(p.slot) != kDropFlagSeen || !bag_can_add(item)) continue;
        drop_item_reward_slot = p.slot;
        drop_item_reward_item = item;
        return 1;
    }
    return 0;
}

void drop_item_reward_show() {
    char line[kInfoLineSize];
    std::snprintf(line, sizeof(line), "%sを　発見した！", item_name(drop_item_reward_item));
    info_reset();
    info_set_title("");
    info_add_line(line);
    info_show();
    se_play(SEID_PF_AGARI);
}

void drop_item_reward_give() {
    // Marking the slot first keeps the next search from finding it again.
    drop_item_flag_set(drop_item_reward_slot, kDropFlagRewarded);
    if (!kaitori_sell_on_grant(drop_item_reward_item)) bag_add(drop_item_reward_item);
}
