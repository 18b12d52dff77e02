// The range overlay: its sprite and layer switches, the action selector's state, and the drawing of every layer
// from the maps and lists the battle rules and the action states keep.
#include "battle/scene/btl_overlay.hpp"

#include <cstring>

#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_chances.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_log.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "quest/screens/map_draw.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

// Draws the coloured cell frames, judgement icons, action buttons and hit previews over the battle
// field. The switches only set flags in btl_overlay; btl_overlay_draw, hung on the overlay's
// sprite, reads them at each draw together with the rules' current maps and lists, so nothing
// drawn is stored. The range and area layers rebuild the shared list btl_target_cells, so its
// earlier contents are lost after a draw. btl_overlay_create has to run before the sprite can
// draw, and btl_overlay_reset turns every layer off while keeping that sprite.
BTL_ACT_SEL btl_act_sel;
BTL_OVERLAY btl_overlay;

namespace {

constexpr int32_t kCell = 80;
constexpr int32_t kPriority = 6;
constexpr int32_t kBlend = 1;
// Bands of the selection-frame sheet.
constexpr int32_t kBandTarget = 80, kBandMove = 160, kBandArea = 320, kBandRange = 400;
constexpr uint8_t kSolid = 255, kHalf = 128;
constexpr int32_t kIcon = 11, kIconBand = 16, kIconInset = 6;
constexpr int32_t kHitX = 8, kHitY = 33, kGlyph = 14, kHitW = 80;
// The effect classes whose preview is the hit chance, or the target's HP gauge.
constexpr int32_t kClassStrike = 1, kClassHeal = 2, kClassRevive = 10;

// The action buttons' pictures: (source y, height) and where they stand in the cell.
struct Button {
    int32_t sy, h, dy;
};
// Picks the strip of the button sheet and its drop inside the cell. Codes without a picture of
// their own are cut at 32 rows per code, so code 2 starts at row 64. A lone button sits near the
// middle; of two, index 0 stands 20 pixels down and index 1 at the top, where the 20-high attack
// picture ends just where the other begins.
Button button_of(int32_t count, int32_t index, uint32_t code) {
    if (count == 1)
        return code == kActOutOfReach ? Button{96, 48, 16} : Button{static_cast<int32_t>(32 * code), 24, 28};
    if (index == 0) return code == kActMove ? Button{180, 44, 20} : Button{static_cast<int32_t>(32 * code), 24, 20};
    return code == kActAttack ? Button{160, 20, 0} : Button{static_cast<int32_t>(32 * code), 24, 0};
}

// Cells are numbered row by row, BTL_STRIP_COLS to a row: the remainder is the column and the
// quotient the row.
int32_t cell_x(int32_t cell) {
    return btl_map_ofs_x + kCell * (cell % BTL_STRIP_COLS);
}
int32_t cell_y(int32_t cell) {
    return btl_map_ofs_y + kCell * (cell / BTL_STRIP_COLS);
}
// Guards every array of BTL_CELL_MAP entries that is indexed by a cell taken from a unit or a
// list.
bool cell_ok(int32_t cell) {
    return cell >= 0 && cell < BTL_CELL_MAP;
}

// One mark: part (0, sy, w, h) of the sheet at (x, y), the overlay's local sprite filled and drawn at once.
void mark(TEX_DATA* sheet, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y, uint8_t alpha = kSolid) {
    if (!sheet) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, sheet);
    sprite_cut(&s, 0, sy, w, h);
    s.x = x, s.y = y;
    s.scale_x_pct = s.scale_y_pct = 100;
    s.blend = kBlend;
    s.r = s.g = s.b = 255;
    s.a = alpha;
    spr_draw(&s);
}
void frame(int32_t band, int32_t cell, uint8_t alpha = kSolid) {
    mark(btl_ui_tex[kBtlTexSelWaku], band, kCell, kCell, cell_x(cell), cell_y(cell), alpha);
}

// The cell of the grid window's current item, -1 without the window or an item.
int32_t hovered_cell() {
    if (!btl_grid_win) return -1;
    const HIT_DATA* it = hit_current_item(btl_grid_win->hit);
    // The grid's items carry their cell in value1; one outside the map counts as no item.
    return it && cell_ok(it->value1) ? it->value1 : -1;
}

// The judgement of the actor's skill on the target and the preview under it; nothing while a real action plays.
void judgement(SPR_DATA* s, const uint8_t* actor, const uint8_t* target, int32_t cell) {
    if (btl_log_used() || !actor || !target) return;
    const int32_t j = btl_ai_simulate_fwd(btl_unit::id(actor), btl_unit::id(target));
    // The simulated result picks the icon: result 2 is cut from row 32, using 11 of the 16 rows in
    // its band.
    mark(btl_ui_tex[kBtlTexHantei], kIconBand * j, kIcon, kIcon, cell_x(cell) + kIconInset, cell_y(cell) + kIconInset);
    btl_overlay_hit_preview(s, actor, target);
}

void move_layer() {
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++)
            if (btl_move_map[btl_cell(c, r)] >= 1) frame(kBandMove, btl_cell(c, r));
}

void unit_info_layer(SPR_DATA* s) {
    // An id of -1, or one whose unit is gone, leaves the layer empty.
    const uint8_t* u = chr_get(btl_overlay.unit_info_id);
    if (!u) return;
    map_draw_name_plate(u, s);
    map_draw_hp_gauge(u, s);
    map_draw_status_icons(u, s);
}

// Frames the cells the actor's active skill would strike from the hovered cell, solid when the aim
// is in range and half transparent when it is not.
void area_layer() {
    const int32_t hovered = hovered_cell();
    const uint8_t* actor = chr_get(btl_actor);
    if (hovered < 0 || !actor) return;
    const int32_t skill = chr_active_skill(actor);
    // A framed unit that no aim at its own cell strikes shows the aim whose blow lands on it, as a click strikes it.
    const int32_t strike = btl_aim_at_cell(actor, hovered);
    const int32_t aim = strike >= 0 ? strike : hovered;
    // The range is copied out first because btl_area_cells_build writes its result into the same
    // btl_target_cells.
    bool in_range[BTL_CELL_MAP] = {};
    btl_range_cells_build(actor, skill);
    for (int32_t i = 0; i < btl_target_cells.count; i++)
        if (cell_ok(btl_target_cells.cells[i])) in_range[btl_target_cells.cells[i]] = true;
    btl_area_cells_build(actor, skill, aim, 0);
    // Decided by the aim alone, so the whole area changes together even where some of its cells
    // lie within range.
    const uint8_t alpha = in_range[aim] ? kSolid : kHalf;
    for (int32_t i = 0; i < btl_target_cells.count; i++)
        if (btl_cell_in_view(btl_target_cells.cells[i])) frame(kBandArea, btl_target_cells.cells[i], alpha);
}

void selector() {
    const BTL_ACT_SEL& a = btl_act_sel;
    if (a.count <= 0 || !cell_ok(a.cell)) return;
    // There are only two codes, so a larger count is held to 2.
    const int32_t n = a.count > 2 ? 2 : a.count;
    for (int32_t i = 0; i < n; i++) {
        const Button b = button_of(n, i, a.code[i]);
        TEX_DATA* sheet = btl_ui_tex[a.hovered == i ? kBtlTexActSelOn : kBtlTexActSelOff];
        mark(sheet, b.sy, kCell, b.h, cell_x(a.cell), cell_y(a.cell) + b.dy);
    }
}

// Three passes: the listed targets with their judgement, the chests with a frame only, then the
// marked cells in view. Without an actor the frames still appear, but judgement returns at once.
void targets_layer(SPR_DATA* s) {
    const uint8_t* actor = chr_get(btl_overlay.targets_actor);
    bool drawn[BTL_CELL_MAP] = {};
    for (int32_t i = 0; i < btl_target_list.count && i < BTL_UNIT_LIST_MAX; i++) {
        const uint8_t* t = chr_get(btl_target_list.ids[i]);
        if (!t || !cell_ok(btl_unit::cell(t))) continue;
        frame(kBandTarget, btl_unit::cell(t));
        // Remembered so that a cell both listed and marked is not framed and judged twice.
        drawn[btl_unit::cell(t)] = true;
        judgement(s, actor, t, btl_unit::cell(t));
    }
    for (int32_t i = 0; i < btl_chest_list.count && i < BTL_UNIT_LIST_MAX; i++)
        if (const uint8_t* chest = chr_get(btl_chest_list.ids[i]))
            if (cell_ok(btl_unit::cell(chest))) frame(kBandTarget, btl_unit::cell(chest));
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) {
            const int32_t cell = btl_cell(c, r);
            if (drawn[cell] || btl_mark_map[cell] < 1) continue;
            // A mark of 1 is drawn solid, a higher one half transparent.
            frame(kBandTarget, cell, btl_mark_map[cell] == 1 ? kSolid : kHalf);
            // A marked cell without a unit shows its frame alone.
            judgement(s, actor, chr_get(btl_unit_map[cell]), cell);
        }
    // Last, so that the buttons come after the frames and icons of the same cell.
    selector();
}

void marks_layer() {
    for (int32_t i = 0; i < btl_marked_count && i < BTL_ACT_LIST_MAX; i++)
        if (const uint8_t* u = chr_get(btl_marked_list[i]))
            if (cell_ok(btl_unit::cell(u))) frame(kBandTarget, btl_unit::cell(u));
}

// The band's rows from the hovered one, those past the field's last row left out.
template <typename Each> void band_rows(Each each) {
    // Only the row of the hovered cell matters, as the band spans the full width of the view.
    // Hovering row 2 with three rows set covers rows 2, 3 and 4.
    const int32_t aim = hovered_cell();
    if (btl_overlay.band_rows <= 0 || aim < 0) return;
    const int32_t first = aim / BTL_STRIP_COLS;
    for (int32_t r = first; r < first + btl_overlay.band_rows && r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) each(btl_cell(c, r));
}

void band_layer() {
    band_rows([](int32_t cell) {
        // A result of 0 or more means an enemy other than a chest stands there; other cells of the
        // band stay unframed.
        if (btl_cell_enemy_not_chest(cell) >= 0) frame(kBandTarget, cell);
    });
}

} // namespace

// The count of 0 is what keeps selector from drawing; the cell and the hovered index go to -1,
// meaning none.
void btl_act_sel_reset() {
    btl_act_sel = BTL_ACT_SEL{0, {0, 0}, -1, -1};
}

void btl_overlay_reset() {
    // Saved across the wipe, since losing the pointer would leave btl_overlay_release with nothing
    // to release.
    SPR_DATA* kept = btl_overlay.sprite;
    btl_overlay = BTL_OVERLAY{};
    btl_overlay.sprite = kept;
    btl_overlay.unit_info_id = btl_overlay.targets_actor = -1;
    btl_act_sel_reset();
}

void btl_overlay_create() {
    // Cleared first because btl_overlay_reset carries over whatever pointer it finds.
    btl_overlay.sprite = nullptr;
    btl_overlay_reset();
    SPR_DATA* s = spr_create();
    btl_overlay.sprite = s;
    // Without a sprite the switches still work, but no draw call comes from it.
    if (!s) return;
    s->priority = kPriority;
    s->visible = 1;
    s->draw_proc = btl_overlay_draw;
}

void btl_overlay_release() {
    spr_release(btl_overlay.sprite);
    btl_overlay.sprite = nullptr;
}

void btl_overlay_move_on() {
    btl_overlay.move_on = 1;
}
void btl_overlay_unit_info_on(int32_t unit_id) {
    btl_overlay.unit_info_on = 1;
    btl_overlay.unit_info_id = unit_id;
}
void btl_overlay_area_on() {
    btl_overlay.area_on = 1;
}
void btl_overlay_targets_on(int32_t actor_id) {
    btl_overlay.targets_on = 1;
    btl_overlay.targets_actor = actor_id;
}
void btl_overlay_marks_on() {
    btl_overlay.marks_on = 1;
}
// Sets how many rows the band has; 0 turns it off, which is why it needs no flag.
void btl_overlay_band_on(int32_t rows) {
    btl_overlay.band_rows = rows;
}

// Layers are drawn from the bottom up, so a later one covers an earlier one where they share a
// cell. The band is called without a test because it returns by itself when it has no rows.
void btl_overlay_draw(SPR_DATA* s) {
    if (btl_overlay.move_on) move_layer();
    if (btl_overlay.unit_info_on) unit_info_layer(s);
    if (btl_overlay.area_on) area_layer();
    if (btl_overlay.targets_on) targets_layer(s);
    if (btl_overlay.marks_on) marks_layer();
    band_layer();
}

// Not part of btl_overlay_draw, so its caller decides when the range appears. It needs the area
// layer on and a hovered cell, and shows the actor's full range rather than the area around the
// aim.
void btl_overlay_draw_range() {
    const uint8_t* actor = chr_get(btl_actor);
    if (!btl_overlay.area_on || hovered_cell() < 0 || !actor) return;
    btl_range_cells_build(actor, chr_active_skill(actor));
    for (int32_t i = 0; i < btl_target_cells.count; i++)
        if (btl_cell_in_view(btl_target_cells.cells[i])) frame(kBandRange, btl_target_cells.cells[i], kHalf);
}

// Frames every cell of the band, whether or not an enemy stands there, unlike band_layer.
void btl_overlay_draw_enemies() {
    band_rows([](int32_t cell) { frame(kBandArea, cell); });
}

// Healing and reviving skills show the target's HP gauge, striking ones the hit chance, and other
// classes nothing.
void btl_overlay_hit_preview(SPR_DATA* s, const uint8_t* actor, const uint8_t* target) {
    if (!actor || !target) return;
    const int32_t skill = chr_active_skill(actor);
    const int32_t cls = skl_sfx_kind(skill);
    if (cls == kClassHeal || cls == kClassRevive) {
        map_draw_hp_gauge(target, s);
        return;
    }
    if (cls != kClassStrike || !font_set_14) return;
    char text[32] = "命";
    sjis_cat_num64(text, btl_hit_chance(actor, target, skill), 3);
    std::strcat(text, "％");
    const int32_t cell = btl_unit::cell(target);
    // With no map offset, a target in column 2, row 1 gets its text at x 168, y 113.
    font_draw_text_fit(font_set_14, cell_x(cell) + kHitX, cell_y(cell) + kHitY, 255, 255, 255, kGlyph, kGlyph, 100, 100,
                       kHitW, text);
}
