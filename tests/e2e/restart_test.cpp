// The real program started again and again in one process, each run quit from the title menu as a player ends the
// game ("でんげんをきる", then "はい") rather than by a close request: a later run leaves no more in use than the
// second did, as the window with its drawing surfaces and whatever else a run made goes with the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/screens/slot_screen.hpp"
#include "gfx/hit_area.hpp"
#include "heap_in_use.hpp"
#include "program_run.hpp"
#include "run_folders.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace restart_test {

constexpr int kRuns = 4;
constexpr int kRunFrames = 3000; // a run quits within 150 frames; one that has not by then is closed, and fails
// Runs differ by what the driver and the allocator keep in reserve; a window left behind holds 4 MB.
constexpr size_t kSlack = 1536u * 1024;

struct Quitter {
    int quit_value = -1; // "でんげんをきる" among the menu's items
    bool asked = false;  // this run reached the quit question
    bool closed = false; // ...or ran out of frames and was closed
};
Quitter* quitter = nullptr;

// Return until the title menu takes input, Down to "でんげんをきる", Return on it and on the question's "はい" (its
// first answer); a key every four frames, let go two frames later. Nothing while the title opens its menu: a key
// taken there could choose another item.
void quit_from_title(int frame) {
    Quitter& q = *quitter;
    if (frame >= kRunFrames) {
        q.closed = true;
        plat::window_request_close(main_window);
        return;
    }
    if (frame % 4 == 2)
        for (const char* held : {"Return", "Down"}) plat::window_test_push_key(main_window, held, false);
    if (frame % 4) return;
    const char* key = "Return";
    if (scene_state == kSceneTitle && title_state == kTitleMenu) {
        const WAKU_WINDOW* menu = slot_screen.title_menu;
        const HIT_DATA* item = menu && menu->hit ? hit_current_item(menu->hit) : nullptr;
        if (title_menu_state == kMenuQuitAsk)
            q.asked = true;
        else if (title_menu_state == kMenuInput && item && menu->hit->enabled)
            key = item->value1 == q.quit_value ? "Return" : "Down";
        else
            return;
    } else if (scene_state == kSceneTitle && title_state != kTitlePicture) {
        return;
    }
    plat::window_test_push_key(main_window, key, true);
}

class Restart : public ProgramRun {};

TEST_F(Restart, RunsQuitFromTheTitleLeaveNoMoreThanTheSecond) {
    Quitter q;
    for (const TITLE_MENU_LABEL& l : title_menu_label_tbl)
        if (std::strcmp(l.label, "でんげんをきる") == 0) q.quit_value = l.value;
    ASSERT_GE(q.quit_value, 0);
    quitter = &q;
    TempGameFolder g;
    std::string error;
    ASSERT_TRUE(lay_out_run_folder(g, {}, false, &error)) << error;
    std::vector<size_t> left;
    for (int run = 0; run < kRuns; run++) {
        q.asked = q.closed = false;
        EXPECT_EQ(run_program(g, quit_from_title), 0);
        EXPECT_TRUE(q.asked && !q.closed) << "run " << run << " did not quit from the title menu";
        left.push_back(heap_in_use());
        std::printf("run %d leaves %zu bytes in use\n", run, left.back());
    }
    quitter = nullptr;
    // The first run's end is no measure: the C allocator keeps large blocks in its heap only once such blocks have
    // been given back, which the second run's start does.
    for (int run = 2; run < kRuns; run++)
        EXPECT_LE(left[run], left[1] + kSlack) << "run " << run << " leaves more than the second run";
}

} // namespace restart_test
