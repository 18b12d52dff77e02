// The picture and screen commands and the effect list: fades measured frame by frame, the cross-fade's swap, figure
// places, the layer marks, what clearing keeps, and the durations that must never divide by zero.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "exec_fixture.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/input/key_words.hpp"

namespace {

struct EventPictures : ExecFixture {
    static const SPR_DATA& spr(const EVENT_PIC& p) { return *p.spr; }
    // Frames until the runner's wait is over, at most `limit`.
    int frames_of_wait(int limit = 5000) {
        int f = 0;
        while (event_runner.wait && f < limit) {
            play();
            f++;
        }
        return f;
    }
};

// An alpha speed of 60 fades in over 960 units: 250 after 59 frames, 255 after the 60th. The group fades what it
// recorded; a picture faded alone afterwards takes the same speed.
TEST_F(EventPictures, AlphaFadesReachFullOnTheirFrame) {
    start({"#ALPHA_SET:60", "#CG0_AIN:EV_SAMPLE", "#ALPHA_IN", "#CG1_AIN:EV_SAMPLE", "#CG1_AOUT:EV_SAMPLE", "A"});
    ASSERT_EQ(event_runner.wait, 27);
    EXPECT_EQ(spr(event_pics.pic[0]).a, 0);
    EXPECT_EQ(spr(event_pics.pic[0]).visible, 1);
    for (int f = 0; f < 59; f++) play();
    EXPECT_EQ(spr(event_pics.pic[0]).a, 250);
    play();
    EXPECT_EQ(spr(event_pics.pic[0]).a, 255);
    EXPECT_EQ(event_runner.wait, 0);
    EXPECT_EQ(event_pics.alpha_recording, 0);

    play(); // CG1_AIN alone: alpha 0, then up
    ASSERT_EQ(event_runner.wait, 25);
    EXPECT_EQ(spr(event_pics.pic[1]).a, 0);
    for (int f = 0; f < 30; f++) play();
    EXPECT_EQ(spr(event_pics.pic[1]).a, 127);
    EXPECT_EQ(frames_of_wait(), 30);
    EXPECT_EQ(spr(event_pics.pic[1]).a, 255);

    play(); // CG1_AOUT shows its picture, then fades it away and gives the texture back
    ASSERT_EQ(event_runner.wait, 26);
    EXPECT_EQ(spr(event_pics.pic[1]).a, 255);
    EXPECT_EQ(frames_of_wait(), 60);
    EXPECT_EQ(spr(event_pics.pic[1]).visible, 0);
    EXPECT_EQ(event_pics.pic[1].tex, nullptr);
    EXPECT_EQ(frames_to_text(), 1);
    EXPECT_EQ(current(), "A");
}

// XCG fades the new picture in over the old one in 480 units, then slot 0 holds it and slot 3 is empty again.
TEST_F(EventPictures, TheCrossFadeSwapsThePictureIntoTheFirstSlot) {
    start({"#CG0:EV_SAMPLE", "#XCG:サンプル", "A"});
    ASSERT_EQ(event_runner.wait, 3);
    TEX_DATA* incoming = event_pics.pic[3].tex;
    ASSERT_NE(incoming, nullptr);
    ASSERT_NE(event_pics.pic[0].tex, nullptr);
    const int32_t textures = tex_count;
    EXPECT_EQ(spr(event_pics.pic[3]).a, 0);
    EXPECT_EQ(spr(event_pics.pic[3]).priority, kPriPicture + 3);
    EXPECT_EQ(frames_of_wait(), 30);
    EXPECT_EQ(event_pics.pic[0].tex, incoming);
    EXPECT_EQ(spr(event_pics.pic[0]).tex, incoming);
    EXPECT_EQ(spr(event_pics.pic[0]).visible, 1);
    EXPECT_EQ(event_pics.pic[3].tex, nullptr);
    EXPECT_EQ(spr(event_pics.pic[3]).visible, 0);
    EXPECT_EQ(tex_count, textures - 1); // the old picture of slot 0 was given back
}

// Speeds of 0 take the defaults, so no fade divides by zero: fade speed 30 (480 units), alpha speed 60 (960).
TEST_F(EventPictures, FadesAtSpeedZeroTakeTheDefaults) {
    struct Case {
        std::vector<std::string> lines;
        int32_t fade_speed, alpha_speed;
        int frames;
    };
    const Case cases[] = {
        {{"#WCGS:EV_SAMPLE", "A"}, 0, 30, 30},    {{"#WHITE_OUT:0", "A"}, 0, 30, 30},
        {{"#CG2_AIN:EV_SAMPLE", "A"}, 30, 0, 60}, {{"#ALPHA_SET:0", "#ALPHA_OUT", "A"}, 30, 30, 60},
        {{"#WFL:-3", "A"}, 30, 30, 30},           {{"#WCG:EV_SAMPLE", "A"}, 0, 0, 30},
    };
    for (const Case& c : cases) {
        use_scripts({{"TEST_52", c.lines}});
        event_request(0, 52);
        play();
        event_runner.fade_speed = c.fade_speed;
        event_runner.alpha_speed = c.alpha_speed;
        play();
        EXPECT_NE(event_runner.wait, 0) << c.lines[0];
        EXPECT_EQ(frames_of_wait(), c.frames) << c.lines[0];
        EXPECT_EQ(frames_to_text(), 1) << c.lines[0];
        event_reset();
    }
    EXPECT_EQ(event_fade_units(0, 30), 480);
    EXPECT_EQ(event_fade_units(-1, 60), 960);
    EXPECT_EQ(event_fade_units(INT32_MAX, 30), INT32_MAX);
    event_wait_begin(25);
    EXPECT_EQ(event_fade_progress(0), 255); // no duration counts as done
    // An effect entry with no speed runs at the default as well.
    event_sprites_create();
    event_fx_add(207, 0, "");
    int f = 0;
    while (event_fx_busy() && f < 100) {
        event_fx_update();
        f++;
    }
    EXPECT_EQ(f, 33); // its first frame, 30 of fading, the finish, then the list empties
}

// Figures by size, place and layout; kind 1175 always at the left; shadows under their figures at alpha 160.
TEST_F(EventPictures, FiguresStandInTheirPlaces) {
    struct Case {
        const char* line;
        int32_t place, x, y;
    };
    const Case cases[] = {
        {"#LSDL:アイナ", 1, 152, 62},  {"#LSDM:アイナ", 2, 312, 62},        {"#LSDR:アイナ", 3, 472, 62},
        {"#LSD2L:アイナ", 1, 212, 62}, {"#LSD2R:アイナ", 3, 412, 62},       {"#SDL:アイナ", 1, 244, 134},
        {"#SDM:アイナ", 2, 372, 134},  {"#SDR:アイナ", 3, 500, 134},        {"#SD2L:アイナ", 1, 292, 134},
        {"#SD2R:アイナ", 3, 452, 134}, {"#SDM:やみのまもの３３", 2, 0, 64},
    };
    for (const Case& c : cases) {
        start({c.line, "A"});
        const SPR_DATA& fig = spr(event_pics.figure[c.place]);
        const SPR_DATA& shadow = spr(event_pics.shadow[c.place]);
        EXPECT_EQ(fig.x, c.x) << c.line;
        EXPECT_EQ(fig.y, c.y) << c.line;
        EXPECT_EQ(shadow.x, c.x) << c.line;
        EXPECT_EQ(shadow.y, c.y) << c.line;
        EXPECT_EQ(fig.a, 255) << c.line;
        EXPECT_EQ(shadow.a, 160) << c.line;
        EXPECT_EQ(fig.priority, 122 + 2 * c.place) << c.line;
        EXPECT_EQ(shadow.priority, 121 + 2 * c.place) << c.line;
        event_reset();
    }
    start({"#LSDL:アイナ", "#SDL:アイナ", "A"}); // the demo's pictures of this kind load
    EXPECT_NE(event_pics.figure[1].tex, nullptr);
    EXPECT_NE(event_pics.shadow[1].tex, nullptr);
    EXPECT_EQ(spr(event_pics.figure[1]).w, 256); // the small figure replaced the large one
    event_reset();

    // Side figures: L1-L5 are places 4-0 from x 0 leftwards, R1-R5 places 9-5, drawn mirrored.
    start({"#CSD_L1:アイナ", "#CSD_L5_IN:アイナ", "#CSD_R1:アイナ", "#CSD_R5_ON:アイナ", "A"});
    const int32_t places[] = {4, 0, 9, 5}, xs[] = {0, -512, 640, 1152}, mirrored[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; i++) {
        const SPR_DATA& s = spr(event_pics.figure[places[i]]);
        EXPECT_EQ(s.x, xs[i]) << i;
        EXPECT_EQ(s.y, 60) << i;
        EXPECT_EQ(s.w, 680) << i;
        EXPECT_EQ(s.src_h, 680) << i;
        EXPECT_EQ(s.mirror, mirrored[i]) << i;
        EXPECT_EQ(s.visible, 1) << i;
    }
}

// Hiding keeps a picture's texture; clearing gives the pictures back and hides the figures.
TEST_F(EventPictures, ClearingGivesPicturesBackAndHidingKeepsThem) {
    start({"#CG0:EV_SAMPLE", "#STL:EV_SAMPLE", "#SDL:アイナ", "#CG0_OFF", "#STZ_OFF", "A", "#CG_CLR", "B"});
    EXPECT_EQ(spr(event_pics.pic[0]).visible, 0);
    EXPECT_NE(event_pics.pic[0].tex, nullptr);
    EXPECT_EQ(spr(event_pics.pic[1]).visible, 0);
    EXPECT_EQ(spr(event_pics.pic[1]).x, -256);
    EXPECT_NE(event_pics.pic[1].tex, nullptr);
    play(KEY_ENTER);
    ASSERT_GE(frames_to_text(), 0);
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(event_pics.pic[0].tex, nullptr);
    EXPECT_EQ(event_pics.pic[1].tex, nullptr);
    EXPECT_EQ(spr(event_pics.figure[1]).visible, 0);
    EXPECT_NE(event_pics.figure[1].tex, nullptr);
}

// The layer marks: the background takes only the lower one; the upper one waits for the next picture.
TEST_F(EventPictures, TheLayerMarksReachTheNextPictureThatTakesThem) {
    start({"#UE_CG_ON", "#BG:EV_SAMPLE", "#CG1:EV_SAMPLE", "#SITA_CG_ON", "#CG2:EV_SAMPLE", "#STR:EV_SAMPLE",
           "#SITA_CG_ON", "#UE_CG_ON", "#SDM:アイナ", "#SITA_CG_ON", "#BG:EV_SAMPLE", "A"});
    EXPECT_EQ(spr(event_pics.pic[1]).priority, 142);
    EXPECT_EQ(spr(event_pics.pic[2]).priority, 123); // a CG command leaves the lower mark
    EXPECT_EQ(spr(event_pics.pic[3]).priority, 104); // the stand picture takes it
    EXPECT_EQ(spr(event_pics.figure[2]).priority, 146);
    EXPECT_EQ(spr(event_pics.shadow[2]).priority, 145);
    EXPECT_EQ(spr(event_pics.bg).priority, 100);
    EXPECT_EQ(event_runner.upper_layer, 0);
    EXPECT_EQ(event_runner.lower_layer, 0);
}

// The white through a new picture, the white flash and the cross-fade of the effect list, one after another while
// the script goes on; held hurry makes the white fades ten times as fast; MWAIT holds the script until the list is
// empty.
TEST_F(EventPictures, TheEffectListPlaysInOrderBesideTheScript) {
    start({"#MSE:ピッ", "#MSE:ブブー", "#MWCG:EV_SAMPLE", "A"});
    EXPECT_EQ(frames_to_text(), 0); // the text shows while the effects play
    EXPECT_EQ(event_fx.count, 3);
    EXPECT_EQ(event_fx.index, 1); // one sound a frame: the second cuts the first on the next
    play();
    EXPECT_EQ(event_fx.index, 2);
    play(); // the white-through's first frame: the picture under the white
    EXPECT_EQ(spr(event_pics.pic[3]).a, 255);
    EXPECT_EQ(spr(event_pics.pic[3]).priority, kPriWhite);
    key_hold = 0x4000;
    int f = 0;
    while (event_fx_busy() && f < 100) {
        play();
        f++;
    }
    key_hold = 0;
    EXPECT_EQ(f, 5); // 48 units: three frames of fading, the finish, the empty list
    EXPECT_EQ(spr(event_pics.pic[0]).visible, 1);
    EXPECT_EQ(event_pics.pic[3].tex, nullptr);

    start({"#MXCG:サンプル", "#MWAIT", "A"});
    const int frames = frames_to_text();
    EXPECT_GE(frames, 30); // the cross-fade's 480 units
    EXPECT_LE(frames, 33);
    EXPECT_NE(event_pics.pic[0].tex, nullptr);

    log_on();
    event_fx_clear();
    for (int i = 0; i <= kEventFxMax; i++) event_fx_add(204, 0, "SEID_SYS_OK");
    EXPECT_EQ(event_fx.count, kEventFxMax);
    EXPECT_NE(log_text().find("event_fx_add 204 : list of 64 full, refused"), std::string::npos);
}

} // namespace
