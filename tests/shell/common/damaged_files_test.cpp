// Damaged player files: a system file or seen-picture list of a wrong length or with values outside their ranges is
// not taken and not written over. It is kept aside under a name that says so, one box names it, and the game goes on
// as on a first start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sound/sound_pause.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// What a first start writes, taken from a start in an empty folder.
Bytes first_start_file() {
    TempGameFolder fresh;
    sys_save_load();
    return fresh.read("QX_SYS.SAV");
}

// A system file as the game writes it, then changed by `edit`.
Bytes sys_file(size_t size, void (*edit)(Bytes&) = nullptr) {
    Bytes b = first_start_file();
    b.resize(size, 0);
    if (edit) edit(b);
    return b;
}

Bytes noise(size_t size, uint32_t seed) {
    Bytes b(size);
    for (auto& x : b) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<unsigned char>(seed >> 16);
    }
    return b;
}

// A list of the given records, one a record, as written byte for byte.
Bytes list_with(std::initializer_list<std::string> records) {
    Bytes b(FILEOK_FILE_SIZE, 0);
    size_t at = 0;
    for (const std::string& r : records) {
        std::memcpy(b.data() + at, r.data(), std::min<size_t>(r.size(), FILEOK_RECORD_SIZE));
        at += FILEOK_RECORD_SIZE;
    }
    return b;
}

struct Damaged {
    const char* what;
    const char* file;
    Bytes bytes;
};

std::vector<Damaged> damaged_files() {
    const uint32_t big = 0xFFFFFFFFu;
    return {
        {"empty", "QX_SYS.SAV", {}},
        {"one byte", "QX_SYS.SAV", {1}},
        {"100 bytes", "QX_SYS.SAV", sys_file(100)},
        {"one byte short", "QX_SYS.SAV", sys_file(SYS_SAVE_SIZE - 1)},
        {"one byte long", "QX_SYS.SAV", sys_file(SYS_SAVE_SIZE + 1)},
        {"older length plus one", "QX_SYS.SAV", sys_file(129)},
        {"random bytes", "QX_SYS.SAV", noise(SYS_SAVE_SIZE, 7)},
        {"no first-start mark", "QX_SYS.SAV", Bytes(SYS_SAVE_SIZE, 0)},
        {"music volume 11", "QX_SYS.SAV", sys_file(SYS_SAVE_SIZE, [](Bytes& b) { b[OFF_SYS_SAVE_BGM_VOLUME] = 11; })},
        {"sound-effect volume -1", "QX_SYS.SAV",
         sys_file(SYS_SAVE_SIZE, [](Bytes& b) { plat::wr_u32(b.data(), OFF_SYS_SAVE_SE_VOLUME, big); })},
        {"capture number 10000", "QX_SYS.SAV",
         sys_file(SYS_SAVE_SIZE, [](Bytes& b) { plat::wr_u32(b.data(), OFF_SYS_SAVE_CAPTURE_NO, 10000); })},
        {"battle speed 11", "QX_SYS.SAV", sys_file(SYS_SAVE_SIZE, [](Bytes& b) { b[OFF_SYS_SAVE_BTL_SPEED] = 11; })},
        {"level messages 3", "QX_SYS.SAV",
         sys_file(SYS_SAVE_SIZE, [](Bytes& b) { b[OFF_SYS_SAVE_OPT_LEVEL_INFO] = 3; })},
        {"capture name without its end", "QX_SYS.SAV",
         sys_file(SYS_SAVE_SIZE, [](Bytes& b) { std::memset(b.data() + OFF_SYS_SAVE_CAPTURE_NAME, 'A', 7); })},
        {"older length, voice volume 200", "QX_SYS.SAV",
         sys_file(128, [](Bytes& b) { b[OFF_SYS_SAVE_VOICE_VOLUME] = 200; })},
        {"empty list", "QX_FILE.SAV", {}},
        {"100-byte list", "QX_FILE.SAV", Bytes(100, 0)},
        {"list one byte long", "QX_FILE.SAV", Bytes(FILEOK_FILE_SIZE + 1, 0)},
        {"random list", "QX_FILE.SAV", noise(FILEOK_FILE_SIZE, 9)},
        {"label with a control byte", "QX_FILE.SAV", list_with({"CID_A\x01"})},
        {"second label with a space", "QX_FILE.SAV", list_with({"CID_A", "CID B"})},
        {"label filling its record", "QX_FILE.SAV", list_with({std::string(32, 'C')})},
    };
}

TEST(DamagedFiles, AreKeptAsideNamedInOneBoxAndReplacedByANewStart) {
    const Bytes fresh_sys = first_start_file();
    for (const Damaged& d : damaged_files()) {
        SCOPED_TRACE(d.what);
        TempGameFolder g;
        FakeClock clock;
        g.write(d.file, d.bytes);
        RecordedBoxes boxes;
        const bool system = std::string(d.file) == "QX_SYS.SAV";
        if (system) {
            std::memset(sys_save, 0xEE, SYS_SAVE_SIZE);
            ASSERT_EQ(sys_save_load(), 1); // the start goes on
            EXPECT_RECORD_EQ(kSysSaveFields, g.read("QX_SYS.SAV"), fresh_sys);
            EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_BGM_VOLUME), 6u);
            EXPECT_EQ(sys_save[OFF_SYS_SAVE_PAD_OFF], 1);
        } else {
            fileok_init();
            EXPECT_EQ(fileok_count(), 0);
            EXPECT_EQ(g.read("QX_FILE.SAV"), Bytes(FILEOK_FILE_SIZE, 0));
        }
        // The damaged bytes are kept whole under a name that says what they are.
        std::string kept = std::string(d.file) + ".damaged";
        EXPECT_EQ(g.read(kept), d.bytes);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "INFO");
        std::string full = std::string(game_dir) + "\\" + d.file;
        EXPECT_EQ(boxes.boxes[0].text,
                  full + "は壊れているため使えません。\n" + full + ".damagedとして残し、新しく作り直します。");
    }
}

// The ends of the ranges are values the game writes itself.
TEST(DamagedFiles, ValuesAtTheEndsOfTheirRangesAreTaken) {
    Bytes edges = sys_file(SYS_SAVE_SIZE, [](Bytes& b) {
        for (uint32_t off : {OFF_SYS_SAVE_BGM_VOLUME, OFF_SYS_SAVE_VOICE_VOLUME, OFF_SYS_SAVE_SE_VOLUME,
                             OFF_SYS_SAVE_MES_SPEED, OFF_SYS_SAVE_MES_AUTO_SPEED, OFF_SYS_SAVE_BTL_SPEED})
            plat::wr_u32(b.data(), off, 10);
        plat::wr_u32(b.data(), OFF_SYS_SAVE_CAPTURE_NO, 9999);
        plat::wr_u32(b.data(), OFF_SYS_SAVE_CFG_CHOICE_A, 4);
        b[OFF_SYS_SAVE_OPT_LEVEL_INFO] = b[OFF_SYS_SAVE_OPT_JOB_INFO] = 2;
        std::memcpy(b.data() + OFF_SYS_SAVE_CAPTURE_NAME, "ABCD", 5);
    });
    TempGameFolder g;
    FakeClock clock;
    RecordedBoxes boxes;
    g.write("QX_SYS.SAV", edges);
    ASSERT_EQ(sys_save_load(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(plat::rd_u32(sys_save, OFF_SYS_SAVE_CAPTURE_NO), 9999u);
    EXPECT_RECORD_EQ(kSysSaveFields, g.read("QX_SYS.SAV"), edges);
    EXPECT_FALSE(g.exists("QX_SYS.SAV.damaged"));
}

TEST(DamagedFiles, AnEarlierKeptFileIsNeverReplaced) {
    TempGameFolder g;
    FakeClock clock;
    RecordedBoxes boxes;
    g.write("QX_SYS.SAV.damaged", "first");
    g.write("QX_SYS.SAV", "second");
    ASSERT_EQ(sys_save_load(), 1);
    EXPECT_EQ(g.read("QX_SYS.SAV.damaged"), Bytes({'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(g.read("QX_SYS.SAV.damaged.2"), Bytes({'s', 'e', 'c', 'o', 'n', 'd'}));

    // When no name is left the file stays where it is and is never written over: the start ends.
    for (int n = 3; n <= 99; n++) g.write("QX_SYS.SAV.damaged." + std::to_string(n), "");
    g.write("QX_SYS.SAV", "third");
    boxes.boxes.clear();
    EXPECT_EQ(sys_save_load(), 0);
    EXPECT_EQ(sys_save_write(), 0);
    EXPECT_EQ(g.read("QX_SYS.SAV"), Bytes({'t', 'h', 'i', 'r', 'd'}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("別の名前にして残すこともできませんでした。"), std::string::npos);
}

TEST(DamagedFiles, ADamagedTransferFileIsNotTaken) {
    const Bytes fresh_sys = first_start_file();
    TempGameFolder g;
    FakeClock clock;
    RecordedBoxes boxes;
    g.write("QX_SYS_T.SAV", noise(200, 3));
    ASSERT_EQ(sys_save_load(), 1);
    EXPECT_RECORD_EQ(kSysSaveFields, g.read("QX_SYS.SAV"), fresh_sys);
    EXPECT_EQ(g.read("QX_SYS_T.SAV.damaged"), noise(200, 3));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// The sound pools read the volumes within their range whatever the record holds.
TEST(DamagedFiles, SoundVolumesAreClampedToTheirRange) {
    struct Case {
        uint32_t stored, read;
    } cases[] = {{0, 0}, {7, 7}, {10, 10}, {11, 10}, {0x7FFFFFFF, 10}, {0xFFFFFFFF, 0}, {0x80000000, 0}};
    for (Case c : cases) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_VOICE_VOLUME, c.stored);
        EXPECT_EQ(sound_setting_u32(OFF_SYS_SAVE_VOICE_VOLUME), c.read) << c.stored;
    }
}

} // namespace
