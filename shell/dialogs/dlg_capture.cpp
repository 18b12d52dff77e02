// The capture dialog: the picture's file name stem and number, then the capture.
#include <cstdio>
#include <cstring>

#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/dialogs/dialogs.hpp"
#include "shell/display/display_mode.hpp"

using plat::dlg::Ctl;
using plat::dlg::ctl;

namespace {

// Lets the user name a screenshot, takes it and remembers the fields for the next time. Opening
// fills the fields from the system save; OK reads them, ends the dialog, saves the picture under
// the stem plus a four-digit number, and writes stem, switch and number back. Cancel stores
// nothing.
constexpr int kName = 0x403, kNumber = 0x404, kAutoInc = 0x405;
constexpr size_t kNameBytes = 4;
constexpr uint32_t kNumberLimit = 10000;

void ok(plat::dlg::Modal& m) {
    uint32_t number = 0; // a field that holds no number reads as 0
    dlg_parse_unsigned(m.text(kNumber), &number);
    // Keeps the number within the four digits of the file name: 12345 becomes 2345 and 10000
    // becomes 0.
    if (number > kNumberLimit - 1) number %= kNumberLimit;
    std::string name = plat::cp932_cut(m.text(kName), kNameBytes);
    bool auto_inc = m.value(kAutoInc) != 0;
    m.end(plat::dlg::kIdOk);
    char file[32];
    std::snprintf(file, sizeof(file), "%s%04u.png", name.c_str(), number);
    screenshot_png(file);
    // Counts up only with the box ticked, and after the picture is saved, so the number stored
    // below is the next one to use; 9999 wraps to 0.
    if (auto_inc && ++number > kNumberLimit - 1) number = 0;
    // Clearing the whole field first keeps the tail of a longer earlier stem from surviving behind
    // a shorter one.
    std::memset(sys_save + OFF_SYS_SAVE_CAPTURE_NAME, 0, SIZE_SYS_SAVE_CAPTURE_NAME);
    std::memcpy(sys_save + OFF_SYS_SAVE_CAPTURE_NAME, name.data(), name.size());
    plat::wr_u32(sys_save, OFF_SYS_SAVE_CAPTURE_AUTO_INC, auto_inc ? 1 : 0);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_CAPTURE_NO, number);
    sys_save_write();
}

} // namespace

plat::dlg::Dialog dlg_capture_resource() {
    plat::dlg::Dialog d;
    d.name = "BMPGETBOX";
    d.caption = "画像取り込み";
    d.w = 200;
    d.h = 92;
    d.controls.push_back(ctl(Ctl::text, 0, 10, 10, 50, 10, "ファイル名"));
    d.controls.push_back(ctl(Ctl::edit, kName, 62, 8, 60, 12));
    d.controls.back().limit = 8;
    d.controls.push_back(ctl(Ctl::text, 0, 10, 27, 50, 10, "ＣＧ番号"));
    d.controls.push_back(ctl(Ctl::edit, kNumber, 62, 25, 60, 12));
    d.controls.back().limit = 10;
    d.controls.push_back(ctl(Ctl::check, kAutoInc, 10, 44, 185, 10, "画像取り込みするとＣＧ番号を１つ増やす"));
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 70, 70, 60, 14, "画像取り込み"));
    d.controls.back().is_default = true;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdCancel, 135, 70, 55, 14, "キャンセル"));
    return d;
}

bool dlg_capture_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        const char* stored = reinterpret_cast<const char*>(sys_save + OFF_SYS_SAVE_CAPTURE_NAME);
        // The stored stem may fill its field without a terminating zero, so strnlen bounds the
        // read at the field's size.
        m.set_text(kName, std::string(stored, strnlen(stored, SIZE_SYS_SAVE_CAPTURE_NAME)));
        m.set_text(kNumber, std::to_string(plat::rd_u32(sys_save, OFF_SYS_SAVE_CAPTURE_NO)));
        m.set_value(kAutoInc, plat::rd_u32(sys_save, OFF_SYS_SAVE_CAPTURE_AUTO_INC) != 0);
        return true;
    }
    if (id == plat::dlg::kIdOk) {
        ok(m);
        return true;
    }
    return false;
}
