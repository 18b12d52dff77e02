// What the set-up screen draws: the formation cells with their units, each group's count, the target map's
// preview with the party on its start cells, and the information box.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/num_draw.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/haken_clock.hpp"
#include "quest/haken_power.hpp"
#include "quest/map_image_names.hpp"
#include "quest/map_tables.hpp"
#include "quest/quest_sortie.hpp"
#include "quest/screens/btl_setup.hpp"
#include "quest/screens/btl_setup_parts.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

BTL_SETUP_SCREEN& S = btl_setup_screen;

constexpr int32_t kCell = 80, kEggKind = 604;
constexpr int32_t kNameX = 0, kNameY = 0, kWakuX = 148, kWakuY = 72;
constexpr int32_t kPreviewTop = 60, kPreviewRows = 7, kMapColumns = 16;
// A map cell holding 716 + k is a start cell for formation slot k; code 718, for example, is where
// the unit in slot 2 stands.
constexpr int32_t kStartCode = 716;
constexpr uint8_t kDim = 110;
// The digit sheet: large digits 12 x 16 in its first band, small ones 8 x 10 in the band below.
constexpr int32_t kBigW = 12, kBigH = 16, kSmallW = 8, kSmallH = 10, kSmallY = 16;
constexpr int32_t kGroupX = 172, kGroupW = 16, kReadyY = 28, kCapacityY = 52;

bool battle_purpose() {
    return btl_setup_purpose == kSortieQuest || btl_setup_purpose == kSortieTizu;
}

// Goes by the state shown to the player, so a unit in the shown-training state counts as ready
// here. The map preview tests the stored state instead, and the two can dim the same unit
// differently.
bool shown_ready(const uint8_t* u) {
    const uint32_t d = chr_disp_state(u);
    return d == CHR::STATE_READY || d == CHR::STATE_SHOWN_TRAINING;
}

// Draws through a temporary sprite on the stack, so nothing stays behind in the sprite pool. The
// 80 x 80 size is set after the fit to the texture so that the cell size is the one that stands. A
// unit whose egg mark is not zero gets the picture of kind 604 in place of its own, and a kind
// without a loaded picture draws nothing.
void unit_picture(const uint8_t* u, int32_t x, int32_t y, bool dim) {
    const bool egg = plat::rd_u32(u, CHR::OFF_EGG_MARK) != 0;
    const CHR_GFX* g = chr_gfx_get(egg ? kEggKind : plat::rd_i32(u, CHR::OFF_BASE_KIND));
    if (!g || !g->main) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, g->main);
    spr_fit_texture(&s);
    s.x = x, s.y = y, s.w = s.h = kCell;
    if (dim) s.r = s.g = s.b = kDim;
    spr_draw(&s);
}

// The stage the target is fought on: the quest's, or the treasure map's.
int32_t target_stage() {
    // For a quest sortie the target is a quest's id; for any other purpose it is looked up as a
    // treasure map's id, and a map that is not found gives stage 0.
    if (btl_setup_purpose == kSortieQuest) return quest_stage_of(btl_setup_target);
    const uint8_t* map = tizu_find(btl_setup_target);
    return map ? plat::rd_u16(map, TIZU::OFF_STAGE) : 0;
}

} // namespace

// Cells run down the first column (0-4), then down the second (5-9): cell 7 lies at x = 152 + 80 *
// 1 = 232, y = 80 + 80 * 2 = 240. Drawing, pointer test and drag snapping share this formula.
void btl_setup_cell_pos(int32_t cell, int32_t* x, int32_t* y) {
    *x = 152 + kCell * (cell / 5);
    *y = 80 + kCell * (cell % 5);
}

// The result points into one static buffer that the next call overwrites, so use it at once or
// copy it.
const char* btl_setup_view_label(int32_t stage) {
    static char label[40];
    const char* name = map_image_name(map_para_layer(stage_map_id(stage), 0));
    // Only the maps of the ordinary stages ("E_D_nn", "E_D_SP") have a view.
    if (!name || std::strncmp(name, "E_D_", 4) != 0) return nullptr;
    // The four characters "E_D_" are dropped from the name and "E_" is part of the format:
    // "E_D_07" gives "CID_VIEW_MAP_E_07".
    std::snprintf(label, sizeof(label), "CID_VIEW_MAP_E_%s", name + 4);
    return label;
}

// The old picture is released before the purpose is tested, so a change to a dispatch or an
// exploration leaves no preview from the earlier target. A stage without a label also leaves it
// null.
void btl_setup_preview_load() {
    tex_release(S.preview);
    S.preview = nullptr;
    if (!battle_purpose()) return;
    if (const char* label = btl_setup_view_label(target_stage())) S.preview = tex_load(label);
}

// Later parts cover earlier ones: the headings and frame, then for each cell its square, its unit
// and the band over the unit's bottom 12 pixels. Empty slots stop after the square.
void btl_setup_cells_draw(SPR_DATA*) {
    sprite_draw_part(S.tex[kSetupImgName], 0, 0, picture_width(S.tex[kSetupImgName]),
                     picture_height(S.tex[kSetupImgName]), kNameX, kNameY);
    sprite_draw_part(S.tex[kSetupImgWakuBg], 0, 0, picture_width(S.tex[kSetupImgWakuBg]),
                     picture_height(S.tex[kSetupImgWakuBg]), kWakuX, kWakuY);
    if (battle_purpose())
        sprite_draw_part(S.tex[kSetupImgMapView], 0, 0, kSetupViewW, kSetupViewH, kSetupViewX, kSetupViewY);
    for (int32_t cell = 0; cell < kSetupCells; cell++) {
        int32_t x = 0, y = 0;
        btl_setup_cell_pos(cell, &x, &y);
        sprite_draw_part(S.tex[btl_setup_slot_valid(cell) ? kSetupImgMasuOn : kSetupImgMasuOff], 0, 0, kCell, kCell, x,
                         y);
        const uint8_t* u = btl_setup_slot_unit(btl_setup_group, cell);
        if (!u) continue;
        unit_picture(u, x, y, !shown_ready(u));
        // The limit-break quest on offer: a red band on a unit it keeps out, a blue one on a unit that has done it.
        if (genkai_unit_blocked(u)) sprite_draw_rect(x, y + kCell - 12, kCell, 12, 255, 40, 40, 200);
        // Uses the same rectangle as the red band, so a unit that meets both tests shows mainly
        // blue.
        if (genkai_unit_done(u)) sprite_draw_rect(x, y + kCell - 12, kCell, 12, 40, 80, 255, 200);
    }
}

// Each group has a 16-pixel column, and x is its middle: group 2 gives 172 + 32 + 8 = 212. The
// upper number differs by group, while the capacity below it is one value shared by all groups.
void btl_setup_counts_draw(SPR_DATA*) {
    TEX_DATA* digits = S.tex[kSetupImgInfoKaz];
    for (int32_t g = 0; g < kSetupGroups; g++) {
        const int32_t x = kGroupX + kGroupW * g + kGroupW / 2;
        num_draw_a(1, 1, btl_setup_group_ready_count(g), digits, kSmallW, kSmallH, kSmallW, kSmallY, x, kReadyY);
        num_draw_a(1, 1, btl_setup_capacity, digits, kSmallW, kSmallH, kSmallW, kSmallY, x, kCapacityY);
    }
}

// Lays the chosen group's units over the stage picture at the places the map gives them. Map row 0
// is skipped and row 1 starts at y = 60, so column 3 of row 2 is drawn at x = 240, y = 140.
void btl_setup_preview_draw(SPR_DATA*) {
    if (S.preview)
        sprite_draw_part(S.preview, 0, 0, picture_width(S.preview), picture_height(S.preview), 0, kPreviewTop);
    const int32_t stage = target_stage();
    for (int32_t row = 1; row <= kPreviewRows; row++)
        for (int32_t col = 0; col < kMapColumns; col++) {
            const int32_t k = map_haiti_at(stage, col, row) - kStartCode;
            // Start cells beyond the party's capacity stay unmarked even when the map has them,
            // and the slot bound keeps k within the formation.
            if (k < 0 || k >= btl_setup_capacity || k >= kFormationSlots) continue;
            const int32_t x = kCell * col, y = kPreviewTop + kCell * (row - 1);
            sprite_draw_part(S.tex[kSetupImgMasuOn], 0, 0, kCell, kCell, x, y);
            const uint8_t* u = btl_setup_slot_unit(btl_setup_group, k);
            if (u)
                unit_picture(u, x, y, !(btl_setup_unit_free(u) && plat::rd_u32(u, CHR::OFF_STATE) == CHR::STATE_READY));
        }
}

// The background and title are drawn for every purpose; the figures follow only for a dispatch or
// an exploration that registers and whose map is found.
void btl_setup_info_draw(WIN_DATA* surface, WAKU_WINDOW*) {
    TEX_DATA* bg = S.tex[kSetupImgInfoBg];
    sprite_draw_part(bg, 0, 0, picture_width(bg), picture_height(bg), 0, 0);
    TEX_DATA* title = S.tex[kSetupImgInfoName];
    sprite_draw_part(title, 0, 0, picture_width(title), picture_height(title), 8, 6);
    const bool haken = btl_setup_purpose == kSortieHaken;
    if (!haken && btl_setup_purpose != kSortieTansaku) return;
    // Runs at every drawing of the box, ahead of the read of the run map's id below, from which
    // all the figures are taken.
    if (!(haken ? haken_register() : tansaku_register())) return;
    const int32_t id = sys_para ? plat::rd_i32(sys_para, SP::OFF_RUN_MAP) : 0;
    const uint8_t* map = tizu_find(id);
    if (!map) return;
    TEX_DATA* digits = S.tex[kSetupImgInfoKaz];
    // Each unit label starts two pixels to the right of the x given to its number (300 and 302,
    // 100 and 102), so move the two together.
    auto number = [&](int64_t v, int32_t x, int32_t y) { num_draw_a(7, 3, v, digits, kBigW, kBigH, kBigW, 0, x, y); };
    auto label = [&](const char* text, int32_t x, int32_t y) {
        font_draw_text(surface, 16, x, y, 120, 255, 255, 255, 255, text, 0);
    };
    label("戦力", 12, 42);
    number(haken ? tizu_party_power(map) : tizu_party_power_explore(map), 180, 42);
    number(haken ? haken_power_pct(map) : tansaku_power_pct(map), 300, 42);
    label("％", 302, 42);
    number(haken ? haken_minutes(id) : tansaku_minutes(id), 100, 74);
    label("分", 102, 74);
    number(haken ? haken_turns(id) : tansaku_turns(id), 200, 74);
    label("ターン", 202, 74);
    number(haken ? haken_advances(id) : tansaku_advances(id), 290, 74);
    label("前進", 292, 74);
}
