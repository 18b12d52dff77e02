// The font table, registration of the sets, lazy glyph maps and sheet textures, and the glyph look-up.
#include "ui/toolkit/bitmap_font.hpp"

#include <cstring>

#include "gfx/texture_pool.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"
#include "ui/toolkit/font_sheets.hpp"

// Maps two-byte character codes to rectangles on font sheet textures. Registration copies only
// metrics and labels into font_sets; the first look-up through font_find_glyph has font_set_load
// build the maps and load the textures. The textures can be dropped at any time and return on the
// next look-up, while the maps stay until font_release_all. The four pointers by size point into
// font_sets and own nothing. After font_release_all the sets must be registered again before they
// find glyphs.
FONT_SET font_sets[kFontSetCount];
FONT_SET* font_set_20 = nullptr;
FONT_SET* font_set_16 = nullptr;
FONT_SET* font_set_26 = nullptr;
FONT_SET* font_set_14 = nullptr;

namespace {

// Codes already reported as missing, so that a text drawn every frame does not fill the log.
uint8_t reported[kGlyphMapEntries / 8];

// strncpy writes no terminator when the source fills the space, so the last byte is set by hand. A
// null source becomes an empty label.
void copy_label(char* dst, const char* src) {
    std::strncpy(dst, src ? src : "", kFontLabelSize - 1);
    dst[kFontLabelSize - 1] = 0;
}

// One bit per code: 0x4183 uses bit 3 of byte 0x830 and is logged as "8341", first byte first. The
// bits are shared by all sets, so a code missing from two fonts is reported once.
void report_missing(uint16_t code) {
    uint8_t& bits = reported[code >> 3];
    const uint8_t bit = static_cast<uint8_t>(1u << (code & 7));
    if (bits & bit) return;
    bits |= bit;
    log_txt_printf("font_find_glyph %02X%02X : no glyph\n", code & 0xFF, code >> 8);
}

} // namespace

// Wipes the records without freeing anything: maps and textures still loaded must go through
// font_release_all first, or their pointers are lost.
void font_clear_all() {
    std::memset(font_sets, 0, sizeof(font_sets));
    std::memset(reported, 0, sizeof(reported));
    font_set_20 = font_set_16 = font_set_26 = font_set_14 = nullptr;
}

FONT_SET* font_set_create(int32_t id, int32_t size, int32_t glyph_w, int32_t glyph_h, int32_t pitch_x, int32_t pitch_y,
                          int32_t layout1, int32_t layout2) {
    if (id < 0 || id >= kFontSetCount) return nullptr;
    FONT_SET& f = font_sets[id];
    f.size = static_cast<uint32_t>(size);
    f.glyph_w = static_cast<uint32_t>(glyph_w);
    f.glyph_h = static_cast<uint32_t>(glyph_h);
    f.pitch_x = static_cast<uint32_t>(pitch_x);
    f.pitch_y = static_cast<uint32_t>(pitch_y);
    f.layout1 = static_cast<uint32_t>(layout1);
    f.layout2 = static_cast<uint32_t>(layout2);
    f.used = 1;
    return &f;
}

void font_sheet_add(int32_t set_id, int32_t sheet, const char* image_label, const char* list_label) {
    if (set_id < 0 || set_id >= kFontSetCount || sheet < 0 || sheet >= kFontSheetCount) return;
    FONT_SET& f = font_sets[set_id];
    if (!f.used) return;
    FONT_SHEET& s = f.sheets[sheet];
    copy_label(s.image_label, image_label);
    copy_label(s.list_label, list_label);
    s.used = 1;
    // Whatever the slot held is forgotten, not released, so sheets are to be added before anything
    // is loaded.
    s.tex = nullptr;
    s.map = nullptr;
}

void font_register_all() {
    for (const FONT_SET_ROW& set : kFontSetRows) {
        FONT_SET* f = font_set_create(set.id, set.size, set.glyph_w, set.glyph_h, set.pitch_x, set.pitch_y, set.columns,
                                      set.rows);
        for (const FONT_SHEET_ROW& sheet : kFontSheetRows)
            if (sheet.set_id == set.id) font_sheet_add(set.id, sheet.sheet, sheet.image_label, sheet.list_label);
        // The pointer follows the nominal size, not the id: the set with id 6 has size 14 and
        // becomes font_set_14.
        switch (set.size) {
        case 20:
            font_set_20 = f;
            log_txt_printf("MSTART 13\n");
            break;
        case 16:
            font_set_16 = f;
            break;
        case 26:
            font_set_26 = f;
            break;
        case 14:
            font_set_14 = f;
            break;
        }
    }
}

void font_list_fill_map(uint16_t* map, const uint8_t* text, uint32_t size) {
    if (!map || !text) return;
    uint32_t row = 0, column = 0;
    for (uint32_t i = 0; i < size;) {
        const uint8_t c = text[i];
        if (c >= 0x80) {
            // A lead byte in the last place has no second byte: the list ends there.
            if (i + 1 >= size) break;
            // The first byte goes into the low half: bytes 83 41 give 0x4183, the same form the
            // look-up is asked with.
            const uint16_t code = static_cast<uint16_t>(text[i + 1] << 8 | c);
            // A cell beyond what an entry can name would alias another one: left out.
            if (row <= 0xFF && column <= 0xFF) map[code] = static_cast<uint16_t>((row << 8) + column);
            // Counts on even when the cell was left out, so the column always matches the place on
            // the sheet.
            column++;
            i += 2;
        } else if (c == '\r') {
            row++;
            column = 0;
            // A line feed directly after the carriage return is taken with it; one on its own
            // falls to the branch below and starts no row.
            i += (i + 1 < size && text[i + 1] == '\n') ? 2 : 1;
        } else {
            i++;
        }
    }
}

void font_sheet_build_map(FONT_SHEET* sheet) {
    if (!sheet || !sheet->used || sheet->map) return;
    sheet->map = static_cast<uint16_t*>(mem_alloc(kGlyphMapEntries * sizeof(uint16_t), "vg_font"));
    if (!sheet->map) return;
    // Zeroed before the list is read, as 0 means "not on this sheet". If the list is missing, the
    // empty map stays and the list is not tried again.
    std::memset(sheet->map, 0, kGlyphMapEntries * sizeof(uint16_t));
    const uint32_t size = cls_filectrl_size(sheet->list_label);
    if (size == 0) return;
    auto* text = static_cast<uint8_t*>(cls_filectrl_load_data(sheet->list_label));
    if (!text) return;
    font_list_fill_map(sheet->map, text, size);
    mem_free(text);
}

void font_set_load(FONT_SET* font) {
    if (!font || !font->used) return;
    for (FONT_SHEET& s : font->sheets) {
        if (!s.used) continue;
        font_sheet_build_map(&s);
        // Checked apart from the map, because font_set_release_textures drops the texture and
        // keeps the map.
        if (!s.tex) s.tex = tex_load(s.image_label);
    }
}

int font_find_glyph(FONT_SET* font, FONT_GLYPH* glyph, uint16_t code) {
    if (!glyph) return 0;
    glyph->tex = nullptr;
    glyph->u = glyph->v = glyph->w = glyph->h = 0;
    glyph->code = 0;
    glyph->found = 0;
    if (!font || !font->used) return 0;
    font_set_load(font);
    // Sheets are tried in order and the first that holds the code wins.
    for (FONT_SHEET& s : font->sheets) {
        // A sheet whose picture is missing draws nothing: its glyphs count as absent.
        if (!s.used || !s.map || !s.tex) continue;
        const uint16_t cell = s.map[code];
        if (cell == 0) continue;
        glyph->tex = s.tex;
        // In the size 20 set, with a pitch of 21 by 22, cell 0x0205 gives u = 5 * 21 = 105 and v =
        // 2 * 22 = 44.
        glyph->u = static_cast<int32_t>((cell & 0xFF) * font->pitch_x);
        glyph->v = static_cast<int32_t>((cell >> 8) * font->pitch_y);
        glyph->w = static_cast<int32_t>(font->glyph_w);
        glyph->h = static_cast<int32_t>(font->glyph_h);
        glyph->code = code;
        glyph->found = 1;
        return 1;
    }
    // Also reached when a sheet lists the code but its picture did not load.
    report_missing(code);
    return 0;
}

void font_set_release_textures(FONT_SET* font) {
    if (!font || !font->used) return;
    for (FONT_SHEET& s : font->sheets) {
        if (!s.used || !s.tex) continue;
        tex_release(s.tex);
        s.tex = nullptr;
    }
}

void font_release_textures_all() {
    for (FONT_SET& f : font_sets) font_set_release_textures(&f);
}

void font_release_all() {
    for (FONT_SET& f : font_sets) {
        if (!f.used) continue;
        for (FONT_SHEET& s : f.sheets) {
            if (!s.used) continue;
            mem_free(s.map);
            tex_release(s.tex);
            s.map = nullptr;
            s.tex = nullptr;
            s.used = 0;
        }
    }
    // The pointers by size still point at these sets; the cleared flag is what makes look-ups
    // through them return 0.
    for (FONT_SET& f : font_sets) f.used = 0;
}
