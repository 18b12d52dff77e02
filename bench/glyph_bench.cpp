// The glyph look-up that every drawn character goes through, against its floor: one read of a 65,536-entry
// table. A set of three sheets is searched in order, so a code on the last sheet costs three map reads. Measured:
// about 7 times the floor (25 ns against 4 ns a character), some 25 microseconds for a full screen of text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/tex_data.hpp"
#include "ui/toolkit/bitmap_font.hpp"

namespace glyph_bench {

TEX_DATA sheet_tex[3];
std::vector<uint16_t> maps[3];

FONT_SET* three_sheets() {
    FONT_SET* f = &font_sets[7];
    *f = FONT_SET{};
    f->used = 1;
    f->glyph_w = f->glyph_h = 26;
    f->pitch_x = f->pitch_y = 28;
    for (int s = 0; s < 3; s++) {
        sheet_tex[s].used = 1;
        maps[s].assign(kGlyphMapEntries, 0);
        // 600 characters a sheet, one after another in code order.
        for (int i = 1; i <= 600; i++)
            maps[s][static_cast<size_t>(0x8800 + s * 600 + i)] = static_cast<uint16_t>(i / 40 << 8 | i % 40);
        f->sheets[s].used = 1;
        f->sheets[s].tex = &sheet_tex[s];
        f->sheets[s].map = maps[s].data();
    }
    return f;
}

static void BM_TableReadFloor(benchmark::State& state) {
    three_sheets();
    uint32_t code = 0x8801;
    for (auto _ : state) {
        benchmark::DoNotOptimize(maps[2][code]);
        code = 0x8801 + (code * 7 + 1) % 1800;
    }
}
BENCHMARK(BM_TableReadFloor);

static void BM_GlyphLookup(benchmark::State& state) {
    FONT_SET* f = three_sheets();
    FONT_GLYPH g{};
    uint32_t code = 0x8801;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font_find_glyph(f, &g, static_cast<uint16_t>(code)));
        code = 0x8801 + (code * 7 + 1) % 1800;
    }
}
BENCHMARK(BM_GlyphLookup);

} // namespace glyph_bench
