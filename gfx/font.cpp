/*
 * Draws and measures Shift-JIS text: each glyph is rendered through a platform font context into
 * one glyph buffer, then written into the locked pixels of a target texture or, without one, of
 * the back buffer. Create makes the buffer and the face, and SetTarget chooses the destination.
 * BeginDraw must follow both, as it opens the context and reads the metrics that drawing and
 * measuring use; EndDraw gives the context back. Drawing locks the destination, picks a writer by
 * its pixel format, clips each glyph and unlocks. The smooth calls fall back to the plain ones
 * unless BeginDraw found a target with a grey format.
 */
#include "gfx/font.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/game3d.hpp"
#include "gfx/sjis_walk.hpp"
#include "gfx/texture.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace gpu = plat::gpu;

namespace {

// Larger fonts are refused like a failed allocation: their glyph buffer would pass 64 MiB.
constexpr uint32_t kMaxFontSize = 4096;
constexpr uint32_t kFullWidthSpace = 0x8140;
constexpr size_t kMeasureCopy = 1024;

// Has to name the same formats for which writer_for has a grey writer: one listed here alone would
// turn smooth on, and place_glyph would then find no writer and draw nothing.
bool grey_format(gpu::Format f) {
    return f == gpu::FMT_A8R8G8B8 || f == gpu::FMT_X8R8G8B8 || f == gpu::FMT_A4R4G4B4 || f == gpu::FMT_X4R4G4B4;
}

using Writer = void (CFont::*)(uint32_t, const GlyphRect*, const GlyphRect*);

// The writer of a locked format, plain or grey; null where the format has none.
Writer writer_for(gpu::Format f, bool grey) {
    switch (f) {
    case gpu::FMT_A8R8G8B8:
    case gpu::FMT_X8R8G8B8:
        return grey ? &CFont::WriteGlyphGray8888 : &CFont::WriteGlyph8888;
    case gpu::FMT_R5G6B5:
        return grey ? nullptr : &CFont::WriteGlyph565;
    case gpu::FMT_X1R5G5B5:
    case gpu::FMT_A1R5G5B5:
        return grey ? nullptr : &CFont::WriteGlyph1555;
    case gpu::FMT_A4R4G4B4:
    case gpu::FMT_X4R4G4B4:
        return grey ? &CFont::WriteGlyphGray4444 : &CFont::WriteGlyph4444;
    default:
        return nullptr;
    }
}

// The text's first 1,023 bytes, never cut inside a double-byte character.
void copy_for_measure(char (&work)[kMeasureCopy], const char* text) {
    size_t n = 0;
    while (text[n] != '\0') {
        // A lead byte right before the terminator counts as one byte, so the walk cannot step over
        // the end.
        const size_t step = sjis_walk_lead(static_cast<uint8_t>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
        // At n 1,022 a double-byte character is left out whole, since 1,022 + 2 passes 1,023.
        if (n + step > kMeasureCopy - 1) break;
        n += step;
    }
    std::memcpy(work, text, n);
    work[n] = '\0';
}

} // namespace

CFont::CFont(CFontMgr* manager) : CDeviceObject(manager) {}

CFont::~CFont() {
    LogRed("CFont Destruct");
    LogBreak();
    EndDraw();               // a font destroyed while drawing gives its context back
    plat::font_delete(font); // also the face of a creation whose buffer failed afterwards
    font = nullptr;
    if (glyphBuffer) EngineFree(glyphBuffer);
    glyphBuffer = nullptr;
    if (target) target->Release();
    target = nullptr;
}

bool CFont::Create(const char* face, uint32_t height, uint8_t italic, uint8_t bold) {
    EndDraw(); // the context must not keep a face that is about to go
    LogPrintf(" : フォントバッファ用メモリ確保 : ");
    if (glyphBuffer) {
        EngineFree(glyphBuffer);
        glyphBuffer = nullptr;
    }
    // The height is tested before the product, which would wrap in 32 bits from height 32,768 on.
    if (height <= kMaxFontSize) glyphBuffer = static_cast<uint8_t*>(EngineAlloc(height * height * 4));
    // The old face and size stay after this failure, but without a buffer place_glyph draws
    // nothing.
    if (!glyphBuffer) {
        LogPrintf("フォントバッファ用メモリの確保に失敗");
        LogBreak();
        return false;
    }
    LogPrintf(" } ");
    plat::font_delete(font);
    font = plat::font_create(face, static_cast<int32_t>(height), bold ? 1000 : 0, italic != 0);
    size = height;
    LogPrintf("FONT FACE [ %s ] : FONT SIZE [ %u ] : ", face ? face : "", height);
    return true;
}

// The first call, without a buffer, asks for the byte count; the second is limited to size * size
// * 4 bytes, which is what Create allocated, so size may change only together with the buffer.
uint32_t CFont::GetGlyphOutline(plat::FontDC* dc, uint32_t code, plat::FontGlyphMetrics* gm, uint8_t* buffer,
                                bool grey) {
    const plat::GlyphBits bits = grey ? plat::GlyphBits::gray65 : plat::GlyphBits::mono;
    const uint32_t bytes = plat::font_glyph_outline(dc, code, bits, gm, nullptr, 0);
    if (bytes == plat::kFontError || !buffer) return bytes;
    return plat::font_glyph_outline(dc, code, bits, gm, buffer, size * size * 4);
}

bool CFont::Lock(void** bits, int32_t* pitch, gpu::Format* format, uint32_t* width, uint32_t* height) {
    if (target) return target->Lock(nullptr, bits, pitch, width, height, format);
    return Game3D::device && Game3D::LockBackBuffer(bits, pitch, format, width, height);
}

void CFont::Unlock() {
    if (target) {
        target->Unlock();
        // This runs once per unlock: once for a whole DrawText string, but once for every
        // character drawn with DrawChar.
        if (update) target->UpdateTexture();
        return;
    }
    if (!Game3D::backBufferLocked || !Game3D::device) return;
    gpu::Surface* s = nullptr;
    if (gpu::succeeded(Game3D::device->GetBackBuffer(0, 0, gpu::BACKBUFFER_TYPE_MONO, &s))) {
        s->UnlockRect();
        s->Release();
    }
    Game3D::backBufferLocked = 0;
}

CTexture* CFont::SetTarget(CTexture* texture) {
    // Counted before the old target is released, so setting the same texture again cannot destroy
    // it in between.
    if (texture) texture->AddRef();
    if (target) target->Release();
    target = texture;
    return target;
}

void CFont::BeginDraw(uint8_t update_flag) {
    // A repeated call keeps the open context and only refreshes metrics and flags; fetching
    // another would lose the first context and the face to put back.
    if (!drawing) {
        context = plat::font_dc_get(GetFocusWindow());
        previous = plat::font_dc_select(context, font);
    }
    drawing = 1;
    if (!plat::font_text_metrics(context, &metrics)) metrics = {};
    update = update_flag;
    // Decided only here, so a target set after BeginDraw needs another BeginDraw.
    smooth = target && grey_format(target->GetFormat()) ? 1 : 0;
}

void CFont::EndDraw() {
    if (!drawing) return;
    drawing = 0;
    plat::font_dc_select(context, previous);
    plat::font_dc_release(GetFocusWindow(), context);
    context = nullptr;
    previous = nullptr;
}

void CFont::place_glyph(int32_t px, int32_t y, uint32_t colour, uint32_t bytes, const plat::FontGlyphMetrics& gm,
                        const GlyphRect& locked, gpu::Format format, uint32_t width, uint32_t height, bool grey) {
    const Writer write = writer_for(format, grey);
    if (!write || !glyphBuffer || bytes == plat::kFontError || gm.black_box_y == 0) return;
    // Rows are padded to four bytes: a mono glyph 20 pixels wide and 20 high has 80 bytes, so a
    // pitch of 4 that holds 32 pixels, while in grey one byte per pixel gives a pitch of 20.
    GlyphRect src{0,
                  0,
                  static_cast<int32_t>(gm.black_box_x),
                  static_cast<int32_t>(gm.black_box_y),
                  static_cast<int32_t>((bytes / gm.black_box_y) & ~3u),
                  glyphBuffer};
    // A glyph whose rows do not hold its width was not rendered as asked; it is not drawn.
    const int64_t row_pixels = grey ? int64_t{src.pitch} : int64_t{src.pitch} * 8;
    if (row_pixels < src.right) return;
    // The origin is measured up from the baseline: y 100, ascent 20 and origin_y 15 put the top at
    // 105. The sums are 64-bit so that a y near the int32_t limits cannot overflow.
    const int64_t left = px, top = int64_t{y} + metrics.ascent - gm.origin_y;
    const int64_t right = left + gm.black_box_x, bottom = top + gm.black_box_y;
    if (right <= 0 || bottom <= 0 || left >= int64_t{width} || top >= int64_t{height}) return;
    GlyphRect dst{static_cast<int32_t>(left),
                  static_cast<int32_t>(top),
                  static_cast<int32_t>(right),
                  static_cast<int32_t>(bottom),
                  locked.pitch,
                  locked.bits};
    if (!ClipRect(&dst, &src, width, height)) return;
    (this->*write)(colour, &dst, &src);
}

// Applies no bearing, unlike fixed draw_text: x is the left edge of the glyph's black box.
void CFont::draw_char(int32_t x, int32_t y, uint32_t colour, uint32_t code, bool grey) {
    void* bits = nullptr;
    int32_t pitch = 0;
    gpu::Format format = gpu::FMT_UNKNOWN;
    uint32_t width = 0, height = 0;
    // A back buffer that someone else holds locked answers without its bits; it stays theirs.
    if (!Lock(&bits, &pitch, &format, &width, &height) || !bits) return;
    plat::FontGlyphMetrics gm{};
    const uint32_t bytes = GetGlyphOutline(context, code, &gm, glyphBuffer, grey);
    place_glyph(x, y, colour, bytes, gm, GlyphRect{0, 0, 0, 0, pitch, static_cast<uint8_t*>(bits)}, format, width,
                height, grey);
    Unlock();
}

void CFont::DrawChar(int32_t x, int32_t y, uint32_t colour, uint32_t code) {
    draw_char(x, y, colour, code, false);
}

void CFont::DrawCharSmooth(int32_t x, int32_t y, uint32_t colour, uint32_t code) {
    if (!smooth) {
        DrawChar(x, y, colour, code);
        return;
    }
    draw_char(x, y, colour, code, true);
}

int32_t CFont::draw_text(int32_t x, int32_t y, uint32_t colour, const char* text, bool proportional, bool grey) {
    void* bits = nullptr;
    int32_t pitch = 0;
    gpu::Format format = gpu::FMT_UNKNOWN;
    uint32_t width = 0, height = 0;
    if (!Lock(&bits, &pitch, &format, &width, &height) || !bits) return 0;
    if (!text || text[0] == '\0') {
        Unlock();
        return 0;
    }
    const GlyphRect locked{0, 0, 0, 0, pitch, static_cast<uint8_t*>(bits)};
    const int64_t cell = metrics.height;
    int64_t pen = x, line = y;
    SjisWalk walk(text);
    uint32_t code = 0;
    while (walk.next(&code)) {
        plat::FontAbc abc{};
        if (!plat::font_abc_widths(context, code, &abc)) abc = {};
        const int64_t a = proportional ? 0 : abc.a; // proportional drawing ignores the bearing
        // Each of the two codes breaks the line, so a CR LF pair moves down two cells.
        if (code == 10 || code == 13) {
            line += cell;
            pen = x;
            continue;
        }
        if (code == 9) {
            pen += a + 4 * cell;
            continue;
        }
        if (code == 32) {
            pen += a + cell / 2;
            continue;
        }
        if (code == kFullWidthSpace) {
            pen += a + cell;
            continue;
        }
        if (code == 8 && proportional) {
            pen -= cell;
            continue;
        }
        plat::FontGlyphMetrics gm{};
        const uint32_t bytes = GetGlyphOutline(context, code, &gm, glyphBuffer, grey);
        const int64_t px = pen + a;
        if (px >= INT32_MIN && px <= INT32_MAX && line >= INT32_MIN && line <= INT32_MAX)
            place_glyph(static_cast<int32_t>(px), static_cast<int32_t>(line), colour, bytes, gm, locked, format, width,
                        height, grey);
        if (proportional) {
            plat::FontGlyphMetrics grey_gm{};
            // Measured in grey even for mono drawing, so DrawTextEx and DrawTextExSmooth advance
            // alike.
            plat::font_glyph_outline(context, code, plat::GlyphBits::gray65, &grey_gm, nullptr, 0);
            pen += std::max<int64_t>(abc.b, grey_gm.black_box_x);
        } else {
            // With a cell of 24, double-byte codes advance 24 and single-byte codes 12.
            pen += code >= 256 ? cell : cell / 2;
        }
    }
    Unlock();
    // A line break sets the pen back to x, so this is the width of the last line only.
    return static_cast<int32_t>(pen - x);
}

int32_t CFont::DrawText(int32_t x, int32_t y, uint32_t colour, const char* text) {
    return draw_text(x, y, colour, text, false, false);
}

int32_t CFont::DrawTextSmooth(int32_t x, int32_t y, uint32_t colour, const char* text) {
    if (!smooth) return DrawText(x, y, colour, text);
    return draw_text(x, y, colour, text, false, true);
}

int32_t CFont::DrawTextEx(int32_t x, int32_t y, uint32_t colour, const char* text) {
    return draw_text(x, y, colour, text, true, false);
}

int32_t CFont::DrawTextExSmooth(int32_t x, int32_t y, uint32_t colour, const char* text) {
    if (!smooth) return DrawTextEx(x, y, colour, text);
    return draw_text(x, y, colour, text, true, true);
}

// Returns the black box width, not the advance. abc may be null; its b is raised to at least the
// black box width, also after a failed width query has zeroed it.
int32_t CFont::GetCharWidth(uint32_t code, plat::FontAbc* abc) {
    plat::FontAbc local{};
    if (!abc) abc = &local;
    if (!plat::font_abc_widths(context, code, abc)) *abc = {};
    plat::FontGlyphMetrics gm{};
    plat::font_glyph_outline(context, code, plat::GlyphBits::gray65, &gm, nullptr, 0);
    if (abc->b < gm.black_box_x) abc->b = gm.black_box_x;
    return static_cast<int32_t>(gm.black_box_x);
}

// Measures the last line within the first 1,023 bytes, as a break resets the width. With a cell of
// 24 a tab adds 96 and a space 12, each plus the bearing a; drawn glyphs add a + b + c, where
// fixed drawing steps by the cell.
int32_t CFont::GetTextWidth(const char* text) {
    if (!text) return 0;
    char work[kMeasureCopy];
    copy_for_measure(work, text);
    const int64_t cell = metrics.height;
    int64_t width = 0;
    SjisWalk walk(work);
    uint32_t code = 0;
    while (walk.next(&code)) {
        plat::FontAbc abc{};
        GetCharWidth(code, &abc);
        if (code == 10 || code == 13)
            width = 0;
        else if (code == 9)
            width += abc.a + 4 * cell;
        else if (code == 8)
            width += abc.a - cell;
        else if (code == 32)
            width += abc.a + cell / 2;
        else if (code == kFullWidthSpace)
            width += abc.a + cell;
        else
            width += int64_t{abc.a} + abc.b + abc.c;
    }
    return static_cast<int32_t>(width);
}

// Stays at the earlier height when a later Create fails.
uint32_t CFont::GetSize() {
    return size;
}
