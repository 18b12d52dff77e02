// The single-instance lock, the processor pin, fibers and the facts of the machine.
#include <gtest/gtest.h>

#include "game_folder.hpp"

#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/fiber.hpp"
#include "platform/sys.hpp"
#include "platform/sysfacts.hpp"
#include "scoped_env.hpp"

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

int processors_now() {
    cpu_set_t s;
    CPU_ZERO(&s);
    sched_getaffinity(0, sizeof(s), &s);
    return CPU_COUNT(&s);
}

TEST(ProcessorPin, ThreadsMadeWhileWidenedRunEverywhere) {
    int all = processors_now();
    if (all < 2) GTEST_SKIP() << "one processor: nothing to tell apart";
    int pinned = 0, inherited = 0, widened = 0, nested = 0, after = 0, elsewhere = 0;
    std::thread([&] {
        ASSERT_TRUE(plat::thread_pin_first_processor());
        pinned = processors_now();
        std::thread([&] { inherited = processors_now(); }).join();
        {
            plat::AllProcessors wide;
            { plat::AllProcessors inner; }
            nested = processors_now(); // an inner scope's end does not pin again
            std::thread([&] { widened = processors_now(); }).join();
        }
        after = processors_now();
    }).join();
    std::thread([&] {
        plat::AllProcessors wide; // a thread never pinned is left as it is
        elsewhere = processors_now();
    }).join();
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(inherited, 1);
    EXPECT_EQ(nested, all);
    EXPECT_EQ(widened, all);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(elsewhere, all);
}

// A lock file that cannot be made anywhere is not a lock held by another copy.
TEST(InstanceLock, NoPlaceForTheFileIsNotAnotherHolder) {
    std::string dir = make_temp_dir("qxlock");
    std::string blocked = dir + "/a-file"; // a file where a folder should be: nothing can be made in it
    std::ofstream(blocked) << "x";
    setenv("XDG_RUNTIME_DIR", blocked.c_str(), 1);
    ScopedEnv tmp("TMPDIR", dir);
    int h = plat::instance_lock_acquire("ミレルーン"); // the temporary folder takes it
    EXPECT_GE(h, 0);
    EXPECT_EQ(plat::instance_lock_acquire("ミレルーン"), plat::kLockHeld);
    plat::instance_lock_release(h);
    setenv("TMPDIR", blocked.c_str(), 1);
    EXPECT_EQ(plat::instance_lock_acquire("ミレルーン"), plat::kLockUnavailable);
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
    trace.clear();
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
