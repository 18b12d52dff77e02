/*
 * Gives the program its time through one replaceable ClockSource: counters and sleeps run on
 * monotonic time, dates on the system's wall clock. Each clock_ function that tells time or sleeps
 * goes through the source pointer, so installing another source changes them all together. Dates
 * travel as FileTime, counts of 100 ns since 1601, which are shifted to local time first and split
 * into calendar fields last. The filetime_ functions use no ClockSource and work on any stamp they
 * are given.
 */
#include "platform/clock.hpp"

#include <ctime>
#include <errno.h>

#include "platform/sys.hpp"

namespace plat {
namespace {

constexpr int64_t kFileTimeUnixOffset = 116444736000000000LL; // 1601 to 1970 in 100 ns

class RealClock final : public ClockSource {
public:
    int64_t monotonic_ns() override { return read(CLOCK_MONOTONIC); }
    int64_t unix_time_ns() override { return read(CLOCK_REALTIME); }
    void sleep_ms(uint32_t ms) override {
        // 1,500 ms becomes 1 second and 500,000,000 ns, as the nanosecond part must stay below one
        // second.
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // An interrupted nanosleep writes the time left back into ts, so the retry sleeps only the
        // remainder.
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
    }
    void sleep_until_ns(int64_t t) override {
        timespec ts{static_cast<time_t>(t / 1000000000LL), static_cast<long>(t % 1000000000LL)};
        // The deadline is absolute, so retrying with the same value does not lengthen the wait,
        // and a time already past returns at once. This call returns its error code directly
        // instead of setting errno.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
    }

private:
    static int64_t read(clockid_t id) {
        timespec ts;
        clock_gettime(id, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
};

RealClock real_clock;
// Not owned: an installed source must outlive its use, or be taken out by installing null, which
// brings the real clock back.
ClockSource* source = &real_clock;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(int64_t z, int& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 1 March of year 0. With years starting in March the leap day falls at the
    // very end, so month lengths need no leap-year case.
    z += 719468;
    // The Gregorian calendar repeats every 146,097 days, or 400 years. Subtracting 146,096 first
    // makes the division round down for negative days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 0 of 1970 gives year 1969, day of year 306 and month index
    // 10, which the lines below turn into 1 January 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, hence the extra 1.
    y = static_cast<int>(yy + (m <= 2));
}

} // namespace

void clock_install(ClockSource* s) {
    source = s ? s : &real_clock;
}

int64_t clock_perf_counter() {
    return source->monotonic_ns();
}
int64_t clock_look_ms() {
    return source->monotonic_look_ns() / 1000000;
}
int64_t clock_perf_frequency() {
    // One count is one nanosecond, matching clock_perf_counter.
    return 1000000000LL;
}
uint32_t clock_time_ms() {
    // The cut to 32 bits wraps after about 49.7 days; unsigned differences between two readings
    // stay right across one wrap.
    return static_cast<uint32_t>(source->monotonic_ns() / 1000000);
}
uint32_t clock_tick_count() {
    return static_cast<uint32_t>(source->monotonic_ns() / 1000000);
}
void clock_sleep(uint32_t ms) {
    source->sleep_ms(ms);
}
void clock_sleep_until(int64_t perf_counter) {
    source->sleep_until_ns(perf_counter);
}
int64_t clock_time() {
    return source->unix_time_ns() / 1000000000LL;
}

FileTime filetime_from_unix_ns(int64_t ns) {
    int64_t t = ns / 100 + kFileTimeUnixOffset;
    return t < 0 ? 0 : static_cast<FileTime>(t);
}

int64_t filetime_to_unix_ns(FileTime ft) {
    return (static_cast<int64_t>(ft) - kFileTimeUnixOffset) * 100;
}

FileTime clock_filetime_now() {
    return filetime_from_unix_ns(source->unix_time_ns());
}

FileTime filetime_to_local(FileTime utc) {
    time_t secs = static_cast<time_t>(filetime_to_unix_ns(utc) / 1000000000LL);
    tm local{};
    if (!localtime_r(&secs, &local)) return utc;
    // The offset is the one in force at that moment, daylight saving included; one hour, 3,600 s,
    // adds 36,000,000,000 ticks.
    int64_t shifted = static_cast<int64_t>(utc) + static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
    return shifted < 0 ? 0 : static_cast<FileTime>(shifted);
}

LocalTime filetime_to_fields(FileTime ft) {
    int64_t ticks = static_cast<int64_t>(ft);
    int64_t ms_total = ticks / 10000;
    int64_t secs = ms_total / 1000;
    int64_t days = secs / 86400 - 134774; // 1601-01-01 to 1970-01-01
    int64_t rem = secs % 86400;
    int y;
    unsigned m, d;
    civil_from_days(days, y, m, d);
    LocalTime lt{};
    lt.year = static_cast<uint16_t>(y);
    lt.month = static_cast<uint16_t>(m);
    lt.day = static_cast<uint16_t>(d);
    // The remainder is negative before 1970, so 11, which is 4 plus 7, keeps the sum positive: day
    // -1 gives 10 % 7 = 3, a Wednesday.
    lt.day_of_week = static_cast<uint16_t>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday (4)
    lt.hour = static_cast<uint16_t>(rem / 3600);
    lt.minute = static_cast<uint16_t>(rem / 60 % 60);
    lt.second = static_cast<uint16_t>(rem % 60);
    lt.milliseconds = static_cast<uint16_t>(ms_total % 1000);
    return lt;
}

LocalTime clock_local_time() {
    return filetime_to_fields(filetime_to_local(clock_filetime_now()));
}

bool filetime_to_fat(FileTime ft, uint16_t* date, uint16_t* time) {
    LocalTime lt = filetime_to_fields(ft);
    // The year has 7 bits counted from 1980, so 2107 is the last that fits; outside that span the
    // outputs stay untouched. 2 January 2000 packs to 10,274, and seconds are halved to fit 5
    // bits, so odd ones round down.
    if (lt.year < 1980 || lt.year > 2107) return false;
    *date = static_cast<uint16_t>(((lt.year - 1980) << 9) | (lt.month << 5) | lt.day);
    *time = static_cast<uint16_t>((lt.hour << 11) | (lt.minute << 5) | (lt.second / 2));
    return true;
}

bool clock_random_unstirred() {
    // The environment is read on the first call only; later changes to it have no effect.
    static const bool unstirred = env_switch_on("QX_STILL_RANDOM");
    return unstirred;
}

} // namespace plat
