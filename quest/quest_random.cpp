/*
 * Decides whether a new generated quest appears, chooses its client and kind, and fills its
 * record. quest_random_generate checks the limits, tallies the board once and then takes either
 * the battle path or the errand path. Both narrow the clients with candidates, pick one, pick a
 * kind it offers and finish in quest_offer_random. Rewards come from item_pick_by_rank with a
 * random or neighbouring class. Each choice consumes random numbers, so changing the order of the
 * draws changes the results for the same random sequence.
 */
#include "quest/quest_random.hpp"
#include "data/clock.hpp"

#include <algorithm>
#include <vector>

#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "platform/bytes.hpp"
#include "quest/item_lists.hpp"
#include "quest/quest_clients.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/random.hpp"

namespace {

// The drop-list classes in the order the reward pickers walk them.
constexpr int32_t kClassOrder[5] = {0, 1, 3, 2, 4};
constexpr int32_t kOfferedMax = 10, kOfferedMaxLow = 5;
constexpr int64_t kErrandLevel = 5, kBattleLevel = 100;
constexpr int32_t kBattlesMax = 6;
constexpr int32_t kBattleChance = 50, kRareBattleChance = 16;
constexpr int32_t kTrialFallback = 1962;
constexpr int32_t kKindRewardTries = 1000;

// Keeps the low 16 bits, so the result is 0..65535 and never negative, whatever the generator
// returns.
int32_t draw16() {
    return rnd_get() & 0xFFFF;
}

bool offers(int32_t client, int32_t kind) {
    return quest_area_fixed_def(client, kind) != 0;
}

bool offers_any(int32_t client, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds)
        if (offers(client, k)) return true;
    return false;
}

struct Tallies {
    int32_t battles = 0;
    int32_t generated[kClientCount + 1] = {}; // the last counts quests of no listed client
    int32_t total[kClientCount + 1] = {};
};

// Counts by kind, not by the generated flag. A quest of kind 12 for client 268 raises battles,
// generated[0] and total[0], while one of kind 2 raises only total[0].
Tallies tally() {
    Tallies t;
    for (int32_t i = 0; i < quest_count(); i++) {
        const uint8_t* r = quest_at(i);
        if (!quest_in_use(r)) continue;
        const int32_t kind = quest_rec_kind(r);
        int32_t c = quest_area_index(plat::rd_i32(r, QUEST::OFF_AREA));
        // Quests of unlisted clients go to the extra last slot, which keeps the index within the
        // arrays.
        if (c < 0) c = kClientCount;
        if (kind == 12 || kind == 16 || kind == 17) t.battles++;
        if (kind >= 12 && kind <= 21) t.generated[c]++;
        if (kind >= 2 && kind <= 21) t.total[c]++;
    }
    return t;
}

// Clients offering one of the kinds, preferring those with no generated quest on offer, then those with no
// quest at all, then those with fewer than two.
std::vector<int32_t> candidates(const Tallies& t, std::initializer_list<int32_t> kinds) {
    std::vector<int32_t> offering;
    for (int32_t c = 0; c < kClientCount; c++)
        if (offers_any(kClientFirst + c, kinds)) offering.push_back(c);
    auto pick = [&](auto keep) {
        std::vector<int32_t> out;
        for (int32_t c : offering)
            if (keep(c)) out.push_back(kClientFirst + c);
        return out;
    };
    // The rules run from strict to loose, and the first one that leaves any client decides. The
    // unary plus turns each lambda into a plain function pointer, giving the list a single element
    // type.
    for (auto rule :
         {+[](const Tallies&t, int32_t c) { return t.generated[c] == 0; },
          +[](const Tallies&t, int32_t c) { return t.total[c] == 0; },
          +[](const Tallies&t, int32_t c) { return t.total[c] < 2; }, +[](const Tallies&, int32_t) { return true; }}) {
        std::vector<int32_t> out = pick([&](int32_t c) { return rule(t, c); });
        if (!out.empty()) return out;
    }
    // Reached only when no client offers any of the kinds, since the last rule accepts everyone.
    return {};
}

int32_t offer_among(int32_t client, const std::vector<int32_t>& kinds) {
    return kinds.empty() ? 0 : quest_offer_random(client, kinds[rnd_get() % kinds.size()]);
}

// The client is drawn before the kind, so a client offering one errand is as likely as one
// offering three.
int32_t errand(const Tallies& t) {
    const std::vector<int32_t> clients = candidates(t, {13, 14, 15});
    if (clients.empty()) return 0;
    const int32_t client = clients[rnd_get() % clients.size()];
    std::vector<int32_t> kinds;
    for (int32_t k : {13, 14, 15})
        if (offers(client, k)) kinds.push_back(k);
    return offer_among(client, kinds);
}

// A random amount between half the item's sale value and twice its purchase value, rounded up to the step.
int64_t price_between(int32_t item, int64_t step) {
    // With a sale value of 100, a purchase value of 200 and step 50, lo is 50 and span is 350. A
    // draw of 120 gives (120 + 50 + 49) / 50 * 50 = 200.
    const int64_t lo = item_sell_price(item) / 2;
    const int64_t span = 2 * static_cast<int64_t>(item_buy_price(item)) - lo;
    // An item whose prices leave no span asks the lowest amount.
    int64_t r = 0;
    // One draw cannot cover a span this wide, so it selects a multiple of 100 instead: a span of
    // 100000 gives 0..99900.
    if (span >= 65536)
        r = draw16() % (span / 100) * 100;
    else if (span > 0)
        r = draw16() % span;
    // Never less than one step, so an item without a price still asks something.
    return std::max((r + lo + step - 1) / step * step, step);
}

int32_t place_for(int32_t client, int32_t kind) {
    // Defence and recapture quests of the first three clients go to their own places.
    if (kind == 16) {
        // Place 12 holds the single stage 179, so for such places the later stage draw has one
        // possible result.
        if (client == 268) return 12;
        if (client == 271) return 11;
        if (client == 272) return 10;
    } else if (kind == 17) {
        if (client == 268) return 15;
        if (client == 271) return 14;
        if (client == 272) return 13;
    }
    return quest_area_pick(client);
}

int32_t random_class() {
    return kClassOrder[rnd_get() % 5];
}

} // namespace

// Fields common to all kinds are written first, then those the kind needs. What is not written
// stays 0, because quest_alloc hands out a zeroed record.
int32_t quest_offer_random(int32_t client, int32_t kind) {
    uint8_t* r = quest_alloc();
    if (!r) return 0;
    r[QUEST::OFF_GENERATED] = 1;
    plat::wr_u64(r, QUEST::OFF_CREATED, clock_stamp_get());
    plat::wr_i32(r, QUEST::OFF_TURN_LIMIT, 10);
    // Two random bits plus 5 keep the offer on the board for 5 to 8 advances.
    plat::wr_i32(r, QUEST::OFF_TIME_LIMIT, (rnd_get() & 3) + 5);
    plat::wr_i32(r, QUEST::OFF_KIND, kind);
    plat::wr_i32(r, QUEST::OFF_AREA, client);
    plat::wr_i64(r, QUEST::OFF_LEVEL, tizu_adventure_level());
    plat::wr_i32(r, QUEST::OFF_CLIENT, quest_area_pick_slot(client));
    switch (kind) {
    case 12:
    case 16:
    case 17: {
        const int32_t place = place_for(client, kind);
        plat::wr_i32(r, QUEST::OFF_PLACE, place);
        plat::wr_i32(r, QUEST::OFF_STAGE, quest_area_pick_map(place));
        plat::wr_i32(r, QUEST::OFF_REWARD, quest_random_reward());
        break;
    }
    case 13: {
        // The wanted item is drawn first because the reward is chosen relative to it.
        const int32_t wanted = quest_random_reward();
        plat::wr_i32(r, QUEST::OFF_WANTED, wanted);
        plat::wr_i32(r, QUEST::OFF_REWARD, quest_kind_reward(wanted));
        break;
    }
    case 14: {
        const int32_t reward = quest_random_reward();
        plat::wr_i32(r, QUEST::OFF_REWARD, reward);
        plat::wr_i64(r, QUEST::OFF_GOLD_DEMANDED, price_between(reward, 50));
        break;
    }
    case 15: {
        const int32_t wanted = quest_random_reward();
        plat::wr_i32(r, QUEST::OFF_WANTED, wanted);
        plat::wr_i64(r, QUEST::OFF_GOLD_PAID, price_between(wanted, 10));
        break;
    }
    default:
        break;
    }
    return plat::rd_i32(r, QUEST::OFF_ID);
}

int32_t quest_offered_count() {
    int32_t n = 0;
    for (int32_t i = 0; i < quest_count(); i++) {
        const uint8_t* r = quest_at(i);
        const int32_t kind = quest_rec_kind(r);
        if (quest_in_use(r) && kind >= 12 && kind <= 21) n++;
    }
    return n;
}

// Returns the id of the new quest, or 0 when the limits, the clients or a full board allow none.
int32_t quest_random_generate() {
    const int32_t n = quest_offered_count();
    const int64_t level = tizu_adventure_level();
    // Below level 5 nothing is made; below level 100 the board takes up to 5 such quests, and from
    // there up to 10.
    if (n >= kOfferedMax || level < kErrandLevel || (level < kBattleLevel && n >= kOfferedMaxLow)) return 0;
    const Tallies t = tally();
    // From level 100, about half the calls try a battle, as long as fewer than six are on the
    // board. The rest go on to an errand.
    if (level >= kBattleLevel && t.battles < kBattlesMax && draw16() % 100 >= kBattleChance) {
        const std::vector<int32_t> clients = candidates(t, {12, 16, 17, 18});
        if (clients.empty()) return 0;
        const int32_t client = clients[rnd_get() % clients.size()];
        // Kinds 16 to 18 join the choice in about 16 of 100 cases. A client offering only those
        // kinds otherwise leaves the list empty, and an errand is made instead.
        const bool rare = draw16() % 100 < kRareBattleChance;
        std::vector<int32_t> kinds;
        if (offers(client, 12)) kinds.push_back(12);
        for (int32_t k : {16, 17, 18})
            if (rare && offers(client, k)) kinds.push_back(k);
        if (!kinds.empty()) return offer_among(client, kinds);
    }
    return errand(t);
}

int32_t quest_random_reward() {
    const int32_t cls = random_class();
    return item_pick_by_rank(cls, 1, shop_level());
}

int32_t quest_trial_reward_pick() {
    const int32_t cls = random_class();
    // On the hard difficulties the ranks run from 1 up to the shop level; otherwise both bounds
    // are the shop level.
    const int32_t id = item_pick_by_rank(cls, diff_is_hard_any() ? 1 : shop_level(), shop_level());
    return id ? id : kTrialFallback;
}

int32_t quest_kind_reward(int32_t wanted) {
    const int32_t band = item_rank_band(wanted);
    // Allows one band to either side within 1..14: band 5 gives 4..6 and band 1 gives 1..2.
    const int32_t lo = std::max(band - 1, 1), hi = std::min(band + 1, 14);
    // The wanted item's own class by its equipment slot, as a place in the class order.
    int32_t own = 2;
    // The result is a position in kClassOrder, not a class: slot 4 gives position 3, which is
    // class 2.
    switch (item_equip_slot(wanted)) {
    case 0:
        own = 0;
        break;
    case 1:
    case 2:
    case 3:
        own = 1;
        break;
    case 4:
        own = 3;
        break;
    default:
        break;
    }
    // The search starts one place after the own class. From position 1 it tries classes 3, 2, 4, 0
    // and only then the own class 1, and repeats. The first try keeps to the neighbouring bands;
    // later ones accept any rank from 1 up to hi.
    for (int32_t t = 0; t < kKindRewardTries; t++) {
        const int32_t id = item_pick_by_rank(kClassOrder[(own + 1 + t) % 5], t == 0 ? lo : 1, hi);
        if (id != wanted) return id;
    }
    return 0;
}
