// Expansion of packed images as the texture pool does it on every picture load: a full-screen picture with
// alpha, stored as literals (the worst case) and as long runs, and a palette picture. The floor: a full-screen
// picture copied into a block of its size taken and given back as the expander's canvas is.
#include <benchmark/benchmark.h>

#include <cstring>

#include "gfx/texfile.hpp"
#include "shell/common/memory.hpp"
#include "tests/gfx/texfile_builder.hpp"

namespace texfile_bench {

// Builds packed pictures in memory and times texfile_tenkai on them. A picture is made row by row,
// the rows are packed into planes, and img.bytes() gives the finished file image, which expand()
// then unpacks repeatedly. The pictures are built as arguments to expand(), before its timed loop
// starts, so their construction is not measured.
Bytes colour_picture(uint32_t w, uint32_t h, bool runs) {
    PackedImage img;
    img.width = w, img.height = h, img.origin_x = 0, img.origin_y = 0;
    const uint32_t ids[4] = {TEXFILE_CHANNEL_RED, TEXFILE_CHANNEL_GREEN, TEXFILE_CHANNEL_BLUE, TEXFILE_CHANNEL_ALPHA};
    for (int p = 0; p < 4; p++) {
        std::vector<Bytes> rows;
        for (uint32_t y = 0; y < h; y++) {
            if (runs) {
                Bytes r;
                // Each pair is a control byte and a value: 129 repeats the value 128 times, so a
                // 1280-pixel row takes 10 pairs, 20 bytes. The width must be a multiple of 128, or
                // the last run would pass the row's end.
                for (uint32_t x = 0; x < w; x += 128) r.insert(r.end(), {129, static_cast<uint8_t>(x + y + p)});
                rows.push_back(r);
            } else {
                Bytes r(w);
                // Neighbouring pixels differ by 7 modulo 256, so no two in a row are equal and
                // there is nothing to run-length pack.
                for (uint32_t x = 0; x < w; x++) r[x] = static_cast<uint8_t>(x * 7 + y * 3 + p);
                rows.push_back(literal_row(r));
            }
        }
        img.planes.push_back({ids[p], packed_plane(rows)});
    }
    return img.bytes();
}

// One plane of palette indices instead of four colour planes; x ^ y is cut to its low 8 bits, so
// each index stays within 0 to 255 even at 512 pixels.
Bytes palette_picture(uint32_t w, uint32_t h) {
    PackedImage img;
    img.type = TEXFILE_TYPE_PALETTE;
    img.width = w, img.height = h;
    img.palette.assign(TEXFILE_PALETTE_SIZE, 0x80);
    std::vector<Bytes> rows;
    for (uint32_t y = 0; y < h; y++) {
        Bytes r(w);
        for (uint32_t x = 0; x < w; x++) r[x] = static_cast<uint8_t>(x ^ y);
        rows.push_back(literal_row(r));
    }
    img.planes.push_back({0, packed_plane(rows)});
    return img.bytes();
}

void expand(benchmark::State& state, const Bytes& data) {
    for (auto _ : state) {
        uint8_t* tga = texfile_tenkai(data.data(), static_cast<uint32_t>(data.size()), nullptr);
        benchmark::DoNotOptimize(tga);
        // Each call returns a new buffer that the caller must free; the release is part of the
        // measured time.
        mem_free(tga);
    }
    // Counts packed input bytes, not expanded ones, so compare the run and literal pictures by
    // time rather than by throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}

void BM_ExpandScreenLiterals(benchmark::State& state) {
    expand(state, colour_picture(1280, 720, false));
}
void BM_ExpandScreenRuns(benchmark::State& state) {
    expand(state, colour_picture(1280, 720, true));
}
void BM_ExpandPalette512(benchmark::State& state) {
    expand(state, palette_picture(512, 512));
}

void BM_ScreenCopyFloor(benchmark::State& state) {
    // Four bytes for each pixel and 18 more: 3,686,418 bytes.
    const Bytes picture(1280u * 720u * 4u + 18u, 0x5A);
    for (auto _ : state) {
        auto* canvas = static_cast<uint8_t*>(mem_alloc_zeroed(static_cast<uint32_t>(picture.size()), "tga"));
        std::memcpy(canvas, picture.data(), picture.size());
        benchmark::DoNotOptimize(canvas);
        mem_free(canvas);
    }
}

BENCHMARK(BM_ScreenCopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandScreenLiterals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandScreenRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandPalette512)->Unit(benchmark::kMillisecond);

} // namespace texfile_bench
