// The environment dialog of the window menu: memory figures and folders, and the button that writes the report.
#include "shell/dialogs/dialogs.hpp"
#include "shell/sysinfo/kankyo.hpp"

using plat::dlg::Ctl;
using plat::dlg::ctl;

namespace {

// Shows memory figures and folders as text and can write a report file. The layout places a
// caption and a separate value text for each row of kLines; opening fetches the values in one call
// and fills them in by id, so they stay as they were at that moment.
constexpr int kVramStart = 1078, kVramNow = 1079, kMemory = 1080, kFolder = 1081, kSystemSave = 1082, kGameSave = 1083;
constexpr int kWriteReport = 3;

struct Line {
    int id;
    const char* label;
};
// Drives the layout only: a new row also needs its own set_text in dlg_kankyo_proc.
constexpr Line kLines[] = {{kVramStart, "ビデオメモリ（起動時）"},
                           {kVramNow, "ビデオメモリ（現在）"},
                           {kMemory, "空き物理メモリ"},
                           {kFolder, "ゲームフォルダ"},
                           {kSystemSave, "システムファイル"},
                           {kGameSave, "セーブファイル"}};

} // namespace

plat::dlg::Dialog dlg_kankyo_resource() {
    plat::dlg::Dialog d;
    d.name = "KANKYO";
    d.caption = "環境情報";
    d.w = 280;
    d.h = 130;
    int y = 8;
    for (const Line& l : kLines) {
        d.controls.push_back(ctl(Ctl::text, 0, 8, y, 82, 10, l.label));
        d.controls.push_back(ctl(Ctl::text, l.id, 92, y, 182, 10));
        y += 14;
    }
    d.controls.push_back(ctl(Ctl::button, kWriteReport, 8, 108, 100, 14, "環境.TXTを出力する"));
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 222, 108, 50, 14, "OK"));
    d.controls.back().is_default = true;
    return d;
}

bool dlg_kankyo_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        KANKYO_TEXTS t = kankyo_texts();
        m.set_text(kVramStart, t.vram_start);
        m.set_text(kVramNow, t.vram_now);
        m.set_text(kMemory, t.memory);
        m.set_text(kFolder, t.folder);
        m.set_text(kSystemSave, t.system_save);
        m.set_text(kGameSave, t.game_save);
        return true;
    }
    if (id != kWriteReport) return false; // OK and Cancel close it
    // The report is written while the dialog is still open; the dialog then ends with the button's
    // own id, 3.
    kankyo_report_write();
    m.end(id);
    return true;
}
