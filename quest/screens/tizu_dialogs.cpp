// The treasure-map screen's questions: selling the maps marked for sale, and fusing the two maps picked. The fusion
// is the one the preview showed for the second map (made at its pick when none was shown); the question, the
// announcement and the stored map are all that one record.
#include <cstring>
#include <string>

#include "data/ui_calls.hpp"
#include "gfx/hit_area.hpp"
#include "quest/screens/tizu_screen.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_merge.hpp"
#include "quest/tizu_names.hpp"
#include "quest/tizu_view.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

TIZU_SCREEN& T = tizu_screen;

void picks_drop() {
    T.pick_count = T.pick_a = T.pick_b = 0;
    tizu_preview_close();
}

void after_change() {
    tizu_full_flags_refresh();
    tizu_info_close();
    tizu_list_rebuild();
}

void sale_answer(int answer) {
    yesno_close();
    hit_resume_all();
    T.dialog = kTizuDlgIdle;
    if (answer == 1) {
        tizu_sell_selected();
        after_change();
    }
}

void fusion_answer(int answer) {
    yesno_close();
    if (answer != 1) {
        hit_resume_all();
        T.dialog = kTizuDlgIdle;
        picks_drop();
        tizu_list_window();
        return;
    }
    info_reset();
    info_add_line((std::string(tizu_name(tizu_merge_scratch)) + "が出来ました！").c_str());
    info_show();
    T.dialog = kTizuDlgFused;
}

} // namespace

bool tizu_sell_press() {
    const HIT_DATA* it = T.buttons && T.buttons->hit ? hit_current_item(T.buttons->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return false;
    const int64_t total = tizu_sell_price();
    if (total <= 0) {
        se_play(SEID_SYS_ERR);
        return true;
    }
    se_play(SEID_SYS_OK);
    char text[256] = "選択した地図を　";
    sjis_cat_num64(text, total, 1);
    std::strcat(text, "Ｇで　売却してよろしいですか？");
    hit_suspend_all();
    yesno_open(text);
    T.dialog = kTizuDlgSale;
    return true;
}

void tizu_fusion_ask() {
    tizu_preview_fusion(T.pick_a, T.pick_b, tizu_merge_scratch);
    tizu_preview_close();
    tizu_preview_update();
    // The names come from one shared buffer: the first is copied before the second is asked for. Two names grown
    // long by fusions make the question wider than the screen: it is then broken after the first.
    const std::string a = std::string(tizu_name_by_id(T.pick_a)) + "と";
    const std::string b = std::string(tizu_name_by_id(T.pick_b)) + "を融合してよろしいですか？";
    hit_suspend_all();
    yesno_open_split(a.c_str(), b.c_str());
    T.dialog = kTizuDlgFusion;
}

void tizu_dialog_update() {
    switch (T.dialog) {
    case kTizuDlgSale:
    case kTizuDlgFusion: {
        const int answer = yesno_answer();
        if (answer < 0) return;
        se_play(SEID_SYS_OK);
        if (T.dialog == kTizuDlgSale)
            sale_answer(answer);
        else
            fusion_answer(answer);
        return;
    }
    case kTizuDlgFused:
        if (!(key_trg & KEY_CONFIRM)) return;
        se_play(SEID_SYS_OK);
        info_close();
        hit_resume_all();
        tizu_merge_store(T.pick_a, T.pick_b);
        T.dialog = kTizuDlgIdle;
        picks_drop();
        after_change();
        return;
    default:
        T.dialog = kTizuDlgIdle;
        return;
    }
}
