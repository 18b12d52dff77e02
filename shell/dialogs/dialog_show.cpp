// The dialogs' launchers: each shows its resource with its procedure.
#include "shell/dialogs/dialogs.hpp"

#include "shell/common/sys_save.hpp"

namespace {

// The two pairs stand in the same dialog, so each carries a group number of its own.
constexpr int kGroupFull = 101, kGroupFilter = 102;

} // namespace

// Appends two framed pairs of radio buttons, full-screen method and scaling filter, to a dialog
// under construction. The ids come from the caller, so several dialogs can share the code. next is
// the distance from one frame to the following one, along x when beside is set, otherwise along y:
// y 10 and next 40 put the frames at 10 and 50.
void dlg_add_screen_radios(plat::dlg::Dialog& d, const ScreenRadios& ids, int x, int y, int w, int h, int next,
                           bool beside) {
    using plat::dlg::Ctl;
    using plat::dlg::ctl;
    struct Group {
        const char* caption;
        int a, b;
        const char *label_a, *label_b;
        int group;
    } groups[] = {{"フルスクリーン", ids.full_a, ids.full_b, "A：解像度を変更", "B：デスクトップのまま", kGroupFull},
                  {"拡大の補間", ids.bilinear, ids.bicubic, "バイリニア", "バイキュービック", kGroupFilter}};
    for (const Group& g : groups) {
        d.controls.push_back(ctl(Ctl::group, 0, x, y, w, h, g.caption));
        d.controls.push_back(ctl(Ctl::radio, g.a, x + 5, y + 11, w - 8, 10, g.label_a));
        // back() is the radio just added, so the group must be set before the next push_back.
        d.controls.back().group = g.group;
        d.controls.push_back(ctl(Ctl::radio, g.b, x + 5, y + 23, w - 8, 10, g.label_b));
        d.controls.back().group = g.group;
        (beside ? x : y) += next;
    }
}

void dlg_screen_radios_load(plat::dlg::Modal& m, const ScreenRadios& ids) {
    // Any non-zero byte in the record selects the second choice of the pair.
    m.set_value(sys_save[OFF_SYS_SAVE_FULLSCREEN_B] ? ids.full_b : ids.full_a, 1);
    m.set_value(sys_save[OFF_SYS_SAVE_BICUBIC] ? ids.bicubic : ids.bilinear, 1);
}

// Changes the record in memory only; the choice reaches the file when sys_save_write is next
// called. Only the second button of each pair is read, so a pair with nothing chosen is stored as
// 0.
void dlg_screen_radios_store(plat::dlg::Modal& m, const ScreenRadios& ids) {
    sys_save[OFF_SYS_SAVE_FULLSCREEN_B] = m.value(ids.full_b) ? 1 : 0;
    sys_save[OFF_SYS_SAVE_BICUBIC] = m.value(ids.bicubic) ? 1 : 0;
}

bool dlg_parse_unsigned(const std::string& text, uint32_t* out) {
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    // Empty or all-space text ends here, before b and e are used as indexes.
    if (b == std::string::npos) return false;
    uint64_t v = 0;
    for (size_t i = b; i <= e; i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
        // Testing inside the loop stops long input early: 4294967295 passes, 4294967296 fails at
        // its last digit.
        if (v > 0xFFFFFFFFull) return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

// Returns what run gives back; the launchers below drop it, so a procedure has to leave its
// outcome elsewhere, as dlg_screen_radios_store does in sys_save.
int dlg_show(plat::dlg::Dialog resource, DlgProc proc) {
    DlgProcHandler h(proc);
    return plat::dlg::run(resource, &h);
}

// The owner does not matter here: every dialog opens a window of its own over whatever is on the screen.
void dlg_kidou_open(void*) {
    dlg_show(dlg_kidou_resource(), dlg_kidou_proc);
}
void dlg_config_open(plat::Window*) {
    dlg_show(dlg_config_resource(), dlg_config_proc);
}
void dlg_capture_open(plat::Window*) {
    dlg_show(dlg_capture_resource(), dlg_capture_proc);
}
void dlg_title_open(plat::Window*) {
    dlg_show(dlg_title_resource(), dlg_title_proc);
}
void dlg_gameend_open(plat::Window*) {
    dlg_show(dlg_gameend_resource(), dlg_gameend_proc);
}
void dlg_version_open(plat::Window*) {
    dlg_show(dlg_version_resource(), dlg_version_proc);
}
void dlg_kankyo_open(plat::Window*) {
    dlg_show(dlg_kankyo_resource(), dlg_kankyo_proc);
}
void dlg_mjauto_open(plat::Window*) {
    dlg_show(dlg_mjauto_resource(), dlg_mjauto_proc);
}
void dlg_db_open(plat::Window*) {
    dlg_show(dlg_db_resource(), dlg_db_proc);
}
