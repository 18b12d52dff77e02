/*
 * Rolls the outcome of an expedition, reports it and pays it out, all through the one shared
 * tizu_result. haken_result or tansaku_result empties that result, fills it and sets or clears the
 * success bit in the map record. The matching message function then only reads it, and
 * tizu_reward_commit hands out the rewards and empties it. The messages must therefore come before
 * the commit, and a second expedition must not be rolled until the first is paid.
 */
#include "quest/haken_result.hpp"
#include "castle/kaitori.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "platform/bytes.hpp"
#include "quest/drops.hpp"
#include "quest/haken_power.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_create.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_values.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sjis_text.hpp"

TIZU_RESULT tizu_result;
int32_t haken_cur_map = 0;

namespace {

constexpr int32_t kItemChance[4] = {40, 50, 66, 75}; // by stars
constexpr int32_t kNormalBouts[4] = {10, 15, 20, 30};
constexpr int32_t kSpecialBouts[4] = {1, 2, 3, 4};
constexpr int32_t kSearches = 4;
constexpr int32_t kSituationBack = 19;
constexpr int32_t kItemsPerBalloon = 3;
constexpr size_t kBalloonFull = 114;
constexpr int kItemLineWidth = 19;

void clear_result() {
    std::memset(&tizu_result, 0, sizeof(tizu_result));
}

// Items are stored from index 1, hence the increment before the write and the array's one extra
// element. The bag is asked about its present contents only, so several queued copies can each
// pass here and still not all fit later.
void queue(int32_t item) {
    if (item && bag_can_add(item) && tizu_result.item_count < kTizuResultItems)
        tizu_result.items[++tizu_result.item_count] = item;
}

void pay(const uint8_t* probe) {
    tizu_result.exp = add_cap64(tizu_result.exp, plat::rd_i64(probe, CHR::OFF_STAGE_EXP));
    tizu_result.gold = add_cap64(tizu_result.gold, plat::rd_i64(probe, CHR::OFF_STAGE_GOLD));
}

void finish(uint8_t* r, bool success) {
    tizu_result.success = success ? 1 : 0;
    if (success)
        r[TIZU::OFF_STATE] |= TIZU::S_TRIP_OK;
    else
        r[TIZU::OFF_STATE] &= static_cast<uint8_t>(~TIZU::S_TRIP_OK);
}

std::string number(int64_t v) {
    char text[64] = "";
    sjis_cat_num64(text, v, 1);
    return text;
}

// The first member, else the last member still there, else the hero.
int32_t speaker(const uint8_t* r) {
    if (!r) return hero_unit_get() ? plat::rd_i32(hero_unit_get(), CHR::OFF_UNIT_ID) : CHR::ID_NONE;
    const int32_t first = plat::rd_i32(r, TIZU::OFF_PARTY);
    if (first && chr_get_by_id(first)) return first;
    // The scan runs from the last slot down, so the member nearest the end of the party speaks
    // when the first is gone.
    for (int32_t i = TIZU::PARTY_MAX - 1; i >= 0; i--)
        if (const int32_t id = plat::rd_i32(r, TIZU::OFF_PARTY + 4 * i); id && chr_get_by_id(id)) return id;
    // The call with null takes the hero branch at the top, so the recursion is one level deep.
    return speaker(nullptr);
}

void message(int32_t id, bool with_map) {
    const int32_t unit = speaker(tizu_find(id));
    serifu_open_unit(unit, kSituationBack);
    const std::string gains =
        number(tizu_result.exp) + "の経験値と" + number(tizu_result.gold) + "ゴールドを手に入れた！";
    serifu_say_text(unit, gains.c_str());
    if (with_map && tizu_result.new_map_flag) {
        const std::string map = tizu_result.new_map_id
                                    ? std::string(tizu_name_by_id(tizu_result.new_map_id)) + "を手に入れた！！"
                                    : std::string("宝の地図の所持数が限界です！！");
        serifu_say_text(unit, map.c_str());
    }
    std::string balloon;
    int32_t in_balloon = 0;
    for (int32_t i = 1; i <= tizu_result.item_count; i++) {
        // The full balloon is said before the next line is added, and the rest after the loop: 7
        // short items give balloons of 3, 3 and 1.
        if (in_balloon == kItemsPerBalloon || balloon.size() >= kBalloonFull) {
            serifu_say_text(unit, balloon.c_str());
            balloon.clear();
            in_balloon = 0;
        }
        char line[512] = "";
        const std::string found = std::string(item_name(tizu_result.items[i])) + "を手に入れた！";
        // Cutting the text to 473 bytes leaves 38 of the 512 for padding, plus the terminator.
        sjis_cat_pad(line, found.substr(0, sizeof(line) - 2 * kItemLineWidth - 1).c_str(), kItemLineWidth);
        balloon += line;
        in_balloon++;
    }
    if (!balloon.empty()) serifu_say_text(unit, balloon.c_str());
}

} // namespace

void haken_result(int32_t id) {
    clear_result();
    uint8_t* r = tizu_find(id);
    if (!r) return;
    // The stars index the chance and bout tables, so they must lie in 0..3.
    const int32_t stars = tizu_rec_stars(r);
    const int32_t p = std::min(haken_power_pct(r), 100);
    // Weak parties are hit twice, in bouts won and in items per win: 2 stars at 80 percent give 66
    // x 80 / 100 = 52.
    const int32_t q = kItemChance[stars] * p / 100;
    const int64_t level = add_clamp64(tizu_adventure_level(), plat::rd_i64(r, TIZU::OFF_PLUS));

    int32_t bouts = 0, wins = 0;
    // A demon-king map has no enemies, only bosses: with nobody to fight the normal bouts are not fought.
    const int32_t n = tizu_make_probes(r, false, level, 0);
    for (int32_t i = 0; n > 0 && i < kNormalBouts[stars]; i++) {
        bouts++;
        // A lost bout pays nothing and costs the overall success, but the remaining bouts are
        // still fought.
        if (rand_table_next() >= p) continue;
        if (rand_table_next() < q) queue(tizu_expedition_item(id, 0));
        // The enemies take turns: with 3 probes, bouts 0, 1, 2 and 3 pay for probes 0, 1, 2 and 0.
        pay(tizu_probe_units[i % n]);
        wins++;
    }
    // The boss probes go into the same tizu_probe_units, so the normal bouts must be finished
    // before this call.
    const int32_t m = tizu_make_probes(r, true, level, 0);
    for (int32_t i = 0; m > 0 && i < kSpecialBouts[stars]; i++) {
        bouts++;
        if (rand_table_next() >= p) continue;
        // Unlike a normal win, a boss win queues its item without a second roll.
        queue(tizu_expedition_item(id, 1));
        pay(tizu_probe_units[i % m]);
        wins++;
    }

    const bool success = wins == bouts;
    if (success) {
        tizu_result.exp = add_cap64(tizu_result.exp, tizu_exp_reward(id));
        tizu_result.gold = add_cap64(tizu_result.gold, tizu_gold_reward(id));
        // Set before the map is made, so that flag 1 with id 0 can tell the message that no map
        // could be had.
        tizu_result.new_map_flag = 1;
        // Making the map may take a new record; r stays valid, since nothing is removed.
        tizu_result.new_map_id = tizu_rec_kind(r) == 1 ? tizu_create_maou() : tizu_create_reward();
    }
    finish(r, success);
}

void tansaku_result(int32_t id) {
    clear_result();
    uint8_t* r = tizu_find(id);
    if (!r) return;
    const int32_t p = std::min(tansaku_power_pct(r), 100);
    auto search = [&](uint32_t slot) {
        const int32_t item = plat::rd_u16(r, TIZU::prize_item(slot));
        // The party's power scales the prize's own chance: 60 at 50 percent power becomes 30.
        const int32_t q = plat::rd_u16(r, TIZU::prize_chance(slot)) * p / 100;
        if (rand_table_next() < q) queue(item);
    };
    // Each slot gets one sure search, then four more go to random slots, so the same prize can be
    // found several times.
    for (uint32_t slot = 0; slot < TIZU::PRIZE_COUNT; slot++) search(slot);
    for (int32_t i = 0; i < kSearches; i++) search(rnd_get() % TIZU::PRIZE_COUNT);

    const int32_t found = tizu_result.item_count;
    if (found > 0) {
        // Each queued item earns a tenth of the map's reward: 3 items on a reward of 1000 give
        // 3000 / 10 = 300. Finds the bag refused were not queued and do not count.
        tizu_result.exp = add_cap64(tizu_result.exp, mul_clamp64(tizu_exp_reward(id), found) / 10);
        tizu_result.gold = add_cap64(tizu_result.gold, mul_clamp64(tizu_gold_reward(id), found) / 10);
    }
    finish(r, found > 0);
}

void haken_result_message(int32_t id) {
    message(id, true);
}
void tansaku_result_message(int32_t id) {
    message(id, false);
}

void tizu_reward_commit() {
    for (int32_t i = 1; i <= tizu_result.item_count; i++) {
        const int32_t item = tizu_result.items[i];
        if (!bag_can_add(item)) continue; // found while it fitted; dropped without a word
        // An item that kaitori_sell_on_grant takes does not enter the bag as well.
        if (!kaitori_sell_on_grant(item)) bag_add(item);
    }
    exp_pool_add(tizu_result.exp);
    gold_add(tizu_result.gold);
    clear_result();
}
