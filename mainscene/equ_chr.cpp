// The character page: entering and leaving, the buttons that switch the view and open the learnable-skill lists,
// and the panel sprite whose callback paints the status.
#include "mainscene/equ_chr.hpp"

#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/etc_skl.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/ita_label.hpp"
#include "ui/toolkit/waku_window.hpp"

// Runs the character page of the equipment window: the status panel, its buttons and the dialog
// with the learnable-skill lists. equ_chr_enter creates the sprites and opens the tabs and button
// bar, and equ_chr_update then steps equ_chr.state until equ_chr_leave takes it all down. While
// the lists are open, the hit groups are suspended and equ_win.drag is set to the dialog value,
// and both must be undone together on the way back to idle.
int32_t equ_para_view = 0;
EQU_CHR equ_chr;

namespace {

// The lists run from 0 through 10, 11 and 20 back to 0, with at most one change of state per
// update.
enum ChrState : int32_t { kIdle = 0, kListsOpen = 10, kLists = 11, kListsDone = 20 };
enum ChrButton : int32_t { kButtonLists = 5, kButtonRecords = 6, kButtonStats = 7 };
constexpr int32_t kPanelPriority = 25;
constexpr int32_t kLabelOffset = 40;

// Sprites left from an earlier entry are released first, so entering again does not leak them.
void sprites_init() {
    spr_release(equ_chr.panel);
    spr_release(equ_chr.spare);
    equ_chr.panel = spr_create();
    equ_chr.spare = spr_create();
    if (equ_chr.spare) equ_chr.spare->visible = 0;
}

void sprites_free() {
    chr_learnable_clear();
    spr_release(equ_chr.panel);
    spr_release(equ_chr.spare);
    equ_chr.panel = equ_chr.spare = nullptr;
    ita_close();
    etc_skl_close();
}

void hook() {
    SPR_DATA* s = equ_chr.panel;
    if (!s) return;
    s->visible = 1;
    s->priority = kPanelPriority;
    // The panel's content is painted by this callback, which is what shows the status.
    s->draw_proc = equ_para_draw;
}

// The window is made again, so that it loads the background of the view.
void switch_view(int32_t view) {
    equ_para_view = view;
    se_play_sys_ok();
    equ_win_close();
    equ_win_init();
}

void idle_step() {
    // The label sits 40 up and to the left of the pointer and follows it while the page is idle.
    ita.x = mouse_x - kLabelOffset;
    ita.y = mouse_y - kLabelOffset;
    if (equ_win.drag == kEquDragNone) equ_tab_hover();
    const HIT_DATA* it = equ_view.buttons && equ_view.buttons->hit ? hit_current_item(equ_view.buttons->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return;
    switch (it->value1) {
    case kButtonLists:
        se_play_sys_ok();
        // Input to the page is cut at once, although the lists open on the next update. The
        // matching resume is in kListsDone, or in equ_chr_leave if the page is left early.
        hit_suspend_all();
        equ_win.drag = kEquDragDialog;
        equ_chr.state = kListsOpen;
        break;
    case kButtonRecords:
        switch_view(1);
        break;
    case kButtonStats:
        switch_view(0);
        break;
    // These buttons answer with a sound and change nothing on this page.
    case 0:
    case 1:
    case 3:
    case 4:
        se_play_sys_ok();
        break;
    default:
        break;
    }
}

} // namespace

void equ_chr_enter() {
    equ_chr.hovered = -1;
    sprites_init();
    // Entering while already active leaves the state and the drag mode as they are.
    if (!equ_chr.active) {
        equ_chr.active = 1;
        equ_chr.state = kIdle;
        equ_win.drag = kEquDragNone;
        equ_tab_open();
        equ_tab_hover();
        hook();
    }
    equ_btnbar_open(kBtnBarChr);
}

void equ_chr_leave() {
    equ_chr.hovered = -1;
    // A second leave stops here, so the teardown below runs once per entry.
    if (!equ_chr.active) return;
    equ_chr.active = 0;
    // The lists cut short leave no group switched off.
    if (equ_chr.state != kIdle && hit_suspended) hit_resume_all();
    equ_chr.state = kIdle;
    equ_win.drag = kEquDragNone;
    if (equ_chr.panel) equ_chr.panel->visible = 0;
    ita_close();
    if (equ_chr.spare) equ_chr.spare->visible = 0;
    equ_btnbar_close();
    sprites_free();
}

void equ_chr_update() {
    if (!equ_chr.active) return;
    switch (equ_chr.state) {
    case kIdle:
        idle_step();
        break;
    case kListsOpen:
        etc_skl_open(equ_win_chr());
        equ_chr.state = kLists;
        break;
    case kLists:
        etc_skl_update();
        // The page's input comes back one update later, so the press that ended the lists is not
        // also read by the buttons in this call.
        if (etc_skl_done()) equ_chr.state = kListsDone;
        break;
    case kListsDone:
    // An unknown state is treated like a finished dialog and recovers to idle.
    default:
        equ_chr.state = kIdle;
        hit_resume_all();
        equ_win.drag = kEquDragNone;
        break;
    }
}

void equ_chr_upkeep() {
    if (equ_chr.active && ita.on) ita_update();
}
