// The unit image cache over pictures in a test archive (aging, the kinds that never age, single and full entries,
// a full cache) and the digit-sheet numbers as the device draws them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../gfx/pool_fixture.hpp"
#include "data/chr_gfx.hpp"
#include "data/num_draw.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/gpu/null_device.hpp"

namespace {

struct ChrGfx : PoolFixture {
    void SetUp() override {
        PoolFixture::SetUp();
        std::vector<ArcEntry> e;
        for (const char* stem : {"K0100", "K0101", "K0102", "K0661"})
            e.push_back({std::string("CID_MON_SD_") + stem, solid_packed(8, 8, 0xFF112233)});
        for (const char* label :
             {"CID_MON_NORA_K0100", "CID_MON_Z_SD_K0100", "CID_MON_ZK_SD_K0100", "CID_MON_NORA_K0103"})
            e.push_back({label, solid_packed(8, 8, 0xFF445566)});
        mount(e);
        chr_gfx_reset();
    }
    void TearDown() override {
        chr_gfx_release_all();
        PoolFixture::TearDown();
    }
};

TEST_F(ChrGfx, OneAgedEntryIsReleasedPerTickAndTheSceneryNeverAges) {
    for (int32_t kind : {100, 101, 102, 661}) ASSERT_NE(chr_gfx_get(kind), nullptr) << kind;
    EXPECT_EQ(chr_gfx_used, 4);
    EXPECT_EQ(chr_gfx_find(101)->age, kChrGfxFreshAge);
    chr_gfx_age_tick();
    EXPECT_EQ(chr_gfx_find(101)->age, kChrGfxFreshAge - 1);

    for (int32_t kind : {100, 101, 102, 661}) chr_gfx_find(kind)->age = 0;
    const int32_t textures = tex_count;
    chr_gfx_age_tick();
    EXPECT_EQ(chr_gfx_find(100), nullptr);
    EXPECT_NE(chr_gfx_find(101), nullptr);
    EXPECT_NE(chr_gfx_find(102), nullptr);
    EXPECT_EQ(tex_count, textures - 4); // kind 100's main, field and two small pictures
    chr_gfx_age_tick();
    EXPECT_EQ(chr_gfx_find(101), nullptr);
    EXPECT_NE(chr_gfx_find(102), nullptr);
    chr_gfx_age_tick();
    EXPECT_EQ(chr_gfx_find(102), nullptr);
    for (int32_t i = 0; i < 20; i++) chr_gfx_age_tick();
    ASSERT_NE(chr_gfx_find(661), nullptr); // aged 0, kept
    EXPECT_EQ(chr_gfx_find(661)->age, 0);

    // A request refreshes the age; freed places are taken again before new ones.
    EXPECT_EQ(chr_gfx_get(101), &chr_gfx_cache[0]);
    EXPECT_EQ(chr_gfx_used, 4);
}

TEST_F(ChrGfx, SingleImageEntriesAreReloadedInFullWhenTheFullSetIsAsked) {
    CHR_GFX* e = chr_gfx_get_single(100);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, kChrGfxSingle);
    EXPECT_NE(e->field, nullptr);
    EXPECT_EQ(e->main, nullptr);
    e = chr_gfx_get(100);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, kChrGfxFull);
    EXPECT_NE(e->main, nullptr);
    EXPECT_NE(e->field, nullptr);
    EXPECT_NE(e->small_z, nullptr);
    EXPECT_NE(e->small_zk, nullptr);
    EXPECT_EQ(e->room, nullptr);

    // The main image alone; an existing entry is returned as it is.
    e = chr_gfx_get_main(101);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->field, nullptr);
    EXPECT_EQ(chr_gfx_get_main(100)->small_z, chr_gfx_find(100)->small_z);

    // Without its main image a kind gets no entry; without its field image a single entry still stands.
    EXPECT_EQ(chr_gfx_get(103), nullptr);
    EXPECT_EQ(chr_gfx_get_main(103), nullptr);
    EXPECT_EQ(chr_gfx_find(103), nullptr);
    e = chr_gfx_get_single(104);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->field, nullptr);

    chr_gfx_release_single();
    EXPECT_EQ(chr_gfx_find(104), nullptr);
    EXPECT_NE(chr_gfx_find(100), nullptr);
    chr_gfx_release_all();
    EXPECT_EQ(chr_gfx_used, 0);
    EXPECT_EQ(chr_gfx_find(100), nullptr);
}

TEST_F(ChrGfx, AFullCacheRefusesTheLoad) {
    for (int32_t i = 0; i < kChrGfxCount; i++) chr_gfx_cache[i] = {kChrGfxSingle, 5000u + i, 5, {}, {}, {}, {}, {}, {}};
    chr_gfx_used = kChrGfxCount;
    EXPECT_EQ(chr_gfx_slot_alloc(), nullptr);
    EXPECT_EQ(chr_gfx_get(100), nullptr);
    chr_gfx_cache[500].state = kChrGfxFree;
    EXPECT_EQ(chr_gfx_slot_alloc(), &chr_gfx_cache[500]);
    EXPECT_EQ(chr_gfx_get(100), &chr_gfx_cache[500]);
    chr_gfx_reset(); // the fake entries hold no textures
}

// The numbers: one quad per character as the device draws them.
struct Digit {
    float x, w;
    float u; // the source x in pixels
    bool smooth;
};

struct Numbers : PoolFixture {
    TEX_DATA* sheet = nullptr;
    void SetUp() override {
        PoolFixture::SetUp();
        mount({{"CID_DIGITS", solid_packed(256, 256, 0xFFFFFFFF)}});
        sheet = tex_load("CID_DIGITS");
        ASSERT_NE(sheet, nullptr);
        nd()->clear_draws();
    }
    static plat::gpu::NullDevice* nd() { return plat::gpu::as_null_device(Game3D::device); }
    // The quads drawn since the last call: left edge, width, source x and the filtering.
    std::vector<Digit> drawn() {
        std::vector<Digit> out;
        for (const plat::gpu::DrawRecord& d : nd()->draws()) {
            if (d.vertices.size() < 2 * 52) continue;
            float x0, x1, u0;
            std::memcpy(&x0, d.vertices.data(), 4);
            std::memcpy(&x1, d.vertices.data() + 52, 4);
            std::memcpy(&u0, d.vertices.data() + 20, 4);
            const bool smooth = d.sampler0[plat::gpu::SAMP_MAGFILTER] == plat::gpu::TEXF_LINEAR;
            // Positions stand half a pixel up and left; smoothing samples half a texel inside the source.
            out.push_back({x0 + 0.5f, x1 - x0, u0 * 256.0f - (smooth ? 0.5f : 0.0f), smooth});
        }
        nd()->clear_draws();
        return out;
    }
};

TEST_F(Numbers, MinusTwelveStartsAtXAndEachCharacterTakesItsCell) {
    num_draw_a(0, 2, -12, sheet, 10, 14, 16, 0, 100, 50);
    const std::vector<Digit> d = drawn();
    ASSERT_EQ(d.size(), 3u);
    // Drawn from the right: "2" at 120, "1" at 110, the minus sign at 100.
    EXPECT_FLOAT_EQ(d[0].x, 120);
    EXPECT_FLOAT_EQ(d[0].u, 32);
    EXPECT_FLOAT_EQ(d[1].x, 110);
    EXPECT_FLOAT_EQ(d[1].u, 16);
    EXPECT_FLOAT_EQ(d[2].x, 100);
    EXPECT_FLOAT_EQ(d[2].u, 160);
    for (const Digit& g : d) EXPECT_FLOAT_EQ(g.w, 10);

    struct Align {
        int32_t field, align;
        int64_t value;
        float leftmost;
    };
    const Align aligns[] = {
        {5, 0, 345, 120},                  // right end at 100 + 5 x 10
        {0, 1, 345, 85},                   // centred on 100
        {0, 2, 345, 100},                  // from 100
        {0, 7, 345, 70},                   // right end at 100
        {3, 0, 0, 120},                    // a zero is one digit
        {0, 2, -9000000000000000000, 100}, // 19 digits and the sign
    };
    for (const Align& a : aligns) {
        num_draw_a(a.field, a.align, a.value, sheet, 10, 14, 16, 0, 100, 50);
        const std::vector<Digit> g = drawn();
        ASSERT_FALSE(g.empty());
        EXPECT_FLOAT_EQ(g.back().x, a.leftmost) << a.value << " align " << a.align;
    }
}

TEST_F(Numbers, ASqueezedNumberKeepsItsAnchorAndIsSmoothed) {
    // Fitting: drawn exactly as num_draw_a, unsmoothed, and the left edge returned.
    EXPECT_EQ(num_draw_fit(4, 0, 1234, sheet, 10, 14, 16, 0, 100, 50, 40), 100);
    const std::vector<Digit> fits = drawn();
    num_draw_a(4, 0, 1234, sheet, 10, 14, 16, 0, 100, 50);
    const std::vector<Digit> plain = drawn();
    ASSERT_EQ(fits.size(), plain.size());
    for (size_t i = 0; i < fits.size(); i++) {
        EXPECT_FLOAT_EQ(fits[i].x, plain[i].x);
        EXPECT_FALSE(fits[i].smooth);
    }

    // 12345 in 40 pixels: 8 pixels a character, the source cells unchanged.
    EXPECT_EQ(num_draw_fit(5, 0, 12345, sheet, 10, 14, 16, 0, 100, 50, 40), 110); // right end stays at 150
    std::vector<Digit> d = drawn();
    ASSERT_EQ(d.size(), 5u);
    const float xs[] = {142, 134, 126, 118, 110};
    for (size_t i = 0; i < 5; i++) {
        EXPECT_FLOAT_EQ(d[i].x, xs[i]);
        EXPECT_FLOAT_EQ(d[i].w, 8);
        EXPECT_FLOAT_EQ(d[i].u, static_cast<float>(16 * (5 - i)));
        EXPECT_TRUE(d[i].smooth);
    }
    EXPECT_EQ(num_draw_fit(0, 1, 12345, sheet, 10, 14, 16, 0, 100, 50, 40), 80); // centred on 100
    EXPECT_EQ(drawn().back().x, 80);
    EXPECT_EQ(num_draw_fit(0, 2, -1234, sheet, 10, 14, 16, 0, 100, 50, 30), 100); // from 100
    d = drawn();
    EXPECT_FLOAT_EQ(d.back().x, 100);
    EXPECT_FLOAT_EQ(d.back().u, 160); // the minus sign, one squeezed cell left of the digits
    EXPECT_FLOAT_EQ(d[d.size() - 2].x, 106);
    EXPECT_EQ(num_draw_fit_b(0, 2, 12345, sheet, 10, 14, 16, 0, 100, 50, 40), 100);
    EXPECT_TRUE(drawn()[0].smooth);

    // A caller-given count of characters: four places for a two-digit number.
    EXPECT_EQ(num_draw_fit_c(4, 0, 12, sheet, 10, 0, 100, 50, 20, 4), 120);
    d = drawn();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FLOAT_EQ(d[0].x, 135);
    EXPECT_FLOAT_EQ(d[1].x, 130);
    // Centred on x 1,084.
    EXPECT_EQ(num_draw_c(123, sheet, 10), 1069);
}

// Squeezed or not, a number stays on its alignment's side of x: 12345 in cells of 10 at x 100, in a field of 5,
// given room for it (60) and squeezed into 40.
TEST_F(Numbers, EveryAlignmentKeepsItsSideOfXWhenSqueezed) {
    struct Case {
        int32_t align;
        int32_t plain_left, plain_right, squeezed_left, squeezed_right;
    };
    const Case cases[] = {
        {0, 100, 150, 110, 150}, // ending at the field's end
        {1, 75, 125, 80, 120},   // centred on x
        {2, 100, 150, 100, 140}, // starting at x
        {3, 50, 100, 60, 100},   // ending at x
        {7, 50, 100, 60, 100},   // any other value as 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        const struct {
            int32_t max_w, left, right;
        } widths[] = {{60, c.plain_left, c.plain_right}, {40, c.squeezed_left, c.squeezed_right}};
        for (const auto& w : widths) {
            SCOPED_TRACE(w.max_w);
            EXPECT_EQ(num_draw_fit(5, c.align, 12345, sheet, 10, 14, 16, 0, 100, 50, w.max_w), w.left);
            const std::vector<Digit> d = drawn();
            ASSERT_EQ(d.size(), 5u);
            EXPECT_FLOAT_EQ(d.back().x, static_cast<float>(w.left));       // the leftmost digit, drawn last
            EXPECT_FLOAT_EQ(d[0].x + d[0].w, static_cast<float>(w.right)); // the rightmost, drawn first
        }
    }
}

} // namespace
