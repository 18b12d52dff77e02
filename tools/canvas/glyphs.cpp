// Glyph pictures through FreeType from IPA Gothic: font-sheet cells, icon badges and written lines.
#include <errno.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "canvas.hpp"

// Finds one font file, keeps it open as a FreeType face and draws single characters, icon badges
// and whole lines with it. Glyphs reach the sheet through render, which loads one into the face
// and blends its coverage pixel by pixel inside a clipping box. The face holds a single glyph slot
// and pixel size, so a load replaces the previous glyph and an advance has to be read before the
// next one. Texts are measured first, which also proves that the font has their characters, and
// then drawn with the same rounded advances.
struct GlyphDrawer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

[[noreturn]] void fail(const char* text) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
    std::exit(1);
}

// Answers an empty string when the font is not installed. fontconfig offers its nearest match even
// for an unknown family, so the family name is compared before the path is taken.
std::string gothic_file() {
    std::string found;
    if (!FcInit()) return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family &&
        std::string(reinterpret_cast<const char*>(family)).rfind("IPAGothic", 0) == 0)
        found = reinterpret_cast<const char*>(path);
    // The path belongs to the match, so it has been copied into found before this frees it.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcFini(); // fontconfig's caches are not needed once the file is known
    return found;
}

struct Box {
    int x, y, w, h;
    // The right and bottom edges lie outside: x 10 with w 4 covers columns 10 to 13.
    bool inside(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Loads the code point's glyph at `size` pixels, rendered when asked; false when the font has none.
bool load(FT_Face face, uint32_t cp, int size, bool rendered) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 is the font's missing-glyph picture, which would otherwise be drawn as if it were
    // the character.
    if (index == 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) return false;
    return FT_Load_Glyph(face, index, rendered ? FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL : FT_LOAD_DEFAULT) == 0;
}

// Renders the code point's coverage with its top-left em corner at (ox, oy), `size` pixels high, over a shadow
// `shadow` pixels down and right (0: none).
bool render(FT_Face face, uint32_t cp, int size, Sheet& sheet, const Box& box, int ox, int oy, uint32_t rgb,
            int shadow) {
    if (!load(face, cp, size, true)) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // The descender is negative, so the difference is the full height. An ascender of 880 and a
    // descender of -120 at size 32 put the baseline 28 rows below oy.
    const int baseline = size * face->ascender / (face->ascender - face->descender);
    const int left = ox + face->glyph->bitmap_left, top = oy + baseline - face->glyph->bitmap_top;
    // Pass 0 lays the whole shadow and pass 1 the glyph, so the shadow cannot darken the letter.
    // Without a shadow the loop starts at pass 1.
    for (int pass = shadow > 0 ? 0 : 1; pass < 2; pass++) {
        const int d = pass == 0 ? shadow : 0;
        for (unsigned row = 0; row < bm.rows; row++)
            for (unsigned col = 0; col < bm.width; col++) {
                const uint8_t c = bm.buffer[row * bm.pitch + col];
                const int px = left + static_cast<int>(col) + d, py = top + static_cast<int>(row) + d;
                // The box clips the shadow too, which keeps it out of the neighbouring cell.
                if (!c || !box.inside(px, py)) continue;
                if (pass == 0)
                    sheet.blend(px, py, 0x000000FF, c * 3 / 4);
                else
                    sheet.blend(px, py, rgb << 8 | 0xFF, c);
            }
    }
    return true;
}

// Badge colours of the icons, one after another.
constexpr uint8_t kBadges[8][3] = {{176, 64, 48},  {48, 112, 176}, {64, 144, 64},  {160, 120, 32},
                                   {128, 72, 160}, {48, 144, 144}, {176, 80, 120}, {96, 96, 112}};

} // namespace

GlyphDrawer::GlyphDrawer() : impl_(new Impl) {
    const std::string file = gothic_file();
    // fail ends the process, so a constructed drawer has an open face and the other methods need
    // not test for one.
    if (file.empty()) fail("no IPA Gothic font through fontconfig (Debian package fonts-ipafont-gothic)");
    if (FT_Init_FreeType(&impl_->library)) fail("FreeType does not start");
    if (FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face)) fail(("cannot open " + file).c_str());
}

GlyphDrawer::~GlyphDrawer() {
    // The face goes first, because closing the library would free it as well.
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
    delete impl_;
}

bool GlyphDrawer::text(Sheet& sheet, uint32_t cp, int size, int x, int y, int w, int h) {
    return render(impl_->face, cp, size, sheet, {x, y, w, h}, x, y, 0xFFFFFF, 1);
}

bool GlyphDrawer::text_rgb(Sheet& sheet, uint32_t cp, int size, int x, int y, int w, int h, uint32_t rgb) {
    return render(impl_->face, cp, size, sheet, {x, y, w, h}, x, y, rgb, 1);
}

namespace {

// A rounded square one pixel inside the character's box, with a darker rim, in the index's colour; answers its side.
int badge(Sheet& sheet, int index, int size, int x, int y, int w, int h) {
    // The smallest measure wins: size 16 in an 18 x 16 box gives side 16, with the badge on pixels
    // 1 to 14.
    const int side = std::min({size, w, h});
    // The colours repeat after eight, so index 9 looks like index 1. The index must not be
    // negative.
    const uint8_t* c = kBadges[index % 8];
    for (int py = 1; py < side - 1; py++)
        for (int px = 1; px < side - 1; px++) {
            const bool corner = (px == 1 || px == side - 2) && (py == 1 || py == side - 2);
            if (corner) continue;
            const bool rim = px == 1 || py == 1 || px == side - 2 || py == side - 2;
            // These pixels are overwritten without clipping, unlike blend, so the badge must lie
            // wholly within the sheet.
            uint8_t* p = sheet.at(x + px, y + py);
            p[0] = rim ? c[0] / 2 : c[0], p[1] = rim ? c[1] / 2 : c[1], p[2] = rim ? c[2] / 2 : c[2];
            p[3] = 255;
        }
    return side;
}

} // namespace

void GlyphDrawer::icon(Sheet& sheet, uint32_t cp, int index, int size, int x, int y, int w, int h) {
    const int side = badge(sheet, index, size, x, y, w, h);
    // A side of 16 gives a 12 pixel character set in by 2. If the font lacks it, the bare badge
    // stays.
    const int inner = side * 3 / 4;
    const int at = (side - inner) / 2;
    render(impl_->face, cp, inner, sheet, {x, y, w, h}, x + at, y + at, 0xFFFFFF, 0);
}

void GlyphDrawer::icon_sign(Sheet& sheet, const std::string& letters, int index, int size, int x, int y, int w, int h) {
    const int side = badge(sheet, index, size, x, y, w, h);
    // The largest size at which the letters fit inside the rim, centred on the badge.
    int inner = side - 2;
    while (inner > 4 && measure(letters, inner) > side - 4) inner--;
    // Side 16 starts at size 14 and shrinks until the letters take at most 12 pixels. The search
    // stops at size 4, where a long sign may still be wider and is cut by the box. A missing
    // character measures -1, which ends the search at once and leaves the badge empty.
    const int width = measure(letters, inner);
    if (width < 0) return;
    const Box box{x + 2, y + 2, side - 4, side - 4};
    int at = x + (side - width) / 2;
    for (uint32_t cp : codepoints(letters)) {
        load(impl_->face, cp, inner, false);
        // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 488 (7.625
        // pixels) becomes 8. measure rounds the same way, so the centring agrees with the steps
        // taken here.
        const int advance = static_cast<int>((impl_->face->glyph->advance.x + 32) >> 6);
        render(impl_->face, cp, inner, sheet, box, at, y + (side - inner) / 2, 0xFFFFFF, 0);
        at += advance;
    }
}

int GlyphDrawer::measure(const std::string& utf8, int size) {
    int width = 0;
    for (uint32_t cp : codepoints(utf8)) {
        if (!load(impl_->face, cp, size, false)) return -1;
        width += static_cast<int>((impl_->face->glyph->advance.x + 32) >> 6);
    }
    return width;
}

int GlyphDrawer::write(Sheet& sheet, const std::string& utf8, int size, int x, int y, uint32_t rgb, int shadow) {
    // Measuring before drawing keeps a text with a missing character from being left half written.
    // The width does not include the shadow.
    const int width = measure(utf8, size);
    if (width < 0) return -1;
    const Box whole{0, 0, sheet.width, sheet.height};
    int at = x;
    for (uint32_t cp : codepoints(utf8)) {
        load(impl_->face, cp, size, false);
        const int advance = static_cast<int>((impl_->face->glyph->advance.x + 32) >> 6);
        render(impl_->face, cp, size, sheet, whole, at, y, rgb, shadow);
        at += advance;
    }
    return width;
}
