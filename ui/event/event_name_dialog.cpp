// NAME_INPUT: naming a character in an event. The hero takes back the name stored with the game; the class
// characters get a small dialog (keep the name, take the class name, or type one); anyone else types a name. The
// chosen name is given to the character's unit and to its name-table entries.
#include <cstdio>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/event_tables.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/name_input.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/ui_services.hpp"

// Runs the naming of one character as a wait that is polled until it returns 1. The first poll
// puts a default name into name_edit_buf and then picks one of three paths: the stored hero name,
// the three-way dialog, or plain typing. Each path leaves its result in name_edit_buf, the one
// buffer they share, and the two that ask the player end in apply_name, which spreads it to the
// unit and the name tables. The dialog keeps its own windows, texts and step in D between polls.
EVENT_NAME_DIALOG event_name_state;

namespace {

EVENT_RUNNER& R = event_runner;
EVENT_NAME_DIALOG& D = event_name_state;

constexpr int32_t kHeroKind = 265;
constexpr int32_t kClassFirst = 8, kClassLast = 25;
constexpr int32_t kDialogPriority = 174;
constexpr int32_t kFaceW = 132, kFaceH = 112, kFaceInset = 4;

// The class characters' names, male for the even kinds and female for the odd ones, from kind 8.
constexpr const char* kClassNames[kClassLast - kClassFirst + 1] = {
    "男戦士",   "女戦士", "男魔法使い", "女魔法使い", "男僧侶",   "女僧侶", "男武闘家", "女武闘家", "男遊び人",
    "女遊び人", "男剣士", "女剣士",     "男踊り子",   "女踊り子", "男狩人", "女狩人",   "男騎士",   "女騎士",
};
// The two kinds whose default name is fixed.
struct FixedName {
    int32_t kind;
    const char* name;
};
constexpr FixedName kFixedNames[] = {{30, "サラ"}, {84, "タロウ"}};

// The steps of the dialog, kept in D.step. kStepDone has no case of its own in event_name_prompt:
// it lands in the default branch, which closes the windows and reports the end.
enum NameStep : int32_t { kStepChoose = 0, kStepType = 10, kStepClose = 20, kStepDone = 100 };
enum NameSub : int32_t { kSubStart = 0, kSubTyping = 1, kSubDialog = 10 };

// event_sel_kind is unsigned and is read anew at each poll, so it must keep the same kind until
// the wait is over.
int32_t speaker() {
    return static_cast<int32_t>(event_sel_kind);
}

// Takes the pointer by reference and nulls it, so closing twice, or closing a dialog that never
// opened, does nothing.
void destroy(WAKU_WINDOW*& w) {
    if (!w) return;
    waku_hide(w);
    waku_destroy(w);
    w = nullptr;
}

// The picture sprite has its own screen position, so it must be moved together with the window. A
// window at 197, 234 puts the sprite at 201, 238.
void face_place(int32_t x, int32_t y) {
    WAKU_WINDOW* w = D.face;
    if (!w) return;
    waku_set_pos(w, x, y);
    if (w->pic_sprite) {
        w->pic_sprite->x = x + kFaceInset;
        w->pic_sprite->y = y + kFaceInset;
    }
}

void copy_name(char* to, size_t cap, const char* name) {
    text_copy_cut(to, cap, name);
}

// The name in name_edit_buf becomes the character's: its unit's name and its name-table entries.
void apply_name(int32_t kind) {
    // An empty name changes nothing: the unit and the tables keep the names they had.
    if (!name_edit_buf[0]) return;
    if (uint8_t* unit = chr_get_by_id(chr_id_of_kind(kind)))
        copy_name(reinterpret_cast<char*>(unit + CHR::OFF_NAME), CHR::NAME_LEN, name_edit_buf);
    // The list ends at a negative character. There is no break after a match, because one kind may
    // own several entries, and each of them gets the name both in the saved table and in the
    // message table.
    for (const EVENT_NAME_ENTRY* e = event_name_entries; e->character >= 0; e++) {
        if (e->character != kind) continue;
        if (sys_para)
            copy_name(reinterpret_cast<char*>(sys_para + SP::OFF_CHAR_NAMES + SP::CHAR_NAME_LEN * e->entry),
                      SP::CHAR_NAME_LEN, name_edit_buf);
        if (char* t = mes_name_table(e->entry)) copy_name(t, kMesNameSize, name_edit_buf);
    }
}

// The hero: the name stored with the game goes back everywhere, with nothing shown.
void hero_name_back() {
    // Without sys_para the buffer still holds the default name set just before, and that is what
    // the message table and the unit receive. Entry 0 of both name tables is the hero's.
    if (sys_para) copy_name(name_edit_buf, kNameBufSize, reinterpret_cast<const char*>(sys_para + SP::OFF_HERO_NAME));
    if (sys_para) copy_name(reinterpret_cast<char*>(sys_para + SP::OFF_CHAR_NAMES), SP::CHAR_NAME_LEN, name_edit_buf);
    if (char* t = mes_name_table(0)) copy_name(t, kMesNameSize, name_edit_buf);
    uint8_t* hero = chr_get_by_id(chr_id_of_kind(kHeroKind));
    if (!hero) hero = hero_unit_get(); // the hero unit is made of its own kind by the new game
    if (hero) copy_name(reinterpret_cast<char*>(hero + CHR::OFF_NAME), CHR::NAME_LEN, name_edit_buf);
}

// Fills name_edit_buf before any window opens, so the keep choice and the typing field both start
// from this name. The fixed names are looked up first; other kinds get theirs from chr_pick_name.
void default_name(int32_t kind) {
    for (const FixedName& f : kFixedNames) {
        if (f.kind == kind) {
            copy_name(name_edit_buf, kNameBufSize, f.name);
            return;
        }
    }
    char name[kChrPickNameBuffer] = "";
    chr_pick_name(kind, name);
    copy_name(name_edit_buf, kNameBufSize, name);
}

} // namespace

// Copies the texts into D first, since the later steps need them after name_edit_buf may have
// changed. Windows of an earlier dialog are closed before new ones are stored, or their pointers
// would be lost.
void event_name_dialog(const char* class_name, const char* current) {
    copy_name(D.texts[0], sizeof(D.texts[0]), current);
    copy_name(D.texts[1], sizeof(D.texts[1]), current);
    copy_name(D.texts[2], sizeof(D.texts[2]), class_name);
    event_name_dialog_close();
    D.step = kStepChoose;

    WAKU_WINDOW* w = waku_create();
    D.choice = w;
    if (w) {
        char title[kWakuTitleSize];
        std::snprintf(title, sizeof(title), "%sの名前", D.texts[2]);
        char keep[160], plain[160];
        std::snprintf(keep, sizeof(keep), "そのまま：%s", D.texts[0]);
        std::snprintf(plain, sizeof(plain), "デフォルト：%s", D.texts[2]);
        waku_layout_grid(w, 20, 1, 3, 0, 0, 15);
        waku_text_alloc(w, 4 * 576);
        waku_text_reset(w);
        waku_set_title(w, title);
        waku_set_pos(w, 357, 238);
        waku_set_priority(w, kDialogPriority);
        waku_text_color_reset();
        waku_items_begin(w);
        waku_grid_begin(w, nullptr);
        // The third argument is the answer event_name_prompt reads back as value1: 1 keeps the
        // current name, 2 takes the class name, 0 goes on to typing. It differs from the row
        // order, so change both places together.
        waku_add_item(w, 0, 1, 1, keep);
        waku_add_item(w, 1, 2, 1, plain);
        waku_add_item(w, 2, 0, 1, "名前を入力する");
        waku_items_end(w);
        waku_show(w);
        hit_focus(w->hit);
    }

    WAKU_WINDOW* f = waku_create();
    D.face = f;
    if (f) {
        waku_set_width(f, kFaceW);
        waku_set_height(f, kFaceH);
        waku_layout_text(f, 20, 1, 1);
        waku_set_picture(f, chr_cid_face(speaker()));
        face_place(197, 234);
        waku_set_priority(f, kDialogPriority);
        waku_show(f);
    }
}

// Advances one step per call and returns 1 once finished. A picked name takes three calls: the
// first copies it, the second closes the windows, the third returns 1.
int32_t event_name_prompt() {
    switch (D.step) {
    case kStepChoose: {
        if (!D.choice) { // no window to answer: the name stays as it is
            D.step = kStepDone;
            break;
        }
        const HIT_DATA* item = (key_trg & KEY_CONFIRM) ? hit_current_item(D.choice->hit) : nullptr;
        if (!item) break;
        se_play(SEID_SYS_OK);
        const int32_t v = item->value1;
        if (v == 0) {
            destroy(D.choice);
            D.step = kStepType;
            char prompt[kWakuTitleSize];
            std::snprintf(prompt, sizeof(prompt), "%sの名前をいれてください", D.texts[2]);
            name_input_open(name_edit_buf, 6, 0, 2, prompt);
            // The face window survives the choice window and moves to its place for the typing
            // screen; it is destroyed when typing ends.
            event_name_face_move();
        } else {
            copy_name(name_edit_buf, kNameBufSize, D.texts[v == 2 ? 2 : 1]);
            D.step = kStepClose;
        }
        break;
    }
    case kStepType:
        name_input_update();
        if (name_input_state() != 0) {
            name_input_close();
            event_name_dialog_close();
            D.step = kStepDone;
        }
        break;
    case kStepClose:
        event_name_dialog_close();
        D.step = kStepDone;
        break;
    default:
        event_name_dialog_close();
        return 1;
    }
    return 0;
}

void event_name_face_move() {
    WAKU_WINDOW* f = D.face;
    if (!f) return;
    face_place(263, 60);
    waku_show(f);
    if (f->hit) hit_focus(f->hit);
}

void event_name_dialog_close() {
    destroy(D.choice);
    destroy(D.face);
}

void event_exec_name_input(int32_t) {
    // The line moves on before the wait starts, so the script continues after this command once
    // the wait ends.
    R.line++;
    event_wait_begin(11);
}

int32_t event_wait_name_input() {
    const int32_t kind = speaker();
    switch (R.wait_sub) {
    case kSubStart:
        default_name(kind);
        if (kind == kHeroKind) {
            hero_name_back();
            return 1;
        }
        if (kind >= kClassFirst && kind <= kClassLast) {
            // The table starts at kind 8, so kind 11 reads index 3 and kind 25 the last one, 17.
            event_name_dialog(kClassNames[kind - kClassFirst], name_edit_buf);
            R.wait_sub = kSubDialog;
        } else {
            name_input_open(name_edit_buf, 4, 0, 2, "名前をいれてください");
            R.wait_sub = kSubTyping;
        }
        return 0;
    case kSubTyping:
        name_input_update();
        if (name_input_state() == 0) return 0;
        name_input_close();
        apply_name(kind);
        return 1;
    default:
        if (!event_name_prompt()) return 0;
        apply_name(kind);
        return 1;
    }
}
