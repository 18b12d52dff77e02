// The panel body: the board of the unit's kind of panel, its stats, HP and MP with their gauges; the battle digits.
#include <algorithm>

#include "battle/scene/btl_gauge.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_para_layout.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

constexpr int32_t kGlyphW = 8, kGlyphH = 14, kDigitRow = 16, kNegativeColumn = 32;
constexpr int32_t kBoardH = 102;
constexpr int32_t kOwnW = 448, kWideW = 640, kPartyW = 570, kPartyWideW = 518;
// Numbers wider than this are squeezed (six digits fit).
constexpr int32_t kStatW = 48, kMpSqueezeW = 26;
constexpr int64_t kMpSqueezeFrom = 1000;

// (stat, x, y): the number ends at x; stat -1 is the level.
struct StatPlace {
    int32_t stat, x, y;
};
constexpr StatPlace kStats[] = {
    {-1, 131, 25}, {13, 131, 44}, {14, 131, 63}, {12, 182, 25}, {15, 182, 44}, {16, 182, 63},
    {2, 274, 6},   {4, 274, 25},  {5, 274, 44},  {8, 274, 63},  {3, 357, 6},   {6, 357, 25},
    {7, 357, 44},  {9, 357, 63},  {17, 309, 82}, {10, 357, 82},
};
// Where HP and MP stand on the bottom row (each number ends at its x), and the gauges under the portrait.
constexpr int32_t kMpX = 133, kMpMaxX = 170, kHpX = 236, kHpMaxX = 273, kHpMpY = 82;
constexpr int32_t kStageExpX = 474, kStageExpY = 64, kStageGoldY = 83;
constexpr int32_t kGaugeX = 4, kHpGaugeY = 85, kMpGaugeY = 93;
constexpr int32_t kGaugeW = 78, kGaugeH = 7, kHpFrameRow = 8, kMpFrameRow = 24, kHpFillRow = 0, kMpFillRow = 16;

// The battle digits ending at `right`: digit d down the sheet at 16 d, its own column for a negative value;
// squeezed evenly into max_w pixels when wider (0: never).
void digits(int64_t value, int32_t right, int32_t y, int32_t max_w) {
    TEX_DATA* sheet = btl_ui_tex[kBtlTexParaKaz];
    if (!sheet) return;
    const int32_t column = value < 0 ? kNegativeColumn : 0;
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int32_t cells[20], n = 0;
    do {
        cells[n++] = static_cast<int32_t>(m % 10);
        m /= 10;
    } while (m != 0);
    const bool squeeze = max_w > 0 && n * kGlyphW > max_w;
    for (int32_t k = 0; k < n; k++) {
        SPR_DATA s{};
        spr_reset(&s);
        spr_set_texture(&s, sheet);
        sprite_cut(&s, column, kDigitRow * cells[k], kGlyphW, kGlyphH);
        if (squeeze) {
            // Equal places of hundredths of a pixel, the last digit in the rightmost.
            const int64_t per = int64_t{max_w} * 100 / n;
            const int32_t from = static_cast<int32_t>((n - 1 - k) * per / 100);
            const int32_t to = static_cast<int32_t>((n - k) * per / 100);
            s.x = right - max_w + from, s.w = to - from, s.filter = 1;
        } else {
            s.x = right - (k + 1) * kGlyphW;
        }
        s.y = y;
        spr_draw(&s);
    }
}

TEX_DATA* board_of(int32_t variant, int32_t mode, const uint8_t* unit, int32_t* width) {
    if (mode == kPanelParty) {
        *width = kPartyW;
        const bool hovered = plat::rd_i32(unit, CHR::OFF_UNIT_ID) == go_win_hover_id;
        return go_win.tex[hovered ? kGoImgChr3 : kGoImgChr2];
    }
    if (mode == kPanelWide) {
        *width = kPartyWideW;
        return go_win.tex[kGoImgChrW];
    }
    *width = variant == kPanelOwn ? kOwnW : kWideW;
    return go_win.tex[variant == kPanelEnemy ? kGoImgTeki : variant == kPanelOther ? kGoImgEtc : kGoImgChr];
}

void gauge(int32_t x, int32_t y, int32_t frame_row, int32_t fill_row, int64_t value, int64_t max) {
    TEX_DATA* sheet = btl_ui_tex[kBtlTexBgBtlPara];
    sprite_draw_part(sheet, 0, frame_row, kGaugeW, kGaugeH, x, y);
    sprite_draw_part(sheet, 0, fill_row, static_cast<int32_t>(2 + btl_gauge_fill(value, max)), kGaugeH, x, y);
}

} // namespace

void btl_num_draw(int64_t value, int32_t x, int32_t y) {
    digits(value, x, y, 0);
}

void btl_panel_body_draw(const uint8_t* unit, int32_t x, int32_t y, int32_t variant, int32_t mode) {
    if (!unit) return;
    int32_t width = 0;
    TEX_DATA* board = board_of(variant, mode, unit, &width);
    sprite_draw_part(board, 0, 0, width, kBoardH, x, y);
    if (variant == kPanelOther) return;

    const uint32_t stats = mode == kPanelBattle ? CHR::OFF_BATTLE : CHR::OFF_FINAL;
    for (const StatPlace& p : kStats) {
        const int64_t v = p.stat < 0 ? plat::rd_i64(unit, CHR::OFF_LEVEL) : plat::rd_i64(unit, stats + 8 * p.stat);
        const bool fitted = p.stat < 0 || (p.stat >= 2 && p.stat <= 9);
        digits(v, x + p.x, y + p.y, fitted ? kStatW : 0);
    }
    const int64_t hp = plat::rd_i64(unit, CHR::OFF_HP), mp = plat::rd_i64(unit, CHR::OFF_MP);
    const int64_t max_hp = plat::rd_i64(unit, CHR::OFF_FINAL), max_mp = plat::rd_i64(unit, CHR::OFF_FINAL + 8);
    auto hp_mp = [&] {
        btl_num_draw(hp, x + kHpX, y + kHpMpY);
        btl_num_draw(max_hp, x + kHpMaxX, y + kHpMpY);
        // MP of four digits or more is squeezed into the room of three.
        digits(mp, x + kMpX, y + kHpMpY, mp >= kMpSqueezeFrom ? kMpSqueezeW : 0);
        digits(max_mp, x + kMpMaxX, y + kHpMpY, max_mp >= kMpSqueezeFrom ? kMpSqueezeW : 0);
    };
    if (mode == kPanelGauges) {
        hp_mp();
        return;
    }
    if (variant == kPanelEnemy) {
        digits(plat::rd_i64(unit, CHR::OFF_STAGE_EXP), x + kStageExpX, y + kStageExpY, kStatW);
        digits(plat::rd_i64(unit, CHR::OFF_STAGE_GOLD), x + kStageExpX, y + kStageGoldY, kStatW);
    }
    hp_mp();
    if (plat::rd_u32(unit, CHR::OFF_STATE) == CHR::STATE_RESTING) return;
    gauge(x + kGaugeX, y + kHpGaugeY, kHpFrameRow, kHpFillRow, hp, max_hp);
    gauge(x + kGaugeX, y + kMpGaugeY, kMpFrameRow, kMpFillRow, mp, max_mp);
}
