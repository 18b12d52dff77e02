/*
 * Copies fixed quest definitions into board records and later ages, accepts, completes or drops
 * those records. Eligibility comes from three sources: the flags of the definition, the done bytes
 * in sys_para and the quests already on the board. Offers end in quest_offer_fixed, which takes a
 * record from quest_alloc and fills it. Removal ends in quest_compact, which closes the gaps, so
 * record pointers and indexes must not be kept across it.
 */
#include "quest/quest_offers.hpp"
#include "data/clock.hpp"

#include <algorithm>
#include <climits>

#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

namespace {

constexpr int32_t kFirstDef = 1, kLastDef = 199;
constexpr int64_t kOfferableLevelCap = 2000;
constexpr int64_t kLevelKeyCap = 3000;
constexpr int64_t kLimitBreakLevel = 201;
constexpr int32_t kMedalQuest = 120, kMedalKingQuest = 121;
constexpr int32_t kHardLevelDrop = 4;
// The done bytes run up to the item flags, one per definition. This length bounds reads and writes
// so that a large definition id cannot reach the next field.
constexpr uint32_t kDoneBytes = SP::OFF_QUEST_ITEM_FLAGS - SP::OFF_QUESTS_DONE;

bool is_done(int32_t def) {
    return sys_para && def >= 0 && static_cast<uint32_t>(def) < kDoneBytes && sys_para[SP::OFF_QUESTS_DONE + def];
}

bool def_flag(const uint8_t* def, uint32_t off) {
    return def && plat::rd_u32(def, off) != 0;
}

// Another fixed quest on offer whose definition carries the same one-at-a-time class.
bool class_taken(int32_t def, uint32_t off) {
    // The definition itself is skipped, so only other quests can block it. Generated records are
    // passed over because they have no definition whose flags could be read.
    for (int32_t i = 0; i < quest_count(); i++) {
        const uint8_t* r = quest_at(i);
        if (!quest_in_use(r) || quest_rec_generated(r) || plat::rd_i32(r, QUEST::OFF_DEFINITION) == def) continue;
        if (def_flag(quest_rec_def(r), off)) return true;
    }
    return false;
}

// Callers check sys_para first, as this reads and writes it directly.
void bump(uint32_t off) {
    plat::wr_i64(sys_para, off, add_cap64(plat::rd_i64(sys_para, off), 1));
}

int32_t turn_limit_of(int32_t def) {
    switch (def) {
    case 111:
    case 112:
    case 113:
    case 115:
        return 5;
    case 114:
        return 99;
    default:
        return 10;
    }
}

int32_t medal_reward() {
    // On the card the next reward is the place after the medals handed in; as a counter, the stored index.
    const bool card = sys_para && plat::rd_u32(sys_para, SP::OFF_MEDAL_MODE) != 0;
    return medal_reward_item(card ? medal_count()
                                  : static_cast<int32_t>(plat::rd_u32(sys_para, SP::OFF_MEDAL_COUNTER)));
}

} // namespace

bool dev_test_mode() {
    return sys_save[OFF_SYS_SAVE_QUEST_TEST_MODE] != 0;
}

// In test mode any of the three offer flags is enough, and the id range, the done byte and the
// one-at-a-time classes are ignored. A quest already on the board is refused in both modes.
bool quest_can_offer(int32_t d) {
    const uint8_t* def = quest_def(d);
    if (dev_test_mode())
        return def && !quest_has_fixed(d) &&
               (def_flag(def, QUESTP::OFF_OFFER_ANY) || def_flag(def, QUESTP::OFF_OFFER_ONE_A) ||
                def_flag(def, QUESTP::OFF_OFFER_ONE_B));
    if (d < kFirstDef || d > kLastDef || is_done(d) || quest_has_fixed(d) || !def) return false;
    if (def_flag(def, QUESTP::OFF_OFFER_ANY)) return true;
    // The flags are tested in order and the first one set decides, so a definition with both class
    // flags is held to class A only.
    if (def_flag(def, QUESTP::OFF_OFFER_ONE_A)) return !class_taken(d, QUESTP::OFF_OFFER_ONE_A);
    if (def_flag(def, QUESTP::OFF_OFFER_ONE_B)) return !class_taken(d, QUESTP::OFF_OFFER_ONE_B);
    return false;
}

// Eligibility is settled before quest_alloc, since that call already puts an in-use record on the
// board and raises the new-quest mark. After it nothing may fail, or a half-filled quest would
// stay on offer.
int32_t quest_offer_fixed(int32_t d) {
    const uint8_t* def = quest_def(d);
    if (!def || !sys_para) return 0;
    // The limit-break quests come back after completion, and the two medal quests take turns.
    bool skip_rule = d >= 110 && d <= 115;
    // Back after completion, but once at a time: the level's quest is offered again after every turn at its level.
    if (skip_rule && quest_has_fixed(d)) return 0;
    // While the medal is not full, 120 skips the usual rules and 121 must pass them; once it is
    // full the roles swap.
    if (d == kMedalQuest) skip_rule = !medal_is_full();
    if (d == kMedalKingQuest) skip_rule = medal_is_full();
    if (!skip_rule && !quest_can_offer(d)) return 0;
    uint8_t* r = quest_alloc();
    if (!r) return 0;

    int64_t level = plat::rd_u32(def, QUESTP::OFF_LEVEL);
    // A definition below level 4 stays at 0 on the hard difficulties rather than going negative.
    if (diff_is_hard_any()) level = std::max<int64_t>(level - kHardLevelDrop, 0);
    plat::wr_i32(r, QUEST::OFF_DEFINITION, d);
    r[QUEST::OFF_GENERATED] = 0;
    plat::wr_u64(r, QUEST::OFF_CREATED, clock_stamp_get());
    plat::wr_u32(r, QUEST::OFF_STAGE, plat::rd_u32(def, QUESTP::OFF_STAGE_COPY));
    plat::wr_i64(r, QUEST::OFF_LEVEL, level);
    plat::wr_i32(r, QUEST::OFF_TURN_LIMIT, turn_limit_of(d));
    plat::wr_u32(r, QUEST::OFF_KIND, plat::rd_u32(def, QUESTP::OFF_KIND));
    plat::wr_u32(r, QUEST::OFF_AREA, plat::rd_u32(def, QUESTP::OFF_AREA));
    plat::wr_u32(r, QUEST::OFF_PLACE, plat::rd_u32(def, QUESTP::OFF_PLACE));
    plat::wr_u32(r, QUEST::OFF_CLIENT, plat::rd_u32(def, QUESTP::OFF_CLIENT));
    plat::wr_i64(r, QUEST::OFF_GOLD_PAID, plat::rd_u32(def, QUESTP::OFF_REWARD_GOLD));
    plat::wr_u32(r, QUEST::OFF_REWARD, plat::rd_u32(def, QUESTP::OFF_REWARD_ITEM));
    plat::wr_i64(r, QUEST::OFF_GOLD_DEMANDED, plat::rd_u32(def, QUESTP::OFF_GOLD_DEMANDED));
    plat::wr_u32(r, QUEST::OFF_WANTED, plat::rd_u32(def, QUESTP::OFF_WANTED));
    const int32_t kind = plat::rd_i32(r, QUEST::OFF_KIND);
    // These kinds replace the reward copied from the definition, so the lines must follow the copy
    // above.
    if (kind == 9 || kind == 19) plat::wr_i32(r, QUEST::OFF_REWARD, 3);
    if (kind == 10 || kind == 20) plat::wr_i32(r, QUEST::OFF_REWARD, medal_reward());
    return 1;
}

// Returns the lowest definition id that qualifies, or 0 for none. A definition of level 0 is never
// picked here; it has to be offered by its id.
int32_t quest_first_offerable() {
    const int64_t top = std::min(tizu_adventure_level(), kOfferableLevelCap);
    for (int32_t d = 0; d <= kLastDef; d++) {
        const uint8_t* def = quest_def(d);
        if (!def) continue;
        const int64_t need = plat::rd_u32(def, QUESTP::OFF_LEVEL);
        if (need >= 1 && need <= top && quest_can_offer(d)) return d;
    }
    return 0;
}

// Needs a definition whose level equals the key exactly, not merely one below it. Levels above
// 3000 all use the key 3000, and levels below 1 offer nothing.
int32_t quest_offer_by_level(int64_t level) {
    const int64_t key = std::min(level, kLevelKeyCap);
    if (key < 1) return 0;
    const int32_t d = quest_para_index(key);
    return d >= 0 ? quest_offer_fixed(d) : 0;
}

// From level 201 on, 111 is offered; finishing 111 opens 112, then 113, then 114. The last one,
// 115, needs 112, 113 and 114 all done. The done bytes stay set, so a finished quest of the chain
// returns at the next call once its record has left the board.
void quest_offer_limit_break() {
    if (tizu_adventure_level() < kLimitBreakLevel) return;
    if (!quest_has_fixed(111)) quest_offer_fixed(111);
    for (int32_t d = 112; d <= 114; d++)
        if (is_done(d - 1) && !quest_has_fixed(d)) quest_offer_fixed(d);
    if (is_done(112) && is_done(113) && is_done(114) && !quest_has_fixed(115)) quest_offer_fixed(115);
}

void quest_age_daily() {
    // Offers do not age while a mission is running, but the board is still compacted.
    if (sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) == 0) {
        for (int32_t i = 0; i < quest_count(); i++) {
            uint8_t* r = quest_at(i);
            const uint32_t limit = plat::rd_u32(r, QUEST::OFF_TIME_LIMIT);
            if (!quest_in_use(r) || r[QUEST::OFF_ACCEPTED] || limit == 0) continue;
            const uint32_t days = plat::rd_u32(r, QUEST::OFF_DAYS) + 1;
            plat::wr_u32(r, QUEST::OFF_DAYS, days);
            // With a limit of 5 the offer goes at the fifth advance. Only the flag is cleared
            // here, because compacting inside the loop would shift records under the index.
            if (days >= limit) r[QUEST::OFF_IN_USE] = 0;
        }
    }
    quest_compact(nullptr);
}

void quest_purge_invalid() {
    for (int32_t i = 0; i < quest_count(); i++) {
        uint8_t* r = quest_at(i);
        if (!quest_in_use(r) || r[QUEST::OFF_ACCEPTED]) continue;
        const int32_t kind = quest_rec_kind(r);
        // Only these kinds are checked for a stage, a level and a reward; other kinds may rightly
        // hold zeros in those fields. Accepted quests are left alone whatever they contain.
        if (kind != 12 && kind != 16 && kind != 17 && kind != 18) continue;
        const int32_t stage = plat::rd_i32(r, QUEST::OFF_STAGE);
        const uint32_t reward = plat::rd_u32(r, QUEST::OFF_REWARD);
        if (stage == 0 || stage_map_id(stage) == 0 || plat::rd_i64(r, QUEST::OFF_LEVEL) == 0 || reward == 0 ||
            reward >= 4000)
            r[QUEST::OFF_IN_USE] = 0;
    }
    quest_compact(nullptr);
}

void quest_accept() {
    if (!sys_para) return;
    const int32_t id = plat::rd_i32(sys_para, SP::OFF_RUN_QUEST);
    uint8_t* r = quest_find(id);
    if (!r) return;
    // A limit of 0 means no expiry, so the quest in progress keeps its record.
    plat::wr_u32(r, QUEST::OFF_TIME_LIMIT, 0);
    r[QUEST::OFF_ACCEPTED] = 1;
    plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, id);
    // The counters sit directly after the current quest id, four bytes each. They restart at 0 so
    // that progress from the previous quest does not carry over.
    for (uint32_t n = 1; n <= SP::QUEST_COUNTERS; n++) plat::wr_u32(sys_para, SP::OFF_QUEST_CURRENT + 4 * n, 0);
}

// Raises only the total of quests; quest_complete raises the cleared total along with it.
void quest_count_up() {
    if (sys_para) bump(SP::OFF_STAT_QUESTS);
}

// Sets the done byte for fixed quests only, as a generated record holds definition 0 and would
// mark that one. Kinds 10 and 20 leave all statistics untouched.
void quest_complete(int32_t id) {
    uint8_t* r = quest_find(id);
    if (!r || !sys_para) return;
    const int32_t d = plat::rd_i32(r, QUEST::OFF_DEFINITION);
    if (!quest_rec_generated(r) && d >= 0 && static_cast<uint32_t>(d) < kDoneBytes)
        sys_para[SP::OFF_QUESTS_DONE + d] = 1;
    switch (quest_rec_kind(r)) {
    case 9:
    case 19:
        bump(SP::OFF_STAT_QUESTS);
        bump(SP::OFF_STAT_QUESTS_CLEARED);
        bump(SP::OFF_STAT_TRIALS);
        break;
    case 10:
    case 20:
        break;
    default: {
        bump(SP::OFF_STAT_QUESTS);
        bump(SP::OFF_STAT_QUESTS_CLEARED);
        const uint32_t off = SP::OFF_QUEST_CURRENT + 4 * 6; // progress counter 6, quests cleared
        const uint32_t n = plat::rd_u32(sys_para, off);
        // Stops at the largest value instead of wrapping to 0.
        if (n < UINT32_MAX) plat::wr_u32(sys_para, off, n + 1);
        break;
    }
    }
    // Must come last: it wipes the record and moves later ones down, so r no longer points to this
    // quest.
    quest_compact(r);
}
