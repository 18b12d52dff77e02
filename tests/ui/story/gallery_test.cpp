// The title's gallery on the demo pictures: what unlocks a heroine, the two pages, the viewer and the replay of a
// scene with no game bound.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "gallery_fixture.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story_services.hpp"

namespace {

using Gallery = GalleryFixture;

constexpr int32_t kRowAina = 0, kRowNine = 1, kRowEleven = 2; // characters 2, 9 and 11
constexpr int32_t kSwitch = 0;

uint8_t& cg_flag(uint32_t area, int32_t character, int32_t scene) {
    return sys_save[area + static_cast<uint32_t>(character * 16 + scene)];
}

// The texture corner that the quad drawn over the whole screen reaches (its bottom-right u and v); false when no
// such quad was drawn since the device's draws were last cleared.
bool screen_quad_corner(float* u, float* v) {
    for (const plat::gpu::DrawRecord& d : Gallery::nd()->draws()) {
        if (d.vertices.size() < 4 * 52) continue;
        float x0, y0, x2, y2;
        std::memcpy(&x0, d.vertices.data(), 4);
        std::memcpy(&y0, d.vertices.data() + 4, 4);
        std::memcpy(&x2, d.vertices.data() + 2 * 52, 4);
        std::memcpy(&y2, d.vertices.data() + 2 * 52 + 4, 4);
        if (x0 != -0.5f || y0 != -0.5f || x2 != 1279.5f || y2 != 719.5f) continue;
        std::memcpy(u, d.vertices.data() + 2 * 52 + 20, 4);
        std::memcpy(v, d.vertices.data() + 2 * 52 + 24, 4);
        return true;
    }
    return false;
}

TEST_F(Gallery, OneSeenPictureUnlocksItsHeroineOnBothPages) {
    fileok_add("CID_EV_K0011_C"); // a picture of character 11, shown somewhere in the game
    open_gallery();
    EXPECT_EQ(cgmode_flag, 1);
    EXPECT_EQ(unlocked_rows(), std::vector<int32_t>{kRowEleven});
    EXPECT_EQ(thumb_of(heroine(kRowEleven)), "CID_CGM_K0011_0");
    EXPECT_EQ(thumb_of(heroine(kRowAina)), "CID_CGMODE_OFF");
    EXPECT_EQ(thumb_of(kSwitch), "CID_CGMODE_MODE_SEAN");

    // A locked heroine cannot be chosen.
    choose(heroine(kRowAina));
    EXPECT_EQ(cgmode_work.state, kCgChoose);

    // The scene page: the same row, with its own thumbnails and group.
    HIT_MAS* pictures = page_group();
    choose(kSwitch);
    EXPECT_EQ(cgmode_work.page, 1);
    EXPECT_NE(page_group(), pictures);
    EXPECT_EQ(unlocked_rows(), std::vector<int32_t>{kRowEleven});
    EXPECT_EQ(thumb_of(heroine(kRowEleven)), "CID_CGM_K0011_1");
    EXPECT_EQ(thumb_of(kSwitch), "CID_CGMODE_MODE_CG");
    EXPECT_EQ(cgmode_work.page_label->src_y, 32);
    // Back again: each page keeps its own group; only the current one takes input.
    choose(kSwitch);
    EXPECT_EQ(cgmode_work.page, 0);
    EXPECT_EQ(page_group(), pictures);
    EXPECT_EQ(pictures->enabled, 1);
    EXPECT_EQ(cgmode_work.groups[1]->enabled, 0);
}

TEST_F(Gallery, SeenCountsComeFromTheListOrFromTheSystemFilesFlags) {
    fileok_add("CID_EV_K0009_B");
    fileok_add("CID_EV_K0009_E");
    cg_flag(OFF_SYS_SAVE_CG_OPEN, 11, 10) = 1;
    cg_flag(OFF_SYS_SAVE_SCENE_SEEN_SYS, 13, 10) = 1;
    struct Case {
        int32_t character, scene, labels, seen;
    } cases[] = {
        {9, 10, 5, 2},  // two of her five pictures in the list
        {11, 10, 4, 4}, // her picture flag: all of them
        {13, 10, 8, 8}, // her scene flag: all of them
        {2, 10, 4, 0},  // nothing yet
        {9, 11, 0, 0},  // no such row
        {99, 10, 0, 0}, // the list alone, and no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(cg_label_count(c.character, c.scene), c.labels);
        EXPECT_EQ(cg_seen_count(c.character, c.scene), c.seen);
    }
    EXPECT_STREQ(cg_label(9, 10, 4), "CID_EV_K0009_E");
    EXPECT_EQ(cg_label(9, 10, 5), nullptr);
    EXPECT_EQ(cg_label(9, 10, -1), nullptr);
    EXPECT_EQ(cg_find(9, 11), nullptr);
    // Every label of the table and every thumbnail is a picture of the demo archives.
    for (int32_t r = 0; r < kCgRows; r++) {
        const CG_ENTRY& e = cg_entry_tbl[r];
        for (int32_t i = 0; i < cg_label_count(e.character, e.scene); i++)
            EXPECT_TRUE(cls_filectrl_exists(e.labels[i])) << e.labels[i];
        for (int32_t page = 0; page < kCgPages; page++)
            EXPECT_TRUE(cls_filectrl_exists(cg_page_items[page * kCgPageItems + 2 + r].thumb)) << r;
    }
}

TEST_F(Gallery, UnlockAllOpensEveryHeroineOnTheNextVisit) {
    open_gallery();
    EXPECT_TRUE(unlocked_rows().empty());
    frame(KEY_CANCEL);
    ASSERT_TRUE(run_to(kSceneTitle));
    const int listed = fileok_count();
    cg_unlock_all();
    EXPECT_EQ(fileok_count() - listed, 4 * 19 + 5 + 8);
    EXPECT_TRUE(folder.exists("QX_FILE.SAV"));
    open_gallery();
    EXPECT_EQ(unlocked_rows().size(), static_cast<size_t>(kCgRows));
}

TEST_F(Gallery, TheDownloadEditionTakesTheDlThumbnailsItHas) {
    EXPECT_STREQ(cg_dl_label("CID_CGM_K0002_0"), "CID_CGM_K0002_0");
    mount_pictures({{"FID_DL", "1"}, {"CID_CGM_K0002_0_DL", "x"}});
    EXPECT_STREQ(cg_dl_label("CID_CGM_K0002_0"), "CID_CGM_K0002_0_DL"); // listed, with its variant
    EXPECT_STREQ(cg_dl_label("CID_CGM_K0009_0"), "CID_CGM_K0009_0");    // listed, no variant
    EXPECT_STREQ(cg_dl_label("CID_CGM_K0015_0"), "CID_CGM_K0015_0");    // not listed
    EXPECT_STREQ(cg_dl_label(nullptr), "");
}

TEST_F(Gallery, AHeroineWithFivePicturesShowsThemOneAConfirmThenReturnsWithAFade) {
    cg_unlock_row(kRowNine);
    open_gallery();
    choose(heroine(kRowNine));
    EXPECT_EQ(cgmode_work.state, kCgViewStart);
    nd()->clear_draws();
    frame();
    EXPECT_EQ(scene_state, kSceneFadeWait); // the first picture fades in
    // The whole picture, 640 x 360 in the corner of its 1,024 x 512 texture, is scaled to the screen.
    float u = 0, v = 0;
    ASSERT_TRUE(screen_quad_corner(&u, &v));
    EXPECT_NEAR(u, 640.0f / 1024.0f, 0.002f);
    EXPECT_NEAR(v, 360.0f / 512.0f, 0.002f);
    EXPECT_EQ(fade_work.mode, 1);
    ASSERT_TRUE(run_to(kSceneGallery, kCgView));
    std::vector<int32_t> shown;
    for (int i = 0; i < 10 && cgmode_work.state == kCgView; i++) {
        shown.push_back(cgmode_work.picture);
        // Drawn once into the viewer's window, the picture is given back at once.
        EXPECT_EQ(cgmode_work.picture_tex, nullptr);
        EXPECT_EQ(cgmode_work.viewer->visible, 1);
        frame(KEY_CONFIRM);
        frame();
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cgmode_work.state, kCgViewBack);
    EXPECT_EQ(fade_work.mode, 2); // out, then in again on the page
    ASSERT_TRUE(run_to(kSceneGallery, kCgChoose));
    frame();
    EXPECT_EQ(cgmode_work.viewer->visible, 0);
    EXPECT_EQ(cgmode_work.hovered, cgmode_work.groups[0]->items[heroine(kRowNine)].value1);
}

TEST_F(Gallery, TheKeysReachEveryRowOfThePage) {
    cg_unlock_all();
    open_gallery();
    key_kbd_mode = 1;
    auto press = [&](uint32_t dir) {
        key_rep = dir;
        frame();
        key_rep = 0;
    };
    frame(); // the keys take the first item: the page switch
    frame();
    EXPECT_EQ(cgmode_work.hovered, kSwitch);
    press(KEY_DOWN);
    for (int i = 0; i < 4; i++) press(KEY_LEFT);
    for (int i = 0; i < 3; i++) press(KEY_DOWN);
    frame();
    EXPECT_EQ(cgmode_work.hovered, heroine(18)); // the last row: heroines 18-20
    press(KEY_UP);
    frame();
    EXPECT_EQ(cgmode_work.hovered, heroine(12));
}

// A scene replayed with no game bound runs its whole event, its game-changing commands included, and leaves the
// saved game and every file as they were; then the gallery leads back to the title.
TEST_F(Gallery, ReplayingASceneWithNoGameBoundWritesNothing) {
    folder.write("SAV/QX_001.SAV", slot_file_bytes([](uint8_t* world) { plat::wr_i64(world, SP::OFF_GOLD, 77); }));
    save_slot_set(1);
    ASSERT_EQ(save_slot_load(), kSaveReadOk);
    ASSERT_NE(sys_para, nullptr);
    const std::vector<uint8_t> slot_file = folder.read("SAV/QX_001.SAV");
    const std::vector<uint8_t> block(save_static_block(), save_static_block() + SAVE::GAME_PARA_SIZE);
    fileok_add("CID_EV_K0002_B");

    open_gallery();
    EXPECT_EQ(sys_para, nullptr);
    EXPECT_EQ(game_para, nullptr);
    choose(kSwitch);
    choose(heroine(kRowAina));
    std::vector<int32_t> road;
    int reads = 0;
    for (int i = 0; i < 2000 && !(road.size() > 1 && cgmode_work.state == kCgChoose); i++) {
        if (road.empty() || road.back() != cgmode_work.state) road.push_back(cgmode_work.state);
        ASSERT_EQ(sys_para, nullptr);
        const bool waits = scene_state == kSceneGallery && cgmode_work.state == kCgReplayText && mes_typing_done();
        reads += waits;
        frame(waits ? KEY_CONFIRM : 0);
    }
    EXPECT_EQ(road.front(), kCgReplayStart);
    EXPECT_TRUE(std::find(road.begin(), road.end(), kCgReplayEnd) != road.end());
    EXPECT_EQ(cgmode_work.state, kCgChoose);
    EXPECT_EQ(reads, 3); // two lines, and the end of the script
    EXPECT_EQ(event_runner.event, 1);
    EXPECT_EQ(event_runner.line, mes_line_count(1) - 1); // every line up to the end line ran
    EXPECT_EQ(cg_flag(OFF_SYS_SAVE_SCENE_SEEN_SYS, 2, 10), 1);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), save_static_block()));
    EXPECT_EQ(folder.read("SAV/QX_001.SAV"), slot_file);

    frame(KEY_CANCEL); // out of the gallery, back to the title
    ASSERT_TRUE(run_to(kSceneTitle));
    EXPECT_EQ(cgmode_flag, 0);
    EXPECT_EQ(folder.read("SAV/QX_001.SAV"), slot_file);
    EXPECT_FALSE(folder.exists("SAV/QX_002.SAV"));
}

// The first heroine's scene queues its sounds and picture changes on the effect list and waits for them before
// each line: the replay plays them, so each line comes over its new picture and the scene ends.
TEST_F(Gallery, AReplayedScenesEffectsPlayAndItsEffectWaitsEnd) {
    fileok_add("CID_EV_K0002_A");
    open_gallery();
    choose(kSwitch);
    choose(heroine(kRowAina));
    const auto name_of = [](const EVENT_PIC& p) { return std::string(p.tex ? p.tex->name : ""); };
    std::vector<std::string> under_lines, crossed;
    std::vector<uint32_t> sounds;
    bool flashed = false;
    for (int i = 0; i < 2000 && !(under_lines.size() > 1 && cgmode_work.state == kCgChoose); i++) {
        if (se_single && (sounds.empty() || sounds.back() != se_single->size)) sounds.push_back(se_single->size);
        if (event_pics.pic[3].tex && name_of(event_pics.pic[3]) != "CID_SIRO")
            crossed.push_back(name_of(event_pics.pic[3]));
        flashed = flashed || name_of(event_pics.pic[kEventWhiteSlot]) == "CID_SIRO";
        const bool waits = scene_state == kSceneGallery && cgmode_work.state == kCgReplayText && mes_typing_done();
        if (waits) {
            under_lines.push_back(name_of(event_pics.pic[0]));
            EXPECT_EQ(event_pics.pic[3].tex, nullptr); // no white or second picture left over it
            EXPECT_EQ(event_pics.pic[kEventWhiteSlot].tex, nullptr);
        }
        frame(waits ? KEY_CONFIRM : 0);
    }
    EXPECT_EQ(cgmode_work.state, kCgChoose); // the scene ended and the page is back
    ASSERT_EQ(under_lines.size(), 3u);       // two lines, and the end of the script
    EXPECT_EQ(under_lines[0], "CID_EV_K0002_B");
    EXPECT_EQ(under_lines[1], "CID_EV_K0002_C");
    EXPECT_NE(std::find(crossed.begin(), crossed.end(), "CID_EV_K0002_C"), crossed.end()); // faded in over B
    EXPECT_TRUE(flashed);
    // The fanfare with the white, then the thud after the cross-fade, each in the single slot.
    EXPECT_EQ(sounds, (std::vector<uint32_t>{cls_filectrl_size("SEID_PF_AGARI"), cls_filectrl_size("SEID_MA_DON")}));
}

TEST_F(Gallery, LeavingGivesBackEverythingAndASecondLeaveDoesNothing) {
    const int32_t sprites = spr_count, textures = tex_count;
    open_gallery();
    EXPECT_GT(spr_count, sprites);
    cgmode_leave();
    for (int i = 0; i < 3; i++) win_tick_all();
    EXPECT_EQ(spr_count, sprites);
    EXPECT_EQ(tex_count, textures);
    EXPECT_EQ(cgmode_work.groups[0], nullptr);
    cgmode_leave();
    EXPECT_EQ(spr_count, sprites);
}

} // namespace
