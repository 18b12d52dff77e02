/*
 * Works out how long an expedition lasts and how much of it is left. One set of helpers serves
 * both kinds of trip: the public calls hand over the duration function of their kind and the
 * helper that gives the value wanted. Turns are derived from minutes and advances from turns, so
 * one length drives all three clocks. The poll walks the map table and reports a trip as soon as
 * one clock stands at 0 or its party is broken.
 */
#include "quest/haken_clock.hpp"
#include "data/clock.hpp"

#include <algorithm>

#include "data/save.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_power.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"

namespace {

// Not 0, because 0 left means that a trip is over.
constexpr int32_t kMissing = 1;
constexpr int32_t kClockSetBack = 999;
// A stamp counts ten million ticks to the second, so a minute is 600,000,000 of them.
constexpr uint64_t kTicksPerMinute = 10'000'000ull * 60;
constexpr uint64_t kElapsedCap = 525'600; // a year of minutes

using Duration = int32_t (*)(const uint8_t*);

// A stored length comes first, so a trip under way keeps the one written at its start. A stored 0
// means there is none, and the duration is worked out now.
int32_t minutes_of(const uint8_t* r, Duration duration) {
    const int32_t d = plat::rd_i32(r, TIZU::OFF_LENGTH);
    return d != 0 ? d : duration(r);
}
int32_t turns_of(const uint8_t* r, Duration duration) {
    return tizu_turns_in(minutes_of(r, duration));
}
int32_t advances_of(const uint8_t* r, Duration duration) {
    return tizu_advances_in(turns_of(r, duration));
}

int32_t minutes_left_of(const uint8_t* r, Duration duration) {
    const uint64_t stamp = clock_stamp_get();
    const uint64_t start = plat::rd_u64(r, TIZU::OFF_CLOCK_START);
    // A local clock set back before the start stops the minute clock; turns and advances still bring the party
    // home.
    if (start > stamp) return kClockSetBack;
    // The unsigned subtraction relies on the check above, as a later start would wrap round to a
    // huge value. Part minutes are dropped: 12.9 minutes into a trip of 30 count as 12 and leave
    // 18.
    const int64_t elapsed = static_cast<int64_t>(std::min((stamp - start) / kTicksPerMinute, kElapsedCap));
    // An overdue trip stays at 0, the value the poll tests for, and does not go negative.
    return static_cast<int32_t>(std::max<int64_t>(minutes_of(r, duration) - elapsed, 0));
}
int32_t turns_left_of(const uint8_t* r, Duration duration) {
    return tizu_left(turns_of(r, duration), plat::rd_i32(r, TIZU::OFF_TRIP_TURNS));
}
int32_t advances_left_of(const uint8_t* r, Duration duration) {
    return tizu_left(advances_of(r, duration), plat::rd_i32(r, TIZU::OFF_TRIP_ADVANCES));
}

// The record is looked up here once for all the public calls, so the helpers can rely on a record
// that is not null.
int32_t of_map(int32_t id, Duration duration, int32_t (*value)(const uint8_t*, Duration)) {
    const uint8_t* r = tizu_find(id);
    return r ? value(r, duration) : kMissing;
}

// Looks at the party size and the first member only. A party without its leader is reported at
// once and does not wait for a clock.
bool party_broken(const uint8_t* r) {
    const int32_t size = plat::rd_i32(r, TIZU::OFF_PARTY_SIZE);
    const int32_t first = plat::rd_i32(r, TIZU::OFF_PARTY);
    return size == 0 || size > static_cast<int32_t>(TIZU::PARTY_MAX) || first < 1 || !chr_get_by_id(first);
}

// Goes in table order and stops at the first match, so when two trips are over, the second is
// reported only after the first has left this status.
int32_t find_returned(int32_t status, Duration duration) {
    for (int32_t i = 0; i < tizu_count(); i++) {
        const uint8_t* r = tizu_at(i);
        if (!tizu_in_use(r) || plat::rd_i32(r, TIZU::OFF_STATUS) != status) continue;
        if (party_broken(r) || minutes_left_of(r, duration) == 0 || turns_left_of(r, duration) == 0 ||
            advances_left_of(r, duration) == 0)
            return plat::rd_i32(r, TIZU::OFF_ID);
    }
    return 0;
}

} // namespace

int32_t haken_minutes(int32_t id) {
    return of_map(id, haken_duration, minutes_of);
}
int32_t haken_turns(int32_t id) {
    return of_map(id, haken_duration, turns_of);
}
int32_t haken_advances(int32_t id) {
    return of_map(id, haken_duration, advances_of);
}
int32_t haken_minutes_left(int32_t id) {
    return of_map(id, haken_duration, minutes_left_of);
}
int32_t haken_turns_left(int32_t id) {
    return of_map(id, haken_duration, turns_left_of);
}
int32_t haken_advances_left(int32_t id) {
    return of_map(id, haken_duration, advances_left_of);
}
int32_t tansaku_minutes(int32_t id) {
    return of_map(id, tansaku_duration, minutes_of);
}
int32_t tansaku_turns(int32_t id) {
    return of_map(id, tansaku_duration, turns_of);
}
int32_t tansaku_advances(int32_t id) {
    return of_map(id, tansaku_duration, advances_of);
}
int32_t tansaku_minutes_left(int32_t id) {
    return of_map(id, tansaku_duration, minutes_left_of);
}
int32_t tansaku_turns_left(int32_t id) {
    return of_map(id, tansaku_duration, turns_left_of);
}
int32_t tansaku_advances_left(int32_t id) {
    return of_map(id, tansaku_duration, advances_left_of);
}

// The status and the duration function must belong to the same kind of trip, since the duration
// sets the length when the record stores none.
int32_t haken_find_returned() {
    return find_returned(TIZU::ST_HAKEN, haken_duration);
}
int32_t tansaku_find_returned() {
    return find_returned(TIZU::ST_TANSAKU, tansaku_duration);
}
