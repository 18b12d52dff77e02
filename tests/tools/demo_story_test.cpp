// The demo's story events that the field plays over its faded-out screen (the tavern's opening at adventure level 2
// and the companions' joinings): each brings its picture back before its first line waits for a key, and each
// joining adds its companion, a kind of the demo data with its face. The hints and notices the balloon plays read
// whole: no leftover number, no row holding only the line's closing mark.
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
#include "ui/event/event_pictures.hpp"
#include "ui/event/mes_file_layout.hpp"
#include "ui/message/serifu.hpp"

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
        if (story.kind) {
            // The companion stands there as she speaks.
            bool figure = false;
            for (const EVENT_PIC& p : event_pics.figure) figure = figure || (p.spr && p.tex && p.spr->visible);
            EXPECT_TRUE(figure) << "no figure of kind " << story.kind;
        }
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

// A numbered leftover: （ then full-width digits then ）, in Shift-JIS.
bool has_number_mark(const std::string& line) {
    for (size_t at = line.find("\x81\x69"); at != std::string::npos; at = line.find("\x81\x69", at + 2)) {
        size_t i = at + 2;
        while (i + 1 < line.size() && line[i] == '\x82' && line[i + 1] >= '\x4f' && line[i + 1] <= '\x58') i += 2;
        if (i > at + 2 && line.compare(i, 2, "\x81\x6a") == 0) return true;
    }
    return false;
}

// A row of closing marks alone (。、！？」） and the full-width space), which reads as a stray line.
bool only_closing_marks(const char* row) {
    static const char* const kMarks[] = {"\x81\x42", "\x81\x41", "\x81\x49", "\x81\x48",
                                         "\x81\x76", "\x81\x6a", "\x81\x40"};
    for (size_t i = 0; row[i]; i += 2) {
        bool mark = false;
        for (const char* m : kMarks) mark = mark || std::strncmp(row + i, m, 2) == 0;
        if (!mark) return false;
    }
    return true;
}

// The set-up hints, the tutorials and the field's further notices: each line as the balloon queues it.
TEST_F(DemoStory, TheBalloonsHintsAndNoticesReadWhole) {
    struct Range {
        int32_t first, last;
    };
    int32_t played = 0;
    for (const Range r : {Range{144, 162}, Range{386, 410}, Range{493, 504}})
        for (int32_t id = r.first; id <= r.last; id++) {
            if (!has_script(id)) continue;
            bool script = false; // a scripted event plays in the message window, not in the balloon
            for (int32_t n = 0; n < mes_line_count(id); n++) script = script || mes_line_get(id, n)[0] == '#';
            if (script) continue;
            SCOPED_TRACE(id);
            serifu_play_event(id);
            ASSERT_GT(serifu_lines.count, 0);
            for (int32_t n = 0; n < serifu_lines.count; n++) {
                const char* text = serifu_lines.text[n];
                EXPECT_FALSE(has_number_mark(text)) << "line " << n;
                char rows[kSerifuRows][kSerifuRowSize];
                const int32_t count = serifu_split_rows(text, rows);
                EXPECT_LE(std::strlen(text), static_cast<size_t>(kSerifuRows * kSerifuRowBytes)) << "line " << n;
                if (count > 1) {
                    EXPECT_FALSE(only_closing_marks(rows[count - 1])) << "line " << n;
                }
            }
            serifu_close();
            played++;
        }
    EXPECT_GT(played, 30);
}

} // namespace demo_story_test
