/*
 * Runs the regeneration that follows each use of a map. tizu_regen_start stamps the record with
 * the clock, fixes the length and zeroes two counters. The ticks then raise those counters on
 * every map in use, while elapsed minutes are worked out from the stamp only when asked for. A
 * finished map keeps its regenerating status until tizu_collect_regenerated sets it idle. The
 * functions that take an id are thin wrappers over helpers that take a record.
 */
#include "quest/tizu_regen.hpp"
#include "data/clock.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kClockSetBack = 999;
// Clock stamps count ten million ticks to the second.
constexpr uint64_t kTicksPerMinute = 10'000'000ull * 60;
// Far above the longest regeneration of 1,200 minutes, so the cap cannot hold back a map that is
// finished.
constexpr uint64_t kElapsedCap = 525'600; // a year of minutes

// Holds at INT32_MAX, since one more step would overflow.
void bump_i32(uint8_t* base, uint32_t off) {
    const int32_t v = plat::rd_i32(base, off);
    if (v < INT32_MAX) plat::wr_i32(base, off, v + 1);
}
void bump_i64(uint8_t* base, uint32_t off) {
    plat::wr_i64(base, off, add_cap64(plat::rd_i64(base, off), 1));
}
void stat_bump(uint32_t off) {
    if (sys_para) bump_i64(sys_para, off);
}

bool mission_running() {
    return sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0;
}

// The length fixed at the start wins over the current difficulty, so a plus value that rises later
// does not stretch a running regeneration. A stored 0 means none was fixed, and the difficulty is
// worked out afresh.
int32_t length_of(const uint8_t* r) {
    const int32_t d = plat::rd_i32(r, TIZU::OFF_LENGTH);
    return d != 0 ? d : tizu_difficulty(r);
}
int32_t turns_of(const uint8_t* r) {
    return tizu_turns_in(length_of(r));
}
// The advance limit is derived from the turn limit, not directly from the length.
int32_t advances_of(const uint8_t* r) {
    return tizu_advances_in(turns_of(r));
}

int32_t minutes_of(const uint8_t* r) {
    // A clock set back an hour or more below the latest time seen stops the minute clock.
    if (plat::rd_u64(r, TIZU::OFF_CLOCK_START) != 0 && clock_stamp_checked() > clock_stamp_get()) return kClockSetBack;
    return length_of(r);
}
int32_t minutes_left_of(const uint8_t* r) {
    const uint64_t stamp = clock_stamp_get();
    const uint64_t start = plat::rd_u64(r, TIZU::OFF_CLOCK_START);
    // The stamps are unsigned: with a start later than now, the subtraction below would wrap to a
    // huge elapsed time and finish the map at once.
    if (start > stamp) return kClockSetBack;
    // Part minutes are dropped: with a length of 90 and 59.5 minutes gone, 59 count and 31 are
    // left.
    const int64_t elapsed = static_cast<int64_t>(std::min((stamp - start) / kTicksPerMinute, kElapsedCap));
    return static_cast<int32_t>(std::max<int64_t>(minutes_of(r) - elapsed, 0));
}
int32_t turns_left_of(const uint8_t* r) {
    return tizu_left(turns_of(r), plat::rd_i32(r, TIZU::OFF_TURNS));
}
int32_t advances_left_of(const uint8_t* r) {
    return tizu_left(advances_of(r), plat::rd_i32(r, TIZU::OFF_ADVANCES));
}
bool regenerated(const uint8_t* r) {
    return minutes_left_of(r) == 0 || turns_left_of(r) == 0 || advances_left_of(r) == 0;
}
// The status test keeps a map that was already collected from being counted or collected again.
bool due(const uint8_t* r) {
    return tizu_in_use(r) && plat::rd_i32(r, TIZU::OFF_STATUS) == TIZU::ST_REGEN && regenerated(r);
}

// The party that fought: tallies of the battles they fought and won, and their knock-out marks cleared.
void party_tally(const uint8_t* r, bool won) {
    const bool maou = tizu_rec_kind(r) == 1;
    for (uint32_t i = 0; i < TIZU::PARTY_MAX; i++) {
        const int32_t unit_id = plat::rd_i32(r, TIZU::OFF_PARTY + 4 * i);
        // Id 0 marks an empty party slot, and a unit that can no longer be found is passed over in
        // the same way.
        uint8_t* u = unit_id ? chr_get_by_id(unit_id) : nullptr;
        if (!u) continue;
        bump_i64(u, maou ? CHR::OFF_MAOU_BATTLES : CHR::OFF_TIZU_BATTLES);
        if (won) bump_i64(u, maou ? CHR::OFF_MAOU_WINS : CHR::OFF_TIZU_WINS);
        plat::wr_u16(u, CHR::OFF_KO_MARK, 0);
    }
}

// A value of the map with that id; 0 for a missing map.
int32_t of_map(int32_t id, int32_t (*value)(const uint8_t*)) {
    const uint8_t* r = tizu_find(id);
    return r ? value(r) : 0;
}

// Adds up what fn returns for the maps in use. The ticks return 0 and ignore the sum; the count
// and the collection return 1 for a map that is due.
template <typename Fn> int32_t each_in_use(Fn fn) {
    int32_t n = 0;
    for (int32_t i = 0; i < tizu_count(); i++)
        if (uint8_t* r = tizu_at(i); tizu_in_use(r)) n += fn(r);
    return n;
}

} // namespace

// Example: plus 10, class ranks averaging 12, one star, kind 0 and prefix 27 give (10 + 6) * 5 =
// 80, then 92 with the mean, 92 * 125 / 100 = 115 with the star, and 115 + 240 = 355 with the
// prefix.
int32_t tizu_difficulty(const uint8_t* r) {
    int32_t sum = 0, ranked = 0;
    // Classes with rank 0 are left out of the mean instead of pulling it down.
    for (uint32_t k = 0; k < TIZU::CLASS_COUNT; k++)
        if (const int32_t rank = r[TIZU::class_rank(k)]) sum += rank, ranked++;
    const int64_t mean = ranked ? sum / ranked : 0;
    int64_t b = std::min<int64_t>(mul_clamp64(add_clamp64(plat::rd_i64(r, TIZU::OFF_PLUS), 6), 5), 600) + mean;
    if (tizu_rec_kind(r) == 1) b += 60;
    constexpr int64_t kStarPct[4] = {100, 125, 150, 200};
    // The table has four entries, so the star count must be 0 to 3.
    b = std::min<int64_t>(mul_clamp64(b, kStarPct[tizu_rec_stars(r)]) / 100, 600);
    // The prefix bonus comes after the cap of 600, so prefix 30 can reach 600 + 600 = 1,200.
    switch (r[TIZU::OFF_PREFIX]) {
    case 23:
    case 32:
        b += 300;
        break;
    case 27:
        b += 240;
        break;
    case 28:
        b += 360;
        break;
    case 29:
        b += 480;
        break;
    case 30:
        b += 600;
        break;
    case 31:
        b += 180;
        break;
    default:
        break;
    }
    // Only the low side needs a bound before narrowing: a very negative plus value could fall
    // below the 32-bit range, while the top is already limited.
    return static_cast<int32_t>(std::max<int64_t>(b, INT32_MIN));
}

void tizu_regen_start(uint8_t* r) {
    plat::wr_u64(r, TIZU::OFF_CLOCK_START, clock_stamp_get());
    plat::wr_i32(r, TIZU::OFF_LENGTH, tizu_difficulty(r));
    r[TIZU::OFF_STATE] &= static_cast<uint8_t>(~TIZU::S_REGENERATED);
    plat::wr_i32(r, TIZU::OFF_STATUS, TIZU::ST_REGEN);
    plat::wr_i32(r, TIZU::OFF_TURNS, 0);
    plat::wr_i32(r, TIZU::OFF_ADVANCES, 0);
}

// Maps that are not regenerating tick too, which does no harm because tizu_regen_start zeroes the
// turn count. It leaves the trip count alone.
void tizu_tick_turn() {
    each_in_use([](uint8_t* r) {
        bump_i32(r, TIZU::OFF_TURNS);
        bump_i32(r, TIZU::OFF_TRIP_TURNS);
        return 0;
    });
}

void tizu_tick_advance() {
    // Advances made during a mission do not count, though battle turns still do.
    if (mission_running()) return;
    each_in_use([](uint8_t* r) {
        bump_i32(r, TIZU::OFF_ADVANCES);
        bump_i32(r, TIZU::OFF_TRIP_ADVANCES);
        return 0;
    });
}

void tizu_battle_clear(int32_t id) {
    uint8_t* r = tizu_find(id);
    if (!r) return;
    r[TIZU::OFF_FLAGS] |= TIZU::F_CLEARED_BATTLE;
    tizu_rec_count_clear(r);
    tizu_regen_start(r);
    const uint32_t stars = tizu_rec_stars(r);
    if (tizu_rec_kind(r) == 0) {
        stat_bump(SP::OFF_STAT_TIZU_BATTLES);
        stat_bump(SP::OFF_STAT_TIZU_WINS);
        stat_bump(SP::OFF_STAT_TIZU_CLEARS);
        // The counters by stars are 8 bytes each and lie side by side, one for each star count.
        stat_bump(SP::OFF_STAT_TIZU_BY_STARS + 8 * stars);
        if (sys_para) bump_i32(sys_para, SP::OFF_TRIAL_COUNTER);
    } else {
        stat_bump(SP::OFF_STAT_MAOU_BATTLES);
        stat_bump(SP::OFF_STAT_MAOU_WINS);
        stat_bump(SP::OFF_STAT_MAOU_CLEARS);
        stat_bump(SP::OFF_STAT_MAOU_BY_STARS + 8 * stars);
        // This must stay after tizu_regen_start: the regeneration now beginning uses the old plus
        // value, and the raised one counts from the next use.
        bump_i64(r, TIZU::OFF_PLUS);
        constexpr uint32_t kSpecialClears[4] = {SP::OFF_STAT_MAOU33_CLEARS, SP::OFF_STAT_MAOU34_CLEARS,
                                                SP::OFF_STAT_MAOU35_CLEARS, SP::OFF_STAT_MAOU36_CLEARS};
        const int32_t prefix = r[TIZU::OFF_PREFIX];
        if (prefix >= 33 && prefix <= 36) stat_bump(kSpecialClears[prefix - 33]);
    }
    party_tally(r, true);
}

// A battle that ends without a win still costs a full regeneration, but the cleared flag and the
// plus value stay as they are.
void tizu_battle_end(int32_t id) {
    uint8_t* r = tizu_find(id);
    if (!r) return;
    tizu_regen_start(r);
    // Each kind counts on the other's counter; the records only ever show the sum.
    stat_bump(tizu_rec_kind(r) == 0 ? SP::OFF_STAT_MAOU_BATTLES : SP::OFF_STAT_TIZU_BATTLES);
    party_tally(r, false);
}

int32_t tizu_regen_minutes(int32_t id) {
    return of_map(id, minutes_of);
}
int32_t tizu_regen_turns(int32_t id) {
    return of_map(id, turns_of);
}
int32_t tizu_regen_advances(int32_t id) {
    return of_map(id, advances_of);
}
int32_t tizu_regen_minutes_left(int32_t id) {
    return of_map(id, minutes_left_of);
}
int32_t tizu_regen_turns_left(int32_t id) {
    return of_map(id, turns_left_of);
}
int32_t tizu_regen_advances_left(int32_t id) {
    return of_map(id, advances_left_of);
}
// Asks only the three clocks and not the status, unlike tizu_count_regenerated.
bool tizu_is_regenerated(int32_t id) {
    const uint8_t* r = tizu_find(id);
    return r && regenerated(r);
}

int32_t tizu_count_regenerated() {
    return each_in_use([](uint8_t* r) { return due(r) ? 1 : 0; });
}

void tizu_collect_regenerated() {
    each_in_use([](uint8_t* r) {
        if (!due(r)) return 0;
        plat::wr_i32(r, TIZU::OFF_STATUS, TIZU::ST_IDLE);
        plat::wr_i32(r, TIZU::OFF_TURNS, 0);
        plat::wr_i32(r, TIZU::OFF_ADVANCES, 0);
        // Covers the 8-byte clock start and the 4 bytes after it.
        std::memset(r + TIZU::OFF_CLOCK_START, 0, 12);
        r[TIZU::OFF_STATE] |= TIZU::S_REGENERATED;
        return 1;
    });
}
