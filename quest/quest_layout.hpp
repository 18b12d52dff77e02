// QUEST_DATA: one quest on offer or accepted (7,384 bytes, in TIZU_QUEST_BLOCK and saved as it stands), with the
// stage events that remember a quest's enemies between sorties. Little-endian byte images.
#pragma once
#include <cstdint>

#include "quest/tizu_layout.hpp"

namespace QUEST {
constexpr uint32_t SIZE = TQB::QUEST_SIZE;
constexpr uint32_t OFF_LEVEL = 0;       // u64
constexpr uint32_t OFF_DEFINITION = 32; // QUEST_PARA id; 0 for generated and trial quests
constexpr uint32_t OFF_ID = 36;         // 256..1023
constexpr uint32_t OFF_TURN_LIMIT = 48;
constexpr uint32_t OFF_IN_USE = 60;    // u8
constexpr uint32_t OFF_GENERATED = 61; // u8: generated and trial quests
constexpr uint32_t OFF_STAGE = 68;
constexpr uint32_t OFF_EVENT_COUNT = 336;
constexpr uint32_t OFF_EVENTS = 340; // EVENT_MAX x QEVENT
constexpr uint32_t EVENT_MAX = 40;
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
