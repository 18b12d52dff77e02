// The in-game event driver: a request plays the opening through its lines to the end and hands the controller back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "castle/castle_services.hpp"
#include "data/save.hpp"
#include "event_fixture.hpp"
#include "gfx/fade.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/story/name_keys.hpp"

namespace {

using EventDriver = EventFixture;

// The opening of a new game, read with a confirm at each line: its text lines in order, then the scene "main". The
// title left the screen black, so its first line comes with a fade in, over its background.
TEST_F(EventDriver, TheOpeningIsReadLineByLineToTheMainScene) {
    fade_work.mode = 0;
    scene_state = kSceneInGame;
    event_request(0, 51);
    EXPECT_EQ(ingame_state, kInGameEventRequest);
    std::vector<int32_t> read;
    while (until_text()) {
        if (read.empty()) {
            EXPECT_EQ(fade_work.mode, 1); // fading in
            EXPECT_EQ(scene_state, kSceneFadeWait);
            EXPECT_EQ(scene_next_state, kSceneInGame);
            ASSERT_NE(event_pics.bg.spr, nullptr);
            EXPECT_TRUE(event_pics.bg.spr->visible);
            scene_state = kSceneInGame; // the scene's fade wait over
        }
        read.push_back(event_runner.line);
        play(KEY_ENTER);
    }
    EXPECT_EQ(read, (std::vector<int32_t>{4, 5, 6, 7, 8, 10}));
    for (int i = 0; i < 3 && ingame_state == kInGameEventRun; i++) play();
    EXPECT_EQ(ingame_state, kInGameEventDone);
    EXPECT_EQ(world[SP::OFF_EVENT_SEEN + 51], 1);
}

} // namespace

namespace {

using EventDriverQueue = EventFixture;

// M_ADD plays its event after this one, with the pictures and the window this one left: no second set of pictures.
TEST_F(EventDriverQueue, AQueuedEventFollowsWithTheSamePictures) {
    use_scripts({{"TEST_52", {"#BG:EV_SAMPLE", "A", "#M_ADD:TEST_66", "B"}}, {"TEST_66", {"C"}}});
    event_request(0, 52);
    std::vector<std::string> read;
    SPR_DATA* background = nullptr;
    bool kept = true;
    while (until_text()) {
        read.push_back(mes_line_get(event_runner.event, event_runner.line));
        if (!background) background = event_pics.bg.spr;
        kept = kept && event_pics.bg.spr == background && background->visible;
        play(KEY_ENTER);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(kept); // the background of A still stands while C is read
    EXPECT_EQ(ingame_state, kInGameEventDone);
    EXPECT_EQ(event_pics.bg.spr, nullptr); // given back when the sequence ended
}

// An event that ends on TYPE_H waits four frames, saves on the fifth, and only then goes on with the queue.
TEST_F(EventDriverQueue, ATypeHEventSavesOnItsFifthFrame) {
    use_scripts({{"TEST_52", {"A"}}, {"TEST_66", {"C"}}});
    event_request(0, 52);
    event_queue_push(66);
    play();
    event_runner.type_h = 1; // as TYPE_H on a later line of the script leaves it
    play();
    ASSERT_EQ(event_queue.state, kDriveSave);
    save_status = 0; // every save leaves its outcome here
    int frames = 0;
    while (save_status == 0 && frames < 20) {
        play();
        frames++;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(event_runner.event, 66);
    ASSERT_TRUE(until_text());
    EXPECT_STREQ(mes_line_get(event_runner.event, event_runner.line), "C");
}

// The queue holds 64 events; a 65th is refused with a log line.
TEST_F(EventDriverQueue, AFullQueueRefusesMore) {
    log_on();
    event_request(0, 52);
    for (int32_t i = 1; i < kEventQueueMax; i++) event_queue_push(60);
    EXPECT_EQ(event_queue.count, kEventQueueMax);
    event_queue_push(61);
    EXPECT_EQ(event_queue.count, kEventQueueMax);
    EXPECT_NE(log_text().find("event_queue_push 61 : queue of 64 full, refused"), std::string::npos);
}

// Every message id has a script of its own in the demo's files, and every one plays to its end with confirms.
TEST_F(EventDriverQueue, EveryDemoEventPlaysItsOwnScriptToItsEnd) {
    for (int32_t id = 0; id < kMesNames; id++) {
        const MES_ID_ENTRY e = mes_id_map[id];
        ASSERT_LT(e.slot, 2) << id;
        const MES_FILE_SLOT& f = mes_files[e.slot];
        ASSERT_TRUE(f.loaded);
        const uint32_t name = plat::rd_u32(f.scripts, 12 * e.index + 8);
        EXPECT_STREQ(reinterpret_cast<const char*>(f.base + name), mes_names[id]) << id;
        EXPECT_GT(mes_line_count(id), 0) << id;
    }
    sys_save[OFF_SYS_SAVE_MES_INSTANT] = 1; // each line shows whole at once
    key_kbd_mode = 1;                       // a choice window's first entry is current
    for (int32_t id = 0; id < kMesNames; id++) {
        event_request(0, id);
        int frames = 0;
        for (; frames < 3000 && ingame_state != kInGameEventDone; frames++) {
            // On the name entry a player types a character where the name is empty, then presses "おわり".
            if (name_input.keys) name_input.keys->current = name_input.edit[0] ? kNameKeyCount - 1 : 0;
            play(frames % 2 ? KEY_ENTER : 0);
        }
        EXPECT_EQ(ingame_state, kInGameEventDone) << mes_names[id];
    }
}

// The demo's test events (52-66) use every command of the event scripts, but for the few the message compiler
// refuses (they ignore their argument), SHOP and CHK_LOOP, and the branch rows of the story scripts.
TEST_F(EventDriverQueue, TheDemoTestEventsUseEveryCommand) {
    std::set<int32_t> used;
    for (int32_t id = 52; id <= 66; id++)
        for (int32_t n = 0; n < mes_line_count(id); n++) used.insert(event_line_code(mes_line_get(id, n)));
    const std::set<int32_t> left_out = {kEvShop, kEvChkLoop, 108, 109, 110, 111, kEvDanAdd, kEvGoldAddX, kEvGoldSubX};
    std::string missing;
    for (const EVENT_COMMAND* c = event_commands; c->code >= 0; c++) {
        const bool branch = c->code >= kEvWifeFirst && c->code <= kEvChrClose;
        if (!branch && !left_out.count(c->code) && !used.count(c->code)) missing += std::string(c->name) + " ";
    }
    EXPECT_EQ(missing, "");
}

} // namespace

namespace {

using EventRelease = EventFixture;

// At the program's end the castle screens' shared textures (once loaded) and the per-kind cache are given back.
TEST_F(EventRelease, TheCastleScreensCachesAreGivenBack) {
    const int32_t before = tex_count;
    shop_tex[0] = tex_load("CID_MES_ICON");
    kind_tex_cache[3] = tex_load("CID_MATI20");
    kind_tex_cache[1497] = tex_load("CID_MATI24");
    ASSERT_EQ(tex_count, before + 3);
    event_release_textures(); // the shared textures are not marked loaded: kept
    EXPECT_NE(shop_tex[0], nullptr);
    shop_tex_loaded = 1;
    event_release_textures();
    event_release_surfaces();
    EXPECT_EQ(shop_tex[0], nullptr);
    EXPECT_EQ(shop_tex_loaded, 0);
    EXPECT_EQ(kind_tex_cache[3], nullptr);
    EXPECT_EQ(kind_tex_cache[1497], nullptr);
    EXPECT_EQ(tex_count, before);
}

} // namespace
