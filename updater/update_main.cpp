/*
 * Runs the update from the list to the final message, each step feeding the next: the list gives
 * the key, the key gives the folder, the dialog may change it, and the copy uses it once it is
 * known to exist. A list that cannot be opened does not stop the run, which goes on with the
 * defaults. The return value is 0 on each path, so it does not tell success from failure.
 */
#include "updater/update_main.hpp"

#include <cstdio>
#include <sys/stat.h>

#include "platform/fs.hpp"
#include "platform/msgbox.hpp"
#include "platform/native_file.hpp"
#include "platform/text.hpp"
#include "updater/key_store.hpp"
#include "updater/update_path.hpp"
#include "updater/update_shown.hpp"

UpdateList update_list;
UpdateCopy update_copy;

namespace {

const char* const kFailCaption = "ＵＰＤＡＴＥの失敗";
const char* const kDoneCaption = "%sのＵＰＤＡＴＥ";

void box(const char* caption, const char* text) {
    plat::message_box(caption, text, plat::BoxIcon::none);
}

} // namespace

int update_main() {
    // Parsing appends to the tables, so they must start out empty.
    update_list = UpdateList{};
    if (update_ini_open()) {
        update_ini_parse(update_list, update_ini_read());
        update_ini_close();
    } else {
        std::printf("%s\n", plat::cp932_to_utf8("SETUP.LST が開けませんでした。").c_str());
    }
    char msg[plat::kFormatLimit];
    std::string folder = update_reg_read(update_list.reg_key);
    if (folder.empty()) {
        plat::text_format(msg, sizeof(msg), "%sがインストールされていません",
                          update_shown_text(update_list.title_old).c_str());
        box(kFailCaption, msg);
        return 0;
    }
    if (!update_dlg_proc(update_list, &folder)) return 0;
    struct stat st;
    // stat gets the UTF-8 form; folder itself stays CP932, as update_copy_proc expects.
    if (stat(plat::cp932_to_utf8(folder).c_str(), &st) != 0) {
        box(kFailCaption, "フォルダがありません。");
        return 0;
    }
    if (!S_ISDIR(st.st_mode)) {
        box("フォルダ名の失敗", "フォルダ名と同じファイルが存在します。このフォルダ名は使えません。");
        return 0;
    }
    if (!update_copy_proc(update_list, folder, &update_copy)) return 0;
    char caption[plat::kFormatLimit];
    plat::text_format(caption, sizeof(caption), kDoneCaption, update_shown_text(update_list.title).c_str());
    // The copy may finish the list and still have missed files: 2 refused and 1 failed are
    // reported as 3.
    int missed = update_copy.refused + update_copy.failed;
    if (missed == 0) {
        plat::text_format(msg, sizeof(msg), "ＵＰＤＡＴＥが完了しました。");
    } else {
        plat::text_format(msg, sizeof(msg),
                          "ＵＰＤＡＴＥが完了しました。\nコピーできなかったファイル：%d個（拒否 %d個、失敗 %d個）",
                          missed, update_copy.refused, update_copy.failed);
    }
    box(caption, msg);
    return 0;
}
