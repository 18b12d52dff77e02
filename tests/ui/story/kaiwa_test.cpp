// The conversation window: where its text and sprites go, and the test mode passing the word between its halves.
#include <string>
#include <vector>

#include "gallery_fixture.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/input/key_words.hpp"
#include "ui/story/kaiwa.hpp"

namespace {

struct Kaiwa : GalleryFixture {
    void TearDown() override {
        kais_test_leave();
        GalleryFixture::TearDown();
    }
    static std::vector<std::string> calls_starting(const std::string& head) {
        std::vector<std::string> out;
        for (const std::string& c : stand_in_calls())
            if (c.rfind(head, 0) == 0) out.push_back(c);
        return out;
    }
    static std::string tex_name(const SPR_DATA* s) { return s && s->tex ? s->tex->name : ""; }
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
// at one place as written they would cover each other; a part never ends inside a double-byte character.
TEST_F(Kaiwa, TheThreeSegmentsAreDrawnOneUnderTheOther) {
    KAIS_HALF half;
    kais_create(&half, 1, 0, 0, 426, 40);
    stand_in_calls().clear();
    kais_draw_text(&half, "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ");
    EXPECT_EQ(calls_starting("btl_text_draw"),
              (std::vector<std::string>{"btl_text_draw 40 20 あいうえおかきくけこさしすせそた",
                                        "btl_text_draw 40 46 ちつてとなにぬねのはひふへほまみ",
                                        "btl_text_draw 40 72 むめもやゆよ"}));
    stand_in_calls().clear();
    kais_draw_text(&half, "Aあいうえおかきくけこさしすせそたち");
    EXPECT_EQ(
        calls_starting("btl_text_draw"),
        (std::vector<std::string>{"btl_text_draw 40 20 Aあいうえおかきくけこさしすせそ", "btl_text_draw 40 46 たち"}));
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

} // namespace
