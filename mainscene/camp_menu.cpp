// The camp menu's window, its dispatch on the chosen entry, the sub-screens it runs as its states, and its
// questions (quit, back to the title, registering every picture and scene).
#include "mainscene/camp_menu.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/bonus.hpp"
#include "mainscene/catalogue.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/faq.hpp"
#include "mainscene/game_settings.hpp"
#include "mainscene/item_book.hpp"
#include "mainscene/kiroku.hpp"
#include "mainscene/main_mode.hpp"
#include "mainscene/save_menu.hpp"
#include "mainscene/zukan_mon.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"
#include "ui/ui_services.hpp"

// Runs the camp menu as a state machine that one call of etc_menu_update advances by one step.
// etc_menu_open builds the column of entries; a confirm goes through menu_step to dispatch, which
// opens a sub-screen or question and records it in etc_menu_state. Later updates reach
// question_step, which passes states that are not questions on to sub_screen_step. A finished
// sub-screen or a refused question sets kEtcMenuBack, and the next update gives the menu its input
// back. A non-zero etc_menu_ret ends the run until etc_menu_open clears it.
int32_t etc_menu_state = kEtcMenu;
int32_t etc_menu_ret = 0;
int32_t etc_menu_entry = 0;
WAKU_WINDOW* etc_menu_win = nullptr;
WAKU_WINDOW* etc_sub_win = nullptr;

namespace {

constexpr int32_t kRowsBeforeBook[] = {12, 13, 30, 29, 31, 32, 33, 35, 38, 37, 42, 41};
constexpr int32_t kBookEntry = 39;
constexpr int32_t kRowsAfterBook[] = {52, 2, 1};
// Twelve ids before the book entry, the entry itself and three after it make exactly 16.
// etc_menu_open fills its array without a bound check, so a longer list needs this raised too.
constexpr int32_t kMaxRows = 16;

constexpr int32_t kCellChars = 10, kTextBytes = 5760, kTextOffset = 4;
constexpr int32_t kX = 4, kY = 6;
// A label starts 20 into its cell and is fitted to 180, which leaves 20 of the 220 free at the
// right.
constexpr int32_t kCellW = 220, kRowH = 20, kLabelX = 20, kLabelW = 180;

constexpr SE_ID kSoundNo = SEID_SYS_ERR;
constexpr SE_ID kSoundRegistered = SEID_PF_LVUP;

// The menu stays visible behind the sub-screen but takes no input; kEtcMenuBack undoes both calls.
void menu_greyed() {
    waku_input_off(etc_menu_win);
    waku_color_grey(etc_menu_win);
}
void menu_hidden_greyed() {
    menu_greyed();
    waku_hide(etc_menu_win);
}

// The menu shown; with the keys in use it takes their focus, or the arrows would walk the bars behind it.
void menu_show() {
    waku_show(etc_menu_win);
    if (key_kbd_mode == 1 && etc_menu_win) hit_focus(etc_menu_win->hit);
}

// The yes/no window's answer on a confirm: 1 yes, 0 no, -1 none; a cancel counts as no.
int32_t answer() {
    // Cancel is tested first, so it wins over a confirm in the same call and needs no window.
    if (key_trg & KEY_CANCEL) return 0;
    if (!(key_trg & KEY_CONFIRM) || !yesno_window) return -1;
    HIT_DATA* it = hit_current_item(yesno_window->hit);
    if (!it) return -1;
    // The cell's second value carries the answer, and any non-zero value means yes.
    return it->value2 != 0 ? 1 : 0;
}

// The entries the menu knows; any other id does nothing, not even a sound.
bool known_entry(int32_t entry) {
    // Every id accepted here has a case in dispatch, so a new entry must be added in both places.
    // Ids 15, 16, 36 and 40, for example, are dropped.
    return (entry >= 0 && entry <= 14) || entry == 17 || entry == 29 || entry == 30 || (entry >= 31 && entry <= 35) ||
           entry == 37 || entry == 38 || entry == 39 || entry == 41 || entry == 42 || entry == 52;
}

void dispatch(int32_t entry) {
    if (!known_entry(entry)) return;
    if (entry != 13 && entry != 14) se_play(SEID_SYS_OK);
    switch (entry) {
    case 1:
        menu_greyed();
        etc_menu_state = kEtcQuitAnswer;
        yesno_open("ゲームを終了してよろしいですか？");
        break;
    case 2:
        menu_greyed();
        etc_menu_state = kEtcTitleAnswer;
        yesno_open("タイトルに戻ってよろしいですか？");
        break;
    case 12:
    case 13:
    case 14:
        // Three entries share the FAQ screen: 12, 13 and 14 become its texts 0, 1 and 2.
        waku_input_off(etc_menu_win);
        waku_hide(etc_menu_win);
        etc_menu_state = kEtcFaq;
        faq_open(entry - 12);
        break;
    case 11:
    case 29:
        menu_greyed();
        etc_menu_state = kEtcMonsters;
        zukan_mon_open();
        break;
    case 30:
        menu_greyed();
        etc_menu_state = kEtcItemList;
        etc_item_open();
        break;
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 37:
    case 38:
        menu_hidden_greyed();
        etc_menu_state = kEtcCatalogue;
        // The entry id goes along because the catalogue picks both its skill list and its title by
        // it.
        etc_abi_open(entry);
        break;
    case kBookEntry:
        menu_greyed();
        etc_menu_state = kEtcSaveMenu;
        save_menu_open();
        break;
    case 41:
        menu_greyed();
        etc_menu_state = kEtcRecords;
        etc_kiroku_open();
        break;
    case 42:
        menu_hidden_greyed();
        etc_menu_state = kEtcBonus;
        etc_evt_open();
        break;
    case 52:
        menu_greyed();
        etc_menu_state = kEtcSettings;
        etc_config_open();
        break;
    case 17:
        // Nothing is opened here; the kEtcAskRegister state puts up the first question on the next
        // update.
        menu_greyed();
        etc_menu_state = kEtcAskRegister;
        break;
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        se_play(kSoundNo);
        break;
    default:
        break;
    }
}

void menu_step() {
    if (key_trg & KEY_CANCEL) {
        // etc_menu_update returns this value from the same call and from each later one until the
        // menu is opened again.
        etc_menu_ret = 1;
        return;
    }
    if (!(key_trg & KEY_CONFIRM)) return;
    HIT_DATA* it = etc_menu_win ? hit_current_item(etc_menu_win->hit) : nullptr;
    if (!it) return;
    // The first value of a cell is the entry id that etc_menu_open gave it, not the row number, so
    // rows can be reordered freely.
    etc_menu_entry = it->value1;
    dispatch(etc_menu_entry);
}

// A question answered no (or cancelled) goes back to the menu.
void question_no(bool sound) {
    // The two registering questions sound on a no; the quit and title questions pass false.
    if (sound) se_play(SEID_SYS_OK);
    yesno_close();
    etc_menu_state = kEtcMenuBack;
}

// A screen still running returns from inside the switch. Reaching the line after the switch
// therefore means that the screen is done and its window has been dealt with.
void sub_screen_step() {
    switch (etc_menu_state) {
    case kEtcFaq:
        // Done is tested before the update here, so the FAQ closes one call after the update that
        // finished it, while the other screens close in the same call.
        if (faq_is_done() == 0) {
            faq_update();
            return;
        }
        se_play(SEID_SYS_OK);
        faq_close();
        break;
    case kEtcCatalogue:
        etc_abi_update();
        if (!etc_abi_done()) return;
        etc_abi_close();
        break;
    case kEtcSaveMenu:
        save_menu_update();
        if (!save_menu_done()) return;
        save_menu_close();
        break;
    case kEtcBonus:
        etc_evt_update();
        if (!etc_evt_done()) return;
        etc_abi_close(); // the bonus table shares the catalogue's close
        break;
    case kEtcItemList:
        // The item list reports its end through the update's own result and is closed by the
        // encyclopaedia's close.
        if (!etc_item_update()) return;
        zukan_mon_close();
        break;
    case kEtcMonsters:
        if (!zukan_mon_update()) return;
        zukan_mon_close();
        break;
    case kEtcRecords:
        etc_kiroku_update();
        if (!etc_kiroku_done()) return;
        etc_kiroku_close();
        break;
    case kEtcSettings:
        etc_config_update();
        if (!etc_config_done()) return; // the settings list has destroyed its window
        break;
    default:
        return;
    }
    // The menu is not stepped in this call. The next update restores the window and the one after
    // it reads keys, so a press handled by the sub-screen now does not also choose an entry.
    etc_menu_state = kEtcMenuBack;
}

// Registering passes through 40, 41, 45, 46 and 47 before the menu returns at 5: ask, answer, ask
// again, answer again, then wait on the notice. A no at 41 or 46 goes straight to 5.
void question_step() {
    switch (etc_menu_state) {
    case kEtcTitleAnswer:
    case kEtcQuitAnswer: {
        const int32_t a = answer();
        // Without an answer the state stays as it is and the question is looked at again on the
        // next update.
        if (a < 0) return;
        if (a == 0) {
            question_no(false);
            return;
        }
        // Both questions share this branch, so the state tells which was asked. On a yes the menu
        // is not brought back; the scene request or the quit flag takes over.
        if (etc_menu_state == kEtcTitleAnswer)
            scene_req_title();
        else
            etc_quit_flag = 1;
        yesno_close();
        return;
    }
    case kEtcAskRegister:
        yesno_open("全ての回想とＣＧが登録されますがよろしいですか？");
        etc_menu_state = kEtcRegisterAnswer;
        return;
    case kEtcRegisterAnswer: {
        const int32_t a = answer();
        if (a < 0) return;
        if (a == 0) {
            question_no(true);
            return;
        }
        yesno_close();
        etc_menu_state = kEtcAskRegisterAgain;
        return;
    }
    // The second question has a state of its own, so it opens one update after the first was
    // answered and is read one update later still. One call can never answer both.
    case kEtcAskRegisterAgain:
        yesno_open("本当によろしいですか？");
        etc_menu_state = kEtcRegisterAgainAnswer;
        return;
    case kEtcRegisterAgainAnswer: {
        const int32_t a = answer();
        if (a < 0) return;
        if (a == 0) {
            question_no(true);
            return;
        }
        popup_open("全ての回想とＣＧが登録された！！");
        se_play(kSoundRegistered);
        // The unlock comes before the write, so that the write can take it in.
        cg_unlock_all();
        save_system_write();
        yesno_close();
        etc_menu_state = kEtcRegistered;
        return;
    }
    case kEtcRegistered:
        // Only a confirm dismisses the notice; cancel is ignored here.
        if (!(key_trg & KEY_CONFIRM)) return;
        se_play(SEID_SYS_OK);
        popup_close();
        etc_menu_state = kEtcMenuBack;
        return;
    default:
        sub_screen_step();
        return;
    }
}

} // namespace

void etc_menu_open() {
    etc_menu_state = kEtcMenu;
    etc_menu_ret = 0;
    etc_menu_entry = 0;
    int32_t rows[kMaxRows];
    int32_t n = 0;
    for (int32_t id : kRowsBeforeBook) rows[n++] = id;
    // The save menu's row is left out while the mission flag is set, giving 15 rows instead of 16;
    // without sys_para it is shown.
    if (!sys_para || plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) == 0) rows[n++] = kBookEntry;
    for (int32_t id : kRowsAfterBook) rows[n++] = id;

    WAKU_WINDOW* w = etc_column_begin(etc_menu_win, n, kCellChars, kTextBytes, kX, kY, kTextOffset);
    if (!w) return;
    for (int32_t r = 0; r < n; r++) {
        const int32_t x = w->margin_l, y = w->margin_t + kRowH * r;
        // The cell's first value is the entry id that menu_step dispatches on, and the second is
        // the row.
        waku_add_cell(w, r, rows[r], r, kCellW, kRowH, x, y);
        // Fitting is switched on and off around one label, so it does not stay on for text printed
        // elsewhere.
        waku_text_fit_on(kLabelW);
        waku_print(w, x + kLabelX, y, etc_menu_label_tbl[rows[r]]);
        waku_text_fit_off();
    }
    waku_items_end(w);
    menu_show();
}

int32_t etc_menu_update() {
    // The order of these checks matters: a finished menu does nothing more, a system bar click
    // uses up the call, and a running fade holds back all key handling.
    if (etc_menu_ret != 0) return etc_menu_ret;
    if (main_sysbar_click()) return 0;
    if (fade_work.frozen_alpha > 0) {
        // The alpha drops by twice the frame step. From 5 with a step of 1 it goes 3, 1, then -1,
        // which is set to 0 and finishes the fade; that last call still skips the menu.
        fade_work.frozen_alpha -= 2 * frame_step();
        if (fade_work.frozen_alpha <= 0) {
            fade_work.frozen_alpha = 0;
            fade_finish();
        }
        return 0;
    }
    switch (etc_menu_state) {
    case kEtcMenu:
        menu_step();
        break;
    case kEtcMenuBack:
        // Input, colour and visibility are all restored whatever the sub-screen changed, so this
        // one state serves both the greyed and the hidden menu.
        waku_input_on(etc_menu_win);
        waku_color_normal(etc_menu_win);
        menu_show();
        etc_menu_state = kEtcMenu;
        break;
    default:
        question_step();
        break;
    }
    return etc_menu_ret;
}

// Everything is closed without a look at the state, so each of these calls must accept that its
// window is not open. The state itself is reset by etc_menu_open.
void etc_menu_close() {
    zukan_mon_close();
    save_menu_close();
    etc_abi_close();
    etc_window_free(etc_menu_win);
    etc_window_free(etc_sub_win);
    faq_close();
    yesno_close();
    popup_close();
}
