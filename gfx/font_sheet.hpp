// Glyph atlases for Shift-JIS text: the glyphs of a set of characters drawn once into up to 32 sheet textures, and
// an index from each character's glyph slot to a glyph record (sheet, place, widths). Built from a font and a text
// that lists the wanted characters, or loaded from a QIF file whose sheets are image files or QIM entries.
// The text sprites derive from it and answer device loss and reset.
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "gfx/qif_layout.hpp"

class CFont;
class CTexture;

class CBaseFontSheet : public CDeviceObject {
public:
    explicit CBaseFontSheet(CBaseMgr* manager);
    ~CBaseFontSheet() override;

    // The glyph slot of a code (lead byte in the high half); GLYPH_NONE when it has none.
    virtual uint32_t GetGlyphSlot(uint32_t code);
    virtual bool Build(const char* text, CFont* with, uint8_t smooth_flag);
    // source: an extension beginning with "." (each sheet is the image file of its name and the extension), the
    // path of a QIM container (each sheet is its entry of that name), or null for no sheet textures.
    virtual bool LoadFromFile(const char* path, const char* source, uint32_t format_class);
    // Damaged files are refused with a log line; the sheet keeps what it had.
    virtual bool LoadQif(const uint8_t* bytes, uint32_t size, const char* source, uint32_t format_class);
    virtual bool Rebuild(const char* text);
    // The record widths of the text's first character; each output may be null. False when it has no glyph.
    virtual bool GetGlyphMetrics(const char* text, uint8_t* left_bearing, uint8_t* cell_width, uint8_t* right_bearing);
    virtual uint32_t GetFontSize();

    CFont* font = nullptr;      // the font of the last build
    uint8_t* records = nullptr; // GLYPH_RECORD_SIZE bytes each
    CTexture* sheets[FONT_SHEET_MAX] = {};
    uint16_t glyphIndex[GLYPH_SLOT_COUNT] = {};
    uint32_t sheetWidth = 0, sheetHeight = 0;
    uint32_t sheetCount = 0;
    uint32_t fontSize = 0;
    uint32_t glyphCount = 0;
    uint8_t reserved = 0;
    uint8_t smooth = 0; // grey-level glyphs in the last build

private:
    void empty(); // records, sheets, index, counters and the font let go
    bool add_sheet();
};
