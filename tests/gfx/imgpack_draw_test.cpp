// The picture maker's drawing from descriptions: words land where the description puts them, other words give other
// pictures, and a description whose words name a picture label, or that the maker cannot read, writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "gfx/texfile.hpp"
#include "gfx/texfile_layout.hpp"
#include "host_tool.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/memory.hpp"

namespace imgpack_draw_test {

// A drawn picture as the archives hold it, expanded: blue, green, red, alpha bytes, rows top first.
struct Drawn {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
    uint32_t at(int x, int y) const { return plat::rd_u32(bgra.data(), static_cast<uint32_t>(y * width + x) * 4); }
    bool bright(int x, int y) const {
        const uint8_t* p = &bgra[static_cast<size_t>(y * width + x) * 4];
        return p[0] > 160 && p[1] > 160 && p[2] > 160;
    }
};

Drawn expand(const std::vector<unsigned char>& data) {
    Drawn d;
    TEX_DATA slot{};
    uint8_t* t = texfile_tenkai(data.data(), static_cast<uint32_t>(data.size()), &slot);
    if (!t) return d;
    d.width = plat::rd_u16(t, OFF_TGA_WIDTH);
    d.height = plat::rd_u16(t, OFF_TGA_HEIGHT);
    d.bgra.assign(t + TGA_HEADER_SIZE, t + TGA_HEADER_SIZE + static_cast<size_t>(d.width) * d.height * 4);
    mem_free(t);
    return d;
}

// Draws the description (this file's literals are CP932, descriptions UTF-8) into the folder "out"; the exit
// status.
int draw(const TempGameFolder& g, const std::string& description, const std::string& options = "") {
    g.write("pictures.txt", plat::cp932_to_utf8(description));
    std::filesystem::create_directories(g.file("out"));
    return run_tool("QX_IMGPACK", "draw " + g.file("out") + " " + options + " " + g.file("pictures.txt"));
}

std::string demo_styles() {
    const char* source = std::getenv("QX_SOURCE_DIR");
    return source ? std::string(source) + "/demo/pictures/styles.txt" : "";
}

// The box around the bright pixels.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};
Box bright_box(const Drawn& d) {
    Box b;
    for (int y = 0; y < d.height; y++)
        for (int x = 0; x < d.width; x++)
            if (d.bright(x, y)) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
                b.count++;
            }
    return b;
}

TEST(ImgpackDraw, WordsStandWhereTheDescriptionPutsThem) {
    ASSERT_NE(std::getenv("QX_IMGPACK"), nullptr) << "the test runs the packer named by QX_IMGPACK";
    TempGameFolder g;
    ASSERT_EQ(draw(g, "# a caption centred in its rectangle, and a line written from its corner\n"
                      "CID_PROBE 200x100\n"
                      "    fill 102030\n"
                      "    caption 100,40,80,40 24 ffffff 星見\n"
                      "CID_LINE 120x60\n"
                      "    fill 102030\n"
                      "    text 30,20 20 ffffff 城\n"),
              0);
    const Drawn probe = expand(g.read("out/CID_PROBE"));
    ASSERT_EQ(probe.width, 256); // the packed canvas
    const Box caption = bright_box(probe);
    EXPECT_GT(caption.count, 40);
    EXPECT_GE(caption.left, 100);
    EXPECT_LT(caption.right, 180);
    EXPECT_GE(caption.top, 40);
    EXPECT_LT(caption.bottom, 80);
    EXPECT_NEAR((caption.left + caption.right) / 2.0, 140, 3); // two characters of 24 centred across the 80
    EXPECT_NEAR((caption.top + caption.bottom) / 2.0, 60, 4);
    // Outside the rectangle and its shadow the ground is untouched.
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 200; x++) {
            if (x >= 100 && x < 182 && y >= 40 && y < 82) continue;
            ASSERT_EQ(probe.at(x, y), 0xFF102030u) << x << "," << y;
        }

    const Box line = bright_box(expand(g.read("out/CID_LINE")));
    EXPECT_GT(line.count, 20);
    EXPECT_GE(line.left, 30);
    EXPECT_LT(line.right, 50);
    EXPECT_GE(line.top, 20);
    EXPECT_LT(line.bottom, 40);
}

TEST(ImgpackDraw, ButtonsWithOtherWordsDiffer) {
    TempGameFolder g;
    ASSERT_EQ(draw(g,
                   "CID_ONE 120x40\n"
                   "    button 120 40 304870 決定 20\n"
                   "CID_TWO 120x40\n"
                   "    button 120 40 304870 やめる 20\n"
                   "CID_THREE 120x40\n"
                   "    button 120 40 304870 決定 20\n",
                   "--styles " + demo_styles()),
              0);
    const Drawn one = expand(g.read("out/CID_ONE")), two = expand(g.read("out/CID_TWO"));
    const Drawn three = expand(g.read("out/CID_THREE"));
    ASSERT_FALSE(one.bgra.empty());
    EXPECT_NE(one.bgra, two.bgra);
    EXPECT_EQ(one.bgra, three.bgra);         // the same words, the same picture
    EXPECT_EQ(one.at(3, 20), two.at(3, 20)); // the same ground at the edge
    EXPECT_EQ(one.at(3, 20), 0xFF304870u);
}

// A picture whose file would not change is left as it is, so that nothing made from it is made again.
TEST(ImgpackDraw, LeavesUnchangedPicturesAlone) {
    TempGameFolder g;
    const std::string description = "CID_SAME 8x8\n    fill 204060\n";
    ASSERT_EQ(draw(g, description), 0);
    const auto stamp = std::filesystem::last_write_time(g.file("out/CID_SAME"));
    ASSERT_EQ(draw(g, description), 0);
    EXPECT_EQ(std::filesystem::last_write_time(g.file("out/CID_SAME")), stamp);
    ASSERT_EQ(draw(g, "CID_SAME 8x8\n    fill 204061\n"), 0);
    EXPECT_NE(std::filesystem::last_write_time(g.file("out/CID_SAME")), stamp);
}

// Each of these is refused as a whole: the good picture before it is not written either.
TEST(ImgpackDraw, RefusesDescriptionsItMustNotDraw) {
    struct Case {
        const char* why;
        const char* last;
    };
    const Case cases[] = {
        {"its own label's name", "CID_LOGO 64x32\n    caption 0,0,64,32 12 ffffff LOGO\n"},
        {"the name in full-width letters", "CID_LOGO 64x32\n    text 0,0 12 ffffff ｌｏｇｏ画面\n"},
        {"another label", "CID_LOGO 64x32\n    text 0,0 12 ffffff CID_GOOD\n"},
        {"a name in a digit row", "CID_BAR 64x32\n    digits 0,0,8,8,8,h,ffffff,BAR\n"},
        {"a name given to a style", "style say\n    text 0,0 12 ffffff $1\nCID_LOGO 64x32\n    say logo\n"},
        {"a step it does not know", "CID_X 8x8\n    splash 0,0 ffffff\n"},
        {"words wider than their rectangle", "CID_X 40x20\n    caption 0,0,40,20 16 ffffff ターン終了\n"},
        {"a word the style wants and is not given", "style two\n    fill $2\nCID_X 8x8\n    two 102030\n"},
        {"a colour it cannot read", "CID_X 8x8\n    fill 12345\n"},
        {"a picture twice", "CID_GOOD 8x8\n    fill 102030\n"},
        {"a size it cannot read", "CID_X 8x\n    fill 102030\n"},
        {"a line that is neither a picture nor a style", "a picture of a cat\n"},
    };
    for (const Case& c : cases) {
        TempGameFolder g;
        EXPECT_NE(draw(g, std::string("CID_GOOD 8x8\n    fill 102030\n") + c.last), 0) << c.why;
        EXPECT_FALSE(g.exists("out/CID_GOOD")) << c.why;
    }
}

} // namespace imgpack_draw_test
