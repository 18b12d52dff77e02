// Hot paths of the file layer: the CRC of every pack lookup and LZSS decoding of a loaded block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "shell/common/engine_files.hpp"

static void BM_Crc32Path(benchmark::State& state) {
    const char path[] = "BGM\\QX_TITLE.OGG";
    for (auto _ : state) benchmark::DoNotOptimize(Crc32(path, sizeof(path) - 1));
}
BENCHMARK(BM_Crc32Path);

static void BM_LzssDecode64K(benchmark::State& state) {
    // Half literals, half back-references: a typical mix for image data.
    std::vector<uint8_t> in = {'L', 'Z', 'S', 'S', 0, 0, 0, 0};
    uint32_t decoded = 0;
    while (decoded < 65536) {
        in.push_back(0x55);
        for (int i = 0; i < 4; i++) {
            in.push_back(static_cast<uint8_t>(decoded));
            in.push_back(0xF0);
            in.push_back(0xF7);
            decoded += 11;
        }
    }
    in[4] = static_cast<uint8_t>(decoded);
    in[5] = static_cast<uint8_t>(decoded >> 8);
    in[6] = static_cast<uint8_t>(decoded >> 16);
    std::vector<uint8_t> out(decoded);
    for (auto _ : state) benchmark::DoNotOptimize(LzssDecode(in.data(), static_cast<uint32_t>(in.size()), out.data()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * decoded);
}
BENCHMARK(BM_LzssDecode64K);
