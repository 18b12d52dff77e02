// The system file: first start, the transfer file, an older short file, a file that cannot be read. (Damaged
// files: damaged_files_test.cpp.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/sys_save.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// The non-zero bytes of the file sys_save_default writes.
const std::map<uint32_t, uint8_t> kDefaultBytes = {
    {0, 1},                                      // init_flag
    {8, 6},     {12, 10},   {16, 8},             // volumes
    {20, 'C'},  {21, 'G'},                       // capture_name
    {28, 1},                                     // capture_auto_inc
    {36, 10},   {40, 7},    {60, 9},             // speeds
    {64, 1},    {65, 1},    {66, 1},    {67, 1}, // sound switches, mes_instant
    {68, 1},    {69, 1},    {70, 1},    {71, 1},    {72, 1},    {73, 1}, {74, 1}, {75, 1}, // mjauto
    {35637, 1}, {35642, 1},                                                                // the unread 1, migrated
    {35998, 1},                                                                            // pad_off
    {36020, 1}, {36028, 1}, {36032, 1}, {36040, 1}, {36044, 1},                            // camp-menu settings
};

// What the first load adds before the record is written back.
std::map<uint32_t, uint8_t> first_start_bytes() {
    auto m = kDefaultBytes;
    m[80] = 1;                  // ext_flag
    m[84] = m[88] = m[92] = 10; // cfg_values
    m[35644] = 5;               // cfg_value_f
    return m;
}

Bytes image(const std::map<uint32_t, uint8_t>& nonzero) {
    Bytes b(SYS_SAVE_SIZE, 0);
    for (auto [off, v] : nonzero) b[off] = v;
    return b;
}

Bytes record() {
    return Bytes(sys_save, sys_save + SYS_SAVE_SIZE);
}

class SysSaveTest : public testing::Test {
protected:
    void SetUp() override { std::memset(sys_save, 0xEE, SYS_SAVE_SIZE); }
    TempGameFolder g;
    FakeClock clock;
};

TEST_F(SysSaveTest, FirstStartWritesTheDefaults) {
    ASSERT_EQ(sys_save_load(), 1);
    EXPECT_RECORD_EQ(kSysSaveFields, g.read("QX_SYS.SAV"), image(kDefaultBytes));
    EXPECT_RECORD_EQ(kSysSaveFields, record(), image(first_start_bytes()));
    ASSERT_EQ(sys_save_write(), 1);
    EXPECT_RECORD_EQ(kSysSaveFields, g.read("QX_SYS.SAV"), image(first_start_bytes()));

    // A second start changes nothing, and defaults are never written over a loaded record.
    ASSERT_EQ(sys_save_load(), 1);
    sys_save_default();
    EXPECT_RECORD_EQ(kSysSaveFields, record(), image(first_start_bytes()));
    EXPECT_EQ(g.read("QX_SYS.SAV").size(), SYS_SAVE_SIZE);
}

TEST_F(SysSaveTest, TheTransferFileBecomesTheSystemFile) {
    Bytes t(128, 0); // a transfer file of the older length
    t[0] = 1;        // init_flag
    t[8] = 2;        // bgm_volume
    t[80] = 1;       // ext_flag already set
    t[84] = 3;       // cfg_values kept
    g.write("QX_SYS_T.SAV", t);
    ASSERT_EQ(sys_save_load(), 1);
    Bytes file = g.read("QX_SYS.SAV");
    Bytes expected(SYS_SAVE_SIZE, 0);
    std::copy(t.begin(), t.end(), expected.begin());
    EXPECT_RECORD_EQ(kSysSaveFields, file, expected);
    // After the load: migrated (entry 1 of last_slot from old_last_slot = 0), cfg_value_f 5, nothing else.
    expected[35642] = 1;
    expected[35644] = 5;
    EXPECT_RECORD_EQ(kSysSaveFields, record(), expected);
    EXPECT_TRUE(g.exists("QX_SYS_T.SAV"));
}

TEST_F(SysSaveTest, AnOlderShortFileIsMigrated) {
    struct Case {
        uint8_t ext_flag;
        uint32_t cfg_value; // expected cfg_values after the load
    };
    for (Case c : {Case{0, 10}, Case{1, 3}}) {
        SCOPED_TRACE(c.ext_flag);
        TempGameFolder folder;
        Bytes old(128, 0);
        plat::wr_u32(old.data(), OFF_SYS_SAVE_INIT_FLAG, 1);
        plat::wr_u32(old.data(), OFF_SYS_SAVE_OLD_LAST_SLOT, 7);
        plat::wr_u32(old.data(), OFF_SYS_SAVE_BGM_VOLUME, 4);
        old[80] = c.ext_flag;
        old[81] = 9; // cleared with the flag when it is set here
        for (int i = 0; i < 3; i++) plat::wr_u32(old.data(), OFF_SYS_SAVE_CFG_VALUES + 4 * i, 3);
        folder.write("QX_SYS.SAV", old);
        std::memset(sys_save, 0xEE, SYS_SAVE_SIZE);
        ASSERT_EQ(sys_save_load(), 1);
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4), 7u);
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_LAST_SLOT), 0u);
        EXPECT_EQ(sys_save[OFF_SYS_SAVE_MIGRATED], 1);
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_BGM_VOLUME), 4u);
        EXPECT_EQ(sys_save[OFF_SYS_SAVE_CFG_VALUE_F], 5);
        EXPECT_EQ(sys_save[81], c.ext_flag ? 9 : 0);
        EXPECT_EQ(sys_save[80], 1);
        for (int i = 0; i < 3; i++) EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_CFG_VALUES + 4 * i), c.cfg_value);
        // Behind the old file's end everything else is 0, defaults included.
        EXPECT_EQ(sys_save[OFF_SYS_SAVE_PAD_OFF], 0);
        EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_RECOVER_LEFT), 0u);
        size_t nonzero = 0;
        for (uint32_t i = 128; i < SYS_SAVE_SIZE; i++) nonzero += sys_save[i] != 0;
        EXPECT_EQ(nonzero, 3u);                            // last_slot[1], migrated, cfg_value_f
        EXPECT_EQ(folder.read("QX_SYS.SAV").size(), 128u); // the load itself writes nothing
    }
}

TEST_F(SysSaveTest, AFileThatCannotBeReadIsLeftAsItIs) {
    RecordedBoxes boxes;
    plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0);
    // A folder of that name exists but cannot be opened as a file.
    std::filesystem::create_directory(g.file("QX_SYS.SAV"));
    g.write("QX_SYS.SAV/keep", "settings");
    EXPECT_EQ(sys_save_load(), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_EQ(sys_save_write(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(g.file("QX_SYS.SAV")));
    EXPECT_EQ(boxes.boxes.size(), 1u);

    // The same for a transfer file that cannot be read: nothing is written, the next start tries again.
    TempGameFolder other;
    std::filesystem::create_directory(other.file("QX_SYS_T.SAV"));
    EXPECT_EQ(sys_save_load(), 0);
    EXPECT_FALSE(other.exists("QX_SYS.SAV"));
    EXPECT_EQ(sys_save_write(), 0);
    EXPECT_FALSE(other.exists("QX_SYS.SAV"));

    // A readable file afterwards loads and writes again.
    std::filesystem::remove(other.file("QX_SYS_T.SAV"));
    EXPECT_EQ(sys_save_load(), 1);
    EXPECT_EQ(sys_save_write(), 1);
}

TEST_F(SysSaveTest, SmallWindowMode) {
    struct Case {
        int32_t kind;
        uint32_t low_res_quality;
        int expected;
    };
    const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 0, 1}, {3, 1, 0}, {-1, 0, 0}};
    for (Case c : cases) {
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND, c.kind);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOW_RES_QUALITY, c.low_res_quality);
        EXPECT_EQ(small_window_mode(), c.expected) << c.kind << " " << c.low_res_quality;
        EXPECT_EQ(sprite_apply_small_window(nullptr), c.expected);
    }
}

// In the small windows a sprite is filtered, and kept out of the window scaling unless windows draw directly.
TEST_F(SysSaveTest, SpritesInTheSmallWindows) {
    struct Case {
        int32_t kind;
        uint8_t suspended, mode2;
        uint8_t filter, no_window_scale;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {3, 0, 0, 1, 1}, {3, 1, 0, 1, 0}, {3, 0, 1, 1, 0}};
    for (Case c : cases) {
        plat::wr_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND, c.kind);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOW_RES_QUALITY, 0);
        win_suspended = c.suspended;
        win_draw_mode2 = c.mode2;
        SPR_DATA spr{};
        EXPECT_EQ(sprite_apply_small_window(&spr), c.kind >= 3 ? 1 : 0);
        EXPECT_EQ(spr.filter, c.filter) << c.kind;
        EXPECT_EQ(spr.no_window_scale, c.no_window_scale) << c.kind << " " << int(c.suspended) << int(c.mode2);
    }
    win_suspended = win_draw_mode2 = 0;
}

} // namespace
