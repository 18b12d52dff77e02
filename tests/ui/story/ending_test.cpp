// The ending on a fake clock: its rows at their ticks, the end, confirm from the second heroine page on, the slides
// and the shrinking, the title page's name plates and the icon strips.
#include <string>
#include <utility>
#include <vector>

#include "data/chr_gfx.hpp"
#include "gallery_fixture.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"

namespace {

struct Ending : GalleryFixture {
    void SetUp() override {
        GalleryFixture::SetUp();
        if (HasFatalFailure()) return;
        ending_setup();
    }
    // Frames at 60 a second: the clock at 16 ms a frame (and half a millisecond, so that the game reads whole
    // milliseconds however the seconds are rounded).
    int32_t step(uint32_t trg = 0) {
        ms += 16;
        frame_time_total = (static_cast<float>(ms) + 0.5f) / 1000.0f;
        key_trg = trg;
        const int32_t r = ending_update();
        key_trg = 0;
        win_update_all();
        return r;
    }
    // Frames until the ending runs `state` on `row`.
    bool run_to(int32_t row, int32_t state, int limit = 12000) {
        for (int i = 0; i < limit; i++) {
            if (ending_work.row == row && ending_work.state == state) return true;
            if (step()) return false;
        }
        return false;
    }
    static int32_t ticks_at(int32_t ms) { return ms % 1000 / 16 + 60 * (ms / 1000); }

    int32_t ms = 0;
};

TEST_F(Ending, AFakeClockTakesItThroughEveryRowToItsEndAtTick9600) {
    EXPECT_STREQ(bgm_last_name, "qx_ending.ogg");
    struct Start {
        int32_t row, before, at; // the ticks of the frame before the page began and of its first frame
    };
    std::vector<Start> starts;
    int32_t row = -1, last_tick = 0, result = 0;
    for (int i = 0; i < 12000 && !result; i++) {
        last_tick = ending_work.ticks;
        result = step();
        if (ending_work.row != row && ending_work.state != kEndingWait && ending_work.state != kEndingOver) {
            row = ending_work.row;
            starts.push_back({row, last_tick, ending_work.ticks});
        }
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(ending_work.row, 25);
    EXPECT_EQ(ending_work.ticks, 9600);
    EXPECT_LT(last_tick, 9600);
    EXPECT_EQ(ending_work.state, kEndingOver);
    EXPECT_EQ(bgm_last_name[0], '\0'); // the music stops with the end row
    EXPECT_EQ(step(), 1);              // and the ending stays over
    // Every page of rows 0-24 begins on the first frame at or after its row's start (the title page on the frame
    // after the one that clears the screen fade).
    ASSERT_EQ(starts.size(), 25u);
    for (const Start& st : starts) {
        SCOPED_TRACE(st.row);
        if (st.row > 0) {
            EXPECT_LT(st.before, ending_row_tbl[st.row].start);
        }
        EXPECT_GE(st.at, ending_row_tbl[st.row].start);
    }
}

TEST_F(Ending, ConfirmEndsItFromTheSecondHeroinePageOn) {
    ASSERT_TRUE(run_to(0, kEndingHold));
    EXPECT_EQ(step(KEY_CONFIRM), 0); // the title page
    ASSERT_TRUE(run_to(1, kEndingHold));
    EXPECT_EQ(step(KEY_CONFIRM), 0); // the first heroine page
    ASSERT_TRUE(run_to(2, kEndingWait));
    EXPECT_EQ(step(KEY_CONFIRM), 1); // the second one, before it has even begun
}

TEST_F(Ending, HeroinePagesSlideInFromEachSideInTurnAndShrinkAsTheyFade) {
    struct Slide {
        int32_t x, y;
    };
    const Slide from[] = {{-160, 0}, {0, 160}, {160, 0}, {0, -160}, {-160, 0}};
    for (int32_t r = 1; r <= 5; r++) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(run_to(r, kEndingFadeInStart));
        EXPECT_EQ(ending_work.off_x, from[r - 1].x);
        EXPECT_EQ(ending_work.off_y, from[r - 1].y);
        EXPECT_EQ(ending_work.page->x, from[r - 1].x); // the page sprite carries the slide
        step();
        step(); // eight pixels a frame toward the place
        EXPECT_EQ(ending_work.off_x, from[r - 1].x == 0 ? 0 : from[r - 1].x + (from[r - 1].x < 0 ? 8 : -8));
        ASSERT_TRUE(run_to(r, kEndingFadeOut));
        EXPECT_EQ(ending_work.off_x, 0);
        EXPECT_EQ(ending_work.off_y, 0);
        EXPECT_EQ(ending_work.zoom_x, 100);
        step();
        step();
        EXPECT_EQ(ending_work.zoom_x, 84); // eight per cent a frame
        EXPECT_EQ(ending_work.page->scale_y_pct, 84);
        EXPECT_LT(ending_work.page->a, 255);
    }
    // The staff pages stand in place at full size.
    ASSERT_TRUE(run_to(22, kEndingFadeIn));
    EXPECT_EQ(ending_work.off_x, 0);
    EXPECT_EQ(ending_work.off_y, 0);
    EXPECT_EQ(ending_work.zoom_x, 100);
}

TEST_F(Ending, TheTitlePageShowsItsFourNamePlatesInTurn) {
    struct Plate {
        int32_t src_y, h, y;
    };
    const Plate plates[] = {{0, 64, 392}, {64, 288, 280}, {480, 64, 392}, {544, 192, 328}};
    ASSERT_TRUE(run_to(0, kEndingHold));
    for (const Plate& p : plates) {
        const int32_t step_no = static_cast<int32_t>(&p - plates);
        SCOPED_TRACE(step_no);
        while (ending_work.plate_step == step_no && ending_work.plate_timer < 60) step();
        ASSERT_EQ(ending_work.plate_step, step_no);
        EXPECT_EQ(ending_work.plate->src_y, p.src_y);
        EXPECT_EQ(ending_work.plate->h, p.h);
        EXPECT_EQ(ending_work.plate->x, 96);
        EXPECT_EQ(ending_work.plate->y, p.y);
        EXPECT_EQ(ending_work.plate->a, 255);
        EXPECT_EQ(ending_work.plate->visible, 1);
        while (ending_work.plate_step == step_no) step();
    }
    EXPECT_EQ(ending_work.row, 0); // all four fit into the title page's hold
    ASSERT_TRUE(run_to(1, kEndingWait));
    EXPECT_EQ(ending_work.plate->visible, 0);
}

TEST_F(Ending, TheStripsRunThroughTheirListsOnceTheHeroinePagesBegin) {
    EXPECT_EQ(ending_work.list_count[kStripTop], 12);
    EXPECT_EQ(ending_work.list_count[kStripBottom], 11);
    ASSERT_TRUE(run_to(0, kEndingHold));
    EXPECT_EQ(ending_work.strips_on, 0); // not under the title page
    ASSERT_TRUE(run_to(1, kEndingFadeIn));
    EXPECT_EQ(ending_work.strips_on, 1);
    // Once its first icon has left the screen, a strip moves its first index on every 80 pixels.
    for (int i = 0; i < 400 && ending_work.strip_first[kStripBottom] == 0; i++) step();
    EXPECT_EQ(ending_work.strip_first[kStripBottom], 1);
    EXPECT_EQ(ending_work.strip_ofs[kStripBottom], 1280);
    chr_gfx_release_all();
    ending_draw_strips(ending_work.strips);
    // The icons on the screen take their pictures from the unit image cache, the top strip's first, each strip from
    // its first index on: the cache's entries in the order the kinds were first asked for.
    std::vector<uint32_t> kinds;
    for (int32_t i = 0; i < chr_gfx_used; i++) kinds.push_back(chr_gfx_cache[i].kind);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{
                         601, 602, 603, 604, 605, 661, 678, 679, 680, 737, 738, 600, // top
                         2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  1}));     // bottom, wrapping to its start
    for (int32_t i = 0; i < chr_gfx_used; i++) EXPECT_NE(chr_gfx_cache[i].main, nullptr) << i; // the demo's pictures
    ASSERT_TRUE(run_to(kEndingLogoRow, kEndingHold));
    step();
    EXPECT_EQ(ending_work.strips_on, 0); // they stop under the logo
}

// The unit image cache ages with the ending's frames: a picture that no strip shows is given back on the sixth
// frame after it was last asked for, while the icons the strips draw every frame keep theirs.
TEST_F(Ending, TheImageCacheAgesEveryFrameAndKeepsTheStripsIcons) {
    const CHR_GFX* left = chr_gfx_get_main(5); // a field unit's picture, asked for before the ending began
    ASSERT_NE(left, nullptr);
    for (int i = 0; i < kChrGfxFreshAge; i++) step(); // the title page: no strip runs
    ASSERT_EQ(chr_gfx_find(5), left);
    EXPECT_EQ(left->age, 0);
    const int32_t textures = tex_count;
    step();
    EXPECT_EQ(chr_gfx_find(5), nullptr);
    EXPECT_EQ(tex_count, textures - 1);

    // The frame's drawing follows each update, as the sprites are drawn after the top-level machine.
    const auto frame = [&] {
        step();
        ending_draw_strips(ending_work.strips);
    };
    ASSERT_TRUE(run_to(1, kEndingFadeIn));
    for (int i = 0; i < 600; i++) frame();
    ASSERT_EQ(ending_work.strips_on, 1);
    // Each strip kind drawn has one entry, asked for again this frame, and still the picture it was first given.
    std::vector<std::pair<uint32_t, const TEX_DATA*>> held;
    for (int32_t i = 0; i < chr_gfx_used; i++) {
        const CHR_GFX& g = chr_gfx_cache[i];
        if (g.state == kChrGfxFree) continue;
        EXPECT_EQ(g.age, kChrGfxFreshAge) << g.kind;
        held.emplace_back(g.kind, g.main);
    }
    ASSERT_GE(held.size(), 18u); // at least a screen's width of icons
    for (int i = 0; i < 120; i++) frame();
    for (const auto& [kind, main] : held) {
        const CHR_GFX* g = chr_gfx_find(static_cast<int32_t>(kind));
        ASSERT_NE(g, nullptr) << kind;
        EXPECT_EQ(g->main, main) << kind;
    }
}

TEST_F(Ending, ReleaseGivesBackEverythingAndIsHarmlessTwice) {
    const int32_t textures = tex_count;
    ending_release();
    for (int i = 0; i < 3; i++) win_tick_all();
    EXPECT_LT(tex_count, textures);
    EXPECT_EQ(ending_work.win, nullptr);
    const int32_t after = tex_count, sprites = spr_count;
    stand_in_calls().clear();
    ending_release();
    EXPECT_EQ(tex_count, after);
    EXPECT_EQ(spr_count, sprites);
    EXPECT_TRUE(stand_in_calls().empty()); // nothing loaded or asked again
}

} // namespace
