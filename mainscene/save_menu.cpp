// The save menu's rows (five while auto-save is off, three while it is on) and its states: the questions, the
// slot screen in save mode, the saves and the reload.
#include "mainscene/save_menu.hpp"

#include "data/save.hpp"
#include "data/screens/slot_screen.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/etc_list.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Drives the save menu as a state machine that takes one step for each save_menu_update(). The
// rows lead to a yes/no question or to the slot screen, and their answers lead to states that
// write, reload or return to the rows. save_menu_open() must come first, as it resets state and
// result and builds the window. The caller polls save_menu_done() and closes the menu when the
// result is no longer 0.
int32_t save_menu_state = 0;
int32_t save_menu_result = kSaveMenuRunning;

namespace {

// The numbers carry meaning: a question at s has its yes at s + 1 and its no at s + 2, which
// question_step() relies on. Asking to save is 10, so yes gives 11 and no gives 12.
enum State : int32_t {
    kRows = 0,
    kAskSave = 10,
    kSave = 11,
    kSaveNo = 12,
    kAskReload = 20,
    kReload = 21,
    kReloadNo = 22,
    kAskAutoOn = 30,
    kAutoOn = 31,
    kAutoOnNo = 32,
    kMoveBook = 50, // the auto-save book changed: the slot screen
    kMoveBookRun = 55,
    kMoveBookBack = 53,
    kMoveBookSave = 58,
    kOtherBook = 60, // another book saved: the slot screen
    kOtherBookRun = 65,
    kOtherBookBack = 63,
    kOtherBookSave = 68,
    kFinished = 100,
    kReloadFade = 200,
    kReloadNow = 210,
};

constexpr int32_t kCellChars = 27, kX = 225, kY = 20;
// Each number is both the index of the row's label and the value that rows_step() switches on, in
// the order shown.
constexpr int32_t kRowsAutoOff[] = {45, 48, 49, 46, 44};
constexpr int32_t kRowsAutoOn[] = {43, 47, 49};
constexpr int32_t kReloadMusicFade = 60;

// The stored flag is inverted: non-zero means off. Without a world record auto-save counts as on.
bool autosave_off() {
    return sys_para && plat::rd_u32(sys_para, SP::OFF_AUTOSAVE_OFF) != 0;
}
void set_autosave_off(uint32_t v) {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_AUTOSAVE_OFF, v);
}

void input(bool on) {
    if (on)
        waku_input_on(etc_sub_win);
    else
        waku_input_off(etc_sub_win);
}

// The answer of the yes/no window on a confirm: 1 yes, 0 no, -1 none.
int32_t answer() {
    // A confirm that hits no item gives -1, so the question stays open.
    if (!(key_trg & KEY_CONFIRM) || !yesno_window) return -1;
    HIT_DATA* it = hit_current_item(yesno_window->hit);
    if (!it) return -1;
    return it->value2 != 0 ? 1 : 0;
}

void question_step(int32_t s) {
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        save_menu_state = s + 2;
        return;
    }
    const int32_t a = answer();
    if (a < 0) return;
    se_play(SEID_SYS_OK);
    save_menu_state = s + (a == 1 ? 1 : 2);
}

void back_to_rows() {
    yesno_close();
    input(true);
    waku_show(etc_sub_win);
    save_menu_state = kRows;
}

// kFinished has no case in save_menu_update(), so later calls do nothing until the menu is opened
// again.
void finish() {
    save_menu_result = kSaveMenuFinished;
    yesno_close();
    save_menu_state = kFinished;
}

// The rows lose their input while the question is open; back_to_rows() or kAutoOn gives it back.
void ask(const char* question, int32_t next) {
    input(false);
    yesno_open(question);
    save_menu_state = next;
}

// The slot screen's answer: a slot leads on, a cancel goes back to the rows, 0 runs on.
void run_slot_screen(int32_t on_slot, int32_t on_cancel) {
    // A positive answer is the chosen slot and is kept in save_menu_slot for the saving state. The
    // list is freed on both ways out, but not while the answer is 0.
    const int32_t slot = save_slot_screen_update();
    if (slot > 0) {
        save_slot_list_free();
        save_menu_slot = slot;
        save_menu_state = on_slot;
    } else if (slot < 0) {
        save_slot_list_free();
        se_play(SEID_SYS_OK);
        save_menu_state = on_cancel;
    }
}

void rows_step() {
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        save_menu_result = kSaveMenuFinished;
        return;
    }
    if (!(key_trg & KEY_CONFIRM)) return;
    HIT_DATA* it = etc_sub_win ? hit_current_item(etc_sub_win->hit) : nullptr;
    if (!it || it->value1 < 43 || it->value1 > 49) return;
    se_play(SEID_SYS_OK);
    switch (it->value1) {
    case 43:
        // The flag is changed before the write so that the book holds the new setting. The rebuild
        // then shows five rows instead of three.
        set_autosave_off(1);
        save_slot_write();
        save_menu_build();
        save_menu_state = kRows;
        break;
    case 44:
        ask("オートセーブに変更して　よろしいですか？", kAskAutoOn);
        break;
    case 45:
        ask("ほぞんして　よろしいですか？", kAskSave);
        break;
    case 46:
        ask("やりなおして　よろしいですか？", kAskReload);
        break;
    // Both rows lead to the same states: choosing a book there also turns auto-save on.
    case 47:
    case 48:
        input(false);
        save_menu_state = kMoveBook;
        break;
    case 49:
        input(false);
        save_menu_state = kOtherBook;
        break;
    default:
        break;
    }
}

} // namespace

void save_menu_open() {
    save_menu_result = kSaveMenuRunning;
    save_menu_state = kRows;
    save_menu_build();
}

void save_menu_build() {
    const bool off = autosave_off();
    const int32_t* rows = off ? kRowsAutoOff : kRowsAutoOn;
    const int32_t n = off ? 5 : 3;
    // The size grows by 576 for each row: 5 * 576 = 2880 and 3 * 576 = 1728. It has to change
    // together with the row tables.
    WAKU_WINDOW* w = etc_column_begin(etc_sub_win, n, kCellChars, off ? 2880 : 1728, kX, kY, 0);
    if (!w) return;
    for (int32_t r = 0; r < n; r++) waku_add_item(w, r, rows[r], 1, etc_menu_label_tbl[rows[r]]);
    waku_items_end(w);
    waku_show(w);
}

void save_menu_update() {
    switch (save_menu_state) {
    case kRows:
        rows_step();
        break;
    case kAskSave:
    case kAskReload:
    case kAskAutoOn:
        question_step(save_menu_state);
        break;
    case kSaveNo:
    case kReloadNo:
    case kAutoOnNo:
    case kMoveBookBack:
    case kOtherBookBack:
        back_to_rows();
        break;
    case kSave:
        save_slot_write();
        finish();
        break;
    case kReload:
        // The reload is spread over updates: this one just moves on, the next starts the fades,
        // and the one after that loads.
        save_menu_state = kReloadFade;
        break;
    case kReloadFade:
        yesno_close();
        scene_fade_req2(-1);
        bgm_fade_down(kReloadMusicFade);
        save_menu_state = kReloadNow;
        break;
    case kReloadNow:
        // The book reloaded is the last one loaded or saved.
        save_slot_set(save_last_slot_get());
        bgm_stop();
        // Binds after the slot has been set, so the order of these calls matters.
        save_bind();
        save_menu_result = kSaveMenuReload;
        etc_window_free(etc_sub_win);
        ingame_req_reset();
        break;
    case kAutoOn:
        // Same order as for switching off: flag, write, rebuild. The question is closed before the
        // rows take input again.
        set_autosave_off(0);
        save_slot_write();
        save_menu_build();
        yesno_close();
        input(true);
        waku_show(etc_sub_win);
        save_menu_state = kRows;
        break;
    case kMoveBook:
    case kOtherBook:
        // The slot list is prepared once here; the Run states then poll it on each update.
        save_slot_info_all();
        save_slot_list_redraw(1);
        save_menu_state = save_menu_state == kMoveBook ? kMoveBookRun : kOtherBookRun;
        break;
    case kMoveBookRun:
        run_slot_screen(kMoveBookSave, kMoveBookBack);
        break;
    case kOtherBookRun:
        run_slot_screen(kOtherBookSave, kOtherBookBack);
        break;
    case kMoveBookSave:
        // The new slot stays selected after the write, and the mode slot and the system file are
        // stored as well.
        set_autosave_off(0);
        save_slot_set(save_menu_slot);
        save_slot_write();
        save_mode_slot_store();
        save_system_write();
        finish();
        break;
    case kOtherBookSave: {
        // The chosen slot is borrowed for one write. With book 2 current and 5 chosen, the data
        // goes to 5 and 2 is current again afterwards.
        const int32_t current = save_slot_get();
        save_slot_set(save_menu_slot);
        save_slot_write();
        save_slot_set(current);
        finish();
        break;
    }
    default:
        break;
    }
}

int32_t save_menu_done() {
    return save_menu_result;
}

void save_menu_close() {
    etc_window_free(etc_sub_win);
}
