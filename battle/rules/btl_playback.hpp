// The playback of an action: after an execution has filled the real action log, it shows the log frame by frame
// and carries out, in the order the player sees them, the start of the action, the payment of its costs, bonus
// notices, the commit with its numbers, gauges and reactions, the after-step, drops, defeats with their rewards,
// calls for help, second counters and level-ups.
#pragma once
#include <cstddef>
#include <cstdint>

// The playback's states; the appearance of new enemies shares them (400-410).
enum BtlPlayState : int32_t {
    kPlayNone = -1, // nothing to play
    kPlayIdle = 0,
    kPlayStart = 10,
    kPlayStartWait = 15,
    kPlayPay = 16,
    kPlayCommit = 20,
    kPlayCommitWait = 25,
    kPlayDrops = 26,
    kPlayDropsWait = 27,
    kPlayDefeats = 30,
    kPlayDefeatsWait = 35,
    kPlayDefeatDrops = 40,
    kPlayDefeatDropsWait = 45,
    kPlayLevelUp = 100,
    kPlayLevelUpWait = 110,
    kPlayEnd = 200,
    kPlayBonusNotice = 300,
    kPlayAppear = 400,
    kPlayAppearBlink = 401,
    kPlayAppearStand = 402,
    kPlayAppearDone = 410,
    kPlayCastleStrike = 1000,
    kPlayCastleDamage = 1020,
    kPlayCastleWait = 1025,
};

// The playback's state: 10 starts an action's playback, -1 has nothing to play.
extern int32_t btl_play_state;
// Frames an effect wait has waited; every wait gives up after 300.
extern int32_t btl_play_timer;
// The bonus skill met among the actors (134, 449, 457, 496 or 507), 0 when none.
extern int32_t btl_play_bonus_skill;
// The unit whose speech balloon announces drops.
extern int32_t btl_play_speaker;
// Items dropped by the enemies an action defeats; each defeated unit drops one at most.
constexpr int32_t BTL_DEFEAT_DROP_MAX = 768;
extern int32_t btl_defeat_drops[BTL_DEFEAT_DROP_MAX];
extern int32_t btl_defeat_drop_count;
// Units gathered for the battle scene after an action: those who call a companion for help and those who strike
// back once more. 4,096 bytes each; emptied when the defeats are shown.
constexpr int32_t BTL_PLAY_LIST_MAX = 1024;
extern int32_t btl_call_list[BTL_PLAY_LIST_MAX];
extern int32_t btl_call_count;
extern int32_t btl_counter2_list[BTL_PLAY_LIST_MAX];
extern int32_t btl_counter2_count;
// Units whose HP fell in the playbacks of the current unit's action (the battle scene clears it).
extern int32_t btl_damage_count;

// One step a frame; 1 when the playback is over (the state stays at its end value), else 0.
int32_t btl_playback_update();
// The castle strike on `rows` rows (1-5) from the chosen cell's row: every enemy there that is not a chest.
void btl_castle_strike_begin(int32_t cell, int32_t rows);
// An item found goes into the bag or, marked for sale, is sold at once (its price to the gold); `text` gets the line
// that says so.
void btl_item_take(int32_t item, char* text, size_t size);
// The item a defeated enemy drops, added to the defeat drops; 0 for none.
int32_t btl_defeat_drop(uint8_t* unit);
