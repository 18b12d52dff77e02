// The story events the game's own code asks for or looks at, by id: an event's id is its message id and the index
// of the byte of the world record that marks it seen (SP::OFF_EVENT_SEEN).
#pragma once
#include <cstdint>

constexpr int32_t kEventOpening = 51;      // a new game starts with it
constexpr int32_t kEventAfterEnding = 163; // played once the ending of the last battle is over

// The events whose seen bytes open the castle's facilities and the field's buttons.
constexpr int32_t kEventUnlockCastle = 392; // the castle, with the tavern's first offers
constexpr int32_t kEventUnlockShop = 393;
constexpr int32_t kEventUnlockQuestBoard = 394;
constexpr int32_t kEventUnlockForge = 395;
constexpr int32_t kEventUnlockSplitPot = 396;
constexpr int32_t kEventUnlockTreasureMaps = 398;
constexpr int32_t kEventUnlockMapCommands = 399; // dispatch, exploration and fusion
constexpr int32_t kEventUnlockAlchemy = 400;
constexpr int32_t kEventUnlockSpecialDrop = 401;
constexpr int32_t kEventUnlockJobAltar = 404;
constexpr int32_t kEventUnlockBreeding = 405;
constexpr int32_t kEventUnlockNewRooms = 406; // three new room types

// The medal exchange: a medal handed in, and once the medal board is full the exchanges with their confirmation
// and what follows it.
constexpr int32_t kEventMedalHandedIn = 412;
constexpr int32_t kEventMedalHandedInFull = 415;
constexpr int32_t kEventMedalConfirm = 416;
constexpr int32_t kEventMedalNext = 417; // another trade is possible
constexpr int32_t kEventMedalEnd = 418;
constexpr int32_t kEventMedalLast = 420; // no trade is possible any more
