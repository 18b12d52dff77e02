// QUEST_DATA, one quest on offer or under way (7,384 bytes, saved as it stands inside TIZU_QUEST_BLOCK).
// Little-endian byte image.
#pragma once
#include <cstdint>

#include "data/sys_para_layout.hpp"

namespace QUEST {
constexpr uint32_t SIZE = 7384;
constexpr uint32_t OFF_LEVEL = 0;          // i64 quest level
constexpr uint32_t OFF_GOLD_PAID = 8;      // i64 gold the player receives (kind 15: the price for the item)
constexpr uint32_t OFF_GOLD_DEMANDED = 16; // i64 gold the player must pay (kind 14)
constexpr uint32_t OFF_CREATED = 24;       // u64 local file time the offer was made
constexpr uint32_t OFF_DEF = 32;           // u32 definition id, 0 for generated and trial quests
constexpr uint32_t OFF_ID = 36;            // u32 instance id 256..1023
constexpr uint32_t OFF_TURN_LIMIT = 48;    // u32 turns of the quest's mission
constexpr uint32_t OFF_DAYS = 52;          // u32 advances on offer
constexpr uint32_t OFF_TIME_LIMIT = 56;    // u32 advances it stays on offer, 0 for ever
constexpr uint32_t OFF_IN_USE = 60;        // u8
constexpr uint32_t OFF_GENERATED = 61;     // u8, 1 for generated quests and trials
constexpr uint32_t OFF_ACCEPTED = 62;      // u8
constexpr uint32_t OFF_KIND = 64;          // u32 quest kind
constexpr uint32_t OFF_STAGE = 68;         // u32
constexpr uint32_t OFF_AREA = 72;          // u32 client kind 268..292 (trials 1330)
constexpr uint32_t OFF_PLACE = 76;         // u32 place type, a row of the place names
constexpr uint32_t OFF_CLIENT = 84;        // u32 client variant 0..22
constexpr uint32_t OFF_REWARD = 88;        // u32 reward item
constexpr uint32_t OFF_WANTED = 92;        // u32 item the client wants (kinds 13, 15)
// Trial fields.
constexpr uint32_t OFF_MEASURE = 96;     // u32 1..3, what a restriction trial counts
constexpr uint32_t OFF_TRIAL_KIND = 100; // u32 1..17
constexpr uint32_t OFF_BONUS_KIND = 104; // u32 0 none, 1 drops, 2 gold, 3 experience
constexpr uint32_t OFF_BAN_GOAL = 108;   // u32 goal of a restriction trial
constexpr uint32_t OFF_GOAL = 112;       // u32 goal of a goal trial
constexpr uint32_t OFF_FACTOR = 116;     // u32 bonus factor
// Stage events, filled by the stage builder.
constexpr uint32_t OFF_EVENT_COUNT = 336;
constexpr uint32_t OFF_EVENTS = 340;
constexpr uint32_t EVENT_SIZE = 176;
constexpr uint32_t EVENT_MAX = 40;

constexpr int32_t ID_FIRST = 256, ID_LAST = 1023;

static_assert(OFF_EVENTS + EVENT_MAX * EVENT_SIZE <= SIZE);
static_assert(SIZE == SP::QUEST_SIZE);
} // namespace QUEST
