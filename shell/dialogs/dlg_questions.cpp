// The dialogs that only ask or inform: return to title, quit, version.
#include "shell/dialogs/dialogs.hpp"

using plat::dlg::Ctl;
using plat::dlg::ctl;

// Asks whether to return to the title or quit, and shows the version. The two questions share one
// button layout and leave 1 for yes or 0 for no in a global that outlives the dialog. Their
// procedures report every message as handled, so they must end the dialog themselves; the version
// procedure handles nothing and leaves closing to the toolkit.
int32_t title_answer = 0;
int32_t gameend_answer = 0;

namespace {

// The buttons start at 28, which leaves the strip above them free for the question text that each
// caller adds at 8.
plat::dlg::Dialog two_buttons(const char* name, const char* caption, const char* yes, const char* no) {
    plat::dlg::Dialog d;
    d.name = name;
    d.caption = caption;
    d.w = 170;
    d.h = 50;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 15, 28, 70, 14, yes));
    d.controls.back().is_default = true;
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdCancel, 90, 28, 65, 14, no));
    return d;
}

} // namespace

plat::dlg::Dialog dlg_title_resource() {
    plat::dlg::Dialog d = two_buttons("TITLE", "タイトルに戻りますか？", "タイトルに戻る", "キャンセル");
    d.controls.push_back(ctl(Ctl::text, 0, 15, 8, 150, 10, "タイトルに戻りますか？"));
    return d;
}

plat::dlg::Dialog dlg_gameend_resource() {
    plat::dlg::Dialog d = two_buttons("VB_GAMEEND", "ミレルーンを終了しますか？", "はい", "いいえ");
    d.controls.push_back(ctl(Ctl::text, 0, 10, 8, 155, 10, "ゲームを本当に終了してもよろしいですか？"));
    return d;
}

plat::dlg::Dialog dlg_version_resource() {
    plat::dlg::Dialog d;
    d.name = "VB_GAMEVERSION";
    d.caption = "バージョン情報";
    d.w = 170;
    d.h = 62;
    d.controls.push_back(ctl(Ctl::icon, 0, 10, 10, 16, 16));
    d.controls.back().value = plat::dlg::kIconProgram;
    d.controls.push_back(ctl(Ctl::text, 0, 40, 14, 125, 10, "ミレルーン　Version 1.29"));
    d.controls.push_back(ctl(Ctl::button, plat::dlg::kIdOk, 60, 40, 50, 14, "OK"));
    d.controls.back().is_default = true;
    return d;
}

bool dlg_title_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) {
        // Resetting on opening means that only OK has to write the answer; Cancel keeps this 0.
        title_answer = 0;
        return true;
    }
    if (id == plat::dlg::kIdOk) title_answer = 1;
    if (id == plat::dlg::kIdOk || id == plat::dlg::kIdCancel) m.end(id);
    return true;
}

bool dlg_gameend_proc(plat::dlg::Modal& m, DlgMsg msg, int id) {
    if (msg == DlgMsg::init) return true;
    if (id == plat::dlg::kIdOk || id == plat::dlg::kIdCancel) {
        // Opening does not touch this answer, so both buttons write it here.
        gameend_answer = id == plat::dlg::kIdOk ? 1 : 0;
        m.end(id);
    }
    return true;
}

bool dlg_version_proc(plat::dlg::Modal&, DlgMsg, int) {
    return false; // OK and Cancel close it
}
