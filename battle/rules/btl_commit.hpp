// The commit of an action log: every chance the resolution left open is rolled, the amounts are picked and applied
// to the units' working HP and MP, the numbers to show are queued, each unit gets its reaction code, and drops are
// gathered; a simulation only records what would happen. The after-step, run once the playback has shown the
// commit, applies the status changes and makes the working HP and MP current.
#pragma once
#include <cstdint>

// Items gathered by one commit (steals, and the drop-on-hit ability), shown and handed out by the playback.
constexpr int32_t BTL_DROP_MAX = 32;
extern int32_t btl_drop_list[BTL_DROP_MAX];
extern int32_t btl_drop_count;

// Reaction codes (`chr_reaction`) the commit writes and the playback shows.
enum BtlReaction : uint32_t {
    kReactNone = 0,
    kReactDamaged = 1,
    kReactCritical = 2,
    kReactSpellCritical = 3,
    kReactHealed = 4,
    kReactRevived = 5,
    kReactMissed = 6,
    kReactState1 = 7, // a state took hold, by the result's first, second or third message counter
    kReactState2 = 8,
    kReactState3 = 9,
    kReactInflicted = 10,
    kReactTurnedBack = 11,
    kReactRobbed = 12,
    kReactGuarded = 13,
    kReactDodged = 15,
    kReactCalled = 16,
};

// The acting unit's real action (btl_actor aiming at btl_act_aim): executed into the real log, the playback set to
// start (or to nothing when nobody was reached).
void btl_exec_actor();
void btl_log_commit();
void btl_log_after();
