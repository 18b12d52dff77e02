// The environment report: byte for byte against a golden text on chosen facts, the parts that depend on what the
// machine says, the system file's write inside it, the real machine's report, and the dialog's report button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "data/save.hpp"
#include "fake_clock.hpp"
#include "fake_sysfacts.hpp"
#include "game_folder.hpp"
#include "gfx/device_caps_layout.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sysinfo/kankyo.hpp"
#include "shell/sysinfo/sysinfo.hpp"

namespace {

// Chosen facts, the device survey's copies in the system record and the survey's own fields.
class ReportSetup {
public:
    ReportSetup() {
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        facts.os_facts = {"Debian GNU/Linux 12 (bookworm)", 6, 1, 0};
        facts.cpu_facts = {"Test CPU @ 3.00GHz", "x86_64 Family 6 Model 158 Stepping 10", 2999};
        // 8,192 MiB and 524,287 bytes (49.99 hundredths, shown as 49); 3,072 MiB and 10,485 bytes (0.99: 00).
        facts.memory_facts = {8192ull * 1048576 + 524287, 3072ull * 1048576 + 10485};
        facts.display = {2560, 1440, 144, plat::kFormatX8R8G8B8};
        facts.adapter_facts.description = "llvmpipe (LLVM 15.0.6, 256 bits)";
        facts.adapter_facts.device = "Mesa";
        facts.adapter_facts.driver = "4.5 (Core Profile) Mesa 22.3.6";
        facts.adapter_facts.product = 4;
        facts.adapter_facts.version[0] = 22, facts.adapter_facts.version[1] = 3, facts.adapter_facts.version[2] = 6;

        Game3D::texMemStart = Game3D::texMemBase = 256u * 1048576 + 5243; // 256.00
        Game3D::desktopMode = {1920, 1080, 60, static_cast<plat::gpu::Format>(22)};
        Game3D::mode16 = {0, 0, 0, plat::gpu::Format{}};
        Game3D::mode32 = {1280, 720, 60, static_cast<plat::gpu::Format>(22)};
        disp_width = 1280, disp_height = 720;
        sys_save[OFF_SYS_SAVE_DRAW16] = 1;
        save_slot_set(3);
        std::strcpy(system_save_name, "QX_SYS.SAV");
        std::strcpy(game_save_name, "SAV\\QX_003.SAV");

        uint8_t* lists = sys_save + OFF_SYS_SAVE_ADAPTER_COPY;
        const uint32_t modes[][4] = {{640, 480, 60, 22}, {800, 600, 75, 22}, {1920, 1080, 60, 22}, {800, 600, 60, 23}};
        plat::wr_u32(lists, OFF_LISTS_MODE_COUNT, 4);
        for (uint32_t i = 0; i < 4; i++)
            for (uint32_t k = 0; k < 4; k++) plat::wr_u32(lists, OFF_LISTS_MODES + 16 * i + 4 * k, modes[i][k]);
        plat::wr_u32(lists, OFF_LISTS_TEXTURE_COUNT, 2);
        plat::wr_u32(lists, OFF_LISTS_TEXTURE, 21);
        plat::wr_u32(lists, OFF_LISTS_TEXTURE + 4, 22);
        plat::wr_u32(lists, OFF_LISTS_TARGET_COUNT, 1);
        plat::wr_u32(lists, OFF_LISTS_TARGET, 21);
        plat::wr_u32(lists, OFF_LISTS_DEPTH_COUNT, 1);
        plat::wr_u32(lists, OFF_LISTS_DEPTH, 80);

        uint8_t* caps = sys_save + OFF_SYS_SAVE_CAPS_COPY;
        for (uint32_t at : {OFF_CAPS_DEVCAPS_FLAGS + 1, OFF_CAPS_DEVCAPS_FLAGS + 2, (OFF_CAPS_ANISO_FLAGS + 1),
                            OFF_CAPS_RASTER_FLAGS, OFF_CAPS_ZCMP_FLAGS + 3, OFF_CAPS_SRCBLEND_FLAGS,
                            OFF_CAPS_DESTBLEND_FLAGS + 13, (OFF_CAPS_TEXTURE_FLAGS + 3), OFF_CAPS_ADDRESS_FLAGS + 5,
                            OFF_CAPS_STENCIL_FLAGS + 8, OFF_CAPS_FILTER_FLAGS + 1, OFF_CAPS_STRETCH_FLAGS})
            caps[at] = 1;
        plat::wr_u32(caps, OFF_CAPS_MAX_ANISOTROPY, 16);
        plat::wr_u32(caps, OFF_CAPS_MAX_TEX_WIDTH, 8192);
        plat::wr_u32(caps, OFF_CAPS_MAX_TEX_HEIGHT, 4096);
        plat::wr_u32(caps, OFF_CAPS_MAX_TEX_REPEAT, 8192);
        plat::wr_u32(caps, OFF_CAPS_MAX_TEX_ASPECT, 2048);
        for (uint32_t i = 0; i < 7; i++) plat::wr_u32(caps, OFF_CAPS_COUNTS + 4 * i, 100 + i);
        plat::wr_u32(caps, OFF_CAPS_VS_VERSION, 0xFFFE0300);
        plat::wr_u32(caps, OFF_CAPS_PS_VERSION, 0xFFFF0201);
        plat::wr_u32(caps, OFF_CAPS_MAX_VS_CONST, 256);
        plat::wr_u32(caps, OFF_CAPS_DYNAMIC_FLOW, 24);
        plat::wr_u32(caps, OFF_CAPS_STATIC_FLOW, 4);
        plat::wr_f32(caps, OFF_CAPS_FLOATS, 1.0e10f);
        plat::wr_f32(caps, (OFF_CAPS_FLOATS + 4), -32768.0f);
        plat::wr_f32(caps, (OFF_CAPS_FLOATS + 4) + 4, -16384.5f);
        plat::wr_f32(caps, (OFF_CAPS_FLOATS + 4) + 8, 32767.0f);
        plat::wr_f32(caps, (OFF_CAPS_FLOATS + 4) + 12, 0.125f);
        plat::wr_f32(caps, OFF_CAPS_MAX_POINT_SIZE, 64.0f);
    }
    ~ReportSetup() {
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        Game3D::texMemStart = Game3D::texMemBase = 0;
        Game3D::desktopMode = Game3D::mode16 = Game3D::mode32 = {};
        disp_width = disp_height = 0;
        system_save_name[0] = game_save_name[0] = '\0';
    }

    FakeSysFacts facts;
};

std::string report() {
    plat::File f;
    EXPECT_TRUE(f.create_always("report.txt"));
    SysInfoReport(&f);
    f.close();
    std::ifstream in("report.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The golden text is UTF-8 with LF line ends; names the test cannot fix in advance stand as {dir}, {install} and
// {fmt:N} (the device layer's name of format N).
std::string golden(const std::string& name) {
    const char* src = std::getenv("QX_SOURCE_DIR");
    std::ifstream in(std::string(src ? src : ".") + "/tests/shell/sysinfo/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = plat::utf8_to_cp932(s.str()), out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n') {
            out += "\r\n";
        } else if (text.compare(i, 5, "{dir}") == 0) {
            out += game_dir;
            i += 4;
        } else if (text.compare(i, 9, "{install}") == 0) {
            char install[plat::kPathLimit];
            reg_gamepath_read(kGamePathKey, install);
            out += install;
            i += 8;
        } else if (text.compare(i, 5, "{fmt:") == 0) {
            size_t end = text.find('}', i);
            out += Game3D::GetFormatName(static_cast<uint32_t>(std::stoul(text.substr(i + 5, end - i - 5))));
            i = end;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(SysInfoReport, EqualsTheGoldenTextOnChosenFacts) {
    TempGameFolder folder;
    ReportSetup setup;
    GameSound::Release(); // the sound part says the device is not started
    const std::string got = report();
    const std::string want = golden("sysinfo_report.golden.txt");
    EXPECT_EQ(got, want);
    if (got != want) {
        std::ofstream("/tmp/sysinfo_report.got.txt", std::ios::binary) << plat::cp932_to_utf8(got);
    }
    // The report wrote the system file.
    EXPECT_TRUE(folder.exists("QX_SYS.SAV"));
}

TEST(SysInfoReport, WhatTheMachineDoesNotSayIsLeftOut) {
    TempGameFolder folder;
    ReportSetup setup;
    setup.facts.cpu_facts.mhz = -1;
    setup.facts.has_display_mode = false;
    setup.facts.has_adapter = false;
    setup.facts.os_facts = {"Linux", 10, 0, 19045};
    sys_save[OFF_SYS_SAVE_DRAW16] = 0;
    const std::string got = report();
    EXPECT_NE(got.find("■ＯＳ\r\nLinux Version 10.0 Build:19045\r\n\r\n"), std::string::npos);
    EXPECT_NE(got.find("Stepping 10\r\nMHz\r\n\r\n■メモリ情報"), std::string::npos);
    EXPECT_EQ(got.find("■現在の画面情報"), std::string::npos);
    EXPECT_EQ(got.find("■アダプター情報"), std::string::npos);
    EXPECT_EQ(got.find("１６ＢＩＴ"), std::string::npos);
    EXPECT_NE(got.find(" 720 \r\n■使用可能な画面モード"), std::string::npos);
}

TEST(SysInfoReport, CertificationLevelsAndMemorySizes) {
    TempGameFolder folder;
    ReportSetup setup;
    setup.facts.adapter_facts.certification = 1;
    EXPECT_NE(report().find("認証レベル [ WHQL の認証は受けているが、利用できる日付情報はない。] \r\n"),
              std::string::npos);
    setup.facts.adapter_facts.certification = (2005u << 16) | (10u << 8) | 31u;
    EXPECT_NE(report().find("認証レベル [ 2005.10.31 ]\r\n"), std::string::npos);

    const struct {
        uint64_t bytes;
        int whole, hundredths;
    } sizes[] = {{0, 0, 0}, {1048575, 0, 99}, {1048576, 1, 0}, {1048576 + 10486, 1, 1}, {1ull << 40, 1 << 20, 0}};
    for (const auto& s : sizes) {
        MegaBytes mb = mega_bytes(s.bytes);
        EXPECT_EQ(mb.whole, s.whole) << s.bytes;
        EXPECT_EQ(mb.hundredths, s.hundredths) << s.bytes;
    }
}

TEST(SysInfoReport, ASystemFileThatCannotBeWrittenIsReportedWithItsError) {
    TempGameFolder folder;
    ReportSetup setup;
    FakeClock clock;
    RecordedBoxes boxes;
    const std::string missing = std::string(game_dir) + "\\NOFOLDER";
    std::strcpy(game_dir, missing.c_str());
    const std::string got = report();
    EXPECT_NE(got.find("システムファイルの" + missing +
                       "\\QX_SYS.SAVのセーブに失敗しました。\r\nERR:3:" + plat::error_text(3) + "\r\n"),
              std::string::npos);
    ASSERT_FALSE(boxes.boxes.empty()); // the file layer's own box after its attempts
    EXPECT_NE(boxes.boxes[0].text.find("のセーブに失敗しました！！"), std::string::npos);
}

TEST(SysInfoReport, TheMachinesOwnReportIsWritten) {
    TempGameFolder folder;
    const std::string got = report();
    EXPECT_EQ(got.rfind("■ＯＳ\r\n", 0), 0u);
    EXPECT_NE(got.find(" Version "), std::string::npos);
    EXPECT_NE(got.find("物理メモリの搭載容量"), std::string::npos);
    EXPECT_NE(got.find("のセーブに成功しました。\r\n"), std::string::npos);
    EXPECT_EQ(got.substr(got.size() - 6), "\r\n\r\n\r\n");
    char name[kCpuTextSize], identifier[kCpuTextSize], clock[kCpuTextSize];
    cpu_name(name, identifier, clock);
    EXPECT_NE(identifier[0], '\0');
}

TEST(KankyoDialog, ButtonWritesTheReportUnderItsJapaneseName) {
    TempGameFolder folder;
    ReportSetup setup;
    RecordedBoxes boxes;
    EXPECT_TRUE(kankyo_report_write());
    const std::string on_disk = plat::cp932_to_utf8("環境.TXT"); // the test's literals are CP932
    ASSERT_TRUE(folder.exists(on_disk));
    const auto bytes = folder.read(on_disk);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), golden("sysinfo_report.golden.txt"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, std::string(game_dir) + "\\環境.TXTを出力しました。");

    KANKYO_TEXTS t = kankyo_texts();
    EXPECT_EQ(t.vram_start, "  256.00 MB 0 1\n");
    EXPECT_EQ(t.memory, " 3072.00 MB\n");
    EXPECT_EQ(t.folder, game_dir);
    EXPECT_EQ(t.game_save, "SAV\\QX_003.SAV");
}

TEST(KankyoDialog, AFileThatCannotBeMadeIsSaid) {
    TempGameFolder folder;
    RecordedBoxes boxes;
    FakeClock clock;
    const std::string missing = std::string(game_dir) + "\\NOFOLDER";
    std::strcpy(game_dir, missing.c_str());
    EXPECT_FALSE(kankyo_report_write());
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, missing + "\\環境.TXTが出力できませんでした！！");
}

} // namespace
