/*
 * Sends the party of a map out and brings it home, keeping the map record, the members and the
 * play statistics in step. One shared start and one shared clear serve both dispatch and
 * exploration, with the states and counters that differ passed in. A start takes the map by id,
 * while clearing and releasing work on haken_cur_map, which has to be set before them. Units left
 * in an away state with no such trip on any map are made ready again by the unstick calls.
 */
#include "quest/haken_party.hpp"
#include "data/clock.hpp"

#include <cstring>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_power.hpp"
#include "quest/haken_result.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_regen.hpp"
#include "shell/common/numbers.hpp"

namespace {

int32_t member(const uint8_t* r, uint32_t i) {
    return plat::rd_i32(r, TIZU::OFF_PARTY + 4 * i);
}

// Walks all the slots and not just the stored party size, and passes over empty slots and ids
// without a unit, so gaps in the party do no harm.
template <typename Fn> void each_member(const uint8_t* r, Fn fn) {
    for (uint32_t i = 0; i < TIZU::PARTY_MAX; i++)
        if (const int32_t id = member(r, i))
            if (uint8_t* u = chr_get_by_id(id)) fn(u);
}

// The base is a unit or SYS_PARA, and the offset must be that of a 64-bit counter.
void bump(uint8_t* base, uint32_t off) {
    plat::wr_i64(base, off, add_cap64(plat::rd_i64(base, off), 1));
}

// The leader is member 0. A map with a party size of 0 has none, whatever id its first slot holds.
bool is_leader(int32_t status, int32_t unit_id) {
    for (int32_t i = 0; i < tizu_count(); i++) {
        const uint8_t* r = tizu_at(i);
        if (tizu_in_use(r) && plat::rd_i32(r, TIZU::OFF_STATUS) == status &&
            plat::rd_i32(r, TIZU::OFF_PARTY_SIZE) != 0 && member(r, 0) == unit_id)
            return true;
    }
    return false;
}

// The id must not be 0, because empty slots hold 0 and would match.
int32_t map_of_unit(int32_t status, int32_t unit_id) {
    for (int32_t i = 0; i < tizu_count(); i++) {
        const uint8_t* r = tizu_at(i);
        if (!tizu_in_use(r) || plat::rd_i32(r, TIZU::OFF_STATUS) != status) continue;
        for (uint32_t k = 0; k < TIZU::PARTY_MAX; k++)
            if (member(r, k) == unit_id) return plat::rd_i32(r, TIZU::OFF_ID);
    }
    return 0;
}

// What differs between the two kinds of trip. In each pair of counters, the maou one is for maps
// of record kind 1 and the tizu one for all others.
struct Trip {
    int32_t status;
    uint32_t unit_state;
    int32_t (*duration)(const uint8_t*);
    uint32_t tally_tizu, tally_maou; // the members' tallies
    uint32_t stat_tizu, stat_maou;   // the play statistics
};
constexpr Trip kHaken = {TIZU::ST_HAKEN,      CHR::STATE_DISPATCHED,   haken_duration,         CHR::OFF_TIZU_HAKEN,
                         CHR::OFF_MAOU_HAKEN, SP::OFF_STAT_TIZU_HAKEN, SP::OFF_STAT_MAOU_HAKEN};
constexpr Trip kTansaku = {TIZU::ST_TANSAKU,         CHR::STATE_EXPLORING,  tansaku_duration,
                           CHR::OFF_TIZU_TANSAKU,    CHR::OFF_MAOU_TANSAKU, SP::OFF_STAT_TIZU_TANSAKU,
                           SP::OFF_STAT_MAOU_TANSAKU};

// The party must already stand in the record, since the members to send off are read from it.
void start(int32_t id, const Trip& trip) {
    uint8_t* r = tizu_find(id);
    if (!r) return;
    const bool maou = tizu_rec_kind(r) == 1;
    plat::wr_u64(r, TIZU::OFF_CLOCK_START, clock_stamp_get());
    // Stored now so that the length stays the same for the whole trip: the clocks read this field
    // before they work out a duration.
    plat::wr_i32(r, TIZU::OFF_LENGTH, trip.duration(r));
    // Clears this one bit and keeps the others.
    r[TIZU::OFF_STATE] &= static_cast<uint8_t>(~TIZU::S_REGENERATED);
    plat::wr_i32(r, TIZU::OFF_STATUS, trip.status);
    // Turns and advances left are worked out from the trip counters, so a rest from an earlier
    // trip would falsify them.
    for (uint32_t off : {TIZU::OFF_TURNS, TIZU::OFF_ADVANCES, TIZU::OFF_TRIP_TURNS, TIZU::OFF_TRIP_ADVANCES})
        plat::wr_i32(r, off, 0);
    each_member(r, [&](uint8_t* u) {
        plat::wr_u32(u, CHR::OFF_STATE, trip.unit_state);
        std::memset(u + CHR::OFF_TRIP_WORDS, 0, CHR::TRIP_WORDS_LEN);
        siro_chr_leave_tamago(u);
        bump(u, maou ? trip.tally_maou : trip.tally_tizu);
    });
    // Counts once for the trip, while the tallies above go up once for each member.
    if (sys_para) bump(sys_para, maou ? trip.stat_maou : trip.stat_tizu);
}

// The unit comes home and rests, as a unit knocked out of a battle does (code 1 after a failure).
void come_home(uint8_t* u, int32_t code) {
    plat::wr_u32(u, CHR::OFF_BATTLE_FLAG, 0);
    // A success leaves the mark as it was and does not clear it.
    if (code) plat::wr_u16(u, CHR::OFF_KO_MARK, 1);
    plat::wr_u16(u, CHR::OFF_FACE_OFFSET, 0);
    std::memset(u + CHR::OFF_TRIP_WORDS, 0, CHR::TRIP_WORDS_LEN);
    // These are 32-bit words. The mark and offset above are 16 bits wide and the turn count below
    // 64, so they need writes of their own.
    for (uint32_t off : {CHR::OFF_WAIT_COUNT, CHR::OFF_AGAIN_WORDS, CHR::OFF_NO_TALLY, CHR::OFF_WORD_5192,
                         CHR::OFF_LIFT_MARK, CHR::OFF_DEFENCE_MARK, CHR::OFF_MAP_JOB_POINTS, CHR::OFF_MISSION_MARK})
        plat::wr_u32(u, off, 0);
    plat::wr_i64(u, CHR::OFF_TURN_COUNT, 0);
    // Comes last, so that nothing it sets in the unit is wiped by the clearing above.
    chr_rest_start(u, code);
}

// Ends the trip on haken_cur_map as a success. When that map is not found, no flag or counter
// changes.
void clear(uint8_t flag, uint32_t stat_tizu, uint32_t stat_maou, uint32_t tally_tizu, uint32_t tally_maou) {
    uint8_t* r = tizu_find(haken_cur_map);
    if (!r) return;
    // Read before tizu_regen_start works on the record, so that the counters go by the kind of map
    // that was cleared.
    const bool maou = tizu_rec_kind(r) == 1;
    // Added to the other flags, so a map cleared by dispatch and by exploration keeps both marks.
    r[TIZU::OFF_FLAGS] |= flag;
    tizu_rec_count_clear(r);
    plat::wr_i32(r, TIZU::OFF_TRIP_TURNS, 0);
    plat::wr_i32(r, TIZU::OFF_TRIP_ADVANCES, 0);
    tizu_regen_start(r);
    if (sys_para) bump(sys_para, maou ? stat_maou : stat_tizu);
    // The members are read after tizu_regen_start, so this relies on that call leaving the party
    // slots in place.
    each_member(r, [&](uint8_t* u) {
        come_home(u, 0);
        bump(u, maou ? tally_maou : tally_tizu);
    });
}

// A single map in use with this status stops the whole repair, since the units in that state may
// then belong to its party.
void unstick(int32_t status, uint32_t unit_state) {
    for (int32_t i = 0; i < tizu_count(); i++)
        if (tizu_in_use(tizu_at(i)) && plat::rd_i32(tizu_at(i), TIZU::OFF_STATUS) == status) return;
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || !plat::rd_u32(u, CHR::OFF_IN_USE) || plat::rd_u32(u, CHR::OFF_STATE) != unit_state) continue;
        // The unit is ready at once, without the rest that come_home starts.
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
        std::memset(u + CHR::OFF_TRIP_WORDS, 0, CHR::TRIP_WORDS_LEN);
    }
}

} // namespace

bool haken_is_leader(int32_t unit_id) {
    return is_leader(TIZU::ST_HAKEN, unit_id);
}
bool tansaku_is_leader(int32_t unit_id) {
    return is_leader(TIZU::ST_TANSAKU, unit_id);
}
int32_t haken_map_of_unit(int32_t unit_id) {
    return map_of_unit(TIZU::ST_HAKEN, unit_id);
}
int32_t tansaku_map_of_unit(int32_t unit_id) {
    return map_of_unit(TIZU::ST_TANSAKU, unit_id);
}

void haken_start(int32_t id) {
    start(id, kHaken);
}
void tansaku_start(int32_t id) {
    start(id, kTansaku);
}

void haken_clear() {
    clear(TIZU::F_CLEARED_HAKEN, SP::OFF_STAT_TIZU_HAKEN_CLEARS, SP::OFF_STAT_MAOU_HAKEN_CLEARS,
          CHR::OFF_TIZU_HAKEN_WINS, CHR::OFF_MAOU_HAKEN_WINS);
}
void tansaku_clear() {
    // A unit has one exploration tally for both kinds of map, so the same offset is passed twice.
    // The play statistics still keep the two apart.
    clear(TIZU::F_CLEARED_TANSAKU, SP::OFF_STAT_TIZU_TANSAKU_CLEARS, SP::OFF_STAT_MAOU_TANSAKU_CLEARS,
          CHR::OFF_TANSAKU_WINS, CHR::OFF_TANSAKU_WINS);
}

// Brings the party home as a failure: code 1 sets the mark on each member and is passed on to the
// rest. No clear flag, clear count or win tally changes.
void haken_release() {
    uint8_t* r = tizu_find(haken_cur_map);
    if (!r) return;
    each_member(r, [](uint8_t* u) { come_home(u, 1); });
    tizu_regen_start(r);
    plat::wr_i32(r, TIZU::OFF_TRIP_TURNS, 0);
    plat::wr_i32(r, TIZU::OFF_TRIP_ADVANCES, 0);
}

// Status and unit state must be the pair that kHaken sets. With a mismatched pair, units still on
// a trip could be made ready.
void haken_unstick() {
    unstick(TIZU::ST_HAKEN, CHR::STATE_DISPATCHED);
}
void tansaku_unstick() {
    unstick(TIZU::ST_TANSAKU, CHR::STATE_EXPLORING);
}
