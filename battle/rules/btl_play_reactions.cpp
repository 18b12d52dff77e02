// The commit shown: the numbers, the gauges of every unit whose HP or MP changes, the effect of each reaction,
// the charge a hit may give, and the one sound of the batch.
#include "battle/rules/btl_commit.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_num_queue.hpp"
#include "battle/rules/btl_play_steps.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"

namespace {

constexpr int32_t kEffHeal = 35, kEffRevived = 10, kEffMiss = 5, kEffSpellCrit = 33, kEffCritOwn = 31, kEffCritFoe = 32,
                  kEffGuard = 42, kEffDodge = 41, kEffTurnedBack = 34, kEffCharge = 37;
constexpr int32_t kSeHit = 94, kSeHitEnemy = 95, kSeCritOwn = 41, kSeCritFoe = 42, kSeHeal = 57, kSeMiss = 40,
                  kSeState10 = 56, kSeState7 = 55, kSeState8 = 54, kSeCharge = 37;
// The hit sound by the element of the skill that struck.
constexpr int32_t kElementSounds[7] = {-1, 52, 48, 51, 47, 50, 83};
constexpr int32_t kChargeValue = 422;

// The one sound of a batch: a critical's before a hit, recovery or status sound, before a miss; and the charge's.
struct Sounds {
    int32_t crit = -1, main = -1, miss = -1;
    bool charge = false;
    void play() const {
        btl_play_sound(crit >= 0 ? crit : main >= 0 ? main : miss);
        if (charge) btl_play_sound(kSeCharge);
    }
};

uint32_t reaction(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_REACTION);
}
int32_t last_skill_on(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_LAST_SKILL_ON);
}

// A unit struck while it holds the charge-on-hit mark gains charge: the state itself, then a level at falling
// chances.
bool gain_charge(uint8_t* u) {
    uint8_t* e = btl_status_find(u, kStatusTension);
    if (!e) {
        btl_status_add(u, kStatusTension, kStatusPermanentTurns, 0, kChargeValue);
        return true;
    }
    const uint8_t level = e[STATUS::OFF_LEVEL];
    const int32_t chance = level == 0 ? 50 : level == 1 ? 25 : level == 2 ? 12 : 0;
    if (chance == 0 || !btl_draw_below(chance)) return false;
    e[STATUS::OFF_LEVEL] = static_cast<uint8_t>(level + 1);
    return true;
}

void struck(uint8_t* u, uint32_t code, Sounds& s) {
    const int32_t id = btl_unit::id(u);
    const uint8_t* attacker = chr_get_by_id(plat::rd_i32(u, CHR::OFF_LAST_ATTACKER));
    btl_eff_start_kind19(id, attacker ? btl_unit::id(attacker) : 0);
    s.main = btl_unit_is_enemy(u) ? kSeHitEnemy : kSeHit;
    if (code == kReactSpellCritical) btl_eff_start(kEffSpellCrit, id);
    if (code == kReactCritical) {
        const bool own = attacker ? !btl_unit_is_enemy(attacker) : btl_unit_is_enemy(u);
        btl_eff_start(own ? kEffCritOwn : kEffCritFoe, id);
        s.crit = own ? kSeCritOwn : kSeCritFoe;
    }
    if (plat::rd_u32(u, CHR::OFF_CHARGE_HIT_MARK) != 0) {
        plat::wr_u32(u, CHR::OFF_CHARGE_HIT_MARK, 0);
        if (gain_charge(u)) {
            btl_eff_start(kEffCharge, id);
            s.charge = true;
        }
    }
    const int32_t element = skl_stat_index(last_skill_on(u));
    if (element >= 1 && element <= 6) s.main = kElementSounds[element];
}

// The reaction of one unit the commit touched; false when there was nothing to show.
bool react(uint8_t* u, Sounds& s) {
    const int32_t id = btl_unit::id(u);
    const uint32_t code = reaction(u);
    const bool gauge = btl_play_gauge(u);
    if (code == kReactNone && !gauge) return false;
    if (plat::rd_u32(u, CHR::OFF_REFLECTED_MARK) != 0) {
        btl_eff_start(kEffTurnedBack, id);
        return true;
    }
    switch (code) {
    case kReactDamaged:
    case kReactCritical:
    case kReactSpellCritical:
        struck(u, code, s);
        break;
    case kReactHealed:
        btl_eff_start(kEffHeal, id);
        s.main = kSeHeal;
        break;
    case kReactRevived:
        btl_eff_start(kEffRevived, id);
        s.main = kSeHeal;
        break;
    case kReactMissed:
        btl_eff_start(kEffMiss, id);
        s.miss = kSeMiss;
        break;
    case kReactState1:
    case kReactRobbed:
        btl_popup_status10(u, last_skill_on(u));
        s.main = kSeState7;
        break;
    case kReactState2:
    case kReactCalled:
        btl_popup_status11(u, last_skill_on(u));
        s.main = kSeState8;
        break;
    case kReactState3:
        btl_popup_status10(u, last_skill_on(u));
        s.main = kSeHeal;
        break;
    case kReactInflicted:
        btl_popup_status11(u, last_skill_on(u));
        s.main = kSeState10;
        break;
    case kReactGuarded:
    case kReactGuarded + 1: // 14, which nothing writes, shows as a guard
        btl_eff_start(kEffGuard, id);
        s.miss = kSeMiss;
        break;
    case kReactDodged:
        btl_eff_start(kEffDodge, id);
        s.miss = kSeMiss;
        break;
    default:
        break;
    }
    return true;
}

} // namespace

bool btl_play_gauge(const uint8_t* u) {
    const int64_t hp = btl_unit::hp(u), work = btl_unit::hp_work(u);
    if (hp == work && btl_unit::mp(u) == btl_unit::mp_work(u)) return false;
    // The log's outcome chooses the gauge's mode: harm shows the first.
    if (btl_log_real.outcome == 0)
        btl_eff_bar_mp(btl_unit::id(u), work - hp);
    else
        btl_eff_bar_hp(btl_unit::id(u), work - hp);
    return true;
}

int32_t btl_play_commit() {
    btl_log_cur = &btl_log_real;
    btl_log_commit();
    btl_num_flush();
    const BTL_LOG& log = btl_log_real;
    Sounds s;
    bool shown = false;
    for (int32_t i = 0; i < log.affected_count && i < BTL_LOG_IDS; i++) {
        uint8_t* u = chr_get_by_id(log.affected[i]);
        if (!u) continue;
        if (btl_unit::hp(u) > btl_unit::hp_work(u)) btl_damage_count++;
        shown = react(u, s) || shown;
    }
    for (int32_t i = 0; i < log.other_count && i < BTL_LOG_IDS; i++) {
        uint8_t* u = chr_get_by_id(log.others[i]);
        if (!u) continue;
        btl_play_gauge(u);
        btl_eff_start(kEffHeal, btl_unit::id(u));
        s.main = kSeHeal;
        shown = true;
    }
    s.play();
    return shown ? kPlayCommitWait : kPlayLevelUp;
}
