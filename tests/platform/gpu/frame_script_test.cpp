// The books of repeated frames: a script is checked only after it came twice, taken only when the check finds the
// textures unchanged, held step by step, and let go at the first step that differs; failed checks wait longer and
// longer; a frame with a step that cannot be held is never a script.
#include <gtest/gtest.h>

#include <string>

#include "platform/gpu/frame_script.hpp"

namespace {

using namespace plat::gpu;
using End = FrameScript::End;
using Mode = FrameScript::Mode;

StepKey key(const std::string& text) {
    StepKey k;
    k.put_bytes(text.data(), text.size());
    return k;
}

// Runs a frame of the given steps (the last is its Present); returns how many steps were held and the end.
std::pair<size_t, End> frame(FrameScript& s, const std::vector<std::string>& steps, bool repeatable = true) {
    size_t held = 0;
    for (const std::string& text : steps) {
        if (s.step(key(text))) {
            held++;
            continue;
        }
        if (s.mode() == Mode::holding) {
            s.sent();
            EXPECT_FALSE(s.step(key(text)));
        }
        s.wrote(7, {4, 4, FMT_X8R8G8B8});
    }
    if (!repeatable) s.unrepeatable();
    return {held, s.end_frame()};
}

const std::vector<std::string> kTitle = {"clear", "copy", "draw", "present"};

TEST(FrameScript, AScriptIsCheckedTakenHeldAndLetGo) {
    FrameScript s;
    EXPECT_EQ(frame(s, kTitle).second, End::shown);    // nothing to compare with yet
    EXPECT_EQ(frame(s, kTitle).second, End::snapshot); // came twice: keep what it wrote
    EXPECT_EQ(s.report().count(7), 1u);
    EXPECT_EQ(frame(s, kTitle).second, End::compare); // the checked run
    s.checked(true);
    EXPECT_EQ(s.mode(), Mode::holding);
    for (int i = 0; i < 3; i++) EXPECT_EQ(frame(s, kTitle), std::make_pair(size_t{4}, End::skipped));
    // A frame that differs in its third step: two steps held, then sent, and the rest runs.
    auto [held, end] = frame(s, {"clear", "copy", "draw moved", "present"});
    EXPECT_EQ(held, 2u);
    EXPECT_EQ(end, End::shown);
    EXPECT_EQ(s.mode(), Mode::live);
    // The frame with the held steps sent counts as a whole: the same again is checked at once.
    EXPECT_EQ(frame(s, {"clear", "copy", "draw moved", "present"}).second, End::snapshot);
}

TEST(FrameScript, APictureThatKeepsChangingIsCheckedLessAndLessOften) {
    FrameScript s;
    std::vector<int> checks;
    for (int f = 0; f < 200; f++) {
        End end = frame(s, kTitle).second;
        if (end == End::compare) {
            checks.push_back(f);
            s.checked(false); // the same steps, another picture each time
        }
    }
    ASSERT_GE(checks.size(), 4u);
    EXPECT_EQ(checks[1] - checks[0], FrameScript::kFirstRest + 1); // the rest, then the frame kept
    for (size_t i = 2; i < checks.size(); i++) EXPECT_GT(checks[i] - checks[i - 1], checks[i - 1] - checks[i - 2]);
}

TEST(FrameScript, NoScriptFromFramesThatDifferOrCannotBeHeld) {
    struct Case {
        const char* name;
        std::vector<std::string> second;
        bool repeatable;
    } cases[] = {
        {"another step", {"clear", "copy", "draw", "draw", "present"}, true},
        {"a step's value", {"clear", "copy", "drav", "present"}, true},
        {"an upload", kTitle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameScript s;
        frame(s, kTitle);
        EXPECT_EQ(frame(s, c.second, c.repeatable).second, End::shown);
        EXPECT_EQ(s.mode(), Mode::live);
    }
    // Frames too long to follow (or a program that never presents) keep no log.
    {
        FrameScript s;
        const std::vector<std::string> longer(3, std::string(FrameScript::kMostBytes / 2, 'x'));
        for (int i = 0; i < 3; i++) EXPECT_EQ(frame(s, longer).second, End::shown);
    }
    // A checked frame that writes a texture not kept before it cannot be compared.
    FrameScript s;
    frame(s, kTitle);
    ASSERT_EQ(frame(s, kTitle).second, End::snapshot);
    for (const std::string& text : kTitle) s.step(key(text));
    s.wrote(9, {4, 4, FMT_X8R8G8B8});
    EXPECT_EQ(s.end_frame(), End::shown);
    EXPECT_EQ(s.mode(), Mode::live);
}

} // namespace
