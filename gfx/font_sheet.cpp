/*
 * Packs glyphs from left to right in rows of equal height, opening a further sheet when the rows
 * run out, and looks them up again by character code. A code becomes a slot, the slot's index
 * entry gives a record number, and the record holds the sheet, rectangle and widths. Build empties
 * the object first, so a build that stops early leaves a partial sheet and not the former one. The
 * row positions live in one array shared by all objects of the class, so two builds must not
 * overlap.
 */
#include "gfx/font_sheet.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/critical_section.hpp"
#include "gfx/engine_managers.hpp"
#include "gfx/font.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sjis_walk.hpp"
#include "gfx/texture.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

// Code ranges and the slot of their first code, tried in order.
struct SlotRange {
    // base is the number subtracted from a code, not a slot itself: 0x8140 falls in the second
    // range and gets 0x8140 - 0x8041 = slot 255.
    uint32_t first, last, base;
};
constexpr SlotRange kSlotRanges[] = {
    {0x0000, 0x00FF, 0x0000},
    {0x8041, 0x9FFF, 0x8041},
    {0xC082, 0xEEFF, 0xC082},
    {0xEF00, 0xFC4F, 0xCA23},
};

// Bounds the row index as well: Build refuses a sheet that would have more rows than this.
constexpr uint32_t kRowCursors = 1024;
constexpr uint32_t kSheetFormatClass = 14;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The x position reached in each row of the sheet being filled.
uint32_t row_cursor[kRowCursors];

// The widths are cut to one byte, so a left bearing of -1 is stored as 255. The rectangle is the
// whole cell with its border, and right and bottom lie one past the last pixel.
void put_record(uint8_t* r, uint8_t sheet, const plat::FontAbc& abc, uint32_t w, uint32_t left, uint32_t top,
                uint32_t bottom) {
    plat::wr_u8(r, OFF_GLYPH_SHEET, sheet);
    plat::wr_u8(r, OFF_GLYPH_LEFT_BEARING, static_cast<uint8_t>(abc.a));
    plat::wr_u8(r, OFF_GLYPH_CELL_WIDTH, static_cast<uint8_t>(w));
    plat::wr_u8(r, OFF_GLYPH_RIGHT_BEARING, static_cast<uint8_t>(abc.c));
    plat::wr_u16(r, OFF_GLYPH_LEFT, static_cast<uint16_t>(left));
    plat::wr_u16(r, OFF_GLYPH_TOP, static_cast<uint16_t>(top));
    plat::wr_u16(r, OFF_GLYPH_RIGHT, static_cast<uint16_t>(left + w));
    plat::wr_u16(r, OFF_GLYPH_BOTTOM, static_cast<uint16_t>(bottom));
}

} // namespace

CBaseFontSheet::CBaseFontSheet(CBaseMgr* manager) : CDeviceObject(manager) {}

CBaseFontSheet::~CBaseFontSheet() {
    empty();
}

// Leaves smooth alone. Releasing the font may destroy it, so a caller that goes on using the same
// font needs a reference of its own first.
void CBaseFontSheet::empty() {
    if (records) EngineFree(records);
    records = nullptr;
    for (CTexture*& s : sheets) {
        if (s) s->Release();
        s = nullptr;
    }
    // Zero is a valid record number, not GLYPH_NONE; lookups on an emptied sheet fail because
    // records is null and glyphCount is 0.
    std::fill(std::begin(glyphIndex), std::end(glyphIndex), uint16_t{0});
    sheetWidth = sheetHeight = sheetCount = fontSize = glyphCount = 0;
    reserved = 0;
    if (font) font->Release();
    font = nullptr;
}

uint32_t CBaseFontSheet::GetGlyphSlot(uint32_t code) {
    for (const SlotRange& r : kSlotRanges)
        if (code >= r.first && code <= r.last) {
            const uint32_t slot = code - r.base;
            // Keeps every answer other than GLYPH_NONE inside glyphIndex, which the callers index
            // without a further check.
            return slot < GLYPH_SLOT_COUNT ? slot : GLYPH_NONE;
        }
    return GLYPH_NONE;
}

bool CBaseFontSheet::add_sheet() {
    if (!texture_mgr || sheetCount >= FONT_SHEET_MAX) return false;
    LogPrintf("　");
    CTexture* t;
    {
        // Held for the creation alone; the inner braces release it before the result is tested.
        CSectionLock guard(texture_lock);
        t = texture_mgr->Create(sheetWidth, sheetHeight, kSheetFormatClass);
    }
    // Without its texture a sheet would send the glyphs to the screen: the build stops instead.
    if (!t) return false;
    sheets[sheetCount++] = t;
    return true;
}

bool CBaseFontSheet::Build(const char* text, CFont* with, uint8_t smooth_flag) {
    // The one refusal that comes before empty(), so it leaves the present glyphs in place.
    if (!with || !Game3D::device) return false;
    with->AddRef(); // before letting go of the old one, which may be the same font
    empty();
    font = with;
    std::fill(std::begin(row_cursor), std::end(row_cursor), 0u);
    smooth = smooth_flag;
    if (!text) text = "";

    records = static_cast<uint8_t*>(EngineAlloc(GLYPH_SLOT_COUNT * GLYPH_RECORD_SIZE));
    if (!records) return false;
    // Records not yet filled name no sheet.
    for (uint32_t i = 0; i < GLYPH_SLOT_COUNT; ++i) records[i * GLYPH_RECORD_SIZE + OFF_GLYPH_SHEET] = GLYPH_NO_SHEET;
    std::fill(std::begin(glyphIndex), std::end(glyphIndex), GLYPH_NONE);

    // The two extra pixels give each glyph a one-pixel border, which keeps neighbours apart.
    const uint32_t s = font->GetSize(), cell = s + 2;
    // Bytes are counted, so a two-byte character counts twice and the estimate errs on the large
    // side. For 100 bytes at size 16 the cell is 18 and the area 32,400; 128 x 128 is too small,
    // so side becomes 256. The 64-bit type keeps the product from wrapping.
    const uint64_t area = static_cast<uint64_t>(std::strlen(text)) * cell * cell;
    uint64_t side = 1;
    while (side * side < area) side <<= 1;
    plat::gpu::Caps caps{};
    Game3D::device->GetDeviceCaps(&caps);
    sheetWidth = static_cast<uint32_t>(std::min<uint64_t>(side, caps.MaxTextureWidth));
    sheetHeight = static_cast<uint32_t>(std::min<uint64_t>(side, caps.MaxTextureHeight));
    const uint32_t rows = sheetWidth / cell;
    fontSize = s;
    if (rows > kRowCursors) {
        LogRed("フォントが小さすぎてシートに収まりません");
        LogBreak();
        return false;
    }
    if (!add_sheet()) return false;

    uint32_t row = 0;
    SjisWalk walk(text);
    uint32_t code = 0;
    while (walk.next(&code)) {
        for (bool placed = false; !placed;) {
            // Set on every pass, since the pass before may have opened a new sheet. BeginDraw gets
            // 0 so that single glyphs are not uploaded; the loop at the end uploads each sheet
            // once.
            font->SetTarget(sheets[sheetCount - 1]);
            font->BeginDraw(0);
            plat::FontAbc abc{};
            font->GetCharWidth(code, &abc);
            const uint32_t w = abc.b + 2;
            // The comparison is strict: in a sheet 256 wide, a cell of 18 fits at 237 but not at
            // 238.
            if (row_cursor[row] + w < sheetWidth) {
                const uint32_t slot = GetGlyphSlot(code);
                // A character without a slot, or one already drawn, counts as placed and takes no
                // room, so the text may repeat characters.
                if (slot != GLYPH_NONE && glyphIndex[slot] == GLYPH_NONE) {
                    glyphIndex[slot] = static_cast<uint16_t>(glyphCount);
                    const uint32_t x = row_cursor[row], y = row * cell;
                    if (smooth)
                        font->DrawCharSmooth(static_cast<int32_t>(x + 1), static_cast<int32_t>(y + 1), kWhite, code);
                    else
                        font->DrawChar(static_cast<int32_t>(x + 1), static_cast<int32_t>(y + 1), kWhite, code);
                    put_record(records + glyphCount * GLYPH_RECORD_SIZE, static_cast<uint8_t>(sheetCount - 1), abc, w,
                               x, y, y + s + 2);
                    ++glyphCount;
                    row_cursor[row] += w;
                }
                placed = true;
            } else if (++row >= rows) {
                // The next sheet starts with empty rows. placed is still false, so the loop tries
                // the same character again there.
                std::fill(std::begin(row_cursor), std::end(row_cursor), 0u);
                row = 0;
                if (!add_sheet() || sheetCount >= FONT_SHEET_MAX) {
                    // Closes the BeginDraw of this pass, which the return would otherwise leave
                    // open.
                    font->EndDraw();
                    return false;
                }
            }
            font->EndDraw();
        }
    }
    for (uint32_t i = 0; i < sheetCount; ++i) sheets[i]->UpdateTexture();
    return true;
}

bool CBaseFontSheet::Rebuild(const char* text) {
    if (!font) return false;
    CFont* with = font;
    // Holds the font across the rebuild, in which empty() gives up the sheet's own reference.
    with->AddRef();
    const bool ok = Build(text, with, smooth);
    with->Release();
    return ok;
}

bool CBaseFontSheet::GetGlyphMetrics(const char* text, uint8_t* left_bearing, uint8_t* cell_width,
                                     uint8_t* right_bearing) {
    uint32_t code = 0;
    if (!records || !SjisWalk(text).next(&code)) return false;
    const uint32_t slot = GetGlyphSlot(code);
    // The first test catches codes without a slot, the second characters that were not built, the
    // third an index past the records.
    if (slot == GLYPH_NONE || glyphIndex[slot] == GLYPH_NONE || glyphIndex[slot] >= glyphCount) return false;
    const uint8_t* r = records + glyphIndex[slot] * GLYPH_RECORD_SIZE;
    if (left_bearing) *left_bearing = plat::rd_u8(r, OFF_GLYPH_LEFT_BEARING);
    // In a built sheet this includes the two border pixels, so a black box 10 wide answers 12.
    if (cell_width) *cell_width = plat::rd_u8(r, OFF_GLYPH_CELL_WIDTH);
    if (right_bearing) *right_bearing = plat::rd_u8(r, OFF_GLYPH_RIGHT_BEARING);
    return true;
}

uint32_t CBaseFontSheet::GetFontSize() {
    return fontSize;
}
