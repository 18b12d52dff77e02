// Stat-raising items used on a unit, field items that make treasure maps, and the random pick of an item.
#include <algorithm>
#include <cstring>

#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_create.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Applies items to the unit in party_sel_unit, creates treasure maps from field items and picks a
// random obtainable item. Both stat entry points go through use_on, which changes the unit's
// stored values, appends the message and returns how many items took effect; chr_recalc_heal then
// follows. item_stat_up_use applies one item by handle, item_use_stat_up applies item_use_count of
// cur_item_handle.
constexpr const char* kUpLabels[10] = {"ＨＰ", "ＭＰ", "攻撃", "守備", "攻魔", "回魔", "魔防", "素早", "器用", "魅了"};

// What a stat-raising item does: a fixed gain to a stat, or a percentage gain.
struct StatUp {
    int16_t item;
    // Index into kUpLabels and into the unit's runs of 8-byte stat values, so it must stay within
    // 0-9.
    int8_t stat;
    int8_t amount; // 0: the percentage rule
};
// Each item id may stand here once, since the search stops at the first match. Several items may
// share a stat: 1859, 1862 and 1863 all give 3 to stat 6.
constexpr StatUp kStatUps[] = {{1856, 0, 6},  {1857, 1, 1}, {1858, 2, 3}, {1859, 6, 3}, {1862, 6, 3}, {1863, 6, 3},
                               {1860, 3, 3},  {1861, 7, 3}, {1864, 9, 3}, {1865, 8, 3}, {1866, 4, 3}, {1867, 5, 3},
                               {1869, 1, 10}, {1868, 0, 0}, {1870, 2, 0}, {1871, 6, 0}, {1874, 6, 0}, {1875, 6, 0},
                               {1872, 3, 0},  {1873, 7, 0}, {1876, 9, 0}, {1877, 8, 0}, {1878, 4, 0}, {1879, 5, 0}};

constexpr int32_t kRestEnd = 1902, kAccessorySlot = 1961, kCostUp = 1962;
// The higher limit is reached only by the multiple use, and only when diff_is_hard_any() holds.
constexpr uint32_t kAccessoryLimit = 9, kAccessoryLimitHard = 15;
constexpr int64_t kCostMax = 999, kCostStep = 5;

const StatUp* stat_up_of(int32_t item) {
    for (const StatUp& s : kStatUps)
        if (s.item == item) return &s;
    return nullptr;
}

// Cuts at kItemMessageCap, so the caller's message buffer must be at least that large.
void cat(char* buf, const char* s) {
    size_t len = std::strlen(buf);
    if (len + 1 < kItemMessageCap) std::strncat(buf, s, kItemMessageCap - len - 1);
}
void cat_num(char* buf, int64_t v) {
    char num[48] = "";
    sjis_cat_num64(num, v, 0);
    cat(buf, num);
}
const char* unit_name(const uint8_t* unit) {
    return reinterpret_cast<const char*>(unit + CHR::OFF_NAME);
}

// The percentage rule: a tenth of the unit's value of the stat (computed, permanent bonus and growth), plus 10.
int64_t percent_gain(const uint8_t* unit, int stat, int64_t so_far) {
    // With 200 computed, 30 permanent and 20 growth the first item gives 250 / 10 + 10 = 35. The
    // next one counts those 35 as well: 285 / 10 + 10 = 38, rounded down.
    int64_t v =
        add_clamp64(plat::rd_i64(unit, CHR::OFF_FINAL + 8 * stat), plat::rd_i64(unit, CHR::OFF_PERMANENT + 8 * stat));
    v = add_clamp64(add_clamp64(v, plat::rd_i64(unit, CHR::OFF_GROWTH + 8 * stat)), so_far);
    return add_clamp64(v / 10, 10);
}

// Adds a gain to a permanent bonus without passing SAT_CAP; returns the gain that fitted.
int64_t add_permanent(uint8_t* unit, int stat, int64_t gain) {
    uint32_t off = CHR::OFF_PERMANENT + 8 * stat;
    int64_t have = plat::rd_i64(unit, off);
    if (gain < 0) gain = 0;
    // A bonus already at the cap takes nothing. With room for 2, a gain of 6 becomes 2, and that
    // is the figure the message shows.
    if (have >= SAT_CAP)
        gain = 0;
    else if (gain > SAT_CAP - have)
        gain = SAT_CAP - have;
    plat::wr_i64(unit, off, cap64(add_clamp64(have, gain)));
    return gain;
}

// Appends to msg, so the entry points must have terminated it first.
void gain_message(char* msg, const uint8_t* unit, int stat, int64_t gain) {
    cat(msg, unit_name(unit));
    cat(msg, "の");
    cat(msg, kUpLabels[stat]);
    cat(msg, "が");
    cat_num(msg, gain);
    cat(msg, "ふえた");
}

// Changes only a resting unit; false tells use_on that the item had no effect. Writes no message
// either way.
bool rest_end(uint8_t* unit) {
    if (plat::rd_u32(unit, CHR::OFF_STATE) != CHR::STATE_RESTING) return false;
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_READY);
    plat::wr_i64(unit, CHR::OFF_REST_NEEDED, 0);
    plat::wr_i64(unit, CHR::OFF_REST_PASSED, 0);
    se_play_kaifuku();
    return true;
}

// Measured on the cost limit, while use_on stores the gain in the separate cost bonus. The result
// may be zero or negative.
int64_t cost_room(const uint8_t* unit) {
    return sub_clamp64(kCostMax, plat::rd_i64(unit, CHR::OFF_COST_LIMIT));
}

void cost_message(char* msg, const uint8_t* unit, int64_t gain) {
    cat(msg, unit_name(unit));
    cat(msg, "の最大装備コストが");
    cat_num(msg, gain);
    cat(msg, "増えた");
}

// Uses n of the item on the unit; the number of items that took effect.
int32_t use_on(uint8_t* unit, int32_t item, int32_t n, char* msg, bool several) {
    if (const StatUp* s = stat_up_of(item)) {
        int64_t total = 0;
        for (int32_t i = 0; i < n; i++) {
            // The running total is passed back in, so percentage items build on each other before
            // anything is stored.
            int64_t gain = s->amount ? s->amount : percent_gain(unit, s->stat, total);
            total = add_clamp64(total, gain);
        }
        total = add_permanent(unit, s->stat, total);
        gain_message(msg, unit, s->stat, total);
        return n;
    }
    // A rest can end only once, so at most one item counts however many were chosen.
    if (item == kRestEnd) return rest_end(unit) ? 1 : 0;
    if (item == kAccessorySlot) {
        uint32_t limit = several && diff_is_hard_any() ? kAccessoryLimitHard : kAccessoryLimit;
        uint32_t have = plat::rd_u32(unit, CHR::OFF_ACC_ITEMS);
        int32_t added = 0;
        // Stops at the limit: with 7 slots, a limit of 9 and n of 5, two are added and 2 is
        // returned.
        for (int32_t i = 0; i < n && have < limit; i++, added++) have++;
        if (added == 0) {
            cat(msg, "装飾品のスロットが増やせる限界値だった");
            return 0;
        }
        plat::wr_u32(unit, CHR::OFF_ACC_ITEMS, have);
        cat(msg, unit_name(unit));
        if (several) {
            cat(msg, "の装飾品のスロットが");
            cat_num(msg, added);
            cat(msg, "個増えた");
        } else {
            cat(msg, "の装飾品のスロットが１個増えた");
        }
        return added;
    }
    if (item == kCostUp) {
        if (cost_room(unit) < 1) {
            cat(msg, "最大装備コストが限界値だった");
            return 0;
        }
        int64_t room = cost_room(unit), total = 0;
        int32_t used = 0;
        // The last step may be smaller than kCostStep: with a limit of 988 the room is 11, so
        // three items give 5, 5 and 1, and a fourth is not used.
        for (int32_t i = 0; i < n && room - total >= 1; i++, used++) total += std::min(kCostStep, room - total);
        plat::wr_i64(unit, CHR::OFF_COST_BONUS, add_cap64(plat::rd_i64(unit, CHR::OFF_COST_BONUS), total));
        cost_message(msg, unit, total);
        return used;
    }
    return 0;
}

} // namespace

int32_t item_stat_up_use(uint32_t handle, char* message) {
    if (message) message[0] = 0;
    uint8_t* unit = party_sel_unit;
    const uint8_t* inst = bag_handle_resolve(handle);
    if (!unit || !inst || !message) return 0;
    int32_t used = use_on(unit, inst_item_id(inst), 1, message, false) ? 1 : 0;
    // Runs only after an effect here, whereas item_use_stat_up recalculates even when nothing was
    // used.
    if (used) chr_recalc_heal(unit);
    return used;
}

int32_t item_use_stat_up(char* message) {
    if (message) message[0] = 0;
    uint8_t* unit = party_sel_unit;
    const uint8_t* inst = bag_handle_resolve(cur_item_handle);
    if (!unit || !inst || !message) return 0;
    // A count of 0 becomes 1 and 2000 becomes 999; a count too large for int32_t turns negative
    // and also ends as 1.
    int32_t n = std::clamp<int32_t>(static_cast<int32_t>(item_use_count), 1, 999);
    int32_t used = use_on(unit, inst_item_id(inst), n, message, true);
    chr_recalc_heal(unit);
    return used;
}

int32_t item_use_field(int32_t item_id) {
    // The flag is raised only around the creation call, and its former value is put back so that a
    // setting made elsewhere survives.
    uint32_t was = tizu_limit_off;
    tizu_limit_off = 1;
    int32_t made = 0;
    // Indexed by the id's distance from 2355: 2355 makes kind 13, 2356 kind 0, 2361 kind 11.
    constexpr int32_t kSpecialKinds[7] = {13, 0, 1, 2, 3, 12, 11};
    if (item_id == 2337)
        made = tizu_create_reward();
    else if (item_id == 2354)
        made = tizu_create_maou();
    else if (item_id >= 2355 && item_id <= 2361)
        made = tizu_create_special(kSpecialKinds[item_id - 2355]);
    tizu_limit_off = was;
    return made;
}

// A negative lo or hi leaves that side of the rank range open. Returns 0 when no item qualifies.
int32_t item_pick_random(int32_t lo, int32_t hi) {
    if (!sys_para) return 0;
    // One place per item id, so n cannot run past the end. Being static, the list is shared by all
    // calls and refilled each time.
    static int16_t candidates[SP::ITEM_IDS];
    int32_t n = 0;
    for (int32_t id = 0; id < static_cast<int32_t>(SP::ITEM_IDS); id++) {
        if (!sys_para[SP::OFF_ITEM_OBTAINED + id] || item_is_base(id) || item_is_type7(id)) continue;
        int32_t band = item_rank_band(id);
        if ((lo >= 0 && band < lo) || (hi >= 0 && band > hi) || !bag_can_add(id)) continue;
        candidates[n++] = static_cast<int16_t>(id);
    }
    // The mask keeps the index from going negative; a masked value of 12 with five candidates
    // picks candidates[2].
    return n ? candidates[(rnd_get() & 0xFFFF) % n] : 0;
}
