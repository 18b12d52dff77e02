// The adapter survey and the device's creation over scripted adapters: modes of one size and format merge into one
// entry, the 16-bit mode prefers the format listed last, the desktop's size stands in for a missing back-buffer size,
// and the device is made by the first of the three attempts that the adapter allows and accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "gfx/device_caps_layout.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/gpu/device_test.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"

namespace {

namespace gpu = plat::gpu;

// Runs Game3D::Initialize, and in the last test Game3D::Start, against a scripted adapter and
// reads the outcome from the raw bytes of Game3D::lists, from mode32 and mode16, and from the log
// files in a temporary folder. A test fills a script, passes it to survey() and closes the log
// before reading it. Game3D's state is static and outlives a test, so TearDown releases it, clears
// the lists and withdraws the script.
struct Survey : ::testing::Test {
    void SetUp() override {
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
        engine_config.screen_width = 800;
        engine_config.screen_height = 600;
        engine_config.windowed = 1;
        gpu::use_null_devices(true);
        LogConfigure(folder.file("engine.html").c_str(), "survey", false);
        LogOpen();
    }
    void TearDown() override {
        Game3D::Release();
        std::memset(Game3D::lists, 0, sizeof(Game3D::lists));
        // The script was a local of the test body and no longer exists here, so the pointer to it
        // is dropped.
        gpu::use_adapter_script(nullptr);
        gpu::refuse_devices(false);
        gpu::use_null_devices(false);
        LogClose();
        LogConfigure(nullptr, nullptr, false);
    }
    std::string read(const char* name) {
        // Binary mode keeps the line ends as written, which the searches for "\n" rely on. A file
        // that cannot be opened reads as an empty string.
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool survey(const gpu::AdapterScript& script) {
        gpu::use_adapter_script(&script);
        std::memset(Game3D::lists, 0, sizeof(Game3D::lists)); // the survey only ever adds to its lists
        return Game3D::Initialize();
    }
    TempGameFolder folder;
    FakeClock clock;
    RecordedBoxes boxes;
};

constexpr gpu::Format X8 = gpu::FMT_X8R8G8B8, X1 = gpu::FMT_X1R5G5B5, R5 = gpu::FMT_R5G6B5;

TEST_F(Survey, ModesOfOneSizeAndFormatMergeToTheHighestRate) {
    gpu::AdapterScript a;
    // The two 800 x 600 modes share a format and become one entry at 75 Hz; 1024 x 768 adds the
    // second, hence a count of 2.
    a.modes = {{800, 600, 60, X8}, {800, 600, 75, X8}, {1024, 768, 60, X8}};
    a.desktop = {1024, 768, 60, X8};
    ASSERT_TRUE(survey(a));
    LogClose();
    EXPECT_EQ(plat::rd_i32(Game3D::lists, OFF_LISTS_MODE_COUNT), 2);
    EXPECT_EQ(plat::rd_u32(Game3D::lists, OFF_LISTS_MODES + 8), 75u); // 800 x 600, its refresh raised
    std::string log = read("engine.html");
    EXPECT_NE(log.find("[ 800 x 600 ] [ 60Hz ]"), std::string::npos);
    EXPECT_EQ(log.find("[ 800 x 600 ] [ 75Hz ]"), std::string::npos); // the merge logs nothing
}

TEST_F(Survey, TheSixteenBitModeTakesTheFormatListedLast) {
    gpu::AdapterScript a;
    // R5G6B5 stands first in the script and still wins over X1R5G5B5 below, so the script's own
    // order does not decide.
    a.modes = {{800, 600, 60, R5}, {800, 600, 60, X1}, {800, 600, 60, X8}};
    a.desktop = {800, 600, 60, X8};
    ASSERT_TRUE(survey(a));
    EXPECT_EQ(Game3D::mode32.Format, X8);
    EXPECT_EQ(Game3D::mode16.Format, R5); // its modes come after those of X1R5G5B5
    EXPECT_EQ(Game3D::mode16.Width, 800u);
}

TEST_F(Survey, TheDesktopSizeStandsInForAMissingBackBufferSize) {
    gpu::AdapterScript a;
    // Neither mode has the configured 800 x 600. The desktop's 1024 x 768 then matches the
    // X8R8G8B8 mode, while the only 16-bit mode, 640 x 480, matches neither size.
    a.modes = {{1024, 768, 60, X8}, {640, 480, 60, R5}};
    a.desktop = {1024, 768, 60, X8};
    ASSERT_TRUE(survey(a));
    LogClose();
    EXPECT_EQ(Game3D::mode32.Format, X8);
    EXPECT_EQ(Game3D::mode32.Width, 1024u);
    EXPECT_EQ(Game3D::mode16.Format, gpu::FMT_UNKNOWN); // nothing at either size
    std::string log = read("engine.html");
    EXPECT_NE(log.find("32BitColor [ UNKNOWN ]"), std::string::npos); // logged before the desktop's size is tried
}

TEST_F(Survey, TheDeviceComesFromTheFirstAttemptAllowedAndAccepted) {
    // Attempts count from 0: HAL with mixed processing, HAL with software processing, REF with
    // software processing. The capabilities in missing decide first, where the tries begin;
    // refused then turns down single combinations, so made can be higher. With mixed refused,
    // first stays 0 and made is 1. A made of 3 means that no attempt succeeded.
    struct Case {
        const char* name;
        uint32_t missing;
        std::vector<std::pair<gpu::DevType, uint32_t>> refused;
        bool refuse_all;
        int first, made;
        const char* line;
    };
    const Case cases[] = {
        {"everything", 0, {}, false, 0, 0, "[ D3DDEVTYPE_HAL ] [ D3DCREATE_MIXED_VERTEXPROCESSING ]"},
        {"no transform and lighting",
         gpu::DEVCAPS_HWTRANSFORMANDLIGHT,
         {},
         false,
         1,
         1,
         "[ D3DDEVTYPE_HAL ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ]"},
        {"no rasterisation",
         gpu::DEVCAPS_HWRASTERIZATION,
         {},
         false,
         2,
         2,
         "[ D3DDEVTYPE_REF ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ]"},
        {"mixed refused",
         0,
         {{gpu::DEVTYPE_HAL, gpu::CREATE_MIXED_VERTEXPROCESSING}},
         false,
         0,
         1,
         "[ D3DDEVTYPE_HAL ] [ D3DCREATE_SOFTWARE_VERTEXPROCESSING ]"},
        {"every attempt refused", 0, {}, true, 0, 3, "エラー：デバイスの作成に失敗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gpu::AdapterScript a;
        a.modes = {{800, 600, 60, X8}};
        a.desktop = {800, 600, 60, X8};
        a.devcaps_missing = c.missing;
        a.refused = c.refused;
        log_txt_new_run();
        ASSERT_TRUE(survey(a));
        // Switched on after the survey and off right after Start, so only the creation of the
        // device meets the refusal.
        gpu::refuse_devices(c.refuse_all);
        EXPECT_EQ(Game3D::Start(), c.made < 3);
        gpu::refuse_devices(false);
        Game3D::Release();
        LogClose();
        std::string txt = read("LOG.TXT");
        EXPECT_NE(txt.find("START3D 3 " + std::to_string(c.first) + "\n"), std::string::npos) << txt;
        // This line has a space before its line end, unlike the one above, and the search must
        // include it.
        EXPECT_NE(txt.find("START3D chk " + std::to_string(c.made) + " \n"), std::string::npos) << txt;
        EXPECT_NE(read("engine.html").find(c.line), std::string::npos);
        // Opened again for the next case, whose survey and start write to it; after the last case
        // TearDown closes it.
        LogOpen();
    }
}

} // namespace
