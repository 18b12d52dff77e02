// The demo's story events that the field plays over its faded-out screen (the tavern's opening at adventure level 2
// and the companions' joinings): each brings its picture back before its first line waits for a key, and each
// joining adds its companion, a kind of the demo data with its face.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../ui/event/exec_fixture.hpp"
#include "battle/scene/flow/nakama_join_table.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/fade.hpp"
#include "shell/common/archive.hpp"
#include "shell/main/scene.hpp"
#include "ui/event/mes_file_layout.hpp"

namespace demo_story_test {

constexpr int32_t kTavernStory = 392;

// True when the demo's message files hold a script of the id's own name (an id without one reads another's).
bool has_script(int32_t id) {
    const MES_ID_ENTRY e = mes_id_map[id];
    const MES_FILE_SLOT& f = mes_files[e.slot];
    if (!f.loaded || static_cast<int32_t>(e.index) >= f.script_count) return false;
    const uint32_t name = plat::rd_u32(f.scripts, e.index * MESS::SIZE + MESS::OFF_NAME);
    return std::strcmp(reinterpret_cast<const char*>(f.base + name), mes_names[id]) == 0;
}

struct DemoStory : ExecFixture {
    // One frame of the event and of the screen's fade.
    void frame(uint32_t trg = 0) {
        play(trg);
        fade_update();
    }
    // The field's fade-out, then the event up to its first line that waits for a key; false when none waits.
    bool to_first_wait(int32_t event) {
        scene_fade_req2(-1);
        for (int f = 0; f < 600 && !scene_fade_done(); f++) fade_update();
        event_request(0, event);
        for (int f = 0; f < 2000; f++) {
            if (ingame_state != kInGameEventRun && ingame_state != kInGameEventRequest) return false;
            if (event_queue.state == kDriveText) return true;
            frame();
        }
        return false;
    }
    // The rest of the event read with a confirm every other frame.
    void read_to_end() {
        for (int f = 0; f < 2000 && ingame_state != kInGameEventDone; f++) frame(f % 2 ? KEY_ENTER : 0);
        fade_clear();
    }
};

// The tavern's opening shows its picture before it waits; every joining of the demo does too, and adds the companion
// of its kind, who has the pictures the screens show of her.
TEST_F(DemoStory, TheFieldsStoriesShowTheirPictureAndEachJoiningAddsItsCompanion) {
    std::vector<NAKAMA_JOIN_EVENT> stories = {{0, kTavernStory}};
    for (const NAKAMA_JOIN_EVENT& j : nakama_join_events)
        if (has_script(j.event)) stories.push_back(j);
    ASSERT_GT(stories.size(), 20u);
    for (const NAKAMA_JOIN_EVENT& story : stories) {
        SCOPED_TRACE(story.event);
        if (story.kind) {
            ASSERT_FALSE(chr_kind_is_hired(story.kind));
        }
        ASSERT_TRUE(to_first_wait(story.event));
        // Fading out or standing black, the player would answer a line nobody can see.
        EXPECT_TRUE(fade_work.mode == 0 || fade_work.mode == 1) << "fade mode " << int{fade_work.mode};
        read_to_end();
        EXPECT_EQ(ingame_state, kInGameEventDone);
        if (!story.kind) continue;
        EXPECT_TRUE(chr_kind_is_hired(story.kind)) << "kind " << story.kind;
        // The labels are built in one buffer: each is copied before the next.
        for (const std::string& label : {std::string(chr_cid_sd(story.kind)), std::string(chr_cid_serifu(story.kind)),
                                        std::string(chr_cid_nora(story.kind))})
            EXPECT_TRUE(cls_filectrl_exists(label.c_str())) << label;
    }
}

} // namespace demo_story_test
