// The floor that the unit and battle-rule benchmarks are quoted against: copying one unit record (registered once,
// beside the unit benchmarks).
#pragma once
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/chr_para_layout.hpp"

inline void BM_RecordCopy(benchmark::State& state) {
    std::vector<uint8_t> a(CHR::SIZE, 1), b(CHR::SIZE);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), CHR::SIZE);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
