// The character selection window's icon grid (layout 1): 7 x 5 cells of the list's units with their picture, name,
// marks and state, drawn at once each frame by a painter sprite.
#include "castle/castle_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/deploy.hpp"
#include "gfx/sjis_walk.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "quest/stage_build.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

// The board leaves a small rim round the cells: the grid spans x 330 to 890 and y 173 to 573, the
// board x 324 to 893 and y 170 to 577.
constexpr int32_t kBoardX = 324, kBoardY = 170, kBoardW = 569, kBoardH = 407;
constexpr int32_t kEggKind = 604;
constexpr int32_t kMark = 20, kMarkBand = 24, kSquadMarkX = 32;
constexpr int32_t kLabelW = 80, kLabelH = 28, kLabelBand = 32;
constexpr int32_t kNameStep = 14, kNameLine = 16, kNameWidth = 76, kNameShortChars = 6;

// Counts characters, not bytes, so that a two-byte character counts once when the name is centred.
int32_t chars_of(const char* text) {
    SjisWalk walk(text);
    uint32_t code = 0;
    int32_t n = 0;
    while (walk.next(&code)) n++;
    return n;
}

// A picture at its own size.
void whole(TEX_DATA* tex, int32_t x, int32_t y) {
    if (tex) sprite_draw_part(tex, 0, 0, tex->width, tex->height, x, y);
}

// Eggs share one picture whatever kind they hold. A kind with no graphics draws nothing, and the
// rest of the cell is still painted.
void picture(const uint8_t* unit, int32_t x, int32_t y) {
    const bool egg = plat::rd_u32(unit, CHR::OFF_EGG_MARK) != 0;
    const CHR_GFX* g = chr_gfx_get(egg ? kEggKind : plat::rd_i32(unit, CHR::OFF_BASE_KIND));
    if (g) sprite_draw_scaled(g->main, x, y, kGoWinCell, kGoWinCell);
}

void cell(const uint8_t* unit, int32_t x, int32_t y) {
    picture(unit, x, y);
    // The zeroed extra byte ends a name that fills its whole field.
    char name[CHR::NAME_LEN + 1] = {};
    for (uint32_t i = 0; i < CHR::NAME_LEN && unit[CHR::OFF_NAME + i]; i++)
        name[i] = static_cast<char>(unit[CHR::OFF_NAME + i]);
    const int32_t n = chars_of(name);
    // Short names are centred by half a step per character: four characters start at 40 - 28 = 12
    // pixels. Six would need 84 pixels, more than the cell, so longer names start at the left edge
    // and are held to kNameWidth.
    const int32_t nx = n < kNameShortChars ? x + kGoWinCell / 2 - 7 * n : x + 2;
    font_draw_text_fit(font_set_14, nx, y + 64, 255, 255, 255, kNameStep, kNameLine, 100, 100, kNameWidth, name);
    TEX_DATA* marks = go_win.tex[kGoImgAreaIcon];
    const int32_t category = siro_chr_category(unit);
    if (category >= 0) sprite_draw_part(marks, 0, kMarkBand * category, kMark, kMark, x + 62, y + 4);
    // Squad 0 means no squad, while category 0 is a real one with the first band. Squad 2 is cut
    // from y 48.
    const uint8_t squad = unit[CHR::OFF_GROUP];
    if (squad != 0) sprite_draw_part(marks, kSquadMarkX, kMarkBand * squad, kMark, kMark, x + 4, y + 4);
    const uint32_t state = chr_disp_state(unit);
    sprite_draw_part(go_win.tex[kGoImgChrInfo], 0, kLabelBand * static_cast<int32_t>(state), kLabelW, kLabelH, x,
                     y + 26);
    // This mark reaches above and to the left of its cell. It stays visible because those
    // neighbours are painted earlier.
    if (plat::rd_u32(unit, CHR::OFF_JOB) != 0 && plat::rd_i64(unit, CHR::OFF_JOB_POINTS) >= diff_job_point_cap())
        whole(go_win.tex[kGoImgJmax], x - 4, y - 16);
    if (genkai_unit_blocked(unit)) sprite_draw_part(go_win.tex[kGoImgFusoku], 0, 0, kGoWinCell, kGoWinCell, x, y);
    if (genkai_unit_done(unit)) whole(go_win.tex[kGoImgSumi], x, y);
    if ((state == CHR::STATE_READY || state == 1) && deploy_is_full()) whole(go_win.tex[kGoImgNizuOver], x, y - 24);
    if (plat::rd_i32(unit, CHR::OFF_UNIT_ID) == go_win_hover_id)
        sprite_draw_rect(x, y, kGoWinCell, kGoWinCell, 255, 255, 0, 128);
}

} // namespace

void go_win_grid_draw(SPR_DATA*) {
    if (go_win_layout() != 1 || go_win_over_field) return;
    sprite_draw_rect(kBoardX, kBoardY, kBoardW, kBoardH, 0, 0, 0, 255);
    // The grid scrolls by whole rows, so it starts from the page word and not from the list's
    // first entry.
    const int32_t first_row = go_win_page_word(0);
    for (int32_t n = 0; n < kGoWinGridColumns * kGoWinGridRows; n++) {
        const int32_t x = kGoWinGridX + kGoWinCell * (n % kGoWinGridColumns);
        const int32_t y = kGoWinGridY + kGoWinCell * (n / kGoWinGridColumns);
        // With seven columns, the parity of n gives a chessboard: cell 0 is light and cell 7 below
        // it dark.
        const uint8_t shade = n % 2 == 0 ? 32 : 24;
        sprite_draw_rect(x, y, kGoWinCell, kGoWinCell, shade, shade, shade, 255);
        // From row 2, cell 3 shows entry 17. Where there is no unit, the bare square remains.
        if (const uint8_t* u = go_win_unit_at(first_row * kGoWinGridColumns + n)) cell(u, x, y);
    }
}
