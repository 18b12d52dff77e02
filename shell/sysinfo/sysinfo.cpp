// The environment report: the system, the processor, memory and video memory, the screens, the adapter, then the
// device's survey, the sound device, the save names, the system file's write and the folders.
#include "shell/sysinfo/sysinfo.hpp"

#include <cstdarg>
#include <cstring>
#include <string>

#include "data/save.hpp"
#include "gfx/game3d.hpp"
#include "platform/bytes.hpp"
#include "platform/sysfacts.hpp"
#include "platform/text.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sysinfo/sysinfo_write.hpp"

namespace {

// Writes the environment report section by section, straight into an open file. SysInfoReport asks
// the platform for its facts, prints them through report_printf and small line helpers, and calls
// on report_device_sections and GameSound::CheckCaps for their parts. It has a side effect: it
// saves the system file on the way, because the outcome is one of the report's lines.
// log_txt_sysinfo appends the same report to LOG.TXT.
void mode_line(plat::File* f, uint32_t w, uint32_t h, uint32_t rate, uint32_t format) {
    report_printf(f, "%4u x %4u %3dHz %s\r\n", w, h, static_cast<int>(rate), Game3D::GetFormatName(format));
}

// The format must take exactly two ints, the whole part and then the hundredths.
void size_line(plat::File* f, const char* format, uint64_t bytes) {
    MegaBytes mb = mega_bytes(bytes);
    report_printf(f, format, mb.whole, mb.hundredths);
}

void adapter_group(plat::File* f) {
    plat::AdapterFacts a;
    // Without adapter facts the whole section is left out, heading included.
    if (!plat::sysfacts().adapter(&a)) return;
    report_printf(f, "■アダプター情報\r\n");
    report_printf(f, "Name 　　[ %s ]\r\n", a.description.c_str());
    report_printf(f, "Device 　[ %s ]\r\n", a.device.c_str());
    report_printf(f, "Driver 　[ %s ]\r\n", a.driver.c_str());
    report_printf(f, "Product　[ %u ]\r\n", a.product);
    report_printf(f, "Version　[ %u.%u.%u ]\r\n", a.version[0], a.version[1], a.version[2]);
    report_printf(f, "Windows Hardware Quality Lab (WHQL) 認証レベル");
    if (a.certification == 0) {
        report_printf(f, " [ 認証されていない。]\r\n");
    } else if (a.certification == 1) {
        report_printf(f, " [ WHQL の認証は受けているが、利用できる日付情報はない。] \r\n");
    } else {
        // Other values pack a date, with the year in the upper 16 bits, then a byte each for month
        // and day: 0x07D20304 prints as 2002.3.4.
        report_printf(f, " [ %u.%u.%u ]\r\n", a.certification >> 16, (a.certification >> 8) & 0xFF,
                      a.certification & 0xFF);
    }
}

} // namespace

// Adds no line end, so callers write their own CR LF and can build one line from several calls, as
// the certification line does. The terminating zero is not written.
void report_printf(plat::File* file, const char* format, ...) {
    char text[plat::kFormatLimit];
    va_list args;
    va_start(args, format);
    int n = plat::text_vformat(text, sizeof(text), format, args);
    va_end(args);
    file->write(text, static_cast<size_t>(n));
}

MegaBytes mega_bytes(uint64_t bytes) {
    // The low 20 bits are the rest below one MiB; they are multiplied in 64 bits before the shift,
    // so nothing is lost early. One byte under 2 MiB gives 1 and 99, not 2.00.
    return {static_cast<int>(bytes >> 20), static_cast<int>(((bytes & 0xFFFFF) * 100) >> 20)};
}

const char* os_name() {
    // Every call overwrites this one buffer, so a caller that needs the text for longer has to
    // copy it.
    static char text[512];
    plat::OsFacts os = plat::sysfacts().os();
    plat::text_format(text, sizeof(text), "%s Version %d.%d Build:%d", os.name.c_str(), os.major, os.minor, os.build);
    return text;
}

void cpu_name(char* name, char* identifier, char* clock) {
    std::memset(name, 0, kCpuTextSize);
    std::memset(identifier, 0, kCpuTextSize);
    std::memset(clock, 0, kCpuTextSize);
    plat::CpuFacts cpu = plat::sysfacts().cpu();
    plat::text_format(name, kCpuTextSize, "%s", cpu.name.c_str());
    plat::text_format(identifier, kCpuTextSize, "%s", cpu.identifier.c_str());
    // A negative clock means unknown; the buffer stays empty and the report prints a bare "MHz".
    if (cpu.mhz >= 0) plat::text_format(clock, kCpuTextSize, "%d", cpu.mhz);
}

void SysInfoReport(plat::File* f) {
    report_printf(f, "■ＯＳ\r\n%s\r\n\r\n", os_name());

    static char name[kCpuTextSize], identifier[kCpuTextSize], clock[kCpuTextSize];
    cpu_name(name, identifier, clock);
    report_printf(f, "■ＣＰＵ\r\n%s\r\n%s\r\n%sMHz\r\n\r\n", name, identifier, clock);

    plat::MemoryFacts mem = plat::sysfacts().memory();
    // The values are unsigned, so without this test an available size above the total would wrap
    // to an enormous number.
    const uint64_t used = mem.total > mem.available ? mem.total - mem.available : 0;
    report_printf(f, "■メモリ情報\r\n");
    size_line(f, "物理メモリの搭載容量 %5d.%02d MB\r\n", mem.total);
    size_line(f, "物理メモリの使用容量 %5d.%02d MB\r\n", used);
    size_line(f, "物理メモリの空き容量 %5d.%02d MB\r\n", mem.available);

    report_printf(f, "■起動時の空きＶＲＡＭサイズ\r\n");
    size_line(f, "%4d.%02d MB \r\n", Game3D::texMemStart);
    report_printf(f, "■現在の空きＶＲＡＭサイズ\r\n");
    size_line(f, "%4d.%02d MB \r\n", Game3D::GetAvailableTextureMem());

    if (sys_save[OFF_SYS_SAVE_DRAW16]) report_printf(f, "■１６ＢＩＴモードＯＮ\r\n");

    const plat::gpu::DisplayMode& desk = Game3D::desktopMode;
    report_printf(f, "■起動時の画面情報\r\n");
    mode_line(f, desk.Width, desk.Height, desk.RefreshRate, desk.Format);
    plat::DisplayModeFacts now;
    // This section appears only when the current mode can be read; the one above uses the desktop
    // mode held by Game3D.
    if (plat::sysfacts().display_mode(&now)) {
        report_printf(f, "■現在の画面情報\r\n");
        mode_line(f, now.width, now.height, now.refresh_rate, now.format);
    }
    report_printf(f, "■ゲームのウインドウサイズ\r\n%4u x %4u \r\n", static_cast<unsigned>(disp_width),
                  static_cast<unsigned>(disp_height));

    adapter_group(f);
    report_device_sections(f);

    GameSound::CheckCaps(f);
    report_printf(f, "\r\n\r\n");
    report_printf(f, "SAVE_ID:%d\r\n", save_slot_get());
    report_printf(f, "SYSTEM_SAVE_NAME:%s\r\n", system_save_name);
    report_printf(f, "GAME_SAVE_NAME:%s\r\n", game_save_name);

    // The write runs first, and file_save_success is looked at only if it returned nonzero; both
    // must agree before success is reported.
    const bool saved = sys_save_write() != 0 && file_save_success;
    const std::string path = game_path("QX_SYS.SAV");
    if (saved) {
        report_printf(f, "システムファイルの%sのセーブに成功しました。\r\n", path.c_str());
    } else {
        report_printf(f, "システムファイルの%sのセーブに失敗しました。\r\n", path.c_str());
        // A file-not-found error gets the failure line alone, without a code and text.
        if (file_save_error != plat::kErrFileNotFound) {
            const char* text = plat::error_text(file_save_error);
            report_printf(f, "ERR:%d:%s\r\n", static_cast<int>(file_save_error), text ? text : "");
        }
    }

    static char install[plat::kPathLimit];
    reg_gamepath_read(kGamePathKey, install);
    report_printf(f, "\r\nInstallPath:%s\r\n", install);
    report_printf(f, "NowDir:%s\r\n", game_dir);
    report_printf(f, "GetDir:%s\r\n\r\n\r\n", plat::current_dir().c_str());
}

void log_txt_sysinfo() {
    // Returning before SysInfoReport also means that the system file is not saved from here while
    // the log option is off.
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_LOG_ON) == 0) return;
    plat::File f;
    if (!f.open_append(game_path("LOG.TXT"))) return;
    f.write("\r\n\r\n\r\n", 6);
    SysInfoReport(&f);
    f.write("\r\n\r\n\r\n", 6);
    f.close();
}
