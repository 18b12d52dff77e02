// A story line through the message window, against its floor: copying the line's bytes. Parsing the markup and
// laying out and revealing a whole page happen once a line, not once a frame, and stay in the microseconds.
// Measured (debug build): the copy 2 ns, the parse 0.3 us (about 120 times the copy), a page cleared, laid out and
// revealed 2.2 us (about 1,000 times the copy, most of it clearing the 64 x 512 cell grid): far inside a frame either
// way.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "ui/message/mes_window.hpp"

namespace mes_type_bench {

const char kLine[] = "NA00「ようこそ、ぼうけんのせかいへ！　きょうはSI0005いいてんきですね」[V_A]";

MES_WINDOW* page() {
    static std::unique_ptr<MES_WINDOW> w(new MES_WINDOW);
    std::memset(static_cast<void*>(w.get()), 0, sizeof(MES_WINDOW));
    w->kind = kMesKindLogPage; // no log, no voice
    w->columns = 32;
    w->keep_rows = 4;
    w->pitch_x = w->pitch_y = 26;
    mes_window_cur = w.get();
    return w.get();
}

static void BM_MesLineCopyFloor(benchmark::State& state) {
    char out[sizeof(kLine)];
    for (auto _ : state) {
        std::memcpy(out, kLine, sizeof(kLine));
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MesLineCopyFloor);

static void BM_ParseLine(benchmark::State& state) {
    static uint16_t codes[kMesCodeMax];
    char voice[kMesVoiceSize], speaker[kMesSpeakerSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(mes_parse_line(kLine, codes, voice, speaker, kMesNameKeep, 32));
    }
}
BENCHMARK(BM_ParseLine);

static void BM_ShowAndRevealAPage(benchmark::State& state) {
    MES_WINDOW* w = page();
    for (auto _ : state) {
        mes_window_clear();
        mes_show_line(kLine);
        mes_type_all();
        benchmark::DoNotOptimize(w->complete);
    }
    mes_window_cur = nullptr;
}
BENCHMARK(BM_ShowAndRevealAPage);

} // namespace mes_type_bench
