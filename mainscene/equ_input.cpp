// The equipment page's input: picking items and skills up from the list or the panel, dragging them onto rows and
// boards, the click mode that does the same by selecting a row first, scrolling, the bars, the list-mode cells and
// the buttons.
#include <algorithm>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "mainscene/equ_desc.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/ita_label.hpp"
#include "ui/toolkit/list_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Turns the mouse and keys into actions on the equipment page, one call of equ_soubi_update a
// frame. A running dialog takes the frame; otherwise the drag word chooses between the idle step,
// the scroll knob, a carried item or skill, and the clean-up after a drop over nothing. The idle
// step offers the input to the list, the panel, scrolling, the bars, the mode cells and the
// buttons, and stops at the first that takes it. Actions may rebuild the page, so values needed
// afterwards are copied beforehand.
constexpr int32_t kLabelDx = 80, kLabelDy = 10;
constexpr int32_t kWheelFromX = 916;
constexpr int32_t kForgeBaseRow = 23;

bool forge() {
    return equ_win.forge_mode != 0;
}
bool click() {
    return cfg_click_equip();
}
bool busy() {
    return equ_chr_busy(equ_win_chr());
}
bool confirmed() {
    return (key_trg & KEY_CONFIRM) != 0;
}
// Item classes 0 to 3 count as gear; these are what click mode lets be strengthened or separated.
bool gear(uint32_t handle) {
    const int32_t c = bag_handle_slot(handle);
    return c >= 0 && c <= 3;
}

const HIT_DATA* current(WAKU_WINDOW* w) {
    return w && w->hit ? hit_current_item(w->hit) : nullptr;
}

// The source size follows the area too, so the hover picture is cut to it and not stretched.
void show_over(SPR_DATA* s, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!s) return;
    s->x = x, s->y = y;
    s->w = s->src_w = w;
    s->h = s->src_h = h;
    s->visible = 1;
}
void hide(SPR_DATA* s) {
    if (s) s->visible = 0;
}

void resume_unless_forge() {
    // A drag in strengthen mode doesn't suspend the hit areas, so there is nothing of its own to
    // resume.
    if (!forge() && hit_suspended) hit_resume_all();
}

// Every finished drag: boards and label closed, list (first row kept) and main window rebuilt, word cleared.
void finish_drag() {
    equ_drop_close();
    ita_close();
    equ_win.drag = kEquDragNone;
    resume_unless_forge();
    equ_list_rebuild();
    equ_main_reopen();
}

void pick(uint32_t handle, int32_t skill, int32_t drag, int32_t origin) {
    se_play_toru();
    // The caller passes either a handle or a skill and 0 for the other; a nonzero skill decides.
    if (skill)
        ita_open_action(skill);
    else
        ita_open_item(handle);
    equ_win.drag = drag;
    // Suspended before the boards' window exists; equ_drop_open then turns that window's input on
    // itself. While strengthening the areas stay live.
    if (!forge()) hit_suspend_all();
    equ_drop_open(drag, origin);
}

// A dialog of the page starts on the item: the drag's boards and label go, the hit areas stay suspended.
void start_dialog(int32_t state, uint32_t item) {
    equ_drop_close();
    ita_close();
    cur_item_handle = item;
    equ_soubi_dialog = state;
    equ_win.drag = kEquDragDialog;
}

void start_forge(uint32_t base) {
    // The base has to be stored first, because equ_forge_enter builds the page from it.
    forge_sel_handle = base;
    equ_forge_enter();
}

void separate(uint32_t item) {
    // Plays its own sound in both cases, so callers add none.
    if (forge_can_separate(item)) {
        forge_separate(item);
        se_play_agari();
    } else {
        se_play_sys_err();
    }
}

void rebuild_page() {
    equ_soubi_rebuild();
}

// --- the drag ---

void move_label() {
    int32_t cx = 0, cy = 0;
    // The label snaps to the middle of a board, then to the corner of a row that would take it.
    // Elsewhere it trails the pointer: at 600, 300 it stands at 520, 290.
    if (equ_drop_at(&cx, &cy) >= 0) {
        ita.x = cx, ita.y = cy;
        return;
    }
    const int32_t row = equ_row_at(mouse_x, mouse_y, equ_win_chr());
    if (row >= 0 && equ_row_accepts(row)) {
        ita.x = kEquPanelX + equ_row_tbl[row].x;
        ita.y = kEquPanelY + equ_row_tbl[row].y;
        return;
    }
    ita.x = mouse_x - kLabelDx;
    ita.y = mouse_y - kLabelDy;
}

// An item let go over a board; false when the drop counts as a drop over nothing.
bool drop_item_on_board(int32_t drag, int32_t board, uint32_t item) {
    switch (board) {
    case kBoardRemove:
        // While strengthening, a row item is merely taken out of the selection and stays worn if
        // it was. Otherwise it is unequipped and the unit's values are worked out again.
        if (drag == kEquDragRowItem && forge()) {
            equ_forge_remove(item);
        } else {
            soubi_unequip_any(item);
            chr_recalc_heal(party_sel_unit);
        }
        se_play_ma_ok();
        finish_drag();
        return true;
    case kBoardForge:
        se_play_sys_ok();
        // The drag must end before strengthening begins: once the mode is on, finish_drag would no
        // longer resume the suspended hit areas.
        finish_drag();
        start_forge(item);
        return true;
    case kBoardSeparate:
        separate(item);
        finish_drag();
        return true;
    case kBoardSell:
        // Only items from the list are sold; one from a row is merely let go.
        if (drag != kEquDragListItem) return false;
        se_play_sys_ok();
        start_dialog(kEquDialogSale, item);
        return true;
    case kBoardUse:
        if (drag != kEquDragListItem) return false;
        // An item that can't be used this way still ends the drag, with the error sound and no
        // dialog.
        if (!bag_is_stat_up(item)) {
            se_play_sys_err();
            finish_drag();
            return true;
        }
        start_dialog(kEquDialogUse, item);
        return true;
    }
    return false;
}

void drag_step() {
    move_label();
    equ_drop_hover();
    // While the button is held, the label and boards just follow the pointer; the rest runs on the
    // frame it is let go.
    if (key_hold & KEY_LBUTTON) return;
    const int32_t drag = equ_win.drag;
    const int32_t board = equ_drop_at(nullptr, nullptr);
    const int32_t row = equ_row_at(mouse_x, mouse_y, equ_win_chr());
    const bool accepts = row >= 0 && equ_row_accepts(row);
    if (drag == kEquDragListItem || drag == kEquDragRowItem) {
        // Copied out of the label, because finishing the drag closes the label while the
        // strengthen case still needs the handle.
        const uint32_t item = ita.item;
        // When the board refuses, the row under it isn't tried either, as the next test needs the
        // pointer to be off the boards. A row item let go on the sell board ends as a drop over
        // nothing.
        if (board >= 0 && drop_item_on_board(drag, board, item)) return;
        if (board < 0 && accepts) {
            const EQU_ROW& r = equ_row_tbl[row];
            // The row's kind decides: an equipment row swaps the item in, a strengthen row edits
            // the selection. For the other kinds nothing is placed.
            if (r.kind == kRowEquip) {
                soubi_equip_swap(item, equ_row_slot(row));
                chr_recalc_heal(party_sel_unit);
            } else if (r.kind == kRowForgeBase || r.kind == kRowForgeMat) {
                equ_forge_place(row, item);
            }
            se_play_oku();
            finish_drag();
            return;
        }
    } else {
        const int32_t skill = ita.action;
        if (board == kBoardRemove) {
            skl_slot_remove(skill);
            se_play_ma_ok();
            finish_drag();
            return;
        }
        if (board < 0 && accepts && equ_row_tbl[row].kind == kRowSkill) {
            skl_slot_set(equ_row_tbl[row].index, skill);
            chr_recalc_heal(party_sel_unit);
            se_play_oku();
            finish_drag();
            return;
        }
    }
    // Nothing took the drop. The word set here makes the next frame run dropped_step, which does
    // the clean-up.
    se_play_hanasu();
    equ_win.drag = kEquDragDropped;
}

void dropped_step() {
    // Nothing has changed hands, so the list isn't rebuilt as finish_drag does; the main window
    // alone is opened again.
    equ_drop_close();
    ita_close();
    equ_win.drag = kEquDragNone;
    resume_unless_forge();
    equ_main_reopen();
}

void knob_step() {
    LIST_BAR* bar = equ_view.bar;
    EQU_SOUBI& s = equ_soubi;
    // Letting go ends the knob drag and stores the first row for this list. A bar that has gone
    // away ends it too.
    if (!(key_hold & KEY_LBUTTON) || !bar) {
        equ_win.drag = kEquDragNone;
        equ_list_store_first();
        return;
    }
    // The knob moves by the distance the mouse has moved since the press. With the bar at 100, the
    // knob at 140 and a mouse movement of 20 down, pos is 140 + 20 - 100 = 60, held within the
    // bar's length.
    const int32_t pos = std::clamp(s.knob_start + (mouse_y - s.mouse_start) - bar->y, 0, bar->length);
    const int32_t first = equ_list_knob_to_top(pos, bar->length, s.visible, s.length);
    // A list shorter than the window would give a negative last row, so the upper bound is kept at
    // 0 at least.
    s.first = std::clamp(first, 0, std::max(s.length - s.visible, 0));
    s.redraw = 1;
}

// --- the idle steps ---

void hover_sprites() {
    equ_tab_hover();
    // The mode cells can't be used while strengthening or while the unit is busy, so they aren't
    // highlighted then.
    const HIT_DATA* cell = forge() || busy() ? nullptr : current(equ_view.main);
    if (cell)
        show_over(equ_view.cell_hover, cell->x, cell->y, cell->w, cell->h);
    else
        hide(equ_view.cell_hover);
    const HIT_DATA* button = current(equ_view.buttons);
    if (button)
        show_over(equ_view.button_hover, button->x, button->y, button->w, button->h);
    else
        hide(equ_view.button_hover);
}

// A confirm on a list entry in click mode with the items list: the selected row receives it.
bool click_item(uint32_t h) {
    EQU_SOUBI& s = equ_soubi;
    // The return value tells list_row_step whether a sound was played here; on false it plays the
    // ordinary confirm sound. A selected row is required even when a toggle is on.
    if (s.selected < 0) {
        se_play_sys_err();
        return true;
    }
    if (s.click_forge) {
        if (!gear(h)) {
            se_play_sys_err();
            return true;
        }
        // equ_forge_reset puts this row back when strengthening ends. Meanwhile the base row is
        // the one that receives clicks.
        s.selected_saved = s.selected;
        s.selected = kForgeBaseRow;
        start_forge(h);
        return false;
    }
    if (s.click_sep) {
        if (gear(h) && forge_can_separate(h)) {
            forge_separate(h);
            se_play_agari();
            rebuild_page();
        } else {
            se_play_sys_err();
        }
        return true;
    }
    // Tested after the two toggles, since these work on the clicked item and not on the selected
    // row.
    if (equ_row_locked(s.selected, equ_win_chr())) {
        se_play_sys_err();
        return true;
    }
    const EQU_ROW& r = equ_row_tbl[s.selected];
    if (r.kind == kRowEquip) {
        soubi_equip_swap(h, equ_row_slot(s.selected));
        chr_recalc_heal(party_sel_unit);
    } else if (r.kind == kRowForgeBase || r.kind == kRowForgeMat) {
        equ_forge_place(s.selected, h);
    }
    se_play_oku();
    return true;
}

bool list_row_step() {
    EQU_SOUBI& s = equ_soubi;
    const HIT_DATA* it = busy() || !equ_view.row_hit ? nullptr : hit_current_item(equ_view.row_hit);
    // value1 counts the visible rows from 1, so with the first row at 20 the third visible one is
    // entry 20 + 3 - 1 = 22. Rows below the end of a short list fall out in the next test.
    const int32_t e = it ? s.first + it->value1 - 1 : -1;
    if (!it || e < 0 || e >= s.length) return false;
    show_over(equ_view.row_band, it->x, it->y, it->w, it->h);
    // Copied, because the actions below rebuild the list the entry comes from.
    const EQU_ENTRY entry = equ_list[e];
    const bool skills = s.mode == kEquModeSkills;
    if (skills)
        s.hover_skill = static_cast<int32_t>(entry.id);
    else
        s.hover_item = entry.id;
    // Hovering alone returns false, so the later steps still get their turn in this frame.
    if (!confirmed()) return false;
    equ_list_store_first();
    bool sounded = true;
    // With this setting on, a click while strengthening adds the item directly, in click mode as
    // in drag mode.
    if (forge() && cfg_click_forge()) {
        if (gear(entry.id) && equ_forge_add(entry.id))
            se_play_sys_ok();
        else
            se_play_sys_err();
    } else if (!click()) {
        if (skills)
            pick(0, static_cast<int32_t>(entry.id), kEquDragListSkill, kOriginList);
        else
            pick(entry.id, 0, kEquDragListItem, kOriginList);
    } else if (s.mode == kEquModeTools) {
        if (s.selected >= 0 && bag_is_stat_up(entry.id)) {
            // In a drag, pick has already suspended the hit areas. Here no drag came before, so it
            // is done by hand before the dialog starts.
            hit_suspend_all();
            se_play_sys_ok();
            start_dialog(kEquDialogUse, entry.id);
        } else {
            se_play_sys_err();
        }
    } else if (!skills) {
        sounded = click_item(entry.id);
    } else if (s.selected >= 0 && equ_row_tbl[s.selected].kind == kRowSkill) {
        skl_slot_set(equ_row_tbl[s.selected].index, static_cast<int32_t>(entry.id));
        sounded = false;
    } else {
        sounded = false;
    }
    // If the action left the page unbuilt, there is no list or main window to refresh. The click
    // still counts as taken.
    if (!equ_soubi.built) return true;
    equ_list_rebuild();
    equ_main_reopen();
    if (!sounded) se_play(SEID_SYS_OK);
    return true;
}

// Switches the list to another mode (and category) and builds the page again.
void switch_list(int32_t mode, int32_t category) {
    EQU_SOUBI& s = equ_soubi;
    // The order matters: the scroll position is stored under the old mode and category, and the
    // one restored belongs to the new. A negative category leaves the current one.
    equ_list_store_first();
    if (category >= 0) equ_set_category(category);
    s.mode = mode;
    equ_list_restore_first();
    rebuild_page();
}

bool panel_row_step() {
    EQU_SOUBI& s = equ_soubi;
    const uint8_t* chr = equ_win_chr();
    const int32_t row = equ_row_at(mouse_x, mouse_y, chr);
    if (row < 0) return false;
    const EQU_ROW& r = equ_row_tbl[row];
    show_over(equ_view.row_band, kEquPanelX + r.x, kEquPanelY + r.y, r.w, r.h);
    // A locked row counts as empty: it is highlighted, but it has nothing to describe or pick up.
    const uint32_t content = equ_row_locked(row, chr) ? 0 : equ_row_content(row, chr);
    if (r.kind == kRowSkill || r.kind == kRowSpecial)
        s.hover_skill = static_cast<int32_t>(content);
    else if (content && bag_handle_resolve(content))
        s.hover_item = content;
    if (!confirmed()) return false;
    switch (r.kind) {
    case kRowSkill:
        if (click()) s.selected = row;
        // The switch comes before the pick-up, because equ_drop_boards reads the list mode when
        // pick opens the boards. content was read earlier and isn't affected by the rebuild.
        switch_list(kEquModeSkills, -1);
        if (content == 0 || click()) {
            se_play(SEID_SYS_OK);
            return true;
        }
        pick(0, static_cast<int32_t>(content), kEquDragRowSkill, kOriginSkillRow);
        return true;
    case kRowEquip: {
        const int32_t cls = equ_row_class(row);
        // A handle that no longer resolves is treated like an empty slot.
        const bool filled = content && bag_handle_resolve(content);
        // With a toggle on, a click on an equipment row acts at once on what is worn there and
        // doesn't select the row.
        if (click() && (s.click_forge || s.click_sep)) {
            switch_list(kEquModeItems, cls < 0 ? 0 : cls);
            if (s.click_forge && filled && gear(content)) {
                // The clicked row is remembered as the selection to return to after strengthening.
                s.selected_saved = row;
                s.selected = kForgeBaseRow;
                start_forge(content);
                se_play(SEID_SYS_OK);
            } else if (s.click_sep && filled) {
                separate(content);
                rebuild_page();
            } else {
                se_play_sys_err();
            }
            return true;
        }
        if (click()) s.selected = row;
        // The list changes to the class that fits this row; a row without a class shows class 0.
        switch_list(kEquModeItems, cls < 0 ? 0 : cls);
        if (filled && !click())
            pick(content, 0, kEquDragRowItem, kOriginRow);
        else
            se_play(SEID_SYS_OK);
        return true;
    }
    // These rows show their description on hover, and a confirm on them is taken without effect.
    case kRowSpecial:
        return true;
    case kRowForgeBase:
    case kRowForgeMat:
        // In click mode the row becomes the target for the next list click; in drag mode a filled
        // row is picked up. The list isn't switched, and the hit areas stay live, as in pick while
        // strengthening.
        if (click()) {
            s.selected = row;
            equ_main_reopen();
            se_play(SEID_SYS_OK);
        } else if (content && bag_handle_resolve(content)) {
            se_play_toru();
            ita_open_item(content);
            equ_win.drag = kEquDragRowItem;
            equ_drop_open(kEquDragRowItem, kOriginRow);
        }
        return true;
    }
    return false;
}

bool scroll_step() {
    return equ_scroll_input();
}

bool cells_step() {
    EQU_SOUBI& s = equ_soubi;
    if (forge() || busy()) return false;
    const HIT_DATA* it = current(equ_view.main);
    if (!it || !confirmed()) return false;
    const int32_t m = it->value1;
    if (!click()) {
        // Choosing the mode already shown does nothing, but the press is still used up.
        if (m == s.mode) return true;
        se_play_sys_ok();
        switch_list(m, -1);
        return true;
    }
    // In click mode the cells lead only into and out of the tools list. Going between items and
    // skills is refused with the error sound, since there the panel rows switch the list.
    const bool allowed = (m == kEquModeTools && s.mode != kEquModeTools) || (s.mode == kEquModeTools && m != s.mode);
    if (!allowed) {
        se_play_sys_err();
        return true;
    }
    // The selected row has to suit the new list. Without a skill row selected the skills list
    // falls back to row 0; the items list gives up no row or a skill row for row 32 or row 5, by
    // difficulty.
    if (m == kEquModeSkills && (s.selected < 0 || equ_row_tbl[s.selected].kind != kRowSkill)) s.selected = 0;
    if (m == kEquModeItems && (s.selected < 0 || equ_row_tbl[s.selected].kind == kRowSkill))
        s.selected = diff_is_hard_any() ? 32 : 5;
    se_play_sys_ok();
    switch_list(m, m == kEquModeItems ? std::max(equ_row_class(s.selected), 0) : -1);
    return true;
}

bool buttons_step() {
    if (busy()) return false;
    const HIT_DATA* it = current(equ_view.buttons);
    if (!it || !confirmed()) return false;
    EQU_SOUBI& s = equ_soubi;
    switch (it->value1) {
    case 0:
        // A refused selection leaves the page as it is. Otherwise the dialog state and drag word
        // change together, so the next frame runs the confirmation.
        if (equ_forge_ready()) {
            se_play_sys_ok();
            equ_soubi_dialog = kEquDialogForge;
            equ_win.drag = kEquDragDialog;
        } else {
            se_play_sys_err();
        }
        return true;
    case 1:
        se_play_sys_ok();
        // Resumed directly, because strengthen mode is still on at this point and
        // resume_unless_forge would do nothing.
        if (hit_suspended) hit_resume_all();
        equ_forge_reset();
        rebuild_page();
        return true;
    case 3:
    case 4:
        se_play_sys_ok();
        chr_unequip_current();
        rebuild_page();
        return true;
    case 8:
    case 10:
        // Turning one toggle on turns the other off: button 8 gives 1 and 0, button 10 gives 0 and
        // 1.
        s.click_forge = it->value1 == 8;
        s.click_sep = it->value1 == 10;
        break;
    case 9:
        s.click_forge = 0;
        break;
    case 11:
        s.click_sep = 0;
        break;
    default:
        return true;
    }
    se_play_sys_ok();
    // Opened again so that the toggles change to their on or off pictures and ids.
    equ_btnbar_open(kBtnBarEquip);
    return true;
}

// The description window follows the hovered entry.
void follow_description() {
    const EQU_SOUBI& s = equ_soubi;
    if (s.hover_item == equ_desc_item && s.hover_skill == equ_desc_skill) return;
    // Closing clears the remembered ids, so the new ones are stored after it and before the window
    // is built.
    equ_desc_close();
    equ_desc_item = s.hover_item;
    equ_desc_skill = s.hover_skill;
    if (equ_desc_skill > 0)
        equ_skl_desc_open();
    else if (equ_desc_item)
        equ_item_desc_open();
}

void idle_step() {
    EQU_SOUBI& s = equ_soubi;
    // Cleared at the start of the frame and set again by the list and panel steps, so moving off
    // an entry makes follow_description close its window.
    s.hover_item = 0;
    s.hover_skill = 0;
    hide(equ_view.row_band);
    hover_sprites();
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        equ_soubi_leave();
        main_mode_request_field();
        // The page has been taken down, so no later step may run in this frame.
        return;
    }
    if (!list_row_step() && !panel_row_step() && !scroll_step()) {
        // The bars, mode cells and buttons are tried only if nothing above took the input, and the
        // bars not while the unit is busy.
        const bool bars = !busy() && equ_bars_input();
        if (!bars && !cells_step()) buttons_step();
    }
    // A step above may have closed the page, begun a drag or started a dialog; in those cases the
    // window is left alone.
    if (equ_soubi.built && equ_win.drag == kEquDragNone && equ_soubi_dialog == 0) follow_description();
}

} // namespace

bool equ_scroll_input() {
    EQU_SOUBI& s = equ_soubi;
    LIST_BAR* bar = equ_view.bar;
    // The furthest first row: 30 entries with 12 visible give 18, a list that fits gives 0.
    const int32_t last = std::max(s.length - s.visible, 0);
    if ((key_hold & (KEY_WHEEL_UP | KEY_WHEEL_DOWN)) && mouse_x >= kWheelFromX) {
        if ((key_hold & KEY_WHEEL_UP) && s.first > 0)
            equ_list_set_first(s.first - 1);
        else if ((key_hold & KEY_WHEEL_DOWN) && s.first < last)
            equ_list_set_first(s.first + 1);
        // The wheel is used up even at either end of the list, so nothing later in the frame
        // reacts to the same turn.
        mouse_wheel = 0;
        key_hold &= ~(KEY_WHEEL_UP | KEY_WHEEL_DOWN);
        return true;
    }
    if (!bar) return false;
    const int32_t zone = list_bar_zone(bar);
    // Zones 1 and 2 move one row up or down and follow the key's repeat, so holding it keeps
    // scrolling. At the ends the press is taken without a sound.
    if ((zone == 1 || zone == 2) && (key_rep & KEY_CONFIRM)) {
        const int32_t next = zone == 1 ? s.first - 1 : s.first + 1;
        if (next >= 0 && next <= last && next != s.first) {
            equ_list_set_first(next);
            se_play(SEID_SYS_OK);
        }
        return true;
    }
    if (zone == 4 && confirmed()) {
        equ_win.drag = kEquDragKnob;
        // The knob's place and the mouse's are noted at the press; knob_step measures from this
        // pair.
        s.knob_start = bar->knob_ofs;
        s.mouse_start = mouse_y;
        return true;
    }
    if (zone == 3 && confirmed()) {
        // A press on the track aims the knob's middle at the pointer: with the bar at 100, a knob
        // of 40 and the mouse at 200, the position is 200 - 100 - 20 = 80.
        const int32_t to = equ_list_knob_to_top(mouse_y - bar->y - bar->knob_len / 2, bar->length, s.visible, s.length);
        int32_t next = std::clamp(to, 0, last);
        // On a long track the target can come out as the row already shown. The list then moves
        // one row towards the pointer's side of the knob, so the press still has an effect where
        // there is room.
        if (next == s.first)
            next = std::clamp(mouse_y < bar->knob_ofs + bar->knob_len / 2 ? s.first - 1 : s.first + 1, 0, last);
        equ_list_set_first(next);
        return true;
    }
    return false;
}

void equ_soubi_update() {
    if (!equ_soubi.built) return;
    // A dialog takes precedence over the drag word. That word may also be kEquDragDialog, for
    // which the switch has no case.
    if (equ_soubi_dialog != 0) return equ_soubi_dialog_update();
    switch (equ_win.drag) {
    case kEquDragNone:
        return idle_step();
    case kEquDragKnob:
        return knob_step();
    case kEquDragDropped:
        return dropped_step();
    case kEquDragListItem:
    case kEquDragRowItem:
    case kEquDragListSkill:
    case kEquDragRowSkill:
        return drag_step();
    }
}
