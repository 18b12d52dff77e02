// Drawing a pop-up: a number over its background, in one of four colours of the digit sheet, or a status mark
// whose colour sheet scrolls as it ages.
#include <algorithm>
#include <iterator>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_popup.hpp"
#include "data/skill.hpp"
#include "gfx/sprite_pool.hpp"

namespace {

constexpr int32_t kTexDigits = 0;
constexpr int32_t kTexDamageBg = 1;
constexpr int32_t kTexHealBg = 6;
constexpr int32_t kGlyphW = 18;
constexpr int32_t kGlyphH = 26;
constexpr int32_t kPointRow = 320;
constexpr int32_t kPercentRow = 352;
constexpr int32_t kScaledMax = 99999;
constexpr uint8_t kMirrorTopBottom = 2;

// Colour sheets of the status marks by the status a skill gives.
struct MarkSheet {
    int32_t tex;
    int32_t ids[12];
};
constexpr MarkSheet kMarkSheets[] = {
    {14, {9, 10, 34, 40, 41, 42, 43, 46, 63, 67, 69, 70}},
    {12, {11, 39}},
    {11, {12, 13, 65, 89, 93, 94, 95, 96, 97, 152, 153}},
    {13, {24, 33, 37, 56, 154, 155, 156, 157, 158}},
    {15, {35, 36}},
};
constexpr int32_t kMarkDefault = 10;

int32_t mark_sheet(int32_t status) {
    for (const MarkSheet& m : kMarkSheets)
        if (status != 0 && std::find(std::begin(m.ids), std::end(m.ids), status) != std::end(m.ids)) return m.tex;
    return kMarkDefault;
}

int32_t colour_column(uint32_t type) {
    switch (type) {
    case kPopupHpDamage:
        return 0;
    case kPopupHpHeal:
        return 1;
    case kPopupMpDamage:
        return 2;
    default:
        return 3;
    }
}

// The n-th glyph sprite: the eight records after the background, then the extra ones.
SPR_DATA* glyph(BTL_POPUP* p, int32_t n) {
    if (n + 1 < kPopupSprites) return p->sprites[n + 1];
    n -= kPopupSprites - 1;
    return n < kPopupExtraSprites ? p->extra[n] : nullptr;
}

void put(SPR_DATA* s, int32_t src_x, int32_t src_y, int32_t w, int32_t x, int32_t y, int32_t priority) {
    if (!s) return;
    spr_setup(s, btl_eff_tex[kTexDigits], x, y, src_x, src_y, w, kGlyphH, priority);
    s->visible = 1;
}

void draw_number(BTL_POPUP* p) {
    const int32_t pri = 55 + 2 * static_cast<int32_t>(p->line);
    if (SPR_DATA* bg = p->sprites[0]) {
        const bool damage = p->type == kPopupHpDamage || p->type == kPopupMpDamage;
        spr_set_texture(bg, btl_eff_tex[damage ? kTexDamageBg : kTexHealBg]);
        spr_fit_texture(bg);
        bg->x = p->x + 40;
        bg->y = p->y + 6;
        bg->priority = pri;
        bg->visible = 1;
    }
    const int32_t col = 32 * colour_column(p->type);
    const int32_t top = p->y + 26;
    auto digit = [&](SPR_DATA* s, int32_t d, int32_t x) { put(s, col + 8, 32 * d, kGlyphW, x, top, pri + 1); };

    if (p->scaled) {
        const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(p->value, 0, kScaledMax));
        const int32_t q = p->x + 136 - (v >= 100 && v <= 999 ? 13 : 0);
        put(glyph(p, 0), col, kPercentRow, 32, q - 18, top, pri + 1);
        digit(glyph(p, 1), v % 10, q - 29);
        digit(glyph(p, 2), v / 10 % 10, q - 44);
        put(glyph(p, 3), col + 8, kPointRow, kGlyphW, q - 56, top, pri + 1);
        digit(glyph(p, 4), v / 100 % 10, q - 67);
        if (v >= 1000) digit(glyph(p, 5), v / 1000 % 10, q - 82);
        if (v >= 10000) digit(glyph(p, 6), v / 10000 % 10, q - 97);
        return;
    }
    // The digits of the magnitude from the right; a minus sign counts in the length but the sheet has no glyph
    // for it, so its place stays empty.
    const bool negative = p->value < 0;
    uint64_t m = negative ? 0 - static_cast<uint64_t>(p->value) : static_cast<uint64_t>(p->value);
    int32_t digits = 0;
    for (uint64_t t = m; digits == 0 || t != 0; t /= 10) digits++;
    const int32_t n = digits + (negative ? 1 : 0);
    const int32_t s = n < 5 ? 16 : 15;
    const int32_t r = p->x + 112 + (s / 2) * n - 14;
    for (int32_t k = 0; k < digits; k++, m /= 10) digit(glyph(p, k), static_cast<int32_t>(m % 10), r - s * (k + 1));
}

void draw_mark(BTL_POPUP* p) {
    SPR_DATA* s = p->sprites[0];
    if (!s) return;
    const int32_t sheet = mark_sheet(skl_power_kind(static_cast<int32_t>(p->scaled)));
    spr_setup(s, btl_eff_tex[sheet], p->x, p->y, 0, p->age * 75 / 100, 128, 80, 55);
    s->w = 80;
    s->h = 80;
    s->blend = 2;
    s->a = 255;
    s->mirror = p->type == kPopupStatus2 ? kMirrorTopBottom : 0; // the second form runs the other way
    s->visible = 1;
}

} // namespace

void btl_popup_step(BTL_POPUP* p) {
    if (p->status)
        draw_mark(p);
    else
        draw_number(p);
}
