// Text sprites on the screen: Shift-JIS text drawn as quads cut from the glyph sheets of a font sheet, one 2D sprite
// batch per sheet. A frame's use: Begin, any number of draws, Flush, Render.
#pragma once
#include <cstdint>

#include "gfx/font_sheet.hpp"
#include "gfx/sprite2d.hpp"

// The pen's place after a text: x truncated toward zero, and the line's y.
struct TextPoint {
    int32_t x, y;
};

class CFontSprite2D : public CBaseFontSheet {
public:
    explicit CFontSprite2D(CBaseMgr* manager) : CBaseFontSheet(manager) {}
    ~CFontSprite2D() override;

    // The batches restore themselves.
    void OnLostDevice() override {}
    void OnResetDevice() override {}

    // capacity: vertices of each sheet's batch.
    virtual bool Create(const char* text, uint32_t capacity, CFont* font, bool sorted, uint8_t smooth);
    virtual bool CreateFromFile(const char* path, const char* source, uint32_t capacity, bool sorted,
                                uint32_t format_class);
    // From now on single-byte characters advance a whole cell in fixed-pitch drawing.
    virtual void ClearHalfWidth();
    virtual void Resize(uint32_t capacity);
    // The sheets built again for the text; the batches are made again for the sheets there are afterwards.
    virtual bool Rebuild(const char* text, uint32_t capacity);
    // Empties every batch; spacing: extra pixels of each fixed-pitch cell.
    virtual void Begin(int32_t spacing);
    virtual void Flush();
    virtual void Render();
    // Fixed pitch: every character a cell of font size + spacing (half of it for single bytes while half-width).
    virtual void DrawText(const char* text, int32_t x, int32_t y, float z, uint32_t color);
    // Proportional: every glyph its cell width + 1.
    virtual void DrawTextEx(const char* text, int32_t x, int32_t y, float z, uint32_t color);
    // The text's first character stretched over the rectangle (turned flat, or in three dimensions).
    virtual void DrawChar(const char* text, const SpriteRect& rect, float z, uint32_t color);
    virtual void DrawCharRotate(const char* text, const SpriteRect& rect, float z, uint32_t color, int32_t angle);
    virtual void DrawCharRotate3D(const char* text, const SpriteRect& rect, float z, uint32_t color, int32_t angle_x,
                                  int32_t angle_y, int32_t angle_z);
    // Where DrawText and DrawTextEx would leave the pen, but for these: MeasureText steps a line break by the font
    // size and the spacing and a character without a glyph by a cell; MeasureTextEx steps a space by half the font
    // size in whole pixels.
    virtual TextPoint MeasureText(const char* text, int32_t x, int32_t y);
    virtual TextPoint MeasureTextEx(const char* text, int32_t x, int32_t y);

    uint8_t sorted = 0;
    uint8_t halfWidth = 1;
    int32_t spacing = 0;
    CSprite2D* batches[FONT_SHEET_MAX] = {};

private:
    static void begin_log();
    bool finish_create(bool sheets_made, uint32_t capacity, bool sort);
    void make_batches(uint32_t capacity);
    // The walk of the draws and measures; only the draws queue quads.
    TextPoint walk(const char* text, int32_t x, int32_t y, float z, uint32_t color, bool proportional, bool draw);
    CSprite2D* batch_of_char(const char* text, SpriteRect* source);
};

class CFontSprite2DMgr : public CBaseMgr {
public:
    explicit CFontSprite2DMgr(EngineDevice* device) : CBaseMgr(device) {}
    // A new text sprite with one reference, or null.
    virtual CFontSprite2D* Create(const char* text, uint32_t capacity, CFont* font, bool sorted, uint8_t smooth);
    virtual CFontSprite2D* CreateFromFile(const char* path, const char* source, uint32_t capacity, bool sorted,
                                          uint32_t format_class);
};
