// Clocks and sleeping: the performance counter, millisecond timers, calendar time and the Windows file-time and
// FAT date forms that the game's files store. Tests install a fake source so that timing is exact and instant.
#pragma once
#include <cstdint>

namespace plat {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual int64_t monotonic_ns() = 0; // any fixed origin
    // The same time, read for bookkeeping that never waits on it (how long a kept thing has lain unused): a test's
    // clock that moves on with every read need not move for it.
    virtual int64_t monotonic_look_ns() { return monotonic_ns(); }
    virtual int64_t unix_time_ns() = 0; // wall clock, UTC
    virtual void sleep_ms(uint32_t ms) = 0;
    virtual void sleep_until_ns(int64_t monotonic_ns) = 0; // returns at once when that moment has passed
};

// Installs a source for every function below; null restores the real clock.
void clock_install(ClockSource* source);

int64_t clock_perf_counter();   // ticks of clock_perf_frequency()
int64_t clock_look_ms();        // the monotonic time in ms, for bookkeeping alone (a look, not a read)
int64_t clock_perf_frequency(); // 1,000,000,000
uint32_t clock_time_ms();       // milliseconds, wrapping (the multimedia timer)
uint32_t clock_tick_count();    // milliseconds, wrapping (the system tick count)
void clock_sleep(uint32_t ms);
// Sleeps until the performance counter reaches the given value; a fixed end, so wake-ups add no drift.
void clock_sleep_until(int64_t perf_counter);
int64_t clock_time(); // calendar seconds since 1970

// Test-only: true when the environment holds QX_STILL_RANDOM=1. Played test flows set it so that the frame loop
// does not stir time into the game's generator, and what happens on the field follows the input alone.
bool clock_random_unstirred();

// A file time counts 100 ns since 1601-01-01 UTC.
using FileTime = uint64_t;
FileTime filetime_from_unix_ns(int64_t ns);
int64_t filetime_to_unix_ns(FileTime ft);
FileTime clock_filetime_now();
FileTime filetime_to_local(FileTime utc); // shifted by the local zone's offset at that time

// Calendar fields of a moment, as the system's local-time record holds them.
struct LocalTime {
    uint16_t year, month, day_of_week, day, hour, minute, second, milliseconds;
};
LocalTime clock_local_time();
LocalTime filetime_to_fields(FileTime ft); // no zone shift

// FAT date and time words of a (local) file time; false outside the years 1980-2107.
bool filetime_to_fat(FileTime ft, uint16_t* date, uint16_t* time);

} // namespace plat
