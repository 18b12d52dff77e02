// A clock that moves only when the code sleeps or the test advances it; every sleep is recorded.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/clock.hpp"

class FakeClock final : public plat::ClockSource {
public:
    FakeClock() { plat::clock_install(this); }
    ~FakeClock() override { plat::clock_install(nullptr); }

    int64_t monotonic_ns() override {
        int64_t t = now_ns;
        now_ns += read_step_ns;
        return t;
    }
    int64_t monotonic_look_ns() override { return now_ns; }
    int64_t unix_time_ns() override { return wall_origin_ns + now_ns; }
    void sleep_ms(uint32_t ms) override {
        sleeps.push_back(ms);
        now_ns += static_cast<int64_t>(ms) * 1000000;
    }
    void sleep_until_ns(int64_t t) override {
        wakes.push_back(t);
        if (t > now_ns) now_ns = t;
    }
    void advance_ms(int64_t ms) { now_ns += ms * 1000000; }
    // Sets the wall clock so that the local time reads as the file time (100 ns since 1601).
    void set_local_filetime(uint64_t local) {
        const uint64_t zone = plat::filetime_to_local(local) - local; // the local zone's offset near that time
        wall_origin_ns = plat::filetime_to_unix_ns(local - zone) - now_ns;
    }

    int64_t now_ns = 0;
    int64_t read_step_ns = 0; // each read moves the clock on by this much, so that spinning code ends
    int64_t wall_origin_ns = 1767225600LL * 1000000000LL; // 2026-01-01 00:00 UTC
    std::vector<uint32_t> sleeps;
    std::vector<int64_t> wakes; // the ends of the sleeps to a fixed moment
};
