// The single-instance lock, fibers and the facts of the machine.
#include <gtest/gtest.h>

#include "game_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fiber.hpp"
#include "platform/sys.hpp"
#include "platform/sysfacts.hpp"

namespace {

TEST(InstanceLock, OneHolderPerNameUntilReleased) {
    std::string dir = make_temp_dir("qxlock");
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    EXPECT_EQ(plat::instance_lock_path("a").rfind(dir + "/qx-", 0), 0u);
    EXPECT_NE(plat::instance_lock_path("a"), plat::instance_lock_path("b"));

    int first = plat::instance_lock_acquire("ミレルーン");
    ASSERT_GE(first, 0);
    EXPECT_EQ(plat::instance_lock_acquire("ミレルーン"), plat::kLockHeld);
    int other = plat::instance_lock_acquire("other title");
    EXPECT_GE(other, 0);
    plat::instance_lock_release(first);
    int again = plat::instance_lock_acquire("ミレルーン");
    EXPECT_GE(again, 0);
    plat::instance_lock_release(again);
    plat::instance_lock_release(other);
    std::filesystem::remove_all(dir);
}

// A lock file that cannot be made anywhere is not a lock held by another copy.
TEST(InstanceLock, NoPlaceForTheFileIsNotAnotherHolder) {
    std::string dir = make_temp_dir("qxlock");
    std::string blocked = dir + "/a-file"; // a file where a folder should be: nothing can be made in it
    std::ofstream(blocked) << "x";
    const char* old_tmp = std::getenv("TMPDIR");
    std::string saved_tmp = old_tmp ? old_tmp : "";
    setenv("XDG_RUNTIME_DIR", blocked.c_str(), 1);
    setenv("TMPDIR", dir.c_str(), 1);
    int h = plat::instance_lock_acquire("ミレルーン"); // the temporary folder takes it
    EXPECT_GE(h, 0);
    EXPECT_EQ(plat::instance_lock_acquire("ミレルーン"), plat::kLockHeld);
    plat::instance_lock_release(h);
    setenv("TMPDIR", blocked.c_str(), 1);
    EXPECT_EQ(plat::instance_lock_acquire("ミレルーン"), plat::kLockUnavailable);
    if (old_tmp)
        setenv("TMPDIR", saved_tmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    std::filesystem::remove_all(dir);
}

std::vector<int> trace;
plat::Fiber* back = nullptr;

void worker(void* arg) {
    int base = *static_cast<int*>(arg);
    trace.push_back(base + 1);
    plat::fiber_switch(back);
    trace.push_back(base + 2);
}

TEST(Fiber, RunsTakesTurnsAndEndsBackInTheThread) {
    back = plat::fiber_main();
    int base = 10;
    plat::Fiber* f = plat::fiber_create(64 * 1024, worker, &base);
    ASSERT_NE(f, nullptr);
    trace.push_back(1);
    plat::fiber_switch(f);
    trace.push_back(2);
    EXPECT_FALSE(plat::fiber_finished(f));
    plat::fiber_switch(f);
    trace.push_back(3);
    EXPECT_TRUE(plat::fiber_finished(f));
    plat::fiber_switch(f); // a finished fiber is not entered again
    EXPECT_EQ(trace, (std::vector<int>{1, 11, 2, 12, 3}));
    plat::fiber_delete(f);
}

// The environment report's current screen: a display that does not state its rate (the tests' offscreen driver, a
// virtual X server) is not reported at 0 Hz.
TEST(SysFacts, TheDisplayModeHasARate) {
    plat::DisplayModeFacts mode;
    ASSERT_TRUE(plat::sysfacts().display_mode(&mode));
    EXPECT_GT(mode.width, 0u);
    EXPECT_GT(mode.height, 0u);
    EXPECT_EQ(mode.refresh_rate, 60u); // the offscreen driver states none
}

} // namespace
