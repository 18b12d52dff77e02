/*
 * Manages the array of quest records inside tizu_quest_block: finding, allocating, removing and
 * reading them. The stored count marks how far the array is used, and the in-use byte tells which
 * of those records hold a quest. quest_alloc fills a gap or extends the count, and quest_compact
 * closes gaps and shortens it. Other code names a quest by its id, because positions change when
 * the array is compacted.
 */
#include "quest/quest_records.hpp"

#include <cstring>

#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"

namespace {

uint8_t* quest_area() {
    return tizu_quest_block + TQB::OFF_QUESTS;
}

bool id_taken(int32_t id) {
    for (int32_t i = 0; i < quest_count(); i++)
        if (quest_in_use(quest_at(i)) && plat::rd_i32(quest_at(i), QUEST::OFF_ID) == id) return true;
    return false;
}

int32_t field_of(int32_t id, uint32_t off) {
    const uint8_t* r = quest_find(id);
    return r ? plat::rd_i32(r, off) : 0;
}

} // namespace

// A stored count outside 0..kQuestStored is clamped, so loops over the records stay inside the
// array even with a bad value in the block.
int32_t quest_count() {
    if (!tizu_quest_block) return 0;
    const int32_t n = plat::rd_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT);
    return n < 0 ? 0 : n > kQuestStored ? kQuestStored : n;
}

uint8_t* quest_at(int32_t i) {
    if (i < 0 || i >= quest_count()) return nullptr;
    return quest_area() + i * QUEST::SIZE;
}

bool quest_in_use(const uint8_t* rec) {
    return rec && rec[QUEST::OFF_IN_USE] != 0;
}

int32_t quest_rec_kind(const uint8_t* rec) {
    return rec ? plat::rd_i32(rec, QUEST::OFF_KIND) : 0;
}

bool quest_rec_generated(const uint8_t* rec) {
    return rec && rec[QUEST::OFF_GENERATED] != 0;
}

// Generated quests are turned away first, since their definition field is 0 and would otherwise
// look up row 0.
const uint8_t* quest_rec_def(const uint8_t* rec) {
    if (!rec || quest_rec_generated(rec)) return nullptr;
    return quest_def(plat::rd_i32(rec, QUEST::OFF_DEFINITION));
}

const uint8_t* quest_def(int32_t def) {
    return def >= 0 && def < QUESTP::COUNT ? quest_para_get(def) : nullptr;
}

// Returns the first definition whose level equals the key, so among equal levels the lowest id
// wins; -1 if none matches.
int32_t quest_para_index(int64_t key) {
    for (int32_t d = 0; d < QUESTP::COUNT; d++)
        if (const uint8_t* q = quest_def(d); q && plat::rd_u32(q, QUESTP::OFF_LEVEL) == key) return d;
    return -1;
}

// The pointer holds only until the next quest_compact, which may move another quest into its
// place.
uint8_t* quest_find(int32_t id) {
    for (int32_t i = 0; i < quest_count(); i++) {
        uint8_t* r = quest_at(i);
        if (quest_in_use(r) && plat::rd_i32(r, QUEST::OFF_ID) == id) return r;
    }
    return nullptr;
}

// Gives the lowest id not in use, so the id of a removed quest is soon used again. 0 means that
// all are taken.
int32_t quest_new_id() {
    for (int32_t id = QUEST::ID_FIRST; id <= QUEST::ID_LAST; id++)
        if (!id_taken(id)) return id;
    return 0;
}

uint8_t* quest_alloc() {
    if (!tizu_quest_block) return nullptr;
    const int32_t n = quest_count();
    uint8_t* r = nullptr;
    for (int32_t i = 0; i < n && !r; i++)
        if (!quest_in_use(quest_at(i))) r = quest_at(i);
    if (!r) {
        // Only the saved records may hold quests, so an offer past them is refused rather than lost at saving.
        if (n >= kQuestStored) return nullptr;
        // The count must grow first, because quest_at refuses an index at or past it.
        plat::wr_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT, n + 1);
        r = quest_at(n);
    }
    const int32_t id = quest_new_id();
    // Wipes whatever the slot held before, so callers need to write only the fields their quest
    // uses.
    std::memset(r, 0, QUEST::SIZE);
    r[QUEST::OFF_IN_USE] = 1;
    plat::wr_i32(r, QUEST::OFF_ID, id);
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_NEW_QUEST_MARK, 1);
    return r;
}

// Wipes rec if one is given, then moves the remaining quests down in their order. With slots A,
// free, C, the quest C moves to slot 1, slot 2 is zeroed and the count becomes 2. Passing nullptr
// only closes gaps.
void quest_compact(uint8_t* rec) {
    if (!tizu_quest_block) return;
    if (rec) std::memset(rec, 0, QUEST::SIZE);
    int32_t kept = 0;
    for (int32_t i = 0; i < quest_count(); i++) {
        uint8_t* r = quest_at(i);
        if (!quest_in_use(r)) continue;
        // kept never exceeds i, so a move overwrites only a slot already visited.
        if (i != kept) std::memmove(quest_area() + kept * QUEST::SIZE, r, QUEST::SIZE);
        kept++;
    }
    std::memset(quest_area() + kept * QUEST::SIZE, 0, (kQuestStored - kept) * QUEST::SIZE);
    // Written after the loop, which still needs the old count to reach the last records.
    plat::wr_i32(tizu_quest_block, TQB::OFF_QUEST_COUNT, kept);
}

// Works because record ids start at 256, leaving 0 free to mean not on the board.
bool quest_has_fixed(int32_t def) {
    return quest_id_of_fixed(def) != 0;
}

int32_t quest_id_of_fixed(int32_t def) {
    for (int32_t i = 0; i < quest_count(); i++) {
        const uint8_t* r = quest_at(i);
        if (quest_in_use(r) && !quest_rec_generated(r) && plat::rd_i32(r, QUEST::OFF_DEFINITION) == def)
            return plat::rd_i32(r, QUEST::OFF_ID);
    }
    return 0;
}

int32_t quest_area_of(int32_t id) {
    return field_of(id, QUEST::OFF_AREA);
}
int32_t quest_client_of(int32_t id) {
    return field_of(id, QUEST::OFF_CLIENT);
}
int32_t quest_place_of(int32_t id) {
    return field_of(id, QUEST::OFF_PLACE);
}

bool quest_is_deliverable_kind(int32_t id) {
    const uint8_t* r = quest_find(id);
    if (!r) return false;
    switch (quest_rec_kind(r)) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 12:
    case 16:
    case 17:
    case 18:
        return true;
    default:
        return false;
    }
}
