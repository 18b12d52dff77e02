// The conversation window: where its text and sprites go, and the test mode passing the word between its halves.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "battle/scene/btl_font.hpp"
#include "gallery_fixture.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/game3d.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "png_file.hpp"
#include "screen_capture.hpp"
#include "shell/input/key_words.hpp"
#include "ui/story/kaiwa.hpp"

namespace {

struct Kaiwa : GalleryFixture {
    void TearDown() override {
        kais_test_leave();
        btl_font_release();
        DeleteFontMgr();
        GalleryFixture::TearDown();
    }
    static std::vector<std::string> calls_starting(const std::string& head) {
        std::vector<std::string> out;
        for (const std::string& c : stand_in_calls())
            if (c.rfind(head, 0) == 0) out.push_back(c);
        return out;
    }
    static std::string tex_name(const SPR_DATA* s) { return s && s->tex ? s->tex->name : ""; }
    void SetUp() override {
        GalleryFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CreateFontMgr());
        btl_font_create();
        ASSERT_NE(btl_font_20, nullptr);
    }
    // The lines of ink in a window's picture: rows with drawn pixels, grouped where they touch, each with its
    // columns; and the commonest colour of the ink.
    struct Line {
        int32_t top, left, right;
    };
    struct Ink {
        std::vector<Line> lines;
        uint32_t commonest = 0;
    };
    static Ink ink_of(WIN_DATA* win) {
        Ink ink;
        void* bits = nullptr;
        int32_t pitch = 0;
        uint32_t w = 0, h = 0;
        plat::gpu::Format f{};
        CTexture* t = win->target->texture;
        if (!t->Lock(nullptr, &bits, &pitch, &w, &h, &f)) return ink;
        std::map<uint32_t, int> colours;
        bool in_line = false;
        for (uint32_t y = 0; y < h; y++) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
            int32_t left = -1, right = -1;
            for (uint32_t x = 0; x < w; x++)
                if (row[x] >> 24) {
                    if (left < 0) left = static_cast<int32_t>(x);
                    right = static_cast<int32_t>(x) + 1;
                    colours[row[x]]++;
                }
            if (left < 0) {
                in_line = false;
                continue;
            }
            if (!in_line) ink.lines.push_back({static_cast<int32_t>(y), left, right});
            in_line = true;
            Line& l = ink.lines.back();
            l.left = std::min(l.left, left), l.right = std::max(l.right, right);
        }
        t->Unlock();
        int best = 0;
        for (const auto& [c, n] : colours)
            if (n > best) best = n, ink.commonest = c;
        return ink;
    }
    // One frame of the test mode as the scene runs it: its update, then both halves placed.
    static void mode_frame(uint32_t trg = 0) {
        key_trg = trg;
        kais_test_update();
        kais_place(&kais_test_half[0]);
        kais_place(&kais_test_half[1]);
        key_trg = 0;
    }
};

// Each 32-byte part of the text is drawn on its own line, one under the other at the half's text place, since drawn
// at one place as written they would cover each other, in the battle's bold dark-brown outline text.
TEST_F(Kaiwa, TheThreeSegmentsAreDrawnOneUnderTheOther) {
    KAIS_HALF half;
    kais_create(&half, 1, 0, 0, 426, 40);
    ASSERT_NE(half.win, nullptr);
    struct Case {
        const char* text;
        std::vector<int32_t> ends; // the right end of each line's ink, to a character
    };
    const Case cases[] = {
        {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ",
         {40 + 16 * 20, 40 + 16 * 20, 40 + 6 * 20}},
        {"Aあいうえおかきくけこさしすせそたち", {40 + 10 + 15 * 20, 40 + 2 * 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        kais_draw_text(&half, c.text);
        const Ink ink = ink_of(half.win);
        ASSERT_EQ(ink.lines.size(), c.ends.size());
        for (size_t k = 0; k < c.ends.size(); k++) {
            EXPECT_NEAR(ink.lines[k].top, 20 + 26 * static_cast<int32_t>(k), 4) << "line " << k;
            EXPECT_NEAR(ink.lines[k].left, 40, 3) << "line " << k;
            EXPECT_NEAR(ink.lines[k].right, c.ends[k], 14) << "line " << k;
        }
        EXPECT_EQ(ink.commonest, 0xFF481812u) << "alpha 255, red 72, green 24, blue 18";
    }
    kais_release(&half);
}

TEST_F(Kaiwa, TheTestModePassesTheWordBetweenTheHalves) {
    const int32_t sprites = spr_count;
    kais_test_enter();
    KAIS_HALF& left = kais_test_half[0];
    KAIS_HALF& right = kais_test_half[1];
    mode_frame(); // the left speaker with the first test portrait
    EXPECT_EQ(tex_name(left.portrait), "CID_TEST_CHR_00");
    EXPECT_EQ(left.portrait->visible, 1);
    EXPECT_EQ(left.portrait->x, 0);
    EXPECT_EQ(left.portrait->y, 80);
    EXPECT_EQ(left.portrait->w, 800);
    EXPECT_EQ(left.portrait->h, 640);
    EXPECT_EQ(left.portrait->priority, 60);
    EXPECT_EQ(left.portrait->mirror, 0);
    EXPECT_EQ(tex_name(left.board), "CID_SERIFU_ITA_2");
    EXPECT_EQ(left.board->x, 426);
    EXPECT_EQ(left.board->y, 500);
    EXPECT_EQ(left.board->priority, 61);
    EXPECT_EQ(left.text->tex, left.win->target);
    EXPECT_EQ(left.text->priority, 63);
    EXPECT_EQ(left.text->src_w, 400);
    EXPECT_EQ(left.text->filter, 1);
    EXPECT_EQ(right.portrait->visible, 0);
    EXPECT_EQ(right.board->visible, 0);

    mode_frame(KEY_CONFIRM); // the right speaker, mirrored, with the next portrait; the left board goes
    EXPECT_EQ(tex_name(right.portrait), "CID_TEST_CHR_01");
    EXPECT_EQ(right.portrait->x, 480);
    EXPECT_EQ(right.portrait->mirror, 1);
    EXPECT_EQ(right.portrait->priority, 59);
    EXPECT_EQ(tex_name(right.board), "CID_SERIFU_ITA_REV");
    EXPECT_EQ(right.board->x, 458);
    EXPECT_EQ(left.board->visible, 0);
    EXPECT_EQ(left.text->visible, 0);
    EXPECT_EQ(left.portrait->visible, 1);

    mode_frame(KEY_CONFIRM); // the left speaker again
    EXPECT_EQ(tex_name(left.portrait), "CID_TEST_CHR_02");
    EXPECT_EQ(right.board->visible, 0);
    EXPECT_EQ(left.board->visible, 1);
    mode_frame(KEY_CONFIRM);
    mode_frame(KEY_CONFIRM);
    EXPECT_EQ(tex_name(left.portrait), "CID_TEST_CHR_04");
    mode_frame(KEY_CONFIRM); // after the fifth the numbers start again
    EXPECT_EQ(tex_name(right.portrait), "CID_TEST_CHR_00");

    main_mode_req = -1;
    mode_frame(KEY_CANCEL);
    EXPECT_EQ(main_mode_req, 15);
    main_mode_req = -1;
    kais_test_leave();
    EXPECT_EQ(spr_count, sprites);
    // The next visit goes on with the next portrait.
    kais_test_enter();
    ASSERT_NE(left.portrait_tex, nullptr);
    EXPECT_STREQ(left.portrait_tex->name, "CID_TEST_CHR_01");
}

// On the real device: the test mode's two speakers in turn, each half's board with its words, as the screen shows
// them.
struct KaiwaOnScreen : Kaiwa {
    bool real_device() const override { return true; }
    // The screen's rectangle at (x, y) as RGBA rows.
    static std::vector<uint8_t> crop(const std::vector<uint8_t>& screen, int x, int y, int w, int h) {
        std::vector<uint8_t> out;
        for (int r = y; r < y + h; r++)
            out.insert(out.end(), screen.begin() + 4 * (r * kCaptureWidth + x),
                       screen.begin() + 4 * (r * kCaptureWidth + x + w));
        return out;
    }
};

TEST_F(KaiwaOnScreen, EachHalfShowsItsWordsOnItsBoard) {
    // The halves of the test mode, made here: the test mode's portraits go on from one visit to the next.
    KAIS_HALF halves[2];
    kais_create(&halves[0], 1, 0, 0, 426, 40);
    kais_create(&halves[1], 0, 1, 640, 458, 24);
    kais_draw_text(&halves[0], "あいうえお");
    kais_draw_text(&halves[1], "かきくけこ");
    struct Turn {
        int speaker, board_x;
        const char* golden;
    };
    for (const Turn& t : {Turn{0, 426, "kaiwa_left"}, Turn{1, 458, "kaiwa_right"}}) {
        SCOPED_TRACE(t.golden);
        for (int k = 0; k < 2; k++) {
            halves[k].board_shown = k == t.speaker ? 1 : 0;
            kais_place(&halves[k]);
        }
        Game3D::SetRenderTarget(nullptr);
        Game3D::ClearTarget(0xFF000000);
        ASSERT_TRUE(Game3D::BeginScene());
        spr_draw_all();
        Game3D::EndScene();
        const std::vector<uint8_t> screen = capture_back_buffer();
        ASSERT_FALSE(screen.empty());
        constexpr int kW = 400, kH = 124, kY = 500;
        const std::vector<uint8_t> board = crop(screen, t.board_x, kY, kW, kH);
        const char* out = std::getenv("TEST_OUTPUT_DIR");
        write_png(std::string(out ? out : ".") + "/" + t.golden + "_drawn.png", kW, kH, board);
        const std::string golden =
            std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/fixtures/ui/" + t.golden + ".png";
        if (std::getenv("QX_UPDATE_GOLDEN")) {
            ASSERT_TRUE(write_png(golden, kW, kH, board));
            continue;
        }
        EXPECT_TRUE(matches_golden(board, kW, kH, golden));
    }
    for (KAIS_HALF& h : halves) kais_release(&h);
}

} // namespace
