/*
 * Answers what a sortie needs to know of a quest by its id, looking the record up anew on each
 * call. Generated quests keep their values in the record, while fixed quests mostly take them from
 * their definition. Enemy strength starts from the record's level, which the hard difficulties
 * raise before it is scaled or put through the level curve.
 */
#include "quest/quest_sortie.hpp"

#include <algorithm>

#include "data/growth/experience.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_clients.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "quest/siren.hpp"
#include "quest/tizu_block.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kMissing = 99;
constexpr int64_t kLevelCap = 100;
constexpr int64_t kLevelScale = 200;
constexpr int32_t kGeneratedSortie = 4;

bool is_trial(const uint8_t* r) {
    const int32_t kind = quest_rec_kind(r);
    return kind == 9 || kind == 19;
}

int32_t def_value(int32_t id, uint32_t off) {
    const uint8_t* def = quest_rec_def(quest_find(id));
    return def ? plat::rd_i32(def, off) : 0;
}

// The quest's level, raised by the adventure level on the hard difficulties.
int64_t battle_level(const uint8_t* r) {
    const int64_t level = plat::rd_i64(r, QUEST::OFF_LEVEL);
    return diff_is_hard_any() ? add_clamp64(level, tizu_adventure_level()) : level;
}

// The events of a quest: a trial's help, a fixed quest's own pair, else its client's pair for the kind.
int32_t target_value(int32_t id, bool second) {
    const uint8_t* r = quest_find(id);
    if (!r) return 0;
    // Trials are settled first, and their second event comes from the siren's own look-up.
    if (is_trial(r)) return second ? siren_help_first(id) : siren_help_id(id);
    // The acceptance event alone decides for both values: when it is 0, the victory event also
    // comes from the client's pair.
    if (const uint8_t* def = quest_rec_def(r); def && plat::rd_u32(def, QUESTP::OFF_EVENT_ACCEPT) != 0)
        return plat::rd_i32(def, second ? QUESTP::OFF_EVENT_WIN : QUESTP::OFF_EVENT_ACCEPT);
    const int32_t client = plat::rd_i32(r, QUEST::OFF_AREA), kind = quest_rec_kind(r);
    return second ? quest_area_fixed_def2(client, kind) : quest_area_fixed_def(client, kind);
}

} // namespace

int32_t quest_stage_of(int32_t id) {
    const uint8_t* r = quest_find(id);
    if (!r) return 0;
    // A quest that is neither generated nor backed by a definition ends with stage 0.
    if (quest_rec_generated(r)) return plat::rd_i32(r, QUEST::OFF_STAGE);
    return def_value(id, QUESTP::OFF_STAGE);
}

int32_t quest_target_value(int32_t id) {
    return target_value(id, false);
}
int32_t quest_target_value2(int32_t id) {
    return target_value(id, true);
}

int32_t quest_drop_kind(int32_t id) {
    return def_value(id, QUESTP::OFF_DROP_KIND);
}
int32_t quest_drop_rank(int32_t id) {
    return def_value(id, QUESTP::OFF_DROP_RANK);
}

int64_t quest_enemy_level(int32_t id) {
    const uint8_t* r = quest_find(id);
    if (!r) return 1;
    // The cap applies after the adventure level is added: level 7 gives 1400, and level 120 counts
    // as 100 and gives 20000.
    return std::min(battle_level(r), kLevelCap) * kLevelScale;
}

int64_t quest_enemy_curve(int32_t id) {
    const uint8_t* r = quest_find(id);
    if (!r) return 1;
    // Unlike the enemy level, the curve takes the battle level without the cap of 100.
    return mul_clamp64(level_curve(battle_level(r)), 2);
}

int32_t quest_max_sortie(int32_t id) {
    const uint8_t* r = quest_find(id);
    if (!r) return kMissing;
    if (quest_rec_generated(r)) return kGeneratedSortie;
    const uint8_t* def = quest_rec_def(r);
    // A record that has no definition gets the same 99 as a missing quest.
    return def ? plat::rd_i32(def, QUESTP::OFF_MAX_SORTIE) : kMissing;
}

int32_t quest_turn_limit(int32_t id) {
    const uint8_t* r = quest_find(id);
    return r ? plat::rd_i32(r, QUEST::OFF_TURN_LIMIT) : kMissing;
}
