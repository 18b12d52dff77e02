/*
 * Settles the quest whose id the run block holds: what the player must deliver, and what is paid
 * for it. The check tests the same wanted item or demanded gold that the grant later takes away,
 * and the grant does not test again, so the check has to come first. Items go through one path
 * that handles buy-back and the bag, while other rewards set marks on the block or on units. A
 * separate part draws a companion kind that is not hired yet.
 */
#include "quest/quest_rewards.hpp"
#include "castle/kaitori.hpp"

#include <vector>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_create.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kItemMap = 2337; // also makes a treasure map
constexpr int32_t kListA = 507, kListB = 508;
constexpr int32_t kCompanionsA[] = {17, 157, 220, 258, 259, 163, 30, 205, 126};
constexpr int32_t kCompanionsB[] = {25, 140, 41, 196, 221, 260, 164, 155};

uint8_t* sortie_quest() {
    // A null block also answers null here, so a caller that got a record may read sys_para without
    // testing it.
    return sys_para ? quest_find(plat::rd_i32(sys_para, SP::OFF_RUN_QUEST)) : nullptr;
}

void give_reward_item(int32_t item) {
    quest_item_give(item);
    if (item == kItemMap) tizu_create_reward();
}

// One free copy of the item off its wearer and out of the bag.
void take_item(int32_t item) {
    if (const uint32_t handle = bag_handle_of_item(item)) bag_discard(handle);
}

template <size_t N> void add_free(std::vector<int32_t>& out, const int32_t (&kinds)[N]) {
    for (int32_t k : kinds)
        if (!chr_kind_is_hired(k)) out.push_back(k);
}

} // namespace

void quest_item_give(int32_t item) {
    if (item <= 0) return;
    // Buy-back comes before the bag test, so an item sold on receipt needs no room in the bag.
    if (kaitori_sell_on_grant(item)) return;
    if (bag_can_add(item)) bag_add(item);
}

bool quest_can_complete() {
    const uint8_t* r = sortie_quest();
    if (!r) return true;
    switch (quest_rec_kind(r)) {
    case 13:
    case 15:
        // Kind 13 swaps the wanted item for another and kind 15 sells it; both use up one free
        // copy.
        return bag_count_free_of(plat::rd_i32(r, QUEST::OFF_WANTED)) >= 1;
    case 14:
        return plat::rd_i64(sys_para, SP::OFF_GOLD) >= plat::rd_i64(r, QUEST::OFF_GOLD_DEMANDED);
    default:
        return true;
    }
}

void quest_reward_grant() {
    const uint8_t* r = sortie_quest();
    if (!r) return;
    const int32_t reward = plat::rd_i32(r, QUEST::OFF_REWARD);
    const int32_t wanted = plat::rd_i32(r, QUEST::OFF_WANTED);
    const int64_t paid = plat::rd_i64(r, QUEST::OFF_GOLD_PAID);
    uint8_t* unit = chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_QUEST_REWARD_UNIT));
    const int32_t kind = quest_rec_kind(r);
    switch (kind) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
        if (const uint8_t* def = quest_rec_def(r)) {
            // The definition pays gold or an item, not both: with 500 gold the item field is
            // ignored, with 0 gold the item is given.
            if (const uint32_t gold = plat::rd_u32(def, QUESTP::OFF_REWARD_GOLD))
                gold_add(gold);
            else
                give_reward_item(plat::rd_i32(def, QUESTP::OFF_REWARD_ITEM));
        }
        break;
    case 12:
    case 16:
    case 17:
    case 18:
        give_reward_item(reward);
        if (paid) gold_add(paid);
        break;
    case 13:
        take_item(wanted);
        give_reward_item(reward);
        break;
    case 14:
        gold_sub(plat::rd_i64(r, QUEST::OFF_GOLD_DEMANDED));
        give_reward_item(reward);
        break;
    case 15:
        take_item(wanted);
        gold_add(paid);
        break;
    case 22:
        sys_para[SP::OFF_MASTERY_RELEASE] = 1;
        break;
    case 23:
    case 24:
    case 25:
    case 26:
        // Kinds 23 to 26 set marks 0 to 3, so kind 25 sets mark 2 of the reward unit.
        if (unit) unit[CHR::OFF_LIMIT_BREAK_MARKS + (kind - 23)] = 1;
        break;
    case 27: {
        sys_para[SP::OFF_COST_LIMIT_FIXED] = 1;
        const uint32_t n = plat::rd_u32(sys_para, SP::OFF_SORTIE_COUNT);
        // The list's capacity bounds the loop as well, so a larger count does not read past its
        // end.
        for (uint32_t i = 0; i < n && i < SP::UNIT_LIST_MAX; i++)
            if (uint8_t* u = chr_get_by_id(plat::rd_i32(sys_para, SP::OFF_SORTIE_LIST + 4 * i)))
                u[CHR::OFF_COST_MAX_MARK] = 1;
        break;
    }
    default:
        break;
    }
}

int32_t quest_pick_free_kind(int32_t key) {
    std::vector<int32_t> kinds;
    if (key == kListA) add_free(kinds, kCompanionsA);
    if (key == kListB) add_free(kinds, kCompanionsB);
    // An unknown key, or a list whose kinds are all hired, falls back to both lists together.
    if (kinds.empty()) {
        add_free(kinds, kCompanionsB);
        add_free(kinds, kCompanionsA);
    }
    return kinds.empty() ? 0 : kinds[rnd_get() % kinds.size()];
}

int32_t quest_join_kind(int32_t id) {
    const uint8_t* def = quest_rec_def(quest_find(id));
    if (!def || plat::rd_i32(def, QUESTP::OFF_REWARD_KIND) != 4) return 0;
    return quest_pick_free_kind(plat::rd_i32(def, QUESTP::OFF_JOIN_LIST));
}
