// The hand-written fixtures of the archive, the boot list and the system file (tests/fixtures/formats/): the game
// reads them as the format says, and our tools and writers produce exactly them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive_bytes.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "hex_fixture.hpp"
#include "host_tool.hpp"
#include "platform/bytes.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/sys_save.hpp"

namespace format_fixtures_test {

using Bytes = std::vector<uint8_t>;

// Mounts the archives that QX_BOOT.DAT names, so that list and the archives must be written first.
// The reset gives each mount the same starting state, and stdout is captured to keep messages of
// the open out of the test's output. A result below 0 means failure.
int mount() {
    cls_filectrl_init();
    testing::internal::CaptureStdout();
    int set = cls_filectrl_open_boot();
    testing::internal::GetCapturedStdout();
    return set;
}

class FormatFixtures : public testing::Test {
protected:
    // Runs before g is destroyed, so the reset happens while the folder still exists.
    void TearDown() override { cls_filectrl_init(); }
    TempGameFolder g;
};

TEST_F(FormatFixtures, TheArchiveIsReadAsWrittenAndIsWhatThePackerWrites) {
    const Bytes archive = hex_fixture("formats/archive.hex");
    ASSERT_EQ(archive.size(), 234u);
    g.write("QX_BOOT.DAT", "QX_BASE.DAT\r\n");
    g.write("QX_BASE.DAT", archive);
    g.write("note.txt", "a note");
    ASSERT_GE(mount(), 0);
    EXPECT_EQ(load_text("DID_HELLO"), "hello");
    EXPECT_EQ(cls_filectrl_size("FID_NOTE"), 6u); // a link's size is its file's
    EXPECT_EQ(load_text("FID_NOTE"), "a note");
    // A label has to match as a whole: DID_HELL is only the start of DID_HELLO.
    EXPECT_EQ(cls_filectrl_exists("DID_HELL"), 0);

    // One entry a line: label, kind, file. These two entries must pack to the fixture's exact 234
    // bytes.
    g.write("manifest.txt", "DID_HELLO data hello.txt\nFID_NOTE  link note.txt\n");
    g.write("hello.txt", "hello");
    ASSERT_EQ(run_tool("QX_ARCPACK", "pack manifest.txt packed.dat"), 0);
    EXPECT_EQ(g.read("packed.dat"), archive);
}

TEST_F(FormatFixtures, TheBootListMountsInItsOrderAndIsWhatThePackerWrites) {
    const Bytes list = hex_fixture("formats/boot_list.hex");
    g.write("QX_BOOT.DAT", list);
    g.write("QX_BASE.DAT", hex_fixture("formats/archive.hex"));
    // Defines DID_HELLO a second time, so the mount order decides which text is read; mounted the
    // other way round, "hello" would come back.
    g.write("QX_CG.DAT", archive_bytes({{"DID_HELLO", "again"}, {"CID_CG", "cg"}}));
    ASSERT_GE(mount(), 0);
    EXPECT_EQ(load_text("DID_HELLO"), "again"); // the archive mounted later defines the label last
    EXPECT_EQ(load_text("CID_CG"), "cg");
    // The second archive lacks FID_NOTE, so a later mount hides only the labels it defines itself.
    // No note.txt is written in this test: the label alone counts as existing.
    EXPECT_EQ(cls_filectrl_exists("FID_NOTE"), 1);

    ASSERT_EQ(run_tool("QX_ARCPACK", "boot written.dat QX_BASE.DAT QX_CG.DAT"), 0);
    EXPECT_EQ(g.read("written.dat"), list);
}

TEST_F(FormatFixtures, TheSystemFileIsReadAsWrittenAndIsWhatTheFirstStartWrites) {
    FakeClock clock;
    RecordedBoxes boxes;
    const Bytes file = hex_fixture("formats/system_file.hex");
    ASSERT_EQ(file.size(), SYS_SAVE_SIZE);

    g.write("QX_SYS.SAV", file);
    // Makes a field that the load leaves alone stand out: it would read 0xEE or 0xEEEEEEEE, which
    // no row below expects.
    std::memset(sys_save, 0xEE, SYS_SAVE_SIZE);
    ASSERT_EQ(sys_save_load(), 1);
    struct Field {
        const char* name;
        uint32_t off, size, value;
    } fields[] = {
        {"init_flag", OFF_SYS_SAVE_INIT_FLAG, 4, 1},
        {"bgm_volume", OFF_SYS_SAVE_BGM_VOLUME, 4, 6},
        {"voice_volume", OFF_SYS_SAVE_VOICE_VOLUME, 4, 10},
        {"se_volume", OFF_SYS_SAVE_SE_VOLUME, 4, 8},
        {"capture_auto_inc", OFF_SYS_SAVE_CAPTURE_AUTO_INC, 4, 1},
        {"mes_speed", OFF_SYS_SAVE_MES_SPEED, 4, 10},
        {"mes_auto_speed", OFF_SYS_SAVE_MES_AUTO_SPEED, 4, 7},
        {"btl_speed", OFF_SYS_SAVE_BTL_SPEED, 4, 9},
        {"voice_on", OFF_SYS_SAVE_VOICE_ON, 1, 1},
        {"mes_instant", OFF_SYS_SAVE_MES_INSTANT, 1, 1},
        {"mjauto[7]", OFF_SYS_SAVE_MJAUTO + 7, 1, 1},
        {"draw16", OFF_SYS_SAVE_DRAW16, 1, 0},
        {"ext_flag (set by the load)", OFF_SYS_SAVE_EXT_FLAG, 1, 1},
        {"cfg_values[2] (set by the load)", OFF_SYS_SAVE_CFG_VALUES + 8, 4, 10},
        {"log_on", OFF_SYS_SAVE_LOG_ON, 4, 0},
        {"migrated", OFF_SYS_SAVE_MIGRATED, 1, 1},
        {"pad_off", OFF_SYS_SAVE_PAD_OFF, 1, 1},
        {"opt_fast_advance", OFF_SYS_SAVE_OPT_FAST_ADVANCE, 4, 0},
        {"opt_damage_numbers", OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS, 4, 1},
    };
    for (const Field& f : fields) {
        // Reading a one-byte field as 32 bits would mix in the three bytes behind it.
        uint32_t v = f.size == 4 ? plat::rd_u32(sys_save, f.off) : plat::rd_u8(sys_save, f.off);
        EXPECT_EQ(v, f.value) << f.name;
    }
    EXPECT_STREQ(reinterpret_cast<const char*>(sys_save + OFF_SYS_SAVE_CAPTURE_NAME), "CG");

    // A new, empty folder takes the place of g, so this load finds no QX_SYS.SAV.
    TempGameFolder first;
    ASSERT_EQ(sys_save_load(), 1); // no file: the defaults are written
    EXPECT_RECORD_EQ(kSysSaveFields, first.read("QX_SYS.SAV"), file);
    // The recorder was made before both loads, so neither of them may have shown a box.
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace format_fixtures_test
