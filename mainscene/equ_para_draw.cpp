// The character page's status painter, drawn straight onto the screen each frame: the face and name, the stats or
// the records view, the learnable-skill preview, a monster's generation and levels, the chance to act again and
// the experience rate; and the digit-sheet number drawing it shares with the records screen.
#include <algorithm>
#include <cstring>

#include "battle/rules/btl_chances.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/num_draw.hpp"
#include "data/skill.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

using namespace PARA_SHEET;

// The stats view's rows, and the resistance indexes of its attribute column.
constexpr int32_t kStatRows[23] = {0, 1, 2, 4, 5, 3, 6, 7, 8, 9, 13, 14, 12, 10, 17, 15, 16, 27, 25, 23, 29, 11, 22};
// Indexes 0, 14, 15, 16 and 25 get no row in this column. The loop in draw_stats runs to a literal
// 26, so the list and that bound must change together.
constexpr int32_t kResistRows[26] = {6,  7,  8,  9,  10, 11, 12, 1,  2,  3,  4,  5,  13,
                                     17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};
// The records view's rows (17, times copied, has none).
constexpr int32_t kRecordRows[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20};
// Holds generation and gained levels to eight digits. At the 6-pixel step these take 48 pixels,
// from 1144 to 1192.
constexpr int64_t kMonsterCap = 99999999;

// Read afresh for each piece; cut draws nothing while it is null.
TEX_DATA* sheet() {
    return equ_win_tex.para2_moji;
}

// The piece is scaled when the source and target sizes differ, which is how para_num_draw narrows
// its 9-pixel digits to 6.
void cut(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t x, int32_t y, int32_t w, int32_t h) {
    TEX_DATA* t = sheet();
    if (!t) return;
    SPR_DATA s{};
    spr_reset(&s);
    spr_set_texture(&s, t);
    s.src_x = sx, s.src_y = sy, s.src_w = sw, s.src_h = sh;
    s.w = w, s.h = h;
    s.x = x, s.y = y;
    spr_draw(&s);
}

// No texture is set, so the sprite is a plain black bar and the source size merely mirrors the
// target size.
void rect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t a) {
    SPR_DATA s{};
    spr_reset(&s);
    s.x = x, s.y = y, s.w = s.src_w = w, s.h = s.src_h = h;
    s.r = s.g = s.b = 0, s.a = a;
    spr_draw(&s);
}

// Draws nothing while the font is not there, and takes a null string as an empty one, so callers
// can pass table entries unchecked.
void text(int32_t x, int32_t y, int32_t width, const char* t) {
    FONT_SET* f = font_set_14;
    if (f) font_draw_text_fit(f, x, y, 255, 255, 255, 14, 14, 100, 100, width, t ? t : "");
}

// The prefix and the digits share the 96 bytes of buf, so `before` has to stay short.
void full_width(int32_t x, int32_t y, int32_t width, int64_t v, const char* before = "") {
    char buf[96] = "";
    std::strcat(buf, before);
    sjis_cat_num64(buf, v, 0);
    text(x, y, width, buf);
}

// The name is copied because a field filled to NAME_LEN has no terminator of its own. The buffer
// is static: the next call overwrites the result, so use it before asking for another name.
const char* unit_name(const uint8_t* u) {
    static char name[CHR::NAME_LEN + 1];
    std::memcpy(name, u + CHR::OFF_NAME, CHR::NAME_LEN);
    name[CHR::NAME_LEN] = 0;
    return name;
}

// The sign of v picks the sheet row here; callers that want another row call para_num_draw
// themselves.
void num(int64_t v, int32_t x, int32_t y, int32_t style) {
    para_num_draw(v, x, y, para_sheet_row(v), style);
}

// Each row shows three columns: the job base (or, from level 1,000 on, a share), the flat bonus
// and the percent bonus. equ_para_base returns 0 for stats from 10 up, so their first column reads
// zero in both forms.
void draw_stats(uint8_t* u) {
    const bool high = plat::rd_i64(u, CHR::OFF_LEVEL) >= 1000;
    for (int32_t i = 0; i < 23; i++) {
        const int32_t k = kStatRows[i], y = 153 + 16 * i;
        const uint32_t o = 8 * static_cast<uint32_t>(k);
        const int64_t b = equ_para_base(u, k);
        if (!high) {
            num(b, 1010, y, 1);
        } else {
            // As the table has it: an unsigned share of the computed stat above the base.
            const uint64_t diff = static_cast<uint64_t>(plat::rd_i64(u, CHR::OFF_BASE + o)) - static_cast<uint64_t>(b);
            // With a base of 500 and a computed stat of 2,500, diff is 2,000 and the share 500 *
            // 100 / 2,000 = 25. A computed stat just below the base wraps diff to a huge number
            // and the share drops to 0; an equal one must be caught before the division.
            const uint64_t share = diff == 0 ? 0 : static_cast<uint64_t>(b) * 100 / diff;
            num(static_cast<int64_t>(share), 1012, y, 3);
        }
        // A negative bonus goes in as its magnitude, with the minus row and style 2 named
        // outright, since num would pick the row from the now positive value. INT64_MIN has no
        // positive counterpart, so INT64_MAX stands for it.
        const int64_t bonus = plat::rd_i64(u, CHR::OFF_FLAT_ADD + o);
        if (bonus < 0)
            para_num_draw(bonus == INT64_MIN ? INT64_MAX : -bonus, 1052, y, ROW_MINUS, 2);
        else
            num(bonus, 1052, y, 1);
        // The two percentages are shown as the change from 100: 100 and 30 give 30, 80 and 0 give
        // -20. The clamped sums keep extreme values from overflowing.
        const int64_t rate = add_clamp64(
            add_clamp64(plat::rd_i64(u, CHR::OFF_BASE_PCT + o), plat::rd_i64(u, CHR::OFF_PCT_ADD + o)), -100);
        num(rate, 1096, y, 3);
    }
    // Three numbers per row from equ_para_resist: the distance from 100, the flat part and the
    // class multiplier.
    for (int32_t i = 0; i < 26; i++) {
        const EQU_RESIST_ROW r = equ_para_resist(u, kResistRows[i]);
        const int32_t y = 153 + 16 * i;
        num(r.shown, 1189, y, 0);
        num(r.second, 1231, y, 2);
        num(r.multiplier, 1273, y, 5);
    }
    // Must come before the count and lists are read. It returns early while unit id and level are
    // unchanged, so calling it every frame is cheap.
    chr_learnable_build(u);
    full_width(1038, 526, 56, chr_learnable_count, "残り");
    // The y bound leaves room for two entries, at 547 and 563, while the count above covers the
    // whole list.
    for (int32_t i = 0, y = 547; i < chr_learnable_count && y < 579; i++, y += 16) {
        cut(MARK_X, MARK_Y, MARK, MARK, 922, y, MARK, MARK);
        num(chr_learnable_levels[i], 934 + 27, y, 0);
        text(964, y, 129, skl_name_fwd(chr_learnable_ids[i]));
    }
}

// Bars are 18 high at a pitch of 19, which leaves a one-pixel gap, and their alpha alternates to
// tell neighbours apart.
void draw_records(const uint8_t* u) {
    for (int32_t i = 0; i < 20; i++) {
        const int32_t y = 132 + 19 * i, index = kRecordRows[i];
        rect(924, y, 350, 18, i % 2 == 0 ? 0x80 : 0x40);
        text(924, y, 256, kiroku_label_tbl[index]);
        full_width(1156, y, 120, chr_record_value(u, index));
    }
}

// Five placeholder pieces ending at x.
void pieces(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= 5; i++) cut(PIECE_X, ROW_ZERO, 9, GLYPH_H, x - 9 * i, y, 9, GLYPH_H);
}

} // namespace

// Zero has a row of its own, apart from the positive and negative ones.
int32_t para_sheet_row(int64_t value) {
    return value == 0 ? ROW_ZERO : value > 0 ? ROW_PLUS : ROW_MINUS;
}

// Draws right to left from x. Style 0 is bare digits, 1 a leading sign, 2 a leading minus cell
// unless the value is zero, 5 a trailing sign; 3 and 4 are 1 and 2 with the trailing sign added.
void para_num_draw(int64_t value, int32_t x, int32_t y, int32_t row, int32_t style) {
    const int32_t chars = digits_i64(value);
    const int32_t positions = chars + (style == 1 || style == 2 ? 1 : 0);
    // 12345 in style 1 has six positions, so it steps by 6 with glyphs squeezed to 6. Five
    // positions step by 8 but keep 9-pixel glyphs, which overlap by one pixel.
    const int32_t step = positions >= 6 ? 6 : positions == 5 ? 8 : 9;
    const int32_t glyph = step == 6 ? 6 : 9;
    if (style >= 3 && style <= 5) {
        cut(SIGN_AFTER * CELL, row, SIGN_AFTER_W, GLYPH_H, x - SIGN_AFTER_W, y, SIGN_AFTER_W, GLYPH_H);
        x -= SIGN_AFTER_W;
    }
    // Negating as unsigned gives the right magnitude even for INT64_MIN. The do loop below runs at
    // least once, so zero still draws a digit.
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    int32_t left = x;
    do {
        left -= step;
        cut(static_cast<int32_t>(m % 10) * CELL, row, 9, GLYPH_H, left, y, glyph, GLYPH_H);
        m /= 10;
    } while (m != 0);
    if (style == 1 || style == 3)
        cut(SIGN_BEFORE * CELL, row, 9, GLYPH_H, left - step, y, glyph, GLYPH_H);
    else if ((style == 2 || style == 4) && value != 0)
        cut(SIGN_MINUS * CELL, row, 9, GLYPH_H, left - step + 2, y, glyph, GLYPH_H);
}

// Reads the shown character anew on each call and draws nothing without one.
void equ_para_draw(SPR_DATA*) {
    uint8_t* u = equ_win_chr();
    if (!u) return;
    const int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
    SPR_DATA face{};
    spr_reset(&face);
    if (equ_face_set(&face, u, kind, 921, 29)) spr_draw(&face);
    text(984, 112, 256, unit_name(u));
    if (equ_para_view)
        draw_records(u);
    else
        draw_stats(u);
    if (!kind_is_human(kind)) {
        num(std::min(plat::rd_i64(u, CHR::OFF_GENERATION), kMonsterCap), 1192, 33, 0);
        // Levels gained since creation. Only the upper end is capped, so a level below the
        // creation level would show its magnitude in the minus row, as style 0 has no sign.
        const int64_t grown = sub_clamp64(plat::rd_i64(u, CHR::OFF_LEVEL), plat::rd_i64(u, CHR::OFF_CREATION_LEVEL));
        num(std::min(grown, kMonsterCap), 1192, 52, 0);
    } else {
        pieces(1192, 33);
        pieces(1192, 52);
    }
    num_draw_c(btl_again_chance(u), sheet(), 71);
    num_draw_c(chr_exp_rate(u), sheet(), 90);
}
