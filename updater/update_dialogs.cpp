/*
 * Runs the two windows in which the user confirms or changes the install folder. update_dlg_proc
 * hands the first one a work copy of the folder, and its browse button opens the second through
 * update_browse_folder, whose result goes back into the edit field. Control texts are CP932 while
 * the directory calls take UTF-8, so paths are converted at each crossing. The callers' strings
 * are written only when a window ends with its OK button.
 */
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "platform/dialog/dialog.hpp"
#include "platform/text.hpp"
#include "updater/update_main.hpp"
#include "updater/update_path.hpp"
#include "updater/update_shown.hpp"

namespace {

using plat::dlg::Ctl;
using plat::dlg::ctl;
using plat::dlg::Modal;

constexpr int kIdFolder = 1001;
constexpr int kIdBrowse = 1000;
constexpr size_t kFolderCap = 1024;

// folder_ refers to the work string of update_dlg_proc, so a cancelled dialog leaves the caller's
// folder as it was.
class UpdateDialog final : public plat::dlg::Handler {
public:
    UpdateDialog(const UpdateList& list, std::string& folder) : list_(list), folder_(folder) {}

    void init(Modal& m) override {
        char caption[plat::kFormatLimit];
        plat::text_format(caption, sizeof(caption), "%sのＵＰＤＡＴＥ", update_shown_text(list_.title).c_str());
        m.dialog().caption = caption;
        m.set_text(kIdFolder, folder_);
    }

    bool command(Modal& m, int id) override {
        switch (id) {
        case kIdBrowse: {
            char prompt[plat::kFormatLimit];
            plat::text_format(prompt, sizeof(prompt), "%sのインストールしたフォルダ選択してください",
                              update_shown_text(list_.path).c_str());
            std::string chosen;
            // A cancelled chooser leaves both the folder and the edit field unchanged.
            if (update_browse_folder(&chosen, prompt)) {
                folder_ = chosen;
                m.set_text(kIdFolder, folder_);
            }
            return true;
        }
        case plat::dlg::kIdOk:
            // Typed changes reach folder_ only here; the field is read before the dialog is ended,
            // and the path is normalized afterwards.
            folder_ = m.text(kIdFolder);
            m.end(plat::dlg::kIdOk);
            folder_ = update_normalize_path(folder_);
            return true;
        default:
            return false;
        }
    }

private:
    const UpdateList& list_;
    std::string& folder_;
};

// The chooser: the typed folder (edit 10) and the folders inside it (list 11), ".." first.
constexpr int kIdPath = 10;
constexpr int kIdFolders = 11;
constexpr int kIdBrowseStatus = 12;

// Keeps no path of its own: the text of the edit field is the current folder, and the list and
// status line are derived from it. After a change the order is therefore text, refill, status.
class BrowseDialog final : public plat::dlg::Handler {
public:
    void init(Modal& m) override {
        const char* home = std::getenv("HOME");
        m.set_text(kIdPath, plat::utf8_to_cp932(home && *home ? home : "/"));
        update_browse_callback(m, kBrowseInitialized, "");
        refill(m);
        update_browse_callback(m, kBrowseSelChanged, "");
    }

    bool command(Modal& m, int id) override {
        if (id == kIdFolders) {
            int row = m.value(kIdFolders);
            const plat::dlg::Control* list = m.item(kIdFolders);
            // Row -1 is the "nothing selected" that refill sets, so it must be turned away before
            // the row is used as an index.
            if (row < 0 || static_cast<size_t>(row) >= list->items.size()) return true;
            std::string here = plat::cp932_to_utf8(update_normalize_path(m.text(kIdPath)));
            std::string name = plat::cp932_to_utf8(list->items[row]);
            std::string next;
            if (name == "..") {
                // "/home/a" has its last slash at 5 and gives "/home"; "/home" has it at 0 and
                // gives "/", as does a path without a slash.
                size_t slash = here.rfind('/');
                next = slash == std::string::npos || slash == 0 ? "/" : here.substr(0, slash);
            } else {
                // The root is replaced by an empty text, so that "usr" under "/" becomes "/usr"
                // and not "//usr".
                next = (here == "/" ? "" : here) + "/" + name;
            }
            m.set_text(kIdPath, plat::utf8_to_cp932(next));
            refill(m);
            update_browse_callback(m, kBrowseSelChanged, "");
            return true;
        }
        if (id == kIdPath) {
            refill(m);
            update_browse_callback(m, kBrowseSelChanged, "");
            return true;
        }
        // An empty path keeps the chooser open, since OK counts as handled here. Otherwise the
        // false below leaves OK to the dialog's own handling; this class never ends the dialog
        // itself.
        if (id == plat::dlg::kIdOk && m.text(kIdPath).empty()) return true;
        return false;
    }

private:
    static void refill(Modal& m) {
        plat::dlg::Control* list = m.item(kIdFolders);
        std::string here = plat::cp932_to_utf8(update_normalize_path(m.text(kIdPath)));
        std::vector<std::string> names;
        if (DIR* d = opendir(here.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                // This drops "." and ".." along with the hidden folders; ".." is put back by hand
                // below, ahead of the sorted names.
                if (n.empty() || n[0] == '.') continue;
                struct stat st;
                // stat follows links, so a link to a folder is listed too; an entry that cannot be
                // examined is left out.
                if (stat((here + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(n);
            }
            closedir(d);
        } else {
            return; // a folder being typed: the list keeps the last folder that existed
        }
        // Sorted by the bytes of the UTF-8 names, before conversion: "Zoo" comes before "apple".
        std::sort(names.begin(), names.end());
        list->items.assign(1, "..");
        for (const std::string& n : names) list->items.push_back(plat::utf8_to_cp932(n));
        // The old row would point at some other folder in the new list.
        list->value = -1;
    }
};

} // namespace

bool update_dlg_proc(const UpdateList& list, std::string* folder) {
    plat::dlg::Dialog d;
    d.name = "UPDATE";
    d.caption = "UPDATE";
    d.w = 203;
    d.h = 79;
    d.controls = {
        ctl(Ctl::edit, kIdFolder, 5, 5, 155, 14),
        ctl(Ctl::button, kIdBrowse, 160, 5, 40, 14, "フォルダ変更"),
        ctl(Ctl::text, 0, 5, 25, 193, 10, "UPDATEはゲームのファルダにファイルをコピーするだけです。"),
        ctl(Ctl::text, 0, 5, 40, 193, 10, "容量が足りない場合、UPDATEが失敗しますのでご注意下さい。"),
        ctl(Ctl::button, plat::dlg::kIdOk, 115, 55, 40, 14, "開始"),
        ctl(Ctl::button, plat::dlg::kIdCancel, 160, 55, 40, 14, "やめる"),
    };
    d.find(kIdFolder)->limit = kFolderCap - 1;
    d.find(plat::dlg::kIdOk)->is_default = true;
    // The handler edits this copy, which is stored in the caller's string only after the start
    // button.
    std::string work = *folder;
    UpdateDialog handler(list, work);
    if (plat::dlg::run(d, &handler) != plat::dlg::kIdOk) return false;
    *folder = work;
    return true;
}

int update_browse_callback(Modal& m, int message, const std::string& data) {
    switch (message) {
    case kBrowseInitialized:
        if (!data.empty()) m.set_text(kIdPath, data); // the updater passes nothing: no folder is preselected
        break;
    case kBrowseSelChanged:
        m.set_text(kIdBrowseStatus, update_normalize_path(m.text(kIdPath)));
        break;
    default:
        break;
    }
    return 0;
}

bool update_browse_folder(std::string* path, const std::string& prompt) {
    plat::dlg::Dialog d;
    d.name = "FOLDER";
    d.caption = prompt;
    d.w = 240;
    d.h = 170;
    d.controls = {
        ctl(Ctl::edit, kIdPath, 5, 5, 230, 14),
        ctl(Ctl::list, kIdFolders, 5, 24, 230, 118),
        ctl(Ctl::text, kIdBrowseStatus, 5, 152, 135, 10),
        ctl(Ctl::button, plat::dlg::kIdOk, 145, 150, 42, 14, "OK"),
        ctl(Ctl::button, plat::dlg::kIdCancel, 193, 150, 42, 14, "キャンセル"),
    };
    d.find(kIdPath)->limit = kFolderCap - 1;
    d.find(kIdFolders)->value = -1;
    d.find(plat::dlg::kIdOk)->is_default = true;
    BrowseDialog handler;
    if (plat::dlg::run(d, &handler) != plat::dlg::kIdOk) return false;
    *path = d.find(kIdPath)->text;
    return true;
}
