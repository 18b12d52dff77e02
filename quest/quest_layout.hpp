// QUEST_DATA: one quest on offer or accepted (7,384 bytes, in TIZU_QUEST_BLOCK and saved as it stands), with the
// stage events that remember a quest's enemies between sorties. Little-endian byte images.
#pragma once
#include <cstdint>

#include "data/sys_para_layout.hpp"
#include "quest/tizu_layout.hpp"

namespace QUEST {
constexpr uint32_t SIZE = TQB::QUEST_SIZE;
constexpr uint32_t OFF_LEVEL = 0;          // i64 quest level
constexpr uint32_t OFF_GOLD_PAID = 8;      // i64 gold the player receives (kind 15: the price for the item)
constexpr uint32_t OFF_GOLD_DEMANDED = 16; // i64 gold the player must pay (kind 14)
constexpr uint32_t OFF_CREATED = 24;       // u64 local file time the offer was made
constexpr uint32_t OFF_DEFINITION = 32;    // QUEST_PARA id; 0 for generated and trial quests
constexpr uint32_t OFF_ID = 36;            // 256..1023
constexpr uint32_t OFF_TURN_LIMIT = 48;    // turns of the quest's mission
constexpr uint32_t OFF_DAYS = 52;          // advances on offer
constexpr uint32_t OFF_TIME_LIMIT = 56;    // advances it stays on offer, 0 for ever
constexpr uint32_t OFF_IN_USE = 60;        // u8
constexpr uint32_t OFF_GENERATED = 61;     // u8: generated and trial quests
constexpr uint32_t OFF_ACCEPTED = 62;      // u8
constexpr uint32_t OFF_KIND = 64;          // quest kind
constexpr uint32_t OFF_STAGE = 68;
constexpr uint32_t OFF_AREA = 72;   // client kind 268..292 (trials 1330)
constexpr uint32_t OFF_PLACE = 76;  // place type, a row of the place names
constexpr uint32_t OFF_CLIENT = 84; // client variant 0..22
constexpr uint32_t OFF_REWARD = 88; // reward item
constexpr uint32_t OFF_WANTED = 92; // item the client wants (kinds 13, 15)
// Trial fields.
constexpr uint32_t OFF_MEASURE = 96;     // 1..3, what a restriction trial counts
constexpr uint32_t OFF_TRIAL_KIND = 100; // 1..17
constexpr uint32_t OFF_BONUS_KIND = 104; // 0 none, 1 drops, 2 gold, 3 experience
constexpr uint32_t OFF_BAN_GOAL = 108;   // goal of a restriction trial
constexpr uint32_t OFF_GOAL = 112;       // goal of a goal trial
constexpr uint32_t OFF_FACTOR = 116;     // bonus factor
// Stage events, filled by the stage builder.
constexpr uint32_t OFF_EVENT_COUNT = 336;
constexpr uint32_t OFF_EVENTS = 340; // EVENT_MAX x QEVENT
constexpr uint32_t EVENT_MAX = 40;

constexpr int32_t ID_FIRST = 256, ID_LAST = 1023;
static_assert(SIZE == SP::QUEST_SIZE);
} // namespace QUEST

// A stage event: one enemy or boss of the quest's stage.
namespace QEVENT {
constexpr uint32_t SIZE = 176;
constexpr uint32_t OFF_LEVEL = 0; // the low 32 bits of the enemy level
constexpr uint32_t OFF_TYPE = 72; // TYPE_ENEMY, TYPE_BOSS; 0 no unit
constexpr uint32_t OFF_KIND = 76;
constexpr uint32_t OFF_COLUMN = 80;
constexpr uint32_t OFF_ROW = 84; // grid row
constexpr uint32_t OFF_ITEM = 88;
constexpr uint32_t TYPE_ENEMY = 2, TYPE_BOSS = 3;

constexpr uint32_t at(uint32_t i) {
    return QUEST::OFF_EVENTS + i * SIZE;
}
static_assert(QUEST::OFF_EVENTS + QUEST::EVENT_MAX * SIZE <= QUEST::SIZE);
} // namespace QEVENT
