// Stage events: a quest remembers the enemies of its stage so that a second sortie meets the same ones; a fixed
// quest takes them from its definition's table.
#include <cstring>

#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/stage_build.hpp"

namespace {

struct FixedEvent {
    int32_t kind;
    uint8_t column, row, type;
};
struct FixedEvents {
    int32_t definition;
    FixedEvent events[32];
};

// Definitions whose stages are laid out by hand; the others are drawn from the pick tables.
constexpr FixedEvents kQuestEventTable[] = {
    // The first quest a new party takes: one little slime in the column behind the cell before the first
    // formation cell, where a first sweep reaches it.
    {1, {{615, 2, 0, 2}}},
    // The meadow's patrol: two bats and their fire bird a few cells from the formation's cells, near enough for one
    // or two adventurers fresh from the tavern to reach and beat them within the quest's ten turns.
    {2, {{601, 4, 1, 2}, {601, 4, 3, 2}, {605, 6, 2, 3}}},
    // The pond's reflection: a copy of the first unit sent out, standing at the pond's edge within a walk and a
    // blow of the formation's first column.
    {110, {{1349, 5, 1, 2}}},
};
constexpr int32_t kFirstDefinition = 1, kLastDefinition = 120;

} // namespace

void quest_event_add(uint8_t* quest, int32_t type, int32_t column, int32_t row, int32_t kind, int64_t level,
                     int32_t item) {
    if (!quest) return;
    const uint32_t n = plat::rd_u32(quest, QUEST::OFF_EVENT_COUNT);
    if (n >= QUEST::EVENT_MAX) return;
    uint8_t* e = quest + QEVENT::at(n);
    std::memset(e, 0, QEVENT::SIZE);
    plat::wr_u32(e, QEVENT::OFF_LEVEL, static_cast<uint32_t>(level));
    plat::wr_i32(e, QEVENT::OFF_TYPE, type);
    plat::wr_i32(e, QEVENT::OFF_KIND, kind);
    plat::wr_i32(e, QEVENT::OFF_COLUMN, column);
    plat::wr_i32(e, QEVENT::OFF_ROW, row);
    plat::wr_i32(e, QEVENT::OFF_ITEM, item);
    plat::wr_u32(quest, QUEST::OFF_EVENT_COUNT, n + 1);
}

void quest_events_fixed(uint8_t* quest) {
    if (!quest || quest[QUEST::OFF_GENERATED]) return;
    const int32_t d = plat::rd_i32(quest, QUEST::OFF_DEFINITION);
    plat::wr_u32(quest, QUEST::OFF_EVENT_COUNT, 0);
    // The table covers definitions 1-120; a fixed quest beyond them has no events of its own.
    if (d < kFirstDefinition || d > kLastDefinition) return;
    for (const FixedEvents& f : kQuestEventTable) {
        if (f.definition != d) continue;
        for (const FixedEvent& e : f.events) {
            if (e.type == 0) break;
            quest_event_add(quest, e.type, e.column, e.row, e.kind, 0, 0);
        }
    }
}
