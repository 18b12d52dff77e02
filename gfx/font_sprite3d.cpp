// World-space text sprites and their manager.
#include "gfx/font_sprite3d.hpp"

#include <algorithm>

#include "gfx/engine_managers.hpp"
#include "gfx/manager_create.hpp"
#include "gfx/sheet_batches.hpp"
#include "gfx/sheet_glyph.hpp"
#include "gfx/sjis_walk.hpp"

// Lays Shift-JIS text out in a plane of the world and queues each glyph as a 3D quad in the batch
// of the sheet it is cut from. Create and CreateFromFile build the sheets first and the batches
// after them, as a glyph's sheet number is also the index of its batch. Draw and DrawEx share one
// routine, which keeps its pen in font pixels and scales to world units when a quad is placed. The
// batches belong to the object and are dropped with it.
CFontSprite3D::~CFontSprite3D() {
    LogRed("CFontSprite3D Destruct [%s]", name);
    LogBreak();
    drop_sheet_batches(batches);
}

// Needs the sheets to be built already, as it works from sheetCount. Without a sprite manager the
// factory gives null, and draw queues nothing for a sheet whose batch is null.
void CFontSprite3D::make_batches(uint32_t capacity) {
    make_sheet_batches(batches, sheets, sheetCount, sprite3d_lock,
                       [&]() -> CSprite3D* { return sprite3D_mgr ? sprite3D_mgr->Create(capacity, 1) : nullptr; });
}

// Bytes stand in for width: a two-byte character counts 2 and fills a cell, a single byte counts 1
// and fills half of one. No Shift-JIS trail byte has the value 9 or 10, so the scan need not pair
// bytes. Null or empty text gives 0.
int32_t CFontSprite3D::MaxLineLength(const char* text) {
    int32_t longest = 0, line = 0;
    for (const char* p = text; p && *p; ++p) {
        if (*p == 10) {
            longest = std::max(longest, line);
            line = 0;
        } else {
            line += *p == 9 ? 4 : 1;
        }
    }
    // The last line has no break after it, so it is compared here. Two letters, a break, a tab and
    // one letter make lines of 2 and 5, and the result is 5.
    return std::max(longest, line);
}

// When the sheets fail no batches are made, whereas Rebuild makes them either way.
bool CFontSprite3D::finish_create(bool sheets_made, uint32_t capacity) {
    if (!sheets_made) {
        LogPrintf("Failed!");
        LogBreak();
        return false;
    }
    make_batches(capacity);
    LogPrintf(" : SHEET COUNT [ %u ] : ", sheetCount);
    LogGreen("Success!");
    LogBreak();
    return true;
}

bool CFontSprite3D::Create(const char* text, uint32_t capacity, CFont* with, uint8_t smooth_flag) {
    LogBlue("CFontSprite3D::Create");
    // The sheets are built while the argument is evaluated, so the title is logged before that
    // work and the outcome after it.
    return finish_create(Build(text, with, smooth_flag), capacity);
}

bool CFontSprite3D::CreateFromFile(const char* path, const char* source, uint32_t capacity, uint32_t format_class) {
    LogBlue("CFontSprite3D::CreateFromFile");
    return finish_create(LoadFromFile(path, source, format_class), capacity);
}

bool CFontSprite3D::Rebuild(const char* text, uint32_t capacity) {
    const bool ok = CBaseFontSheet::Rebuild(text);
    // Even a build that stopped short leaves new sheets: batches still bound to the old ones would draw the new
    // glyph records from the wrong pictures.
    make_batches(capacity);
    return ok;
}

void CFontSprite3D::Clear() {
    each_sheet_batch(batches, [](auto* b) { b->Clear(); });
}

void CFontSprite3D::Flush() {
    each_sheet_batch(batches, [](auto* b) { b->Flush(); });
}

void CFontSprite3D::Render() {
    each_sheet_batch(batches, [](auto* b) { b->Render(); });
}

void CFontSprite3D::draw(const char* text, const CStyle& style, float height, uint32_t color, bool proportional) {
    // The size check also keeps the divisions by sf below from dividing by zero.
    if (!text || fontSize == 0) return;
    const int32_t s = static_cast<int32_t>(fontSize);
    const float sf = static_cast<float>(s);
    // The glyph places come through the style turned half round without its position; the quads face the style's
    // own way.
    CStyle work;
    work.Set(style);
    const float at[3] = {work.position[0], work.position[1], work.position[2]};
    std::fill(std::begin(work.position), std::end(work.position), 0.0f);
    work.TurnAround();
    work.BuildMatrix();
    // Copied before the style is turned back, because the second BuildMatrix is for the quads'
    // facing and place must keep the turned form.
    const CMatrix place = work.world;
    work.TurnAround();
    work.BuildMatrix();

    // Both forms step a backspace a cell on, as an unknown character; the line breaks of the proportional form
    // climb up the block, those of the fixed form go down it.
    const float glyphless = proportional ? sf * 0.5f : sf;
    const PenMoves moves{.tab = sf * 4,
                         .backspace = sf,
                         .space = sf * 0.5f,
                         .no_entry = glyphless,
                         .no_sheet = glyphless,
                         .line = proportional ? s : -s};
    // World units for one font pixel: a font of size 32 drawn 2 high gives 0.0625, so a glyph 16
    // pixels wide becomes a quad 1 wide.
    const float k = height / sf;
    // Half the longest line to the left, at half a cell a byte: 10 bytes at size 32 are 160
    // pixels, so each line starts at -80.
    const float start = -0.25f * sf * static_cast<float>(MaxLineLength(text));
    float pen_x = start, pen_y = 0.5f * sf;
    SjisWalk chars(text);
    uint32_t code = 0;
    while (chars.next(&code)) {
        if (code == 10 || code == 13) {
            pen_y += static_cast<float>(moves.line);
            pen_x = start;
            continue;
        }
        // True means the code was a plain pen move, so no glyph is looked up for it.
        if (pen_step(code, moves, &pen_x)) continue;
        const SheetGlyph g = find_sheet_glyph(*this, code);
        if (g.kind != SheetGlyph::kDrawn) {
            pen_x += g.kind == SheetGlyph::kNoEntry ? moves.no_entry : moves.no_sheet;
            continue;
        }
        float cx, cy, quad_h;
        if (proportional) {
            cx = (static_cast<float>(g.w / 2) + pen_x) * k;
            cy = pen_y * k;
            quad_h = static_cast<float>(g.h / 2) + height;
        } else {
            cx = (static_cast<float>(g.bearing) + pen_x + static_cast<float>(g.w / 2)) * k;
            cy = (static_cast<float>(g.h / 2) + pen_y) * k;
            quad_h = height;
        }
        float p[3];
        map_point(place, cx, cy, 0.0f, true, p);
        // The position zeroed above is added back here, after the mapping. A missing batch loses
        // the quad but the pen still advances, so the rest of the line keeps its place.
        if (batches[g.sheet])
            batches[g.sheet]->DrawRect(work, p[0] + at[0], p[1] + at[1], p[2] + at[2],
                                       static_cast<float>(g.w) * height / sf, quad_h, &g.source, color, 1);
        if (proportional)
            pen_x += static_cast<float>(g.w + 1);
        else
            pen_x += static_cast<float>(code >= 256 ? s : s / 2);
    }
}

void CFontSprite3D::Draw(const char* text, const CStyle& style, float height, uint32_t color) {
    draw(text, style, height, color, false);
}

void CFontSprite3D::DrawEx(const char* text, const CStyle& style, float height, uint32_t color) {
    draw(text, style, height, color, true);
}

CFontSprite3D* CFontSprite3DMgr::Create(const char* text, uint32_t capacity, CFont* font, uint8_t smooth) {
    return create_logged<CFontSprite3D>(this, "CFontSprite3D::Create",
                                        [&](CFontSprite3D* f) { return f->Create(text, capacity, font, smooth); });
}

CFontSprite3D* CFontSprite3DMgr::CreateFromFile(const char* path, const char* source, uint32_t capacity,
                                                uint32_t format_class) {
    return create_logged<CFontSprite3D>(this, "CFontSprite3D::Create", [&](CFontSprite3D* f) {
        return f->CreateFromFile(path, source, capacity, format_class);
    });
}

CFontSprite3DMgr* fontSprite3D_mgr = nullptr;

bool CreateFontSprite3DMgr() {
    // A failed allocation gives null instead of throwing, and the caller learns of it from the
    // result.
    fontSprite3D_mgr = new (std::nothrow) CFontSprite3DMgr(engine_device());
    return fontSprite3D_mgr != nullptr;
}

void DeleteFontSprite3DMgr() {
    delete fontSprite3D_mgr;
    // Cleared so that a second call deletes null, which does nothing.
    fontSprite3D_mgr = nullptr;
}
