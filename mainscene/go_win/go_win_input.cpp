// The character selection window's input: once a frame it turns the mouse, the wheel and the confirm and cancel
// keys into scrolling, hovering, picking a character and dragging it to the purpose's target, the rows' controls,
// the detail window's pages, the icon menus' settings, closing the window and the egg-warming question.
#include <algorithm>
#include <cstring>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/go_win/butai.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/go_win/icon_menus.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "quest/stage_build.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// go_win_dialog_state runs from question to wait, then to no or yes. The answer takes effect one
// frame after the dialog closes.
constexpr int32_t kEggQuestion = 110, kEggWait = 111, kEggNo = 113, kEggYes = 115;
constexpr int32_t kRowsShown = kGoWinRowsShown;
constexpr int32_t kBodyPressMaxX = 700;
constexpr int32_t kWheelDetailX = 916;
constexpr int32_t kDetailCloseX = 1257, kDetailCloseY = 5, kCloseX = 891, kCloseY = 5, kCloseSize = 20;

// The drag state a pick starts, by purpose, from the list and from the field (-1: no drag of its own).
struct PickStates {
    int32_t purpose, from_list, from_field;
};
// Each state listed here needs a case in drag_step. Without one, the default there turns the new
// drag into a refused one on its first frame.
constexpr PickStates kPicks[] = {{kGoWinSquad, kGoDragSquadList, kGoDragSquadField},
                                 {kGoWinQuestSetup, 10, 11},
                                 {kGoWinFinalSetup, 10, 20},
                                 {kGoWinMapCapture, 12, 13},
                                 {kGoWinDispatch, 14, 15},
                                 {kGoWinExplore, 16, 17},
                                 {kGoWinPlacement, kGoDragPlaceList, kGoDragPlaceSlot}};

const PickStates* picks_of(int32_t purpose) {
    for (const PickStates& p : kPicks)
        if (p.purpose == purpose) return &p;
    return nullptr;
}

bool pressed() {
    return (key_trg & KEY_CONFIRM) != 0;
}
bool egg(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_EGG_MARK) != 0;
}
int32_t id_of(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_UNIT_ID);
}
// The purposes whose drags suspend the hit areas and show the drop-target boards.
bool board_purpose(int32_t p) {
    return p == kGoWinQuestSetup || p == kGoWinPlacement || p == kGoWinMapCapture || p == kGoWinDispatch ||
           p == kGoWinExplore || p == kGoWinFinalSetup;
}
// The board purposes without the castle placement, whose clicks go to siro_chr_click instead of
// btl_setup_click.
bool setup_purpose(int32_t p) {
    return p == kGoWinQuestSetup || p == kGoWinMapCapture || p == kGoWinDispatch || p == kGoWinExplore ||
           p == kGoWinFinalSetup;
}
// The purposes whose close button leads back to the field.
bool closable(int32_t p) {
    return p == kGoWinSquad || p == kGoWinPlacement || (p >= kGoWinBreed && p <= kGoWinFarewell);
}

void close_to_field() {
    se_play(SEID_SYS_OK);
    go_win_close();
    main_mode_request(MAIN_MODE_FIELD);
}

// --- the egg-warming question ---

void egg_question() {
    // Runs one state per frame, and go_win_input handles nothing else of the list meanwhile. Both
    // answers resume the hit areas, but only yes starts the warming.
    switch (go_win_dialog_state) {
    case kEggQuestion: {
        char text[256] = "孵化するまで";
        sjis_cat_num(text, siro_tamago_turns(), 1);
        // The length limit leaves room for the terminator after the text and number already in the
        // buffer.
        std::strncat(text, "ターンかかります。よろしいですか？", sizeof(text) - std::strlen(text) - 1);
        yesno_open(text);
        go_win_dialog_state = kEggWait;
        break;
    }
    case kEggWait: {
        // Cancel counts as no, and is tested first, so it wins over a confirm press in the same
        // frame.
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_OK);
            yesno_close();
            go_win_dialog_state = kEggNo;
            break;
        }
        // Without a press on one of the dialog's items the question keeps waiting. Item value 0 is
        // yes, and any other value is no.
        const HIT_DATA* it = pressed() && yesno_window ? hit_current_item(yesno_window->hit) : nullptr;
        if (!it) break;
        se_play(SEID_SYS_OK);
        const bool yes = it->value1 == 0;
        yesno_close();
        go_win_dialog_state = yes ? kEggYes : kEggNo;
        break;
    }
    case kEggNo:
        go_win_dialog_state = 0;
        hit_resume_all();
        break;
    case kEggYes:
        go_win_dialog_state = 0;
        siro_tamago_start();
        hit_resume_all();
        break;
    default:
        // An unknown value is cleared, because any nonzero state would keep go_win_input from
        // reaching the list.
        go_win_dialog_state = 0;
        break;
    }
}

// --- scrolling ---

bool paged() {
    return go_win_layout() == 1;
}

// One row up (-1) or down (+1), as the bar's buttons and the wheel move the list.
bool scroll_one(int32_t dir) {
    // Returns false at either end, so that callers neither play a sound nor remember a position.
    // In the list view, 12 units with five rows shown allow first entries 0 to 7.
    const int32_t count = go_win_count(), first = go_win_first();
    if (!paged()) {
        if (dir < 0 && first > 0) return go_win_first_set(first - 1), true;
        if (dir > 0 && first < count - kRowsShown) return go_win_first_set(first + 1), true;
        return false;
    }
    // The grid keeps two positions, the first visible row and the list's first entry, and both
    // move here. With 8 rows in total and 5 visible, row 3 is the last allowed.
    const int32_t row = go_win_page_word(0), total = go_win_page_word(1), columns = go_win_page_word(2),
                  visible = go_win_page_word(3);
    const int32_t next = row + dir;
    if (next < 0 || next > total - visible) return false;
    go_win_page_word_set(0, next);
    if (dir < 0) go_win_first_set(std::max(first - columns, 0));
    // The entry moves down by one grid row only if it stays inside the list. Near the end the view
    // can scroll while the entry stays.
    if (dir > 0 && first + columns < count) go_win_first_set(first + columns);
    return true;
}

// Jumps to the row that the pressed height stands for. If that row is already shown and the press
// lies above the knob's middle, the list goes up by one row instead, so the press still has an
// effect.
void track_press() {
    const LIST_BAR& bar = go_win.bar;
    const int32_t row = go_win_bar_row_at(mouse_y - bar.y);
    const int32_t shown = paged() ? go_win_page_word(0) : go_win_first();
    if (row != shown) {
        if (paged())
            go_win_page_word_set(0, row);
        else
            go_win_first_set(row);
    } else if (mouse_y < bar.knob_ofs + bar.knob_len / 2 && shown > 0) {
        if (paged()) {
            go_win_page_word_set(0, shown - 1);
            go_win_first_set(std::max(go_win_first() - go_win_page_word(2), 0));
        } else {
            go_win_first_set(shown - 1);
        }
    }
    // When every row fits, there is nothing to scroll and both positions return to the start.
    if (paged() && go_win_page_word(1) <= go_win_page_word(3)) {
        go_win_first_set(0);
        go_win_page_word_set(0, 0);
    }
    go_win_first_remember();
    se_play(SEID_SYS_OK);
}

// The bar's buttons, track and knob; true when the press was the bar's.
bool bar_input() {
    const int32_t zone = list_bar_zone(&go_win.bar);
    // The end buttons use the repeating key word, so holding one keeps scrolling. The press counts
    // as the bar's even when the list cannot move further.
    if ((zone == 1 || zone == 2) && (key_rep & KEY_CONFIRM)) {
        if (scroll_one(zone == 1 ? -1 : 1)) {
            go_win_first_remember();
            se_play(SEID_SYS_OK);
        }
        return true;
    }
    if (!pressed()) return false;
    if (zone == 3) {
        track_press();
        return true;
    }
    if (zone == 4) {
        se_play(SEID_SYS_OK);
        // The pointer and knob positions at the grab are kept so that knob_drag can move the knob
        // by the distance travelled, without a jump to the pointer.
        go_win.knob_mouse_y = mouse_y;
        go_win.knob_top = go_win.bar.knob_ofs;
        go_win_drag_state = kGoDragKnob;
        return true;
    }
    return false;
}

void knob_drag() {
    const LIST_BAR& bar = go_win.bar;
    // The knob's offset at the grab plus the pointer's travel, held to the bar. With the bar at
    // 150, the knob at 200, a grab at 210 and the pointer now at 240, the offset is 80.
    const int32_t offset = std::clamp(go_win.knob_top - bar.y - go_win.knob_mouse_y + mouse_y, 0, bar.length);
    const int32_t row = go_win_bar_row_at(offset);
    if (!paged()) {
        go_win_first_set(row);
    } else {
        // At least one column, since the value divides below.
        const int32_t columns = std::max(go_win_page_word(2), 1);
        go_win_page_word_set(0, row);
        // Keeps the entry's column while the row changes: with 7 columns, entry 17 is in column 3,
        // so row 4 gives entry 31. Past the end of the list the old entry stays.
        const int32_t first = columns * row + go_win_first() % columns;
        if (first < go_win_count()) go_win_first_set(first);
    }
    // The position is remembered only when the button is let go, and the drag state then returns
    // to idle.
    if (key_hold & KEY_LBUTTON) return;
    go_win_first_remember();
    go_win_step = 0;
    chr_drag_release();
    go_win_drag_state = kGoDragIdle;
}

// --- drags ---

void drag_step() {
    // Over a squad button of the command bar the held icon snaps to the button's centre. On
    // release the pointer is first set back to the position kept in chr_drag, so the drop is
    // judged there even if the mouse slipped.
    const HIT_DATA* button = comk_bar.hit ? hit_current_item(comk_bar.hit) : nullptr;
    if (button && butai_squad_of_button(button->value1) != 0) {
        if (!(key_hold & KEY_LBUTTON)) mouse_x = chr_drag.mouse_x, mouse_y = chr_drag.mouse_y;
        chr_drag.icon_x = button->x + button->w / 2 - kChrIconSize / 2;
        chr_drag.icon_y = button->y + button->h / 2 - kChrIconSize / 2;
        chr_drag.mouse_x = mouse_x, chr_drag.mouse_y = mouse_y;
    }
    switch (go_win_drag_state) {
    case kGoDragRefused:
        // Ends a drag that was refused a frame earlier. For the board purposes it undoes what
        // start_drag did, resuming the hit areas and refreshing the boards.
        chr_drag_release();
        go_win_drag_state = kGoDragIdle;
        if (board_purpose(go_win_purpose)) {
            hit_resume_all();
            wdrop_refresh();
        }
        break;
    case kGoDragKnob:
        knob_drag();
        break;
    case kGoDragSquadList:
        butai_drag_from_list();
        break;
    case kGoDragSquadField:
        butai_drag_from_field();
        break;
    case kGoDragBuyLevels:
        go_win_level_buy();
        break;
    case kGoDragRaise:
    case kGoDragLower:
        go_win_level_hold();
        break;
    case kGoDragPlaceList:
    case kGoDragPlaceSlot:
        // On release the handler must read the kept pointer position, so it is restored before the
        // call.
        if (!(key_hold & KEY_LBUTTON)) mouse_x = chr_drag.mouse_x, mouse_y = chr_drag.mouse_y;
        if (go_win_drag_state == kGoDragPlaceList)
            siro_chr_drag_from_list();
        else
            siro_chr_drag_from_slot();
        break;
    case 10:
    case 12:
    case 14:
    case 16:
        btl_setup_drag_from_list();
        break;
    case 11:
    case 13:
    case 15:
    case 17:
    case 20:
        btl_setup_drag_from_cell();
        break;
    default:
        // A state no handler ends (19 among them): the drag ends as a refused drop would.
        go_win_drag_state = kGoDragRefused;
        break;
    }
}

// The held unit with its icon, and the drag state of the purpose; the hit areas suspended and the boards shown for
// the set-up and placement drags.
void start_drag(uint8_t* u, int32_t state) {
    chr_drag_begin_icon(id_of(u));
    // The drag's handler starts from step 0. As the state is no longer idle, the next frame goes
    // to drag_step.
    go_win_step = 0;
    se_play(SEID_TORU);
    go_win_drag_state = state;
    if (board_purpose(go_win_purpose)) {
        hit_suspend_all();
        wdrop_refresh();
    }
}

// What a press on a unit of the list does by purpose; true when it took the frame.
bool list_pick(uint8_t* u, bool grid_press) {
    const int32_t p = go_win_purpose;
    const uint32_t state = u[CHR::OFF_STATE];
    // This range test relies on the four purposes having consecutive numbers, 59 to 62. They hand
    // the unit to their screen without a drag and return false, so the rest of the frame's input
    // still runs.
    if (p >= kGoWinBreed && p <= kGoWinFarewell) {
        // Farewell also takes an egg, unless it is being warmed. Everything else must be in the
        // ready state.
        const bool ok = p == kGoWinFarewell ? (egg(u) ? state != CHR::STATE_WARMING : state == CHR::STATE_READY)
                                            : state == CHR::STATE_READY;
        if (!ok) {
            se_play(SEID_SYS_ERR);
            return false;
        }
        if (p == kGoWinBreed) {
            // The breeding screen can turn a parent down, so the sound follows its answer.
            se_play(haigo_pick_parent(id_of(u)) != 0 ? SEID_SYS_OK : SEID_SYS_ERR);
        } else {
            se_play(SEID_SYS_OK);
            if (p == kGoWinInherit) skl_denju_pick(id_of(u));
            if (p == kGoWinRename) chr_rename_pick(id_of(u));
            if (p == kGoWinFarewell) owakare_pick(id_of(u));
        }
        return false;
    }
    // Eggs can be dragged only for the castle placement. Resting units may be picked up as well as
    // ready ones.
    const bool blocked = (egg(u) && p != kGoWinPlacement) || genkai_unit_blocked(u);
    const bool may = state == CHR::STATE_READY || state == CHR::STATE_RESTING || (egg(u) && p == kGoWinPlacement);
    if (!may) return false;
    if (blocked) {
        // A blocked unit starts no drag. In the grid the press still sounds, as idle has already
        // made that cell the list's first entry.
        if (grid_press) se_play(SEID_SYS_OK);
        return false;
    }
    const PickStates* ps = picks_of(p);
    if (!ps) return false;
    se_play(SEID_SYS_OK);
    start_drag(u, ps->from_list);
    return true;
}

// Lifts a placed unit off the field. It leaves its cell and its row panel at once, before the
// drag's handler first runs, so from here on that handler decides where it ends up.
bool field_pick() {
    const int32_t cell = go_win_deploy_cell_at();
    if (cell < 0) return false;
    uint8_t* u = chr_get_by_id(deploy_at_cell(cell));
    if (!u || plat::rd_u32(u, CHR::OFF_STATE) != CHR::STATE_PLACED) return false;
    deploy_remove(id_of(u));
    go_win_slot_clear(u);
    const PickStates* ps = picks_of(go_win_purpose);
    // A purpose without an entry in kPicks falls back to the squad drag. The quest set-up gives
    // state 11, the final set-up 20.
    const int32_t state = ps && go_win_purpose != kGoWinSquad ? ps->from_field : kGoDragSquadField;
    chr_drag_begin_icon(id_of(u));
    go_win_step = 0;
    se_play(SEID_TORU);
    go_win_drag_state = state;
    return true;
}

// A confirm press on part 1-13 of the hovered row.
void row_part_press(uint8_t* u, int32_t part) {
    go_win_first_remember();
    // Level controls arrive here only after go_win_level_press has declined them, so all that is
    // left is the error sound for an egg.
    if (part <= 5) {
        if (egg(u)) se_play(SEID_SYS_ERR);
        return;
    }
    // An egg fails every part. Otherwise the flag carries the result of the one matching part to
    // the sound at the end.
    bool ok = !egg(u);
    if (ok && part == 6) equ_win_open_soubi(u);
    if (ok && part == 7) {
        ok = siro_jobchange_usable() && job_change_allowed(u);
        if (ok) equ_win_open_job(u);
    }
    if (ok && part == 8) equ_win_open_chr(u);
    // Parts 9 to 13 stand for skill entries 0 to 4, so part 11 selects entry 2.
    if (ok && part >= 9) ok = chr_skill_select(u, part - 9);
    se_play(ok ? SEID_SYS_OK : SEID_SYS_ERR);
}

// The icon menus: the hovered icon lit, a press stores its value; true when it took the frame.
bool icon_menus_input() {
    for (int32_t m = 0; m < kIconMenus; m++) {
        WAKU_WINDOW* w = icon_menu_win[m];
        const HIT_DATA* it = w && w->hit ? hit_current_item(w->hit) : nullptr;
        if (!it) continue;
        go_win_highlight_show(it->x, it->y, it->w, it->h);
        if (!pressed()) continue;
        const uint32_t off = icon_menus[m].setting;
        if (m == kIconLayout) {
            // Choosing the layout already in use takes the frame without a sound or a rebuild.
            if (it->value1 == go_win_layout()) return true;
            se_play(SEID_SYS_OK);
            // A new layout needs the window closed and opened again. The detail window's unit and
            // page and the purpose are read before the close, so that both can be restored
            // afterwards.
            const bool detail = equ_win_is_open();
            uint8_t* chr = equ_win_chr();
            const int32_t page = equ_win.page;
            plat::wr_i32(sys_para, off, it->value1);
            chr_list_build();
            const int32_t purpose = go_win_purpose;
            go_win_close();
            go_win_open(purpose);
            if (detail) equ_win_open(chr, page);
            return true;
        }
        se_play(SEID_SYS_OK);
        plat::wr_i32(sys_para, off, it->value1);
        chr_list_build();
        return true;
    }
    return false;
}

void wheel() {
    // With the detail window open, the wheel over its side of the screen does not scroll the list.
    const uint32_t bits = key_hold & (KEY_WHEEL_UP | KEY_WHEEL_DOWN);
    if (bits && !(equ_win_is_open() && mouse_x >= kWheelDetailX))
        if (scroll_one(bits & KEY_WHEEL_UP ? -1 : 1)) go_win_first_remember();
    // The wheel bits are cleared even when nothing scrolled, so later readers in this frame do not
    // act on them again.
    key_hold &= ~(KEY_WHEEL_UP | KEY_WHEEL_DOWN);
    key_trg &= ~(KEY_WHEEL_UP | KEY_WHEEL_DOWN);
    mouse_wheel = 0;
}

void idle() {
    // Hovering is worked out afresh on each idle frame, and -1 stands for nothing under the mouse.
    go_win_hover_id = go_win_hover_part = go_win_hover_index = -1;
    go_win.pressed = nullptr;
    go_win.grid_press = 0;
    // In forge mode the list takes no input at all, not even cancel.
    if (equ_win_is_open() && equ_win.page == kEquPageSoubi && equ_win.forge_mode) return;
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        // With the set-up screen open, cancel only asks that screen to close and leaves this
        // window and its purpose as they are.
        if (btl_setup_is_open()) {
            btl_setup_close_request();
            return;
        }
        go_win_close();
        go_win_purpose = 0;
        if (sys_para) plat::wr_u32(sys_para, SP::OFF_LIST_EXCL_MODE, 0);
        main_mode_request_field();
        return;
    }
    // The row under the mouse.
    uint8_t* row_unit = nullptr;
    const HIT_DATA* row = go_win.rows_hit ? hit_current_item(go_win.rows_hit) : nullptr;
    if (row && row->value1 >= 1 && row->value1 <= kRowsShown) {
        // Row values count from 1: with first entry 10, row 3 is entry 12. A row without a unit
        // gives no hover and takes no press.
        row_unit = go_win_unit_at(go_win_first() + row->value1 - 1);
        if (row_unit) {
            go_win_hover_id = id_of(row_unit);
            go_win_hover_part = go_win_row_part_at();
        }
    }
    if (row_unit && pressed()) {
        const int32_t part = go_win_hover_part;
        // The level controls get the press first. Any other part, or a control that declined, goes
        // to row_part_press, and only part 0, the row's body, can lead to a pick.
        if (part >= 1 && part <= 5 && go_win_level_press(row_unit, part)) return;
        if (part >= 1) {
            row_part_press(row_unit, part);
            return;
        }
        const uint32_t shown = chr_disp_state(row_unit);
        if (shown == CHR::STATE_READY || shown == CHR::STATE_SHOWN_TRAINING || shown == CHR::STATE_SHOWN_RESTING)
            equ_win_set_chr(row_unit);
        // Only a press in the left part of the row chooses the unit for list_pick. Further right
        // it can at most change the detail window's unit.
        if (mouse_x <= kBodyPressMaxX) go_win.pressed = row_unit;
    }
    if (paged()) {
        const int32_t cell = go_win_grid_cell_at();
        if (cell >= 0) {
            go_win_hover_index = cell;
            go_win_hover_id = go_win_id_at(cell);
            if (pressed()) {
                // The pressed cell becomes the list's first entry, which is the one that row 1
                // reads above.
                go_win_first_set(cell);
                go_win_first_remember();
                go_win.pressed = go_win_unit_at(cell);
                go_win.grid_press = 1;
            }
        }
    }
    // A press goes to the field only if no list unit was chosen. When list_pick returns false, the
    // bar, the menus and the close buttons still get their turn.
    if (go_win.pressed) {
        if (list_pick(go_win.pressed, go_win.grid_press != 0)) return;
    } else if (pressed() && field_pick()) {
        return;
    }
    if (bar_input()) return;
    if (icon_menus_input()) return;
    // Passes on the hovered unit, or null when there is none. Frames taken by a pick, the bar or a
    // menu do not get this far.
    equ_win_set_pending(go_win_hover_id >= 0 ? chr_get_by_id(go_win_hover_id) : nullptr);
    if (setup_purpose(go_win_purpose)) btl_setup_click();
    if (go_win_purpose == kGoWinPlacement) siro_chr_click();
    if (equ_win_is_open() && pressed() && ui_mouse_in_rect(kDetailCloseX, kDetailCloseY, kCloseSize, kCloseSize)) {
        se_play(SEID_SYS_OK);
        equ_win_close();
    }
    if (pressed() && closable(go_win_purpose) && ui_mouse_in_rect(kCloseX, kCloseY, kCloseSize, kCloseSize)) {
        close_to_field();
        return;
    }
    wheel();
}

} // namespace

// Input goes to the first that claims it: the busy detail window, the egg question, a running
// drag, and only then the idle list.
void go_win_input() {
    // Cleared every frame, so a drag that hides the window must set it again on each frame it
    // stays over the field.
    go_win_over_field = 0;
    go_win_highlight_hide();
    // The icon's previous position is saved before the icon is centred on the mouse. drag_step may
    // then move it onto a squad button.
    chr_drag.start_x = chr_drag.icon_x, chr_drag.start_y = chr_drag.icon_y;
    chr_drag.icon_x = mouse_x - kChrIconSize / 2;
    chr_drag.icon_y = mouse_y - kChrIconSize / 2;
    equ_win_update();
    if (equ_win_busy()) return;
    if (go_win_dialog_state != 0) {
        egg_question();
        return;
    }
    if (go_win_drag_state != kGoDragIdle) {
        drag_step();
        return;
    }
    idle();
}
