// The start-up dialog: the display row and the drawing options, chosen before the game window exists.
#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/display/display_mode.hpp"

using plat::dlg::Ctl;
using plat::dlg::ctl;

// Turns the chosen display row and options into the display fields of the system save. Opening
// surveys the monitor's modes, resets kidou_result and sets the controls from the save. OK finds
// the ticked row, copies that row of disp_mode_table field by field, adjusts full screen and
// scaling for the later rows, writes the save and only then sets kidou_result to 1. Cancel leaves
// it at 0.
int32_t kidou_result = 0;

namespace {

constexpr int kForceFull = 0x41B, kDraw16 = 0x435, kDrawMode2 = 0x436, kLogOn = 0x437, kLowResQuality = 0x438;
constexpr ScreenRadios kScreen = {0x453, 0x454, 0x455, 0x41E};
constexpr int kGroupRows = 1;

struct RowRadio {
    int id;
    int row;
    const char* label;
};
// Row 12 is a 1440 x 900 window; its label says so.
constexpr RowRadio kRowRadios[] = {
    {0x40F, 0, "1280x720(ウインドウのみ　フルスクリーン不可)"},
    {0x409, 1, "1280x720（ウインドウ起動　フルスクリーン切り替え可)"},
    {0x40A, 2, "1280x720（フルスクリーン起動　ウインドウ切り替え可)"},
    {0x410, 4, "1280x800（上下黒帯　ウインドウ起動　フルスクリーン切り替え可)"},
    {0x411, 5, "1280x800（上下黒帯　フルスクリーン起動　ウインドウ切り替え可)"},
    {0x40D, 7, "1280x1024（上下黒帯　ウインドウ起動　フルスクリーン切り替え可)"},
    {0x40E, 8, "1280x1024（上下黒帯　フルスクリーン起動　ウインドウ切り替え可)"},
    {0x412, 9, "640x360(ウインドウ起動)"},
    {0x413, 10, "800x450(ウインドウ起動)"},
    {0x414, 11, "1024x576(ウインドウ起動)"},
    {0x415, 12, "1440x900(ウインドウ起動)"},
    {0x416, 13, "1600x900(ウインドウ起動)"},
    {0x418, 14, "1600x1200(上下黒帯　ウインドウ起動)"},
    {0x41A, 15, "1680x1050(ウインドウ起動する)"},
    {0x417, 16, "1920x1080(ウインドウ起動する)"},
    {0x419, 17, "1920x1200(上下黒帯　ウインドウ起動する)"},
    {0x41C, 18, "2560x1440(ウインドウ起動する)"},
    {0x41D, 19, "2560x1600(上下黒帯　ウインドウ起動する)"},
};

// The check boxes and the system-file fields they stand for (a u32 field or a byte).
struct CheckField {
    int id;
    uint32_t off;
    // Decides the width of both the read and the write; a u32 write to a byte field would also
    // overwrite the three bytes after it.
    bool is_u32;
};
constexpr CheckField kChecks[] = {
    {kForceFull, OFF_SYS_SAVE_DISP_FORCE_FULL, true},     {kDraw16, OFF_SYS_SAVE_DRAW16, false},
    {kDrawMode2, OFF_SYS_SAVE_DRAW_MODE2, false},         {kLogOn, OFF_SYS_SAVE_LOG_ON, true},
    {kLowResQuality, OFF_SYS_SAVE_LOW_RES_QUALITY, true},
};

void put(uint32_t off, int32_t v) {
    plat::wr_u32(sys_save, off, static_cast<uint32_t>(v));
}

void ok(plat::dlg::Modal& m) {
    m.end(plat::dlg::kIdOk);
    // Row 0 stands if no radio is ticked, so the index into disp_mode_table stays valid.
    int row = 0;
    for (const RowRadio& r : kRowRadios)
        if (m.value(r.id)) row = r.row;
    put(OFF_SYS_SAVE_DISP_ROW, row);
    for (const CheckField& c : kChecks) {
        int v = m.value(c.id) ? 1 : 0;
        if (c.is_u32)
            put(c.off, v);
        else
            sys_save[c.off] = static_cast<uint8_t>(v);
    }
    dlg_screen_radios_store(m, kScreen);
    // Window and picture sizes are stored apart because they can differ: row 4 has a 1280 x 800
    // window around a picture 720 lines high.
    const DISP_MODE& d = disp_mode_table[row];
    put(OFF_SYS_SAVE_DISP_WINDOW_KIND, d.kind);
    put(OFF_SYS_SAVE_DISP_WINDOW_W, d.window_w);
    put(OFF_SYS_SAVE_DISP_WINDOW_H, d.window_h);
    put(OFF_SYS_SAVE_DISP_FULLSCREEN, d.fullscreen);
    put(OFF_SYS_SAVE_DISP_PICTURE_W, d.picture_w);
    put(OFF_SYS_SAVE_DISP_PICTURE_H, d.picture_h);
    put(OFF_SYS_SAVE_DISP_TARGET_W, d.target_w);
    put(OFF_SYS_SAVE_DISP_TARGET_H, d.target_h);
    int scaled = 0;
    // Rows 9 to 19 are all windowed in the table. A ticked box replaces the full-screen value
    // stored above, so this must come after it: row 16 starts full screen only if the monitor
    // listed a 32-bit 1920 x 1080 mode. For rows 0 to 8 the box is saved but changes nothing here.
    if (row > 8) {
        scaled = 1;
        if (m.value(kForceFull)) put(OFF_SYS_SAVE_DISP_FULLSCREEN, disp_mode_count32[row] > 0 ? 1 : 0);
    }
    if (d.kind > 2) scaled = 1;
    put(OFF_SYS_SAVE_DISP_SCALED, scaled);
    sys_save_write();
    kidou_result = 1;
}

} // namespace

plat::dlg::Dialog dlg_kidou_resource() {
    plat::dlg::Dialog d;
    d.name = "VB_KIDOU_EX";
    d.caption = "ミレルーン　起動";
    d.w = 345;
    d.h = 205;
    d.controls.push_back(ctl(Ctl::group, 0, 5, 3, 230, 197, "画面サイズ"));
    int y = 14;
    for (const RowRadio& r : kRowRadios) {
        d.controls.push_back(ctl(Ctl::radio, r.id, 10, y, 222, 10, r.label));
        // The shared group number ties the rows together as one choice. The 18 rows run from 14 to
        // 194, inside the box that ends at 200.
        d.controls.back().group = kGroupRows;
        y += 10;
    }
    d.controls.push_back(ctl(Ctl::group, 0, 240, 3, 100, 75, "起動オプション"));
    d.controls.push_back(ctl(Ctl::check, kForceFull, 245, 14, 92, 10, "フルスクリーンで起動"));
    d.controls.push_back(ctl(Ctl::check, kDraw16, 245, 26, 92, 10, "16ビット色で描画"));
    d.controls.push_back(ctl(Ctl::check, kDrawMode2, 245, 38, 92, 10, "描画方法２"));
    d.controls.push_back(ctl(Ctl::check, kLogOn, 245, 50, 92, 10, "操作ログを出力"));
    d.controls.push_back(ctl(Ctl::check, kLowResQuality, 245, 62, 92, 10, "小画面を高画質で"));
    dlg_add_screen_radios(d, kScreen, 240, 82, 100, 38, 42, false);
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 240, 184, 48, 14, "起動"));
    d.controls.back().is_default = true;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdCancel, 292, 184, 48, 14, "キャンセル"));
    return d;
}

bool dlg_kidou_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        // Must run before the row is read and the radios are enabled: it fills the mode counts
        // and, on the first survey, sets the stored row to 0.
        disp_mode_list();
        kidou_result = 0;
        for (const CheckField& c : kChecks)
            m.set_value(c.id, c.is_u32 ? plat::rd_u32(sys_save, c.off) != 0 : sys_save[c.off] != 0);
        dlg_screen_radios_load(m, kScreen);
        uint32_t current = plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_ROW);
        bool found = false;
        for (const RowRadio& r : kRowRadios) {
            m.set_value(r.id, 0);
            // Rows 0 to 8 need a 32-bit mode of their window size; the survey gives row 0 a count
            // in any case.
            if (r.row < 9) m.enable(r.id, disp_mode_count32[r.row] > 0);
            if (static_cast<uint32_t>(r.row) == current) {
                m.set_value(r.id, 1);
                found = true;
            }
        }
        // Rows 3 and 6 have no radio, nor has a stored value above 19; these fall back to the
        // first radio.
        if (!found) m.set_value(kRowRadios[0].id, 1);
        return true;
    }
    if (id == plat::dlg::kIdOk) {
        ok(m);
        return true;
    }
    if (id == plat::dlg::kIdCancel) {
        m.end(plat::dlg::kIdCancel);
        return true;
    }
    return false;
}
