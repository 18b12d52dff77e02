// Writing one full slot (every unit record in use: the whole 37 MB block, through a new file that replaces the old
// one), against a plain copy of the same bytes in memory and a plain write of them to a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/savefile.hpp"

namespace save_bench {

// Times moving the block at game_para by memory copy, by a synced file write and by
// save_slot_write. The benchmarks share one World, built on the first world() call outside any
// timed loop: it makes a temporary folder, binds the static block with slot 1 selected and marks
// the unit records as used. Each benchmark therefore calls world() before it touches game_para.
// The folder is removed when the static World is destroyed at program exit.
struct World {
    World() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qxsavebenchXXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        // mkdtemp replaces the six X's in place, so tmpl holds the real folder name only from here
        // on.
        folder = tmpl;
        std::snprintf(game_dir, sizeof(game_dir), "%s", folder.c_str());
        savefile_init();
        savefile_set_buffer(save_static_block());
        save_slot_set(1);
        save_bind();
        for (uint32_t slot = 0; slot < SAVE::CHR_COUNT; slot++)
            plat::wr_u32(game_para + SAVE::OFF_CHR_PARA + slot * CHR::SIZE, CHR::OFF_IN_USE, 1);
        copy.resize(SAVE::GAME_PARA_SIZE);
    }
    ~World() {
        savefile_reset();
        // With an error_code, remove_all reports a failure instead of throwing, which inside a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::vector<uint8_t> copy;
};

World& world() {
    static World w;
    return w;
}

void BM_CopyFullSlot(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        std::memcpy(w.copy.data(), game_para, SAVE::GAME_PARA_SIZE);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t{SAVE::GAME_PARA_SIZE} * state.iterations());
}
BENCHMARK(BM_CopyFullSlot)->Unit(benchmark::kMillisecond);

void BM_PlainFileWrite(benchmark::State& state) {
    World& w = world();
    const std::string path = w.folder + "/plain.bin";
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return state.SkipWithError("no file");
        std::fwrite(game_para, 1, SAVE::GAME_PARA_SIZE, f);
        // fflush hands the stdio buffer to the kernel and fsync waits for the storage; without
        // both, the time could leave out the disk.
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t{SAVE::GAME_PARA_SIZE} * state.iterations());
}
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond);

void BM_WriteFullSlot(benchmark::State& state) {
    world();
    for (auto _ : state) {
        save_slot_write();
        // SkipWithError does not leave the loop by itself, hence the return.
        if (save_status != 5) return state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(int64_t{SAVE::GAME_PARA_SIZE} * state.iterations());
}
BENCHMARK(BM_WriteFullSlot)->Unit(benchmark::kMillisecond);

} // namespace save_bench
