/*
 * Lays out the map editor's controls as small windows at fixed screen positions, with one slot of
 * mapedit_panel_win per panel. Each panel function reads the shared edit_* state, and the open
 * document where needed, into Button records, and build replaces the slot's window with one made
 * from them. Texts and lit marks are fixed at that moment, so code that changes the state must
 * build the affected panel again. Input goes the other way: mapedit_panel_pick tests the pointer
 * against the window's hit items and returns the value its Button carried.
 */
#include "editor/mapedit_panels.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "data/para_dat.hpp"
#include "editor/mapedit_files.hpp"
#include "editor/mapedit_state.hpp"
#include "editor/mapedit_textures.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/waku_window.hpp"

// Indexed by the MapeditButton values, so the order must match that enum. Entry 0 is blank, and 0
// also marks the empty place in kCommandRows.
const char* const mapedit_labels[21] = {
    "",         "全セーブ",         "１セーブ", "正セーブ", "全ロード", "１ロード", "正ロード",     "ゲーム範囲",
    "グリッド", "キャラ",           "正規化",   "属性",     "マップ：", "条件：",   "最下層背景：", "→",
    "←",        "選択テクスチャ：", "ＵＮＤＯ", "→",        "←"};
WAKU_WINDOW* mapedit_panel_win[kPanelCount];

namespace {

constexpr int32_t kPanelPriority = 100;
constexpr int32_t kFont = 16;
constexpr int32_t kTextBytes = 16384;

constexpr const char* kToolNames[6] = {"配置", "描画優先", "情報", "消し", "全消し", "属性"};
// In this and the next three tables the index is both the button's value and the number compared
// with the edit_* variable, so reordering names changes what a click selects.
constexpr const char* kModeNames[4] = {"ＢＧ配置", "敵配置", "味方配置", "ダメ床"};
constexpr const char* kBrushNames[6] = {"ＦＲＥＥ", "１ｘ１", "２０ｘ２０", "４０ｘ４０", "８０ｘ８０", "８０ｘ８００"};
constexpr const char* kClassNames[4] = {"地面", "水辺", "空中", "壁"};
constexpr const char* kFloorNames[4] = {"なし", "毒沼", "溶岩", "バリア"};

// The command panel's rows of four.
constexpr int32_t kCommandRows[3][4] = {{1, 4, 7, 8}, {2, 5, 9, 10}, {3, 6, 11, 0}};
// Tool numbers by row and column: 0 to 2 run down the left column, 3 to 5 down the right.
constexpr int32_t kToolRows[3][2] = {{0, 3}, {1, 4}, {2, 5}};

// Positions are screen coordinates; build makes them relative to the window. The value, lit and
// plate fields end up in the hit item, where picking and plate drawing read them back.
struct Button {
    int32_t value;
    int32_t x, y, w, h;
    std::string text;
    bool lit = false;      // the state's current choice
    bool yellow_o = false; // a toggle that is on: its "Ｏ" in yellow
    bool plate = true;
};

constexpr uint8_t kPlate[3] = {40, 56, 96}, kLit[3] = {176, 128, 40};

// The button plates under the texts.
void draw_plates(WIN_DATA*, WAKU_WINDOW* w) {
    if (!w->hit) return;
    for (int32_t i = 0; i < w->hit->count; i++) {
        const HIT_DATA& it = w->hit->items[i];
        if (it.value3 == 0) continue; // no plate
        SPR_DATA s{};
        spr_reset(&s);
        const uint8_t* c = it.value2 ? kLit : kPlate;
        s.r = c[0], s.g = c[1], s.b = c[2], s.a = 255;
        // Hit items hold screen positions but the sprite is placed relative to the window, hence
        // the subtraction. The inset of one pixel per side turns a 90 by 20 button into an 88 by
        // 18 plate, so touching buttons stay visibly apart.
        s.x = it.x - w->x + 1, s.y = it.y - w->y + 1, s.w = it.w - 2, s.h = it.h - 2;
        spr_draw(&s);
    }
}

// Replaces the panel's window. Entries in buttons get a hit cell and a text; entries in texts are
// only printed, so the pointer can never pick them.
void build(int32_t panel, const std::vector<Button>& buttons, const std::vector<Button>& texts = {}) {
    WAKU_WINDOW*& win = mapedit_panel_win[panel];
    waku_destroy(win);
    // Cleared before the early returns below, so an empty panel or a failed waku_create leaves
    // null in the slot and not a destroyed window.
    win = nullptr;
    if (buttons.empty() && texts.empty()) return;
    // The window is the bounding box of both lists. For the command panel that is x 8 to 392 and y
    // 8 to 68, giving 384 by 60.
    int32_t x0 = 1 << 30, y0 = 1 << 30, x1 = 0, y1 = 0;
    for (const std::vector<Button>* list : {&buttons, &texts})
        for (const Button& b : *list) {
            x0 = b.x < x0 ? b.x : x0, y0 = b.y < y0 ? b.y : y0;
            x1 = b.x + b.w > x1 ? b.x + b.w : x1, y1 = b.y + b.h > y1 ? b.y + b.h : y1;
        }
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    win = w;
    w->rebuild_on_resize = 1;
    waku_set_width(w, x1 - x0);
    waku_set_height(w, y1 - y0);
    // The grid is given at least one row, even when the panel has texts and no buttons.
    waku_layout_grid(w, kFont, static_cast<int32_t>(buttons.size() ? buttons.size() : 1), 1, 0, 0, 1);
    waku_text_alloc(w, kTextBytes);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, x0, y0);
    waku_set_priority(w, kPanelPriority);
    w->cursor_kind = kCursorItemSize;
    waku_cursor_image(w, 5);
    w->draw_before = draw_plates;
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    for (size_t i = 0; i < buttons.size(); i++) {
        const Button& b = buttons[i];
        // The cell index is the place in the list, while b.value is what a pick returns. The lit
        // and plate flags go along for draw_plates, which sees hit items and not Buttons.
        waku_add_cell_ex(w, static_cast<int32_t>(i), b.value, b.lit ? 1 : 0, b.plate ? 1 : 0, b.w, b.h, b.x - x0,
                         b.y - y0);
    }
    for (const std::vector<Button>* list : {&buttons, &texts})
        for (const Button& b : *list) {
            // Three pixels of margin on the left, and centred in height: a 20-pixel button with
            // the 16-pixel font starts its text 2 pixels down.
            const int32_t tx = b.x - x0 + 3, ty = b.y - y0 + (b.h - kFont) / 2;
            int32_t shift = 0;
            if (b.yellow_o) {
                waku_text_color(255, 255, 0, 255);
                waku_print(w, tx, ty, "Ｏ");
                // The mark takes one full-width character, so the label moves right by that much
                // and loses the same from its fitting width: 90 - 6 - 16 = 68 pixels for a command
                // button.
                shift = kFont;
            }
            waku_text_color(255, 255, 255, 255);
            waku_text_fit_on(b.w - 6 - shift);
            waku_print(w, tx + shift, ty, b.text.c_str());
            waku_text_fit_off();
        }
    waku_text_color_reset();
    waku_items_end(w);
    waku_show(w);
}

std::string label(int32_t n) {
    return mapedit_labels[n];
}

// Negative numbers are shown as 0.
std::string digits(int32_t v, int32_t width) {
    char buf[64] = "";
    sjis_cat_num(buf, v < 0 ? 0 : v, width);
    return buf;
}

// The name sits at the start of the stage's body. At most 64 bytes are read, so a name that fills
// them needs no terminator; a stage without a body gives an empty name.
std::string stage_name(int32_t stage) {
    const uint8_t* body = stage_para_body(stage);
    if (!body) return {};
    const char* name = reinterpret_cast<const char*>(body);
    return std::string(name, strnlen(name, 64));
}

void commands() {
    std::vector<Button> b;
    // In the order of commands 7 to 11, because the index is n - kCmdGameRange: command 8 reads
    // edit_grid at index 1.
    const uint8_t* toggles[5] = {&edit_game_range, &edit_grid, &edit_characters, &edit_normalise, &edit_attr_overlay};
    for (int32_t row = 0; row < 3; row++)
        for (int32_t col = 0; col < 4; col++) {
            const int32_t n = kCommandRows[row][col];
            if (n == 0) continue;
            Button x{n, 8 + 98 * col, 8 + 20 * row, 90, 20, label(n)};
            if (n >= kCmdGameRange) {
                const bool on = *toggles[n - kCmdGameRange] != 0;
                x.yellow_o = on;
                // An "off" toggle carries its mark inside the label text, in white; an "on" toggle
                // leaves the mark to build, which prints it in yellow.
                if (!on) x.text = "Ｘ" + x.text;
            }
            b.push_back(x);
        }
    build(kPanelCommands, b);
}

// The panels of one row of choices, the current one lit.
struct ChoiceRow {
    int32_t panel;
    const char* const* names;
    int32_t count, x, y, w;
    const int32_t* current;
};
// The last field points at the live variable, so row_of compares with the value at build time and
// not with the one at program start.
const ChoiceRow kChoiceRows[] = {
    {kPanelModes, kModeNames, 4, 824, 8, 84, &edit_mode},
    {kPanelBrushes, kBrushNames, 6, 824, 30, 44, &edit_brush},
    {kPanelClasses, kClassNames, 4, 824, 50, 40, &edit_class},
    {kPanelFloors, kFloorNames, 4, 1124, 30, 44, &edit_floor},
};

void row_of(int32_t panel) {
    for (const ChoiceRow& r : kChoiceRows) {
        if (r.panel != panel) continue;
        std::vector<Button> b;
        for (int32_t i = 0; i < r.count; i++) {
            Button x{i, r.x + (r.w + 2) * i, r.y, r.w, 20, r.names[i]};
            x.lit = i == *r.current;
            b.push_back(x);
        }
        build(panel, b);
    }
}

void tools() {
    std::vector<Button> b;
    for (int32_t row = 0; row < 3; row++)
        for (int32_t col = 0; col < 2; col++) {
            const int32_t t = kToolRows[row][col];
            Button x{t, 628 + 98 * col, 8 + 20 * row, 90, 20, kToolNames[t]};
            x.lit = t == edit_tool;
            b.push_back(x);
        }
    build(kPanelTools, b);
}

void scroll() {
    // The number goes in the second list of build and so gets no hit cell; the -1 is never
    // returned by a pick.
    Button text{-1, 556, 8, 80, 20, digits(edit_scroll, 3)};
    text.plate = false;
    build(kPanelScroll,
          {{kBtnScrollLeft, 416, 8, 60, 20, label(kBtnScrollLeft)},
           {kBtnScrollRight, 480, 8, 60, 20, label(kBtnScrollRight)}},
          {text});
}

void area() {
    const uint8_t* doc = mapedit_doc();
    // Without a document the count reads 0 and the panel is still built.
    const int32_t n = doc ? plat::rd_i32(doc, MAPDOC::OFF_AREAS) : 0;
    Button text{-1, 556, 40, 120, 20, digits(edit_area, 1) + "／" + digits(n, 1)};
    text.plate = false;
    build(kPanelArea,
          {{kBtnAreaBack, 416, 40, 60, 20, label(kBtnAreaBack)}, {kBtnAreaNext, 480, 40, 60, 20, label(kBtnAreaNext)}},
          {text});
}

void map_panel() {
    const uint8_t* doc = mapedit_doc();
    const int32_t bg = doc ? plat::rd_i32(doc, MAPDOC::OFF_BACKGROUND) : 0;
    // Background number 0 means none, so the label stands without a name; texture_line treats
    // number 0 the same way.
    build(kPanelMap,
          {{kBtnBackground, 1310, 8, 300, 20, label(kBtnBackground) + (bg ? mapedit_tex_name(bg) : "")},
           {kBtnStage, 1614, 8, 260, 20, label(kBtnStage) + digits(edit_stage, 3) + "：" + stage_name(edit_stage)}});
}

void texture_line() {
    const int32_t n = mapedit_tex_number(edit_texture);
    build(kPanelTextureLine, {{kBtnTexture, 1310, 30, 360, 20, label(kBtnTexture) + (n ? mapedit_tex_name(n) : "")}});
}

// The layer or group list: names, visibility marks and the display button.
void list_panel(int32_t panel, int32_t count, const char* (*name)(int32_t), const uint8_t* shown, int32_t pos,
                int32_t single, int32_t y) {
    std::vector<Button> b;
    b.push_back({kDisplayValue, 1820, y - 22, 80, 20, single ? "単体" : "全部"});
    for (int32_t i = 0; i < count; i++) {
        // Each row is two buttons with separate values: row 7 gives 107 for the mark and 7 for the
        // name. Positions must stay below kMarkValue for the two ranges not to meet.
        Button mark{kMarkValue + i, 1820, y + 24 * i, 20, 24, shown[i] ? "○" : "Ｘ"};
        Button n{i, 1840, y + 24 * i, 60, 24, name(i)};
        n.lit = i == pos;
        b.push_back(mark);
        b.push_back(n);
    }
    build(panel, b);
}

const char* layer_name(int32_t pos) {
    return mapedit_layer_names[kLayerList[pos]];
}

const char* group_name(int32_t pos) {
    return mapedit_group_names[pos];
}

void layers() {
    uint8_t shown[kLayerListSize];
    // Visibility is stored by layer number but list_panel reads it by list position, so it is
    // reordered here: position 1 takes the flag of layer 21.
    for (int32_t i = 0; i < kLayerListSize; i++) shown[i] = edit_layer_shown[kLayerList[i]];
    list_panel(kPanelLayers, kLayerListSize, layer_name, shown, edit_layer_pos, edit_layer_single, 80);
}

void stamps() {
    std::vector<Button> b;
    for (int32_t i = 0; i < 8; i++) {
        Button s{i, 380 + 88 * i, 920, 88, 200, digits(i, 1)};
        b.push_back(s);
    }
    build(kPanelStamps, b);
}

} // namespace

// Builds the command panel alone; mapedit_init follows it with a loop over the rest.
void mapedit_panels_build() {
    commands();
}

void mapedit_panel_build(int32_t panel) {
    switch (panel) {
    case kPanelCommands:
        commands();
        break;
    case kPanelTools:
        tools();
        break;
    case kPanelModes:
    case kPanelBrushes:
    case kPanelClasses:
    case kPanelFloors:
        row_of(panel);
        break;
    case kPanelScroll:
        scroll();
        break;
    case kPanelArea:
        area();
        break;
    case kPanelMap:
        map_panel();
        break;
    case kPanelTextureLine:
        texture_line();
        break;
    case kPanelView: {
        std::vector<Button> b = {{kViewWhole, 1700, 30, 100, 20, "全体表示"},
                                 {kViewHalf, 1804, 30, 100, 20, "半分表示"}};
        b[0].lit = true; // the whole view is the only one there is
        build(kPanelView, b);
        break;
    }
    case kPanelLayers:
        layers();
        break;
    case kPanelGroups:
        list_panel(kPanelGroups, kGroupCount, group_name, edit_group_shown, edit_group_pos, edit_group_single, 680);
        break;
    case kPanelStamps:
        stamps();
        break;
    case kPanelUndo:
        build(kPanelUndo, {{kBtnUndo, 1820, 1100, 90, 20, label(kBtnUndo)}});
        break;
    default:
        break;
    }
}

// For use after the stage or document changes, since these panels print names, numbers or choices
// that were read when they were built.
void mapedit_stage_panels_build() {
    for (int32_t p :
         {kPanelLayers, kPanelMap, kPanelTextureLine, kPanelClasses, kPanelFloors, kPanelGroups, kPanelArea})
        mapedit_panel_build(p);
}

void mapedit_panels_release() {
    for (WAKU_WINDOW*& w : mapedit_panel_win) {
        waku_destroy(w);
        // A null slot makes mapedit_panel_pick answer -1 and lets a later build start afresh.
        w = nullptr;
    }
}

int32_t mapedit_panel_pick(int32_t panel) {
    if (panel < 0 || panel >= kPanelCount) return -1;
    WAKU_WINDOW* w = mapedit_panel_win[panel];
    if (!w || !w->in_use || !w->hit || !w->hit->enabled) return -1;
    const int32_t i = hit_test(w->hit);
    // Returns the button's value, not its index. 0 is a real value (the first mode or tool, for
    // instance), so callers must test for -1.
    return i < 0 ? -1 : w->hit->items[i].value1;
}
