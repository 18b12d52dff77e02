/*
 * Keeps the state of one special encounter in words of SYS_PARA and moves it between a running and
 * an ending phase. A start writes the kind and clears the won flag, a fallen unit sets that flag
 * once no stage unit is left, and the end acts only on a set flag. Arming enters the running phase
 * without a kind, and the tick takes an armed phase on to the ending one.
 */
#include "quest/encounter.hpp"

#include "battle/rules/btl_scene_calls.hpp"
#include "data/chr_para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/sound/sound.hpp"

namespace {

constexpr uint32_t kPhaseRunning = 1, kPhaseEnding = 2;
constexpr uint32_t kArmedByHolding = 1, kArmedAtOnce = 2;
constexpr int32_t kMusicGroup = 8, kMusicBoss = 7;
constexpr uint32_t kBossBeaten = 3, kBossSeen = 2;

// Reads as 0 while there is no record, so the queries below then answer no kind, not won and not
// in a mission without a check of their own.
uint32_t get(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
void set(uint32_t off, uint32_t v) {
    if (sys_para) plat::wr_u32(sys_para, off, v);
}
// Kind 0 passes too: this guards the index into the done words, not whether an encounter runs.
bool valid_kind(int32_t kind) {
    return kind >= 0 && kind <= kEncounterBoss;
}
bool in_mission() {
    return get(SP::OFF_MISSION_FLAG) != 0;
}
void disarm() {
    set(SP::OFF_ENCOUNTER_ARMING, 0);
    set(SP::OFF_ENCOUNTER_WORD_327, 0);
}

} // namespace

void encounter_start(int32_t kind) {
    if (!sys_para) return;
    set(SP::OFF_ENCOUNTER_KIND, static_cast<uint32_t>(kind));
    set(SP::OFF_ENCOUNTER_WON, 0);
    set(SP::OFF_ENCOUNTER_PHASE, kPhaseRunning);
    set(SP::OFF_ENCOUNTER_ARMING, kArmedAtOnce);
    set(SP::OFF_ENCOUNTER_WORD_327, 0);
    // The done words are indexed by kind, four bytes each, so the boss (4) uses the word 16 bytes
    // past the first.
    if (valid_kind(kind)) set(SP::OFF_ENCOUNTER_DONE + 4 * kind, 0);
    set(SP::OFF_ENCOUNTER_MUSIC, kind == kEncounterBoss ? kMusicBoss : kMusicGroup);
}

int32_t encounter_kind() {
    return static_cast<int32_t>(get(SP::OFF_ENCOUNTER_KIND));
}

bool encounter_is_boss() {
    return encounter_kind() == kEncounterBoss;
}

int32_t encounter_active() {
    return encounter_kind() ? static_cast<int32_t>(get(SP::OFF_ENCOUNTER_WON)) : 0;
}

bool encounter_boss_active() {
    return encounter_is_boss() && get(SP::OFF_ENCOUNTER_WON) != 0;
}

void encounter_end() {
    // The won flag is cleared below, so a second call does nothing.
    if (!sys_para || get(SP::OFF_ENCOUNTER_WON) == 0) return;
    // Taken before the kind word is cleared, since the done word and the music choice still need
    // it.
    const int32_t kind = encounter_kind();
    if (valid_kind(kind)) set(SP::OFF_ENCOUNTER_DONE + 4 * kind, 1);
    set(SP::OFF_ENCOUNTER_KIND, 0);
    set(SP::OFF_ENCOUNTER_WON, 0);
    set(SP::OFF_ENCOUNTER_PHASE, kPhaseEnding);
    disarm();
    if (kind >= 1 && kind <= 3) bgm_request(static_cast<BGM_TRACK>(get(SP::OFF_MUSIC_FIELD)));
}

void encounter_on_unit(uint8_t* unit) {
    if (!unit || !sys_para) return;
    // Read as unsigned, so a negative mark becomes huge and fails the upper bound.
    const uint32_t kind = plat::rd_u32(unit, CHR::OFF_STAGE_MARKER);
    if (kind < 1 || kind > static_cast<uint32_t>(kEncounterBoss)) return;
    // Each fallen unit asks again, and only one that leaves the count at 0 wins.
    if (chr_stage_units_alive_here() != 0) return;
    if (kind == static_cast<uint32_t>(kEncounterBoss)) set(SP::OFF_ENCOUNTER_BOSS_STATE, kBossBeaten);
    set(SP::OFF_ENCOUNTER_WON, 1);
}

void encounter_boss_seen() {
    set(SP::OFF_ENCOUNTER_BOSS_STATE, kBossSeen);
}

bool encounter_is_boss_unit() {
    return encounter_is_boss() && btl_actor == static_cast<int32_t>(get(SP::OFF_ENCOUNTER_BOSS_ID));
}

void encounter_arm() {
    if (!sys_para || in_mission() || !diff_is_hard_any()) return;
    // Both must be 0, so that a running or ending encounter is not armed over.
    if (get(SP::OFF_ENCOUNTER_PHASE) != 0 || encounter_kind() != 0) return;
    const int32_t threshold = diff_encounter_threshold();
    // With a threshold of 3, counts of 0 to 2 return here and 3 arms. A threshold of 0 is met by a
    // count of 0 and is marked as armed at once.
    if (plat::rd_i64(sys_para, SP::OFF_ENCOUNTER_HOLD) < threshold) return;
    set(SP::OFF_ENCOUNTER_PHASE, kPhaseRunning);
    set(SP::OFF_ENCOUNTER_ARMING, threshold == 0 ? kArmedAtOnce : kArmedByHolding);
    set(SP::OFF_ENCOUNTER_WORD_327, 0);
}

void encounter_tick() {
    // A phase armed under a threshold of 0 is left running here.
    if (!sys_para || in_mission() || !diff_is_hard_any() || diff_encounter_threshold() == 0) return;
    if (get(SP::OFF_ENCOUNTER_PHASE) != kPhaseRunning) return;
    set(SP::OFF_ENCOUNTER_PHASE, kPhaseEnding);
    disarm();
}
