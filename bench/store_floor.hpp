// The floor that the bag's list benchmarks are quoted against: copying the bound game's instance store once.
#pragma once
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/item_inst_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"

inline void instance_store_copy(benchmark::State& state) {
    std::vector<uint8_t> copy(SP::INST_STORE_COUNT * IINST::SIZE);
    for (auto _ : state) {
        std::memcpy(copy.data(), sys_para + SP::OFF_INST_STORE, copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
