// Script lines through the event runner's parser, against their floor: copying the line's bytes. A line is read
// once when the script reaches it, and a frame reads the lines up to the next text or wait, so these costs are per
// line, not per frame.
// Measured (dev build): the copy 1.2 ns; a text line 1.8 ns (about 1.5 times the copy); the command of the table's
// last row 0.8 us (about 700 times the copy: a search through every command name); a music name 0.26 us; the last
// script name 1.1 us (a search through all 527). Fifty commands before a frame's text stay under 50 us.
#include <benchmark/benchmark.h>

#include <cstring>

#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"

namespace event_parse_bench {

// The command whose row is the last of the table: the longest search.
const char kLast[] = "#MEDARU_LIST_OFF";
const char kText[] = "NA00「ようこそ、ぼうけんのせかいへ！」";

static void BM_EventLineCopyFloor(benchmark::State& state) {
    char out[sizeof(kLast)];
    for (auto _ : state) {
        std::memcpy(out, kLast, sizeof(kLast));
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EventLineCopyFloor);

static void BM_ParseTextLine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(event_parse_line(kText));
}
BENCHMARK(BM_ParseTextLine);

static void BM_ParseLastCommand(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(event_parse_line(kLast));
}
BENCHMARK(BM_ParseLastCommand);

static void BM_ParseMusicByName(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(event_parse_line("#BGM:ＶＢ＿街"));
}
BENCHMARK(BM_ParseMusicByName);

static void BM_LastScriptName(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mes_id_find("NAKAMA_526"));
}
BENCHMARK(BM_LastScriptName);

} // namespace event_parse_bench
