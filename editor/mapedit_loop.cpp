// The editor's frame: the rules of the edit state, the drags, the save and load questions and the lists.
#include "editor/mapedit.hpp"
#include "editor/mapedit_cells.hpp"
#include "editor/mapedit_cursor.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_lists.hpp"
#include "editor/mapedit_normal.hpp"
#include "editor/mapedit_obj.hpp"
#include "editor/mapedit_panels.hpp"
#include "editor/mapedit_screen.hpp"
#include "editor/mapedit_stamps.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_textures.hpp"
#include "editor/mapedit_undo.hpp"
#include "editor/mapedit_view.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/tex_data.hpp"
#include "platform/bytes.hpp"
#include "quest/map_floor.hpp"
#include "quest/map_tables.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// The rectangle being dragged, from start_drag to drag_end. Its corner is kept in pixels of the
// view it began in, without the scroll; drag_end adds the scroll and cursor_update the view's
// place on the screen.
MAPEDIT_DRAG mapedit_drag;

namespace {

constexpr uint32_t kUndoKey = KEY_SHIFT;
constexpr uint32_t kFnF1 = KEY_FN_F1, kFnF5 = KEY_FN_F1 << 4, kFnF6 = KEY_FN_F1 << 5, kFnF7 = KEY_FN_F1 << 6;
constexpr int32_t kWheelPointerLimit = 1344;

// Questions and states run in the order of the commands kCmdSaveAll to kCmdLoadNormal: command
// takes both with the index n - kCmdSaveAll, so the three orders must change together.
constexpr const char* kQuestions[6] = {
    "マップのデータを全てセーブしますか？",     "マップのデータを１個セーブしますか？",
    "正規マップのデータを全てセーブしますか？", "マップのデータを全てロードしますか？",
    "マップのデータを１個ロードしますか？",     "正規マップのデータを全てロードしますか？"};
constexpr int32_t kQuestionStates[6] = {kEditAskSaveAll, kEditAskSaveOne, kEditAskSaveNormal,
                                        kEditAskLoadAll, kEditAskLoadOne, kEditAskLoadNormal};

bool pressed(uint32_t mask) {
    return (key_trg & mask) != 0;
}

void play(SE_ID id) {
    se_play(id);
}

// A snapshot holds the whole document, header included, so the panels that show header values are
// built again after a successful pop.
void undo() {
    if (mapedit_undo_pop()) {
        mapedit_panel_build(kPanelMap);
        mapedit_panel_build(kPanelArea);
    }
}

// The wheel steps the current code through its palette (modes 1 and 2) and, with the attribute tool, the terrain
// class.
bool wheel_rule() {
    // False leaves the frame to the function keys and panels. Once the checks here and below have
    // passed, the wheel counts as used even if neither rule changes anything.
    if (!pressed(KEY_WHEEL_UP | KEY_WHEEL_DOWN) || mouse_x >= kWheelPointerLimit) return false;
    if (mapedit_stamp_cur < 0 || mapedit_stamp_cur >= static_cast<int32_t>(STAMP::COUNT) || !mapedit_stamp_current())
        return false;
    const int32_t step = pressed(KEY_WHEEL_UP) ? -1 : 1;
    uint8_t* e = mapedit_stamps[mapedit_stamp_cur];
    const uint32_t kind = plat::rd_u32(e, STAMP::OFF_KIND);
    const bool code = kind == STAMP::KIND_ENEMY || kind == STAMP::KIND_ALLY;
    if (code && (edit_mode == kModeEnemies || edit_mode == kModeAllies)) {
        // The mode's palette; a code from the other one steps from its first place.
        const bool enemies = edit_mode == kModeEnemies;
        const uint16_t* codes = enemies ? mapedit_enemy_codes : mapedit_ally_codes;
        const int32_t n = enemies ? kEnemyCodeCount : kAllyCodeCount;
        int32_t at = 0;
        for (int32_t i = 0; i < n; i++)
            if (codes[i] == plat::rd_u32(e, STAMP::OFF_CODE)) at = i;
        // Adding n before the remainder keeps the index from going negative: wheel up at place 0
        // gives (0 - 1 + n) % n = n - 1, the last code.
        plat::wr_u32(e, STAMP::OFF_CODE, codes[(at + step + n) % n]);
    }
    if (edit_tool == kToolAttribute) {
        // The four classes 0 to 3 form a ring: up from 0 gives (0 - 1 + 4) % 4 = 3, down from 3
        // gives 0.
        edit_class = (edit_class + step + 4) % 4;
        mapedit_panel_build(kPanelClasses);
    }
    return true;
}

// These keys are read from key_fn_trg, not from the key_trg word that pressed tests. One key is
// served a frame, in the order of the tests, and true keeps the same frame from also reaching the
// panels and the map.
bool function_keys() {
    if (key_fn_trg & kFnF5) {
        map_haiti_backup();
        return true;
    }
    if (key_fn_trg & kFnF6) {
        map_haiti_restore();
        return true;
    }
    if (key_fn_trg & kFnF7) {
        map_dungeon_plan();
        return true;
    }
    if (key_fn_trg & kFnF1) {
        // The next stage has a document only up to the last slot.
        if (mapedit_map_select(edit_stage + 1))
            mapedit_stage_panels_build();
        else
            play(SEID_SYS_ERR);
        return true;
    }
    return false;
}

// Any nonzero value becomes 0, so a flag leaves here as 0 or 1.
void toggle(uint8_t& flag) {
    flag = flag ? 0 : 1;
}

void command(int32_t n) {
    if (n >= kCmdSaveAll && n <= kCmdLoadNormal) {
        // The hit areas are suspended before the question opens, so that its own area is not among
        // them. Both ways out of question_frame must resume them, or the panels would stay dead.
        hit_suspend_all();
        yesno_open(kQuestions[n - kCmdSaveAll]);
        edit_state = kQuestionStates[n - kCmdSaveAll];
        return;
    }
    switch (n) {
    case kCmdGameRange:
        toggle(edit_game_range);
        break;
    case kCmdGrid:
        toggle(edit_grid);
        break;
    case kCmdCharacters:
        toggle(edit_characters);
        break;
    case kCmdNormalise:
        toggle(edit_normalise);
        // The flag has already been flipped, so this branches on the new state.
        if (edit_normalise)
            mapedit_normal_build();
        else
            mapedit_tex_release();
        break;
    case kCmdAttributes:
        toggle(edit_attr_overlay);
        break;
    default:
        return;
    }
    mapedit_panels_build();
    mapedit_view_sync();
}

// The column is not clamped here: the caller must bring one that lies on the map. The scroll bars
// and the scroll panel both show the column, so they are renewed together with it.
void scroll_to(int32_t column) {
    edit_scroll = column;
    mapedit_bars_update();
    mapedit_panel_build(kPanelScroll);
}

void area_step(int32_t step) {
    const uint8_t* doc = mapedit_doc();
    const int32_t n = doc ? plat::rd_i32(doc, MAPDOC::OFF_AREAS) : 0;
    // The remainder of a negative number is negative in C++, hence the second one: from area 0 of
    // 3, a step of -1 gives (-1 + 3) % 3 = 2, and the view goes to column 32. A document without
    // areas stays at area 0.
    edit_area = n <= 0 ? 0 : ((edit_area + step) % n + n) % n;
    mapedit_panel_build(kPanelArea);
    scroll_to(16 * edit_area);
}

// One value stands for three kinds of button: kDisplayValue flips the single display, kMarkValue +
// i flips the shown flag of entry i, and a plain i selects that entry. The position stays a place
// in the list, while the shown flags are indexed by what layer makes of it, so the two must not be
// mixed.
void list_click(int32_t panel, int32_t v, int32_t count, int32_t& pos, uint8_t* shown, int32_t& single,
                int32_t (*layer)(int32_t)) {
    if (v == kDisplayValue)
        single = single ? 0 : 1;
    else if (v >= kMarkValue && v < kMarkValue + count)
        shown[layer(v - kMarkValue)] ^= 1;
    else if (v >= 0 && v < count)
        pos = v;
    mapedit_panel_build(panel);
}

int32_t layer_of(int32_t pos) {
    return kLayerList[pos];
}

int32_t group_of(int32_t pos) {
    return pos;
}

// A confirm click on a panel's button; false when the pointer is on none.
bool panel_click() {
    if (!pressed(KEY_CONFIRM)) return false;

    // The first panel in index order that reports a button takes the click. True is returned even
    // when the case changes nothing, so a click on a panel does not fall through to the map or
    // texture view.
    for (int32_t p = 0; p < kPanelCount; p++) {
        const int32_t v = mapedit_panel_pick(p);
        if (v < 0) continue;
        switch (p) {
        case kPanelCommands:
            command(v);
            break;
        case kPanelModes:
            edit_mode = v;
            mapedit_panel_build(kPanelModes);
            // The texture view turns into a code palette in the enemy and ally modes, so the
            // texture line and the scroll bars follow a change of mode.
            mapedit_panel_build(kPanelTextureLine);
            mapedit_bars_update();
            break;
        case kPanelClasses:
            edit_class = v;
            mapedit_panel_build(kPanelClasses);
            break;
        case kPanelUndo:
            undo();
            break;
        case kPanelView:
            if (v != kViewWhole) play(SEID_SYS_ERR); // the half view is not offered
            break;
        case kPanelBrushes:
            edit_brush = v;
            mapedit_panel_build(kPanelBrushes);
            break;
        case kPanelFloors:
            edit_floor = v;
            mapedit_panel_build(kPanelFloors);
            break;
        case kPanelTextureLine:
            edit_state = kEditTextureList;
            mapedit_texture_list();
            break;
        case kPanelMap:
            edit_state = v == kBtnStage ? kEditStageList : kEditBackgroundList;
            if (v == kBtnStage)
                mapedit_stage_list();
            else
                mapedit_background_list();
            break;
        case kPanelLayers:
            list_click(kPanelLayers, v, kLayerListSize, edit_layer_pos, edit_layer_shown, edit_layer_single, layer_of);
            break;
        case kPanelGroups:
            list_click(kPanelGroups, v, kGroupCount, edit_group_pos, edit_group_shown, edit_group_single, group_of);
            break;
        case kPanelScroll:
            // One column a click, held within 0 to 100.
            scroll_to(v == kBtnScrollRight ? (edit_scroll < 100 ? edit_scroll + 1 : 100)
                                           : (edit_scroll > 0 ? edit_scroll - 1 : 0));
            break;
        case kPanelArea:
            area_step(v == kBtnAreaNext ? 1 : -1);
            break;
        case kPanelTools:
            edit_tool = v;
            mapedit_panel_build(kPanelTools);
            break;
        case kPanelStamps:
            mapedit_stamp_cur = v;
            break;
        default:
            break;
        }
        return true;
    }
    return false;
}

// The rectangle starts at one brush size, so a right click released before the next frame still
// takes one brush's area instead of an empty one.
void start_drag(int32_t state, int32_t word) {
    mapedit_drag.x = cursor_x(word);
    mapedit_drag.y = cursor_y(word);
    if (state == kEditDragMap) {
        mapedit_brush_size(&mapedit_drag.w, &mapedit_drag.h);
    } else {
        mapedit_drag.w = mapedit_drag.h = mapedit_tex_brush_size();
    }
    edit_state = state;
}

bool stamp_current() {
    return mapedit_stamp_current() != nullptr;
}

void map_press(int32_t word) {
    const int32_t x = cursor_x(word), y = cursor_y(word);
    // The view shows the map from column edit_scroll on, 80 pixels a column: with scroll 16, x 160
    // is map pixel 1440. There is no such term for y, as the map does not scroll down.
    const int32_t mx = 80 * edit_scroll + x;
    if (pressed(KEY_CANCEL)) {
        start_drag(kEditDragMap, word);
        return;
    }
    if (!pressed(KEY_CONFIRM)) return;
    if (edit_tool == kToolInfo) {
        // The dialog is given tiles of the view, not map pixels: x 170 is column 2 whatever the
        // scroll.
        mapedit_obj_dialog_open(x / 80, y / 80);
        return;
    }
    int32_t w = 0, h = 0;
    mapedit_brush_size(&w, &h);
    if (edit_tool == kToolPlace && edit_mode != kModeFloors) {
        // Tested before the push, so a press with nothing to place does not use up one of the few
        // undo snapshots.
        if (!stamp_current()) return; // nothing to put down
        mapedit_undo_push();
        mapedit_cell_op(mx, y, mapedit_stamp_cur);
    } else if (edit_mode == kModePictures && edit_tool == kToolPriority) {
        mapedit_undo_push();
        mapedit_mark_rect(mx, y, w, h);
    } else if (edit_mode == kModePictures && edit_tool == kToolErase) {
        map_haiti_tile(mx, y, w, h);
    } else if (edit_mode == kModePictures && edit_tool == kToolAttribute) {
        mapedit_undo_push();
        mapedit_cell_class_rect(mx, y, w, h);
    } else if (edit_mode == kModeFloors && edit_tool == kToolPlace) {
        mapedit_undo_push();
        // A press sets one whole tile here, whatever the brush; a larger area is set by dragging.
        mapedit_tile_flag_rect(mx, y, 80, 80);
    }
}

void texture_press(int32_t word) {
    const int32_t x = cursor_x(word), y = cursor_y(word);
    if (pressed(KEY_CONFIRM)) {
        if (edit_mode == kModePictures && edit_tool == kToolAttribute) {
            mapedit_zoku_rect(mapedit_tex_number(edit_texture), x + 80 * edit_tex_scroll_x, y + 80 * edit_tex_scroll_y,
                              80, 80);
        } else if ((edit_mode == kModeEnemies || edit_mode == kModeAllies) && edit_tool == kToolPlace) {
            // The two palettes keep separate scroll rows, 0 for enemies and 1 for allies. A row is
            // 80 pixels, so row 2 adds 160 to y.
            const int32_t row = edit_palette_row[edit_mode == kModeEnemies ? 0 : 1];
            const bool added = edit_mode == kModeEnemies ? mapedit_stamp_add_enemy(x, y + 80 * row)
                                                         : mapedit_stamp_add_ally(x, y + 80 * row);
            if (added) mapedit_stamp_cur = 0;
        }
        return;
    }
    // In the enemy and ally modes the right button starts no drag: their codes are picked by a
    // confirm click.
    if (pressed(KEY_CANCEL) && (edit_mode == kModePictures || edit_mode == kModeFloors))
        start_drag(kEditDragTexture, word);
}

// Input is offered in a fixed order: undo, scroll bars, wheel, function keys, panels, then the
// view under the pointer. Whoever takes it ends the frame, so one click cannot both press a button
// and edit the map.
void edit_frame() {
    if (pressed(kUndoKey)) {
        undo();
        return;
    }
    if (mapedit_bars_input()) return;
    if (wheel_rule() || function_keys() || panel_click()) return;
    const int32_t word = mapedit_panel_hit();
    if (cursor_area(word) == kAreaMap)
        map_press(word);
    else if (cursor_area(word) == kAreaTexture)
        texture_press(word);
}

void drag_end() {
    const int32_t w = mapedit_drag.w, h = mapedit_drag.h;
    const int32_t state = edit_state;
    // Set before the checks, so each way out leaves the editor idle; the kind of drag is kept in
    // state for the branches below.
    edit_state = kEditIdle;
    if (w <= 0 || h <= 0) return;
    const int32_t ox = mapedit_drag.x, oy = mapedit_drag.y;
    if (state == kEditDragTexture) {
        const int32_t n = mapedit_tex_number(edit_texture);
        const int32_t sx = ox + 80 * edit_tex_scroll_x, sy = oy + 80 * edit_tex_scroll_y;
        if (edit_mode == kModePictures && edit_tool == kToolPlace) {
            // Texture number 0 means an empty piece, so it makes no stamp. After a successful add,
            // stamp 0 becomes the current one.
            if (n && mapedit_stamp_add_piece(n, sx, sy, w, h)) mapedit_stamp_cur = 0;
        } else if (edit_mode == kModePictures && edit_tool == kToolPriority) {
            mapedit_undo_push();
            mapedit_brush_zoku(n, sx, sy, w, h);
        } else if (edit_mode == kModePictures && edit_tool == kToolAttribute) {
            mapedit_undo_push();
            mapedit_zoku_rect(n, sx, sy, w, h);
        } else if ((edit_mode == kModeEnemies || edit_mode == kModeAllies) && edit_tool == kToolPlace) {
            const int32_t py = oy + 80 * edit_palette_row[edit_mode == kModeEnemies ? 0 : 1];
            const bool added =
                edit_mode == kModeEnemies ? mapedit_stamp_add_enemy(ox, py) : mapedit_stamp_add_ally(ox, py);
            if (added) mapedit_stamp_cur = 0;
        }
        return;
    }
    const int32_t mx = 80 * edit_scroll + ox;
    // The floor mode is tested first, so a drag there goes to the floors whichever tool is chosen.
    if (edit_mode == kModeFloors) {
        mapedit_tile_flag_rect(mx, oy, w, h);
    } else if (edit_tool == kToolPlace) {
        if (mapedit_stamp_add_area(mx, oy, w, h)) mapedit_stamp_cur = 0;
    } else if (edit_tool == kToolErase) {
        map_haiti_tile(mx, oy, w, h);
    } else if (edit_tool == kToolAttribute) {
        mapedit_undo_push();
        mapedit_cell_class_rect(mx, oy, w, h);
    }
}

// The rectangle follows the pointer while the right button is held; it is taken as it last stood.
void drag_frame() {
    if (!(key_hold & KEY_RBUTTON)) {
        drag_end();
        return;
    }
    const bool texture = edit_state == kEditDragTexture;
    // The pointer is measured from the view where the drag began. Outside that view the values may
    // be negative or too large; mapedit_drag_size gets them as they are.
    const int32_t px = mouse_x - (texture ? kTexViewX : kMapViewX), py = mouse_y - (texture ? kTexViewY : kMapViewY);
    mapedit_drag_size(edit_state, mapedit_drag.x, mapedit_drag.y, px, py, &mapedit_drag.w, &mapedit_drag.h);
}

void question_frame() {
    if (pressed(KEY_CANCEL)) {
        play(SEID_SYS_OK);
        yesno_close();
        hit_resume_all();
        edit_state = kEditIdle;
        return;
    }
    if (!pressed(KEY_CONFIRM) || !yesno_window || !yesno_window->hit) return;
    // The answer under the pointer (a click may come in the frame the pointer arrived), else the one the keys chose.
    HIT_MAS* group = yesno_window->hit;
    const int32_t under = hit_test(group);
    const HIT_DATA* answer = under >= 0 ? &group->items[under] : hit_current_item(group);
    if (!answer) return;
    play(SEID_SYS_OK);
    hit_resume_all();
    // Saving writes nothing: the map files stay as they are; loading takes the stage tables from the archive again.
    if (answer->value1 == 0) {
        if (edit_state == kEditAskLoadAll || edit_state == kEditAskLoadOne || edit_state == kEditAskLoadNormal)
            map_tables_load();
        mapedit_stage_panels_build();
    }
    yesno_close();
    edit_state = kEditIdle;
}

void list_frame() {
    if (pressed(KEY_CANCEL)) {
        mapedit_list_close();
        edit_state = kEditIdle;
        return;
    }
    if (!pressed(KEY_CONFIRM)) return;
    // The value is read while the window still exists, since closing the list destroys it. A click
    // beside the entries gives -1 and leaves the list open.
    const int32_t v = mapedit_list_pick();
    if (v < 0) return;
    play(SEID_SYS_OK);
    mapedit_list_close();
    const int32_t state = edit_state;
    edit_state = kEditIdle;
    if (state == kEditTextureList) {
        edit_texture = v;
        // The scroll belonged to the texture shown before, so the new one starts at its top left
        // corner.
        edit_tex_scroll_x = edit_tex_scroll_y = 0;
        mapedit_panel_build(kPanelTextureLine);
        mapedit_bars_update();
    } else if (state == kEditBackgroundList) {
        // Here the value is a texture number, not a place in the list as for the texture line, so
        // it can go into the header as it is.
        if (uint8_t* doc = mapedit_doc()) plat::wr_i32(doc, MAPDOC::OFF_BACKGROUND, v);
        mapedit_panel_build(kPanelMap);
    } else if (mapedit_map_select(v)) {
        mapedit_stage_panels_build();
    } else {
        play(SEID_SYS_ERR); // no document for stages past the last slot
    }
}

// Where the cursor sprite stands this frame.
void cursor_update() {
    MAPEDIT_CURSOR& c = mapedit_cursor;
    // Cleared each frame, so a question or an open list leaves no cursor from the frame before.
    c = MAPEDIT_CURSOR{};
    if (edit_state == kEditDragMap || edit_state == kEditDragTexture) {
        const bool texture = edit_state == kEditDragTexture;
        c.area = texture ? kAreaTexture : kAreaMap;
        // Drag and hit positions are relative to their view; the view's origin turns them into
        // screen places.
        c.x = (texture ? kTexViewX : kMapViewX) + mapedit_drag.x;
        c.y = (texture ? kTexViewY : kMapViewY) + mapedit_drag.y;
        c.w = mapedit_drag.w, c.h = mapedit_drag.h;
        return;
    }
    if (edit_state != kEditIdle) return;
    const int32_t word = mapedit_panel_hit();
    c.area = cursor_area(word);
    if (c.area == kAreaMap) {
        c.x = kMapViewX + cursor_x(word), c.y = kMapViewY + cursor_y(word);
        mapedit_brush_size(&c.w, &c.h);
        // The preview needs picture mode, the place tool and a current stamp; otherwise just the
        // brush frame applies.
        c.preview = edit_mode == kModePictures && edit_tool == kToolPlace && stamp_current();
    } else if (c.area == kAreaTexture) {
        c.x = kTexViewX + cursor_x(word), c.y = kTexViewY + cursor_y(word);
        c.w = c.h = mapedit_tex_brush_size();
    }
}

} // namespace

// One handler runs a frame, chosen by the state at its start. A state set by a handler is served
// from the next frame, so the click that opens a question or list cannot also answer it. The
// cursor is updated last and so shows the state after the input.
void mapedit_loop() {
    switch (edit_state) {
    case kEditIdle:
        edit_frame();
        break;
    case kEditDragTexture:
    case kEditDragMap:
        drag_frame();
        break;
    case kEditAskSaveAll:
    case kEditAskSaveOne:
    case kEditAskSaveNormal:
    case kEditAskLoadAll:
    case kEditAskLoadOne:
    case kEditAskLoadNormal:
        question_frame();
        break;
    case kEditTextureList:
    case kEditBackgroundList:
    case kEditStageList:
        list_frame();
        break;
    default:
        // An unknown state falls back to idle, so the editor cannot get stuck in it.
        edit_state = kEditIdle;
        break;
    }
    cursor_update();
}
