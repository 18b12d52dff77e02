// The dialogs' launchers: each shows its resource with its procedure.
#include "shell/dialogs.hpp"

namespace {

// Adapts a plain dialog procedure to the handler interface: both events go to the same function,
// told apart by the DlgMsg value. The procedure's result counts only for commands; at init it is
// dropped and the id is 0.
class ProcHandler final : public plat::dlg::Handler {
public:
    explicit ProcHandler(DlgProc p) : proc_(p) {}
    void init(plat::dlg::Modal& m) override { proc_(m, DlgMsg::init, 0); }
    bool command(plat::dlg::Modal& m, int id) override { return proc_(m, DlgMsg::command, id); }

private:
    DlgProc proc_;
};

} // namespace

// Spaces are skipped at both ends only: " 42 " gives 42, while "4 2", a sign or an empty text
// fails. On failure *out keeps its old value.
bool dlg_parse_unsigned(const std::string& text, uint32_t* out) {
    size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    uint64_t v = 0;
    for (size_t i = b; i <= e; i++) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after each digit, so v is at most 0xFFFFFFFF before the next multiplication and
        // cannot overflow 64 bits however long the text is.
        if (v > 0xFFFFFFFFull) return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

int dlg_show(plat::dlg::Dialog resource, DlgProc proc) {
    // The handler lives on this stack frame, so it exists only until run returns.
    ProcHandler h(proc);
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
void dlg_mjauto_open(plat::Window*) {
    dlg_show(dlg_mjauto_resource(), dlg_mjauto_proc);
}
void dlg_db_open(plat::Window*) {
    dlg_show(dlg_db_resource(), dlg_db_proc);
}
