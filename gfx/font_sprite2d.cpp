// Screen-space text sprites and their manager.
#include "gfx/font_sprite2d.hpp"

#include <cmath>

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"
#include "gfx/sheet_batches.hpp"
#include "gfx/sheet_glyph.hpp"
#include "gfx/sjis_walk.hpp"

namespace {

// The pen's moves of the four walks, for font size s and the spacing (u = s + spacing, the fixed-pitch cell).
// Measuring a fixed-pitch text steps a line break by the cell and a glyphless character by a cell whatever its
// kind; measuring a proportional one steps a space by half the size in whole pixels.
PenMoves pen_moves(bool proportional, bool measure, int32_t s, int32_t spacing) {
    // s / 2 divides whole numbers before the conversion: for size 15, half is 7, while sf * 0.5f
    // is 7.5. With spacing 2, u is 17.
    const float sf = static_cast<float>(s), u = static_cast<float>(spacing + s), half = static_cast<float>(s / 2);
    if (!proportional)
        return {.tab = u * 4,
                .backspace = -u,
                .space = u * 0.5f,
                .no_entry = u,
                .no_sheet = measure ? u : sf,
                .line = measure ? s + spacing : s};
    // Spacing plays no part here; a proportional text moves by the font size and the glyph widths
    // alone.
    return {.tab = sf * 4,
            .backspace = -sf,
            .space = measure ? half : sf * 0.5f,
            .no_entry = half,
            .no_sheet = half,
            .line = s};
}

} // namespace

CFontSprite2D::~CFontSprite2D() {
    LogRed("CFontSprite2D Destruct [%s]", name);
    LogBreak();
    // This body runs before the base destructor releases the sheets, so the batches go before the
    // textures they were made for.
    drop_sheet_batches(batches);
}

// One batch is made per sheet, under the same index, so a glyph's sheet number picks its batch.
// The callback reads sorted, which must be set beforehand. Without a sprite manager it gives null,
// so code that picks a batch by index tests it first.
void CFontSprite2D::make_batches(uint32_t capacity) {
    make_sheet_batches(batches, sheets, sheetCount, sprite2d_lock, [&]() -> CSprite2D* {
        LogPrintf("　");
        return sprite2D_mgr ? sprite2D_mgr->Create(capacity, 1, sorted != 0) : nullptr;
    });
}

// Opens a log block that finish_create closes on either outcome, so the two are called as a pair.
void CFontSprite2D::begin_log() {
    LogPrintf(" : Texture {");
    LogBreak();
}

// Batches are made only after the sheets, because they need the sheet textures and their count. On
// failure it returns before touching sorted or the batches.
bool CFontSprite2D::finish_create(bool sheets_made, uint32_t capacity, bool sort) {
    if (!sheets_made) {
        LogPrintf("Failed!");
        LogBreak();
        return false;
    }
    LogBreak();
    LogPrintf("} Sprite {");
    LogBreak();
    sorted = sort;
    make_batches(capacity);
    LogPrintf("} : SHEET COUNT [ %u ] : ", sheetCount);
    return true;
}

bool CFontSprite2D::Create(const char* text, uint32_t capacity, CFont* with, bool sort, uint8_t smooth_flag) {
    begin_log();
    // Build runs while the arguments are evaluated, before the body of finish_create, so its log
    // lines land inside the open Texture block.
    return finish_create(Build(text, with, smooth_flag), capacity, sort);
}

bool CFontSprite2D::CreateFromFile(const char* path, const char* source, uint32_t capacity, bool sort,
                                   uint32_t format_class) {
    begin_log();
    return finish_create(LoadFromFile(path, source, format_class), capacity, sort);
}

void CFontSprite2D::ClearHalfWidth() {
    // Single-byte characters then advance a full cell in fixed-pitch text: 16 pixels instead of 8
    // at size 16 without spacing.
    halfWidth = 0;
}

void CFontSprite2D::Resize(uint32_t capacity) {
    each_sheet_batch(batches, [&](CSprite2D* b) { b->Resize(capacity); });
}

bool CFontSprite2D::Rebuild(const char* text, uint32_t capacity) {
    const bool ok = CBaseFontSheet::Rebuild(text);
    // Even a build that stopped short leaves new sheets: batches still bound to the old ones would draw the new
    // glyph records from the wrong pictures.
    make_batches(capacity);
    return ok;
}

void CFontSprite2D::Begin(int32_t space) {
    each_sheet_batch(batches, [](auto* b) { b->Clear(); });
    // Stays in force until the next Begin and is read by MeasureText too, so measure after Begin
    // to get the spacing that will be drawn.
    spacing = space;
}

void CFontSprite2D::Flush() {
    each_sheet_batch(batches, [](auto* b) { b->Flush(); });
}

void CFontSprite2D::Render() {
    each_sheet_batch(batches, [](auto* b) { b->Render(); });
}

// The one loop behind drawing and measuring, so both follow the same pen rules apart from the
// differences set in pen_moves. Answers where the pen stops, on the last line; earlier, longer
// lines do not show in the result.
TextPoint CFontSprite2D::walk(const char* text, int32_t x, int32_t y, float z, uint32_t color, bool proportional,
                              bool draw) {
    const PenMoves moves = pen_moves(proportional, !draw, static_cast<int32_t>(fontSize), spacing);
    const float u = static_cast<float>(spacing) + static_cast<float>(fontSize);
    float pen = static_cast<float>(x);
    SjisWalk chars(text);
    uint32_t code = 0;
    while (chars.next(&code)) {
        // Each of the two codes steps a line by itself, so a 13 followed by a 10 from the walker
        // steps two.
        if (code == 10 || code == 13) {
            y += moves.line;
            pen = static_cast<float>(x);
            continue;
        }
        // True means the character was a pure pen move and needs no glyph.
        if (pen_step(code, moves, &pen)) continue;
        const SheetGlyph g = find_sheet_glyph(*this, code);
        if (g.kind != SheetGlyph::kDrawn) {
            // A character that cannot be drawn still takes up room, so the text after it keeps its
            // place.
            pen += g.kind == SheetGlyph::kNoEntry ? moves.no_entry : moves.no_sheet;
            continue;
        }
        // The glyph starts on a whole pixel while the pen keeps its fraction: a pen at 10.5 with
        // bearing 1 draws at 11 and stays at 10.5. Proportional text uses a fixed gap of 1 in
        // place of the bearing.
        const float left = std::trunc(pen) + static_cast<float>(proportional ? 1 : g.bearing);
        // A missing batch skips the drawing but not the advance below, so the layout stays the
        // same.
        if (draw && batches[g.sheet]) {
            const SpriteRect dest{left, static_cast<float>(y), static_cast<float>(g.w), static_cast<float>(g.h)};
            batches[g.sheet]->DrawRect(dest, z, &g.source, color, 1);
        }
        // A proportional glyph 12 wide with the pen at 10 covers 11 to 23, and the pen moves to
        // 23. In fixed pitch at size 15 without spacing, a half-width character adds 7.5.
        if (proportional)
            pen += static_cast<float>(g.w + 1);
        else
            pen += code < 256 && halfWidth ? u * 0.5f : u;
    }
    // The fraction is cut only here: three half-width steps of 7.5 from 0 give 22.5 and answer 22.
    return {static_cast<int32_t>(pen), y};
}

void CFontSprite2D::DrawText(const char* text, int32_t x, int32_t y, float z, uint32_t color) {
    walk(text, x, y, z, color, false, true);
}

void CFontSprite2D::DrawTextEx(const char* text, int32_t x, int32_t y, float z, uint32_t color) {
    walk(text, x, y, z, color, true, true);
}

// Answers a position, not a size: two half-width glyphs at size 16 without spacing, measured from
// x 100, end at 116, so the caller subtracts x for the width.
TextPoint CFontSprite2D::MeasureText(const char* text, int32_t x, int32_t y) {
    return walk(text, x, y, 0.0f, 0, false, false);
}

TextPoint CFontSprite2D::MeasureTextEx(const char* text, int32_t x, int32_t y) {
    return walk(text, x, y, 0.0f, 0, true, false);
}

// Looks at the first character alone. Null means an empty text, no drawable glyph or no batch for
// its sheet; source is written only once a glyph is found, so use it only with a batch.
CSprite2D* CFontSprite2D::batch_of_char(const char* text, SpriteRect* source) {
    uint32_t code = 0;
    if (!SjisWalk(text).next(&code)) return nullptr;
    const SheetGlyph g = find_sheet_glyph(*this, code);
    if (g.kind != SheetGlyph::kDrawn) return nullptr;
    *source = g.source;
    return batches[g.sheet];
}

// rect sets both place and size, so the glyph is stretched to it; the pen, the spacing and the
// bearing have no say.
void CFontSprite2D::DrawChar(const char* text, const SpriteRect& rect, float z, uint32_t color) {
    SpriteRect src;
    if (CSprite2D* b = batch_of_char(text, &src)) b->DrawRect(rect, z, &src, color, 1);
}

void CFontSprite2D::DrawCharRotate(const char* text, const SpriteRect& rect, float z, uint32_t color, int32_t angle) {
    SpriteRect src;
    if (CSprite2D* b = batch_of_char(text, &src)) b->DrawRectRotate(rect, z, &src, color, angle, 1, 0.0f, 0.0f);
}

// Shares the lookup of the other two single-character calls, so a character without a glyph draws
// nothing here as well.
void CFontSprite2D::DrawCharRotate3D(const char* text, const SpriteRect& rect, float z, uint32_t color, int32_t ax,
                                     int32_t ay, int32_t az) {
    SpriteRect src;
    if (CSprite2D* b = batch_of_char(text, &src)) b->DrawRectRotate3D(rect, z, &src, color, ax, ay, az, 1);
}

CFontSprite2D* CFontSprite2DMgr::Create(const char* text, uint32_t capacity, CFont* font, bool sorted, uint8_t smooth) {
    return create_logged<CFontSprite2D>(this, "CFontSprite2D::Create", [&](CFontSprite2D* f) {
        return f->Create(text, capacity, font, sorted, smooth);
    });
}

CFontSprite2D* CFontSprite2DMgr::CreateFromFile(const char* path, const char* source, uint32_t capacity, bool sorted,
                                                uint32_t format_class) {
    // Logs under the same label as Create, so the label does not tell the two apart.
    return create_logged<CFontSprite2D>(this, "CFontSprite2D::Create", [&](CFontSprite2D* f) {
        return f->CreateFromFile(path, source, capacity, sorted, format_class);
    });
}

CFontSprite2DMgr* fontSprite2D_mgr = nullptr;

bool CreateFontSprite2DMgr() {
    fontSprite2D_mgr = new (std::nothrow) CFontSprite2DMgr(engine_device());
    return fontSprite2D_mgr != nullptr;
}

void DeleteFontSprite2DMgr() {
    delete fontSprite2D_mgr;
    // Cleared so that a second call deletes null, which does nothing.
    fontSprite2D_mgr = nullptr;
}
