/*
 * Finds a font file through fontconfig, opens it with FreeType, and measures and draws the glyphs
 * of CP932 codes. font_create fixes the size and cell of a face; the face is then selected into a
 * FontDC, through which metrics, widths and bitmaps are asked for. Widths and bitmaps both come
 * from rendering the glyph into the face's single slot, so the lock is held from the rendering
 * until the slot has been read.
 */
#include "platform/font.hpp"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/text.hpp"

namespace plat {

// Sizes are in pixels, and height is the sum of ascent and descent. The two flags ask for a style
// to be imitated when the matched face does not have it.
struct FontFace {
    FT_Face face = nullptr;
    std::string file;
    int32_t height = 0, ascent = 0, descent = 0, internal_leading = 0;
    bool embolden = false, oblique = false;
};

// Only borrows the face: releasing the DC does not delete it, and deleting a face does not clear
// it here, so select another one first.
struct FontDC {
    FontFace* selected = nullptr;
};

namespace {

// Face names the game asks for, and the family that stands in for each.
struct FaceAlias {
    const char* name; // UTF-8
    const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
};

constexpr int32_t kDefaultHeight = 16;
constexpr uint32_t kUnmapped = 0;
// Lies beyond the range of Unicode, so a code found to have no character can be cached as 0
// without being looked up again.
constexpr uint32_t kNotLooked = 0xFFFFFFFFu;

// FreeType's library object is not safe to share between threads; every call into it goes under this lock.
std::mutex& ft_lock() {
    static std::mutex m;
    return m;
}

// Tried once; a failure is remembered as null. The caller holds ft_lock().
FT_Library ft_library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

struct Match {
    std::string file;
    int index = 0;
};

// Fontconfig answers with the nearest font it has, so a name that is not installed still gives a
// file. The result is false only when fontconfig cannot start, a pattern cannot be made, or no
// file comes back.
bool find_face(const std::string& name, bool bold, bool italic, Match* out) {
    static const bool ready = FcInit();
    if (!ready) return false;
    std::string family = name;
    for (const FaceAlias& a : kFaceAliases)
        if (name == a.name) family = a.family;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    // An empty name leaves the family out, and language, weight and slant decide.
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    bool found = false;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match pattern and has to be copied before that is
            // destroyed.
            out->file = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &out->index);
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

// The character a CP932 code stands for; 0 when it stands for none.
uint32_t code_point(uint32_t code) {
    if (code < 0x80) return code;
    // These single bytes run parallel to the Unicode block: 0xB1 becomes 0xFF61 + 0x10 = 0xFF71.
    if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1); // half-width katakana
    if (code <= 0xFF || code > 0xFFFF || (code & 0xFF) == 0) return kUnmapped;
    // Filled as codes are asked for and without a lock of its own; it relies on the callers of
    // render() holding ft_lock().
    static std::vector<uint32_t> cache(0x10000, kNotLooked);
    uint32_t& slot = cache[code];
    if (slot != kNotLooked) return slot;
    const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string u = cp932_to_utf8(std::string_view(pair, 2));
    const auto* b = reinterpret_cast<const unsigned char*>(u.data());
    uint32_t cp = kUnmapped;
    // Unpacks the UTF-8 by hand. Code 0x82A0 converts to the bytes E3 81 82, which give 0x3000 |
    // 0x40 | 0x02 = 0x3042. A result of another length counts as no character, as does the
    // replacement character below.
    if (u.size() == 2 && (b[0] & 0xE0) == 0xC0) cp = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
    if (u.size() == 3 && (b[0] & 0xF0) == 0xE0) cp = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
    if (cp == 0xFFFD) cp = kUnmapped;
    slot = cp;
    return cp;
}

// Loads and renders the glyph of a code into the face's slot in grey levels; false when FreeType refuses.
bool render(FontFace* f, uint32_t code) {
    // A code without a character or a glyph normally ends at glyph 0, the face's missing-glyph
    // shape, so it is drawn and not reported as a failure.
    FT_UInt index = FT_Get_Char_Index(f->face, code_point(code));
    if (FT_Load_Glyph(f->face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) return false;
    FT_GlyphSlot slot = f->face->glyph;
    // Slant and weight are applied to the outline, which is why embedded bitmaps are refused above
    // and rendering comes last.
    if (f->oblique) FT_GlyphSlot_Oblique(slot);
    if (f->embolden) FT_GlyphSlot_Embolden(slot);
    return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0;
}

// The advance is in 64ths of a pixel and is rounded to the nearest: 530 gives 8, 544 (8.5 pixels)
// gives 9.
int32_t advance_of(FT_GlyphSlot slot) {
    return static_cast<int32_t>((slot->advance.x + 32) >> 6);
}

bool empty_bitmap(const FT_Bitmap& b) {
    return b.width == 0 || b.rows == 0;
}

const unsigned char* bitmap_row(const FT_Bitmap& b, uint32_t row) {
    const int pitch = b.pitch;
    // A negative pitch is taken as rows stored bottom first: of 10 rows, row 0 is then read from
    // the last one stored.
    if (pitch >= 0) return b.buffer + static_cast<size_t>(row) * pitch;
    return b.buffer + static_cast<size_t>(b.rows - 1 - row) * static_cast<size_t>(-pitch);
}

} // namespace

// A positive height is that of the whole cell, a negative one that of the em square, and 0 takes
// the default. Null when no font file is found or FreeType cannot open or size it. The caller
// frees the face with font_delete.
FontFace* font_create(const char* face, int32_t height, int32_t weight, bool italic) {
    const bool bold = weight >= 600;
    Match m;
    if (!find_face(cp932_to_utf8(face ? face : ""), bold, italic, &m)) return nullptr;

    std::lock_guard<std::mutex> guard(ft_lock());
    FT_Library lib = ft_library();
    if (!lib) return nullptr;
    auto* f = new FontFace;
    if (FT_New_Face(lib, m.file.c_str(), m.index, &f->face) != 0) {
        delete f;
        return nullptr;
    }
    f->file = m.file;
    f->embolden = bold && !(f->face->style_flags & FT_STYLE_FLAG_BOLD);
    f->oblique = italic && !(f->face->style_flags & FT_STYLE_FLAG_ITALIC);

    // The cell is the face's Windows ascent and descent, as the system the game was written for measures it.
    double units = f->face->units_per_EM ? f->face->units_per_EM : 2048.0;
    // The descender is negative below the baseline, hence the sign. These values stay in use when
    // the OS/2 table is absent or its two Windows values are zero.
    double above = f->face->ascender, below = -static_cast<double>(f->face->descender);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        above = os2->usWinAscent;
        below = os2->usWinDescent;
    }
    if (above + below <= 0) {
        above = units * 0.88;
        below = units * 0.12;
    }
    if (height == 0) height = kDefaultHeight;
    double em, cell;
    // With 1000 units to the em, 900 above and 300 below, a height of 24 gives an em of 24 * 1000
    // / 1200 = 20; a height of -20 gives the same em and a cell of 24.
    if (height > 0) {
        cell = height;
        em = cell * units / (above + below);
    } else {
        em = -static_cast<double>(height);
        cell = std::lround(em * (above + below) / units);
    }
    f->height = static_cast<int32_t>(cell);
    f->ascent = static_cast<int32_t>(std::lround(above * cell / (above + below)));
    // Subtracted and not rounded by itself, so ascent and descent add up to the height exactly. In
    // the example above: 18 and 6, with an internal leading of 4.
    f->descent = f->height - f->ascent;
    f->internal_leading = f->height - static_cast<int32_t>(std::lround(em));
    // The size is in 64ths of a point, and at 72 dpi a point is a pixel: an em of 20 is passed as
    // 1280.
    if (FT_Set_Char_Size(f->face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72) != 0) {
        FT_Done_Face(f->face);
        delete f;
        return nullptr;
    }
    return f;
}

void font_delete(FontFace* font) {
    if (!font) return;
    std::lock_guard<std::mutex> guard(ft_lock());
    FT_Done_Face(font->face);
    delete font;
}

std::string font_file(const FontFace* font) {
    return font ? font->file : std::string();
}

FontDC* font_dc_get(void*) {
    return new FontDC;
}

void font_dc_release(void*, FontDC* dc) {
    delete dc;
}

// Hands back the former face so that the caller can restore it. Null may be selected; the queries
// then fail.
FontFace* font_dc_select(FontDC* dc, FontFace* font) {
    if (!dc) return nullptr;
    FontFace* old = dc->selected;
    dc->selected = font;
    return old;
}

bool font_text_metrics(FontDC* dc, FontTextMetrics* out) {
    if (!dc || !dc->selected || !out) return false;
    // Needs no lock, as these numbers do not change after font_create.
    const FontFace* f = dc->selected;
    *out = FontTextMetrics{f->height, f->ascent, f->descent, f->internal_leading};
    return true;
}

bool font_abc_widths(FontDC* dc, uint32_t code, FontAbc* out) {
    if (!dc || !dc->selected || !out) return false;
    std::lock_guard<std::mutex> guard(ft_lock());
    if (!render(dc->selected, code)) return false;
    FT_GlyphSlot slot = dc->selected->face->glyph;
    const int32_t adv = advance_of(slot);
    if (empty_bitmap(slot->bitmap)) {
        *out = FontAbc{0, 0, adv};
        return true;
    }
    // The three parts add up to the advance: 16 with a left bearing of 1 and a width of 13 leaves
    // 2. The last part turns negative when the ink reaches past the advance.
    const int32_t a = slot->bitmap_left, b = static_cast<int32_t>(slot->bitmap.width);
    *out = FontAbc{a, static_cast<uint32_t>(b), adv - a - b};
    return true;
}

// Returns the bytes the bitmap takes. Call it with a null buffer to learn the size, then again
// with the buffer; the metrics are filled in even when the buffer proves too small.
uint32_t font_glyph_outline(FontDC* dc, uint32_t code, GlyphBits bits, FontGlyphMetrics* metrics, void* buffer,
                            uint32_t buffer_size) {
    if (!dc || !dc->selected) return kFontError;
    std::lock_guard<std::mutex> guard(ft_lock());
    const bool mono = bits == GlyphBits::mono;
    if (!render(dc->selected, code)) return kFontError;
    FT_GlyphSlot slot = dc->selected->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const bool empty = empty_bitmap(bm);
    // A glyph without ink, such as a space, is reported as one blank pixel, so its size is 4 bytes
    // and not 0.
    const uint32_t w = empty ? 1 : bm.width, h = empty ? 1 : bm.rows;
    // Rows are padded to a multiple of 4 bytes: a width of 13 takes 4 bytes in mono and 16 in
    // grey, a width of 33 takes 8 and 36.
    const uint32_t pitch = mono ? (w + 31) / 32 * 4 : (w + 3) / 4 * 4;
    const uint32_t size = pitch * h;
    if (metrics) {
        *metrics = FontGlyphMetrics{
            w, h, empty ? 0 : slot->bitmap_left, empty ? 0 : slot->bitmap_top, static_cast<int16_t>(advance_of(slot)),
            0};
    }
    if (!buffer) return size;
    if (size > buffer_size) return kFontError;
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, size);
    if (empty) return size;
    // One rendering for both kinds, so that they share their box: a mono pixel is one at least half covered.
    const uint32_t levels = bm.num_grays > 1 ? bm.num_grays - 1u : 255u;
    for (uint32_t y = 0; y < h; ++y) {
        const unsigned char* src = bitmap_row(bm, y);
        uint8_t* dst = out + static_cast<size_t>(y) * pitch;
        for (uint32_t x = 0; x < w; ++x) {
            // Scales to 0..64 with rounding. From 255 levels, 255 becomes 64, 128 becomes 32 and
            // 125 becomes 31, so in mono the last stays blank.
            const auto level = static_cast<uint8_t>((src[x] * 64u + levels / 2) / levels);
            // Mono pixels fill each byte from its highest bit: x = 10 sets 0x20 in the second
            // byte.
            if (mono)
                dst[x / 8] |= static_cast<uint8_t>(level >= 32 ? 0x80u >> (x % 8) : 0u);
            else
                dst[x] = level;
        }
    }
    return size;
}

} // namespace plat
