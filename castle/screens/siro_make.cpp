// The room building tab: its palette of kits, the grid of the current area, the area buttons, the drags that buy,
// move, set aside and give back rooms, the deletion dialogue with its find, and the areas the keys open.
#include "castle/screens/siro_make.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castle/kaitori.hpp"
#include "castle/room_table.hpp"
#include "castle/screens/siro_make_parts.hpp"
#include "castle/screens/siro_screen.hpp"
#include "castle/screens/siro_tabs.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

SIRO_MAKE siro_make;

namespace {

SIRO_MAKE& M = siro_make;

constexpr int32_t kKitBank = 10;
constexpr int32_t kFirstVisitEvent = 159;
constexpr int32_t kPaletteMinX = 814, kPalettePressMaxX = 1194;
constexpr int32_t kTargetDelete = 0, kTargetAside = 1, kTargetTakeBack = 2;
// Indexed by area, like kAreaColours. Areas 0 and 1 have no key, so area_unlock starts at 2.
constexpr int32_t kKeyItems[kSiroAreas] = {0, 0, 2224, 2222, 2225, 2223, 2248, 2226};
constexpr const char* kAreaColours[kSiroAreas] = {"", "", "赤", "銀", "緑", "黄", "青", "紫"};

bool seen(int32_t event) {
    return sys_para && sys_para[SP::OFF_EVENT_SEEN + event] != 0;
}
bool confirmed() {
    return (key_trg & KEY_CONFIRM) != 0;
}
bool held_down() {
    return (key_hold & KEY_LBUTTON) != 0;
}
int32_t held_type() {
    // Read from the copy, because the type byte in the room table is 0 while the room is held.
    return M.held[SIRO_ROOM::OFF_TYPE];
}

void popup(const char* line) {
    info_reset();
    info_set_title("");
    info_add_line(line);
    info_show();
}

// The unit standing for a type's kit on the palette, 0 when the type is not on it.
int32_t kit_unit(int32_t type) {
    for (int32_t i = 0; i < M.count; i++)
        if (M.types[i] == type) return M.ids[i];
    return 0;
}

void palette_build() {
    // The old kit units go first, since every id in M.ids is made anew. M.types and M.ids stay
    // parallel, which kit_unit and palette_press rely on.
    chr_stage_units2_clear();
    M.count = siro_make_palette_types(M.types);
    for (int32_t i = 0; i < M.count; i++)
        M.ids[i] = chr_create_stage_unit(siro_parts_item_tbl[M.types[i]], kKitBank, 1);
    M.first_row = std::clamp(M.first_row, 0, std::max(M.count - kMakeRowsShown, 0));
}

// --- drags ---

void drag_begin(int32_t mode, int32_t unit_id) {
    chr_drag_begin_icon(unit_id);
    // Set before wdrop_refresh, because siro_make_drop_ok judges the boards by the current drag.
    M.drag = mode;
    hit_suspend_all();
    wdrop_refresh();
}

void drag_end() {
    chr_drag_release();
    M.drag = kMakeDragNone;
    hit_resume_all();
    wdrop_refresh();
}

void held_write_back() {
    if (uint8_t* rec = siro_room_rec(M.held_index)) std::memcpy(rec, M.held, SIRO_ROOM::SIZE);
}

// The top-left cell of the held room's footprint under the pointer.
bool target_cell(int32_t* col, int32_t* row) {
    const int32_t w = std::max(chr_drag.cells_w, 1), h = std::max(chr_drag.cells_h, 1);
    // The pointer holds the middle of the footprint, and the point tested is the centre of its
    // top-left cell: a room one cell wide gives mouse_x itself, one three cells wide gives mouse_x
    // - kChrIconSize.
    const int32_t x = mouse_x - w * kChrIconSize / 2 + kChrIconSize / 2;
    const int32_t y = mouse_y - h * kChrIconSize / 2 + kChrIconSize / 2;
    return siro_make_cell_at(x, y, col, row);
}

int32_t dragged_type() {
    // A kit is known only by its palette unit, so the room type is looked up from that unit's
    // kind; without a unit the type is 0.
    if (M.drag == kMakeDragKit)
        return chr_drag.chr ? siro_parts_room_type(plat::rd_i32(chr_drag.chr, CHR::OFF_KIND)) : 0;
    if (M.drag == kMakeDragAside) return siro_aside_room[SIRO_ROOM::OFF_TYPE];
    return held_type();
}

// While the button is held the icon follows the pointer, standing in the cells where the room would fit.
void icon_follow() {
    const int32_t w = std::max(chr_drag.cells_w, 1), h = std::max(chr_drag.cells_h, 1);
    chr_drag.icon_x = mouse_x - w * kChrIconSize / 2;
    chr_drag.icon_y = mouse_y - h * kChrIconSize / 2;
    int32_t col = 0, row = 0;
    if (target_cell(&col, &row) && siro_room_fits(col, row, dragged_type()))
        siro_make_cell_pos(col, row, &chr_drag.icon_x, &chr_drag.icon_y);
    chr_drag.mouse_x = mouse_x, chr_drag.mouse_y = mouse_y;
}

void bars_rebuild() {
    comk_build();
    sysbar_build();
    sysbar_input_on();
}

void drop_kit(int32_t target) {
    int32_t col = 0, row = 0;
    const int32_t type = dragged_type();
    if (target < 0 && target_cell(&col, &row) && siro_room_fits(col, row, type)) {
        // The last argument is 0 for a room built from a kit and 1 for one that already exists, as
        // in drop_room and drop_aside.
        if (siro_room_place(col, row, type, 0)) {
            se_play(SEID_OKU);
            siro_make_palette_redraw();
            bars_rebuild();
        } else {
            se_play(SEID_SYS_ERR);
        }
    } else {
        se_play(SEID_HANASU);
    }
    drag_end();
}

void drop_room(int32_t target) {
    if (target == kTargetDelete) {
        se_play(SEID_SYS_OK);
        // The drag is left running here: delete_step still needs M.held and ends the drag itself.
        M.state = kMakeDelete;
        return;
    }
    if (target == kTargetAside) {
        siro_aside_active = 1;
        std::memcpy(siro_aside_room, M.held, SIRO_ROOM::SIZE);
        siro_room_remove(M.held_index);
        se_play(SEID_SYS_OK);
        drag_end();
        return;
    }
    int32_t col = 0, row = 0;
    if (target < 0 && target_cell(&col, &row)) {
        // On success nothing is written back, or the room would return to its old place as well.
        // On failure the old record is restored whole.
        if (siro_room_place(col, row, held_type(), 1)) {
            se_play(SEID_OKU);
        } else {
            se_play(SEID_SYS_ERR);
            held_write_back();
        }
    } else {
        held_write_back();
        se_play(SEID_HANASU);
    }
    drag_end();
}

void drop_aside(int32_t target) {
    int32_t col = 0, row = 0;
    if (target == kTargetTakeBack) {
        se_play(SEID_HANASU);
    } else if (target < 0 && target_cell(&col, &row)) {
        // The set-aside copy is cleared only once the room stands; after any other drop it stays
        // aside and can be taken again.
        if (siro_room_place(col, row, siro_aside_room[SIRO_ROOM::OFF_TYPE], 1)) {
            siro_aside_clear();
            siro_make_areas_build();
            se_play(SEID_OKU);
        } else {
            se_play(SEID_SYS_ERR);
        }
    } else {
        se_play(SEID_HANASU);
    }
    drag_end();
}

// The wheel while a room is held carries it to the next or previous open area.
bool wheel_area() {
    const uint32_t bits = key_trg & (KEY_WHEEL_UP | KEY_WHEEL_DOWN);
    if (!bits || !sys_para) return false;
    // Stepping by kSiroAreas - 1 is one step back, modulo the number of areas: from area 1 it
    // gives 0, from 0 the last. After kSiroAreas steps the loop is back at its start, so with no
    // other area open the area stays the same.
    const int32_t step = bits & KEY_WHEEL_UP ? 1 : kSiroAreas - 1;
    int32_t area = sys_para[SP::OFF_CASTLE_AREA];
    for (int32_t i = 0; i < kSiroAreas; i++) {
        area = (area + step) % kSiroAreas;
        if (siro_room_type_unlocked(area)) break;
    }
    sys_para[SP::OFF_CASTLE_AREA] = static_cast<uint8_t>(area);
    siro_make_areas_build();
    return true;
}

void drag_step() {
    if (M.drag == kMakeDragKnob) {
        // The row still follows the pointer on the frame of release. The knob drag has no icon and
        // suspended no hit areas, so it ends without drag_end.
        M.first_row = siro_make_bar_row_at(mouse_y - siro_make_bar_top());
        if (!held_down()) M.drag = kMakeDragNone;
        siro_make_palette_redraw();
        return;
    }
    if (held_down()) {
        // Runs before icon_follow, so that the fit is tested after the area has been switched.
        wheel_area();
        icon_follow();
        chr_drag_draw();
        wdrop_hover();
        return;
    }
    const int32_t target = wdrop_hit(nullptr, nullptr);
    switch (M.drag) {
    case kMakeDragKit:
        drop_kit(target);
        break;
    case kMakeDragRoom:
        drop_room(target);
        break;
    case kMakeDragAside:
        drop_aside(target);
        break;
    default:
        drag_end();
        break;
    }
}

// --- the deletion dialogue ---

void delete_step() {
    // One state is handled a frame. kMakeDelete leads to a refusal or a question; a yes goes
    // through kMakeDeleteYes and kMakeDeleteFound to the removal, the rest through
    // kMakeDeleteBack. The room stays held throughout, so both endings have M.held to write back.
    switch (M.state) {
    case kMakeDelete:
        if (!siro_room_may_delete(held_type())) {
            popup(siro_room_refusal);
            M.state = kMakeDeleteRefused;
        } else {
            yesno_open("削除してよろしいですか？");
            M.state = kMakeDeleteAsk;
        }
        break;
    case kMakeDeleteRefused:
        if (!confirmed()) break;
        info_close();
        M.state = kMakeDeleteBack;
        break;
    case kMakeDeleteAsk: {
        const int answer = yesno_answer();
        // Negative while the question is still open; 1 is yes, and any other answer leaves the
        // room standing.
        if (answer < 0) break;
        yesno_close();
        M.state = answer == 1 ? kMakeDeleteYes : kMakeDeleteBack;
        break;
    }
    case kMakeDeleteBack:
        held_write_back();
        drag_end();
        M.state = kMakeIdle;
        break;
    case kMakeDeleteYes: {
        const int32_t item = siro_room_refund_item(held_type());
        if (item > 0) {
            se_play(SEID_PF_AGARI);
            if (!kaitori_sell_on_grant(item)) bag_add(item);
            char line[kInfoLineSize];
            std::snprintf(line, sizeof(line), "%sを発見した！！", item_name(item));
            popup(line);
        } else {
            popup("しかし、アイテムは見つからなかった・・・");
        }
        M.state = kMakeDeleteFound;
        break;
    }
    case kMakeDeleteFound:
        if (!confirmed()) break;
        info_close();
        // lift_room cleared the type, so the record is made whole again before its index goes to
        // siro_room_remove.
        held_write_back();
        siro_room_remove(M.held_index);
        drag_end();
        siro_make_palette_redraw();
        bars_rebuild();
        M.state = kMakeIdle;
        break;
    default:
        M.state = kMakeIdle;
        break;
    }
}

// --- the idle frame ---

// The first area whose key is owned and not yet used opens, one a frame.
bool area_unlock() {
    for (int32_t area = 2; area < kSiroAreas; area++) {
        // sys_para is used unchecked here: siro_make_update reaches the idle frame only after seen
        // has returned true, which needs save data.
        if (!siro_key_item_owned(area) || sys_para[SP::OFF_AREA_UNLOCKED + area] != 0) continue;
        // Set together with the pop-up, so a key opens its area once. A second key waits until the
        // state kMakeAreaOpened has been left.
        sys_para[SP::OFF_AREA_UNLOCKED + area] = 1;
        char line[kInfoLineSize];
        std::snprintf(line, sizeof(line), "%sで%sのエリアへの扉が開いた！", item_name(kKeyItems[area]),
                      kAreaColours[area]);
        popup(line);
        se_play(SEID_PF_KAGI);
        M.state = kMakeAreaOpened;
        return true;
    }
    return false;
}

void lift_room(int32_t col, int32_t row) {
    const int32_t index = siro_room_at(col, row);
    uint8_t* rec = siro_room_rec(index);
    if (!rec) return;
    M.held_index = index;
    std::memcpy(M.held, rec, SIRO_ROOM::SIZE);
    // Only the type is cleared, and only after the whole record was copied, so that
    // held_write_back can restore it at the same index.
    rec[SIRO_ROOM::OFF_TYPE] = 0;
    se_play(SEID_TORU);
    drag_begin(kMakeDragRoom, kit_unit(held_type()));
}

bool palette_press() {
    const HIT_DATA* row = siro_make_palette_hover();
    if (!row || !confirmed() || mouse_x > kPalettePressMaxX) return false;
    const int32_t entry = row->value1;
    // Returning true means the press is used up, so idle_step looks no further, even for a room
    // type already at its maximum.
    if (entry < 0 || entry >= M.count) return true;
    if (siro_room_is_max(M.types[entry])) return true;
    drag_begin(kMakeDragKit, M.ids[entry]);
    return true;
}

bool wheel_press() {
    const uint32_t bits = key_trg & (KEY_WHEEL_UP | KEY_WHEEL_DOWN);
    if (!bits) return false;
    // Over the palette, wheel up goes back one row; elsewhere the wheel changes the area. At
    // either end of the palette the turn still counts as used.
    if (mouse_x >= kPaletteMinX) {
        const int32_t row =
            std::clamp(M.first_row + (bits & KEY_WHEEL_UP ? -1 : 1), 0, std::max(M.count - kMakeRowsShown, 0));
        if (row != M.first_row) {
            M.first_row = row;
            siro_make_palette_redraw();
        }
        return true;
    }
    return wheel_area();
}

bool bar_press() {
    const int32_t zone = siro_make_bar_zone();
    // The two stepping zones read key_rep, so they can repeat while the button is held, one row at
    // a time. Zone 3 jumps to the row under the pointer, and zone 4 starts the knob drag.
    if ((zone == 1 || zone == 2) && (key_rep & KEY_CONFIRM)) {
        const int32_t row = std::clamp(M.first_row + (zone == 1 ? -1 : 1), 0, std::max(M.count - kMakeRowsShown, 0));
        se_play(SEID_SYS_OK);
        if (row != M.first_row) {
            M.first_row = row;
            siro_make_palette_redraw();
        }
        return true;
    }
    if (!confirmed()) return false;
    if (zone == 3) {
        M.first_row = siro_make_bar_row_at(mouse_y - siro_make_bar_top());
        siro_make_palette_redraw();
        return true;
    }
    if (zone == 4) {
        M.drag = kMakeDragKnob;
        return true;
    }
    return false;
}

bool take_back_press() {
    if (!siro_aside_active || !confirmed() || wdrop_hit(nullptr, nullptr) != kTargetTakeBack) return false;
    drag_begin(kMakeDragAside, kit_unit(siro_aside_room[SIRO_ROOM::OFF_TYPE]));
    return true;
}

bool area_press() {
    const HIT_DATA* it = siro_make_area_hover();
    if (!it || !confirmed()) return false;
    if (!siro_room_type_unlocked(it->value1)) {
        se_play(SEID_SYS_OK);
        return true;
    }
    se_play(SEID_SYS_OK);
    sys_para[SP::OFF_CASTLE_AREA] = static_cast<uint8_t>(it->value1);
    siro_make_areas_build();
    return true;
}

void idle_step() {
    // The order below is the priority: the first handler that uses the input ends the step, so one
    // press never starts two actions.
    if (area_unlock()) return;
    siro_make_area_hover();
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        if (siro_leave_refused()) return;
        siro_make_term();
        main_mode_request(MAIN_MODE_FIELD);
        return;
    }
    if (palette_press()) return;
    int32_t col = 0, row = 0;
    if (confirmed() && siro_make_cell_at(mouse_x, mouse_y, &col, &row) && siro_room_at(col, row) >= 0) {
        lift_room(col, row);
        return;
    }
    if (wheel_press()) return;
    if (bar_press()) return;
    if (take_back_press()) return;
    area_press();
}

} // namespace

int32_t siro_make_palette_types(int32_t* types) {
    // With everything open the list holds 26 types, which the caller's array must have room for.
    // The order of the add calls is the order of the palette, so 9 stands before 8.
    int32_t n = 0;
    auto add = [&](int32_t t) { types[n++] = t; };
    for (int32_t t = 1; t <= 7; t++) add(t);
    if (seen(406)) add(9), add(8);
    if (seen(392)) add(10);
    if (seen(393)) add(11);
    if (seen(400)) add(13);
    if (seen(395)) add(14);
    if (seen(396)) add(15);
    if (!diff_is_hard_any() && seen(404)) add(12);
    for (int32_t t = 16; t <= 24; t++) add(t);
    if (seen(406)) add(25);
    if (unlock_breeding()) add(27);
    return n;
}

bool siro_make_drop_ok(int32_t target) {
    // A room from a kit is accepted by no board, a lifted one can be deleted or set aside, and a
    // set-aside one can only be taken back.
    switch (siro_make.drag) {
    case kMakeDragKit:
        return false;
    case kMakeDragRoom:
        return target == kTargetDelete || target == kTargetAside;
    case kMakeDragAside:
        return target == kTargetTakeBack;
    default:
        return true;
    }
}

void siro_make_init() {
    siro_make_parts_load();
    palette_build();
    if (!M.built) {
        M.built = 1;
        M.drag = kMakeDragNone;
        M.state = kMakeIdle;
        siro_make_bar_create();
        siro_make_areas_build();
        wdrop_open(kWdropRoomBuilder, -1);
    }
    siro_make_palette_redraw();
}

void siro_make_term() {
    if (!M.built) return;
    // A room still held goes back where it was, so that leaving never loses it.
    if (M.drag == kMakeDragRoom) held_write_back();
    yesno_close();
    info_close();
    chr_drag_release();
    M.drag = kMakeDragNone;
    M.state = kMakeIdle;
    wdrop_release();
    siro_make_parts_release();
    M.built = 0;
}

void siro_make_update() {
    if (serifu_active()) return;
    if (M.state == kMakeIdle && !seen(kFirstVisitEvent)) {
        serifu_play_event(kFirstVisitEvent);
        return;
    }
    if (M.state == kMakeAreaOpened) {
        if (!(key_trg & (KEY_CONFIRM | KEY_CANCEL))) return;
        info_close();
        siro_make_areas_build();
        wdrop_open(kWdropRoomBuilder, -1);
        M.state = kMakeIdle;
        return;
    }
    // Checked before M.drag, because the deletion dialogue runs while the room drag is still
    // active.
    if (M.state != kMakeIdle) {
        delete_step();
        return;
    }
    if (M.drag != kMakeDragNone) {
        drag_step();
        return;
    }
    idle_step();
    wdrop_hover();
    siro_make_bar_update();
}
