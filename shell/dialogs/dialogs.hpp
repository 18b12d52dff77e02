// The program's modal dialogs: each launcher shows its dialog and returns when it has closed.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dialog/dialog.hpp"
#include "platform/window.hpp"

// Answers kept after the dialogs closed: 1 = yes.
extern int32_t title_answer;
extern int32_t gameend_answer;

// The start-up dialog's answer: 1 start, 0 cancelled.
extern int32_t kidou_result;
// The start-up dialog: sets kidou_result and the display and drawing settings of the system file.
void dlg_kidou_open(void* owner);
void dlg_config_open(plat::Window* owner);
void dlg_capture_open(plat::Window* owner);
void dlg_title_open(plat::Window* owner);
void dlg_gameend_open(plat::Window* owner);
void dlg_version_open(plat::Window* owner);
void dlg_kankyo_open(plat::Window* owner);
void dlg_mjauto_open(plat::Window* owner);
void dlg_db_open(plat::Window* owner);

// A dialog procedure: told of the opening (id 0) and of each command; true when it handled the command.
enum class DlgMsg { init, command };
using DlgProc = bool (*)(plat::dlg::Modal& dlg, DlgMsg msg, int id);

bool dlg_kidou_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_config_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_capture_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_title_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_gameend_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_version_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_kankyo_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_mjauto_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);
bool dlg_db_proc(plat::dlg::Modal& dlg, DlgMsg msg, int id);

// The dialog resources (names as the answers scripts use them: VB_KIDOU_EX, VB_CONFIG_EX, BMPGETBOX, TITLE,
// VB_GAMEEND, VB_GAMEVERSION, KANKYO, MJAUTO, VB_DB_MJ).
plat::dlg::Dialog dlg_kidou_resource();
plat::dlg::Dialog dlg_config_resource();
plat::dlg::Dialog dlg_capture_resource();
plat::dlg::Dialog dlg_title_resource();
plat::dlg::Dialog dlg_gameend_resource();
plat::dlg::Dialog dlg_version_resource();
plat::dlg::Dialog dlg_kankyo_resource();
plat::dlg::Dialog dlg_mjauto_resource();
plat::dlg::Dialog dlg_db_resource();

// A field's text as an unsigned number: digits only (blanks around them allowed), at most 4,294,967,295.
bool dlg_parse_unsigned(const std::string& text, uint32_t* out);

// A procedure as the toolkit's handler.
class DlgProcHandler final : public plat::dlg::Handler {
public:
    explicit DlgProcHandler(DlgProc p) : proc_(p) {}
    void init(plat::dlg::Modal& m) override { proc_(m, DlgMsg::init, 0); }
    bool command(plat::dlg::Modal& m, int id) override { return proc_(m, DlgMsg::command, id); }

private:
    DlgProc proc_;
};

// The full-screen kind (A changes the display mode, B keeps the desktop) and the scaling filter, offered by the
// start-up and the settings dialog under their own ids: two groups of two radios, the second `next` units after
// the first (right of it when `beside`, else below).
struct ScreenRadios {
    int full_a, full_b, bilinear, bicubic;
};
void dlg_add_screen_radios(plat::dlg::Dialog& d, const ScreenRadios& ids, int x, int y, int w, int h, int next,
                           bool beside);
void dlg_screen_radios_load(plat::dlg::Modal& m, const ScreenRadios& ids);
void dlg_screen_radios_store(plat::dlg::Modal& m, const ScreenRadios& ids);

// Shows the resource modally with its procedure; the number it ended with.
int dlg_show(plat::dlg::Dialog resource, DlgProc proc);
