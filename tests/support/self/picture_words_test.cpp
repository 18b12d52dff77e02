// The words of a picture are found where its description writes them and nowhere else, a window's text that stands
// on them is named while one beside them is not, and a window without its picture, a picture described nowhere or a
// label that heads a line without describing a picture are faults, not an empty answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "gfx/tex_data.hpp"
#include "picture_words.hpp"
#include "platform/bytes.hpp"
#include "scoped_env.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A source tree of one described picture: a dark 64 x 32 sheet with two letters written at (4, 4), 12 high,
// and a style of its own beside it.
class PictureWordsTest : public ::testing::Test {
protected:
    PictureWordsTest() {
        tree_.write("demo/pictures/styles.txt", "# no shared styles\n");
        tree_.write("demo/pictures/words.txt", "CID_TEST_WORDS 64x32\n"
                                               "    fill 202020FF\n"
                                               "    text 4,4 12 FFFFFF AB\n"
                                               "style edge\n"
                                               "    frame 0,0,64,32,1 FFFFFFFF\n");
    }
    TempGameFolder tree_{"qxwords"};
    ScopedEnv source_{"QX_SOURCE_DIR", tree_.path()};
};

// A text entry as the window's text buffer holds it: its size, font size, place, squeeze width, colour and text.
void put_entry(std::vector<uint8_t>& buf, int32_t x, int32_t y, const char* text) {
    std::vector<uint8_t> e(32 + (std::strlen(text) + 4) / 4 * 4, 0);
    plat::wr_u32(e.data(), 0, static_cast<uint32_t>(e.size()));
    plat::wr_i32(e.data(), 4, 12);
    plat::wr_i32(e.data(), 8, x);
    plat::wr_i32(e.data(), 12, y);
    std::memcpy(e.data() + 32, text, std::strlen(text));
    buf.insert(buf.end(), e.begin(), e.end());
}

TEST_F(PictureWordsTest, FindsTheWordsWhereTheDescriptionWritesThem) {
    PictureWords words;
    std::string error;
    ASSERT_TRUE(picture_words("CID_TEST_WORDS", &words, &error)) << error;
    EXPECT_EQ(words.width, 64);
    EXPECT_EQ(words.height, 32);
    EXPECT_TRUE(words.any_in(4, 4, 24, 12)) << "the two letters";
    EXPECT_FALSE(words.any_in(40, 4, 24, 28)) << "the bare ground right of them";
    EXPECT_FALSE(words.any_in(0, 24, 64, 8)) << "the bare ground below them";
    EXPECT_FALSE(words.any_in(-20, -20, 10, 10)) << "outside the picture";
}

TEST_F(PictureWordsTest, NamesTheWindowsTextsThatStandOnTheWords) {
    TEX_DATA picture{};
    std::strcpy(picture.name, "CID_TEST_WORDS");
    std::vector<uint8_t> buf;
    put_entry(buf, 8, 6, "on");
    put_entry(buf, 40, 18, "off");
    WAKU_WINDOW w{};
    w.buf = buf.data();
    w.buf_size = static_cast<int32_t>(buf.size());
    w.entry_count = 2;
    w.pic_tex = &picture;
    EXPECT_THAT(waku_texts_on_words(&w), ElementsAre("\"on\" at (8, 6) over words of CID_TEST_WORDS"));

    w.pic_tex = nullptr;
    EXPECT_THAT(waku_texts_on_words(&w), ElementsAre("the window has no picture"));
    EXPECT_THAT(waku_texts_on_words(nullptr), ElementsAre("no window"));
}

TEST_F(PictureWordsTest, ALabelThatDescribesNoPictureIsAFault) {
    struct Case {
        const char* label;
        const char* why;
    } cases[] = {
        {"CID_NOWHERE", "is described in no file"}, {"style", "is no picture there"}, // the word heads the style's line
    };
    for (const Case& c : cases) {
        PictureWords words;
        std::string error;
        EXPECT_FALSE(picture_words(c.label, &words, &error)) << c.label;
        EXPECT_THAT(error, HasSubstr(c.why)) << c.label;
    }
    TEX_DATA picture{};
    std::strcpy(picture.name, "CID_NOWHERE");
    WAKU_WINDOW w{};
    w.pic_tex = &picture;
    EXPECT_THAT(waku_texts_on_words(&w), ElementsAre(HasSubstr("is described in no file")));
}

} // namespace
