// The way into the map editor: after the boot the scene machine goes to the editor's start (state 93) only when
// QX_MAPEDIT is 1 in the environment, else to the logo as always.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scoped_env.hpp"
#include "shell/main/scene.hpp"

namespace map_editor_entry_test {

class MapEditorEntry : public ::testing::Test {
protected:
    void TearDown() override { scene_state = kSceneBoot; }
    ScopedEnv switch_{"QX_MAPEDIT", ""}; // the switch as it was comes back after the test
};

TEST_F(MapEditorEntry, OnlyTheSwitchLeadsPastTheLogoToTheEditor) {
    struct Case {
        const char* value; // null: not set
        int32_t next;
    } cases[] = {{nullptr, kSceneLogoStart}, {"1", kSceneEditorStart}, {"0", kSceneLogoStart},
                 {"", kSceneLogoStart},      {"yes", kSceneLogoStart}, {"10", kSceneLogoStart}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("QX_MAPEDIT", c.value, 1);
        else
            unsetenv("QX_MAPEDIT");
        scene_state = kSceneBootDone;
        scene_update();
        EXPECT_EQ(scene_state, c.next) << (c.value ? c.value : "(not set)");
    }
}

} // namespace map_editor_entry_test
