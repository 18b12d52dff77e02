// Text drawn with the bitmap fonts: the squeeze into a window's width, the font chosen by size, and the direct
// drawer's lines, scale and width limit.
#include <gtest/gtest.h>

#include "ui/toolkit/font_text.hpp"
#include "ui_fixture.hpp"

namespace {

struct FontText : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        mount_demo();
        win = win_create(512, 64, "text");
        nd()->clear_draws();
    }
    WIN_DATA* win = nullptr;
};

// n full-width letters (CP932, two bytes each).
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "\x82", s += static_cast<char>(0x60 + i % 26);
    return s;
}

struct DrawCase {
    const char* name;
    int32_t size;
    int chars;
    int32_t width;
    int32_t centre;
    std::vector<float> xs; // the first three glyphs
    float glyph_w;
};

TEST_F(FontText, SqueezedIntoTheWidthOrDrawnAtTheStep) {
    const DrawCase cases[] = {
        {"11 characters of 20 in 200 px: 90 %", 20, 11, 200, 0, {10, 28, 46}, 18},
        {"an exact fit is not squeezed", 20, 10, 200, 0, {10, 30, 50}, 21},
        {"centred when it fits", 20, 8, 200, 1, {30, 50, 70}, 21},
        {"no centring when squeezed", 20, 11, 200, 1, {10, 28, 46}, 18},
        {"size 18 takes the size-20 font", 18, 3, 200, 0, {10, 30, 50}, 21},
        {"size 26", 26, 3, 200, 0, {10, 36, 62}, 26},
        {"size 14", 14, 3, 200, 0, {10, 24, 38}, 14},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        font_draw_text(win, c.size, 10, 5, c.width, 255, 0, 0, 255, letters(c.chars).c_str(), c.centre);
        std::vector<Quad> q = quads();
        ASSERT_EQ(q.size(), static_cast<size_t>(c.chars));
        for (size_t i = 0; i < c.xs.size(); i++) EXPECT_EQ(q[i].x, c.xs[i]) << i;
        EXPECT_EQ(q[0].w, c.glyph_w);
        EXPECT_EQ(q[0].y, 5);
        EXPECT_EQ(q[0].colour, 0xFFFF0000u);
        EXPECT_LE(q.back().x + q.back().w, 10 + c.width + 1);
    }
    // The 48th character and a "CR" pair start a line 20 pixels lower.
    font_draw_text(win, 20, 0, 0, 2000, 255, 255, 255, 255, (letters(2) + "CR" + letters(1)).c_str(), 0);
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].x, 0);
    EXPECT_EQ(q[2].y, 20);
}

TEST_F(FontText, DirectLinesOfSixtyFourCharacters) {
    font_draw_text_fit(font_set_20, 100, 10, 255, 255, 255, 20, 24, 100, 100, 5000, letters(70).c_str());
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 70u);
    EXPECT_EQ(q[63].x, 100 + 63 * 20);
    EXPECT_EQ(q[63].y, 10);
    EXPECT_EQ(q[64].x, 100);
    EXPECT_EQ(q[64].y, 34);
    EXPECT_EQ(q[69].x, 200);

    // A "CR" ends the line early and counts as one character.
    font_draw_text_fit(font_set_20, 0, 0, 255, 255, 255, 20, 24, 100, 100, 5000,
                       (letters(2) + "CR" + letters(2)).c_str());
    q = quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[2].x, 0);
    EXPECT_EQ(q[2].y, 24);
}

TEST_F(FontText, DirectScaleAndWidthLimit) {
    // Not squeezed: the caller's scale sizes the glyph, the plain step advances it.
    font_draw_text_fit(font_set_20, 0, 0, 10, 20, 30, 20, 24, 50, 200, 5000, letters(3).c_str());
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].x, 20);
    EXPECT_EQ(q[0].w, 10); // 21 x 50 / 100
    EXPECT_EQ(q[0].h, 42);
    EXPECT_EQ(q[0].colour, 0xFF0A141Eu); // alpha is always 255
    // Squeezed: 10 characters of 20 into 150 px give 75 % and a step of 15.
    font_draw_text_fit(font_set_20, 0, 0, 255, 255, 255, 20, 24, 100, 100, 150, letters(10).c_str());
    q = quads();
    ASSERT_EQ(q.size(), 10u);
    EXPECT_EQ(q[1].x, 15);
    EXPECT_EQ(q[9].x, 135);
    EXPECT_EQ(q[0].w, 15); // 21 x 75 / 100
}

} // namespace
