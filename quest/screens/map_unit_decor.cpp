// A unit's decorations on the strip: its HP and MP bars, the name plate of its selected skill, and the labels of
// its statuses.
#include <algorithm>
#include <cstring>

#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/scene/btl_gauge.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_para_layout.hpp"
#include "data/skill.hpp"
#include "platform/bytes.hpp"
#include "quest/screens/map_draw.hpp"
#include "quest/screens/map_status_labels.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

constexpr int32_t kCell = 80;
// Pieces of the label sheet: the bar frames (HP, MP), the fills (HP, MP) and the plate.
constexpr int32_t kFrameW = 78, kFrameH = 8, kFillH = 7;
constexpr int32_t kHpFrameRow = 8, kMpFrameRow = 24, kHpFillRow = 0, kMpFillRow = 16;
constexpr int32_t kPlateRow = 48, kPlateH = 20;
constexpr int32_t kGlyph = 14;
constexpr int32_t kPlateTextW = 78;

void bar(int32_t x, int32_t y, int32_t frame_row, int32_t fill_row, int64_t value, int64_t max) {
    TEX_DATA* sheet = btl_ui_tex[kBtlTexBgBtlPara];
    const int64_t len = btl_gauge_fill(value, max);
    sprite_draw_part(sheet, 0, frame_row, kFrameW, kFrameH, x, y);
    sprite_draw_part(sheet, 0, fill_row, static_cast<int32_t>(len + 2), kFillH, x, y);
}

// Double-byte characters of a Shift-JIS text (a single-byte character counts as one too).
int32_t sjis_chars(const char* text) {
    int32_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; n++)
        p += ((*p >= 0x81 && *p <= 0x9f) || (*p >= 0xe0 && *p <= 0xfc)) && p[1] ? 2 : 1;
    return n;
}

void text(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, int32_t width, const char* s) {
    if (!font_set_14 || !s || !*s) return;
    font_draw_text_fit(font_set_14, x, y, r, g, b, kGlyph, kGlyph, 100, 100, width, s);
}

struct Shown {
    const char* const* names;
    bool good;
    int32_t level;
};

} // namespace

void map_draw_hp_gauge(const uint8_t* u, SPR_DATA*) {
    if (!u) return;
    const int32_t x = map_unit_x(u) + 1, y = map_unit_y(u);
    bar(x, y + 64, kHpFrameRow, kHpFillRow, plat::rd_i64(u, CHR::OFF_HP), plat::rd_i64(u, CHR::OFF_FINAL));
    bar(x, y + 72, kMpFrameRow, kMpFillRow, plat::rd_i64(u, CHR::OFF_MP), plat::rd_i64(u, CHR::OFF_FINAL + 8));
}

void map_draw_name_plate(const uint8_t* u, SPR_DATA*) {
    if (!u) return;
    const int32_t x = map_unit_x(u), y = map_unit_y(u);
    sprite_draw_part(btl_ui_tex[kBtlTexBgBtlPara], 0, kPlateRow, kCell, kPlateH, x, y);
    const int32_t skill = plat::rd_i32(u, CHR::OFF_SEL_SKILL);
    const char* name = skl_name(skill);
    if (!name || !*name) return;
    char kept[64];
    std::strncpy(kept, name, sizeof(kept) - 1);
    kept[sizeof(kept) - 1] = 0;
    // Centred by its length: 31 pixels in for one character, 7 less for each further one.
    const int32_t n = sjis_chars(kept);
    const int32_t in = n >= 1 && n <= 5 ? 31 - 7 * (n - 1) : 1;
    const bool usable = btl_skill_usable(u, skill);
    const uint8_t v = usable ? 255 : 128;
    text(x + in, y + 3, v, v, v, kPlateTextW - (in - 1), kept);
}

void map_draw_status_icons(const uint8_t* u, SPR_DATA*) {
    if (!u) return;
    // The unit's statuses in one walk over its list.
    bool has[256] = {};
    int32_t tension_level = 0;
    const uint32_t count = std::min<uint32_t>(plat::rd_u32(u, CHR::OFF_STATUS_COUNT), CHR::STATUS_MAX);
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* e = u + CHR::OFF_STATUS + STATUS::SIZE * i;
        if (e[STATUS::OFF_ID] == 0 || e[STATUS::OFF_EXPIRED] != 0) continue;
        has[e[STATUS::OFF_ID]] = true;
        if (e[STATUS::OFF_ID] == kStatusTension && !tension_level) tension_level = e[STATUS::OFF_LEVEL];
    }
    has[kStatusPoison] = has[kStatusPoison] || has[kStatusDeadlyPoison]; // both poisons show as one

    Shown shown[32];
    int32_t n = 0;
    auto collect = [&](const MAP_STATUS_LABEL* list, int32_t size, bool good) {
        for (int32_t i = 0; i < size && n < 32; i++)
            if (has[list[i].status])
                shown[n++] = {list[i].name, good, list[i].status == kStatusTension ? tension_level : 0};
    };
    collect(map_status_good, map_status_good_count, true);
    collect(map_status_bad, map_status_bad_count, false);
    if (n == 0) return;

    // Crowded: five a row of short names; fuller: two a row of middle names; else one a row of long names.
    const int32_t per_row = n >= 7 ? 5 : n >= 4 ? 2 : 1;
    const int32_t column = n >= 7 ? 14 : n >= 4 ? 35 : 70;
    const int32_t form = n >= 7 ? 0 : n >= 4 ? 1 : 2;
    const int32_t x0 = map_unit_x(u) + 5, y0 = map_unit_y(u) + 17;
    for (int32_t i = 0; i < n; i++) {
        char label[48];
        std::strncpy(label, shown[i].names[form], sizeof(label) - 1);
        label[sizeof(label) - 1] = 0;
        if (shown[i].level >= 1 && shown[i].level <= 4)
            std::strncat(label, map_status_strength[shown[i].level - 1], sizeof(label) - std::strlen(label) - 1);
        const uint8_t r = shown[i].good ? 64 : 255, g = shown[i].good ? 255 : 64, b = shown[i].good ? 255 : 64;
        text(x0 + column * (i % per_row), y0 + 14 * (i / per_row), r, g, b, column, label);
    }
}
