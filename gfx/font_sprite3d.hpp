// Text sprites in the world: Shift-JIS text laid out about a style's position and facing its way, each glyph a quad
// cut from the glyph sheets of a font sheet, one 3D sprite batch per sheet. A frame's use: Clear, any number of
// draws, Flush, Render.
#pragma once
#include <cstdint>

#include "gfx/font_sheet.hpp"
#include "gfx/sprite3d.hpp"

class CFontSprite3D : public CBaseFontSheet {
public:
    explicit CFontSprite3D(CBaseMgr* manager) : CBaseFontSheet(manager) {}
    ~CFontSprite3D() override;

    // The batches restore themselves.
    void OnLostDevice() override {}
    void OnResetDevice() override {}

    // The longest line in bytes (lines end at byte 10), a tab counting 4.
    virtual int32_t MaxLineLength(const char* text);
    // capacity: vertices of each sheet's batch.
    virtual bool Create(const char* text, uint32_t capacity, CFont* font, uint8_t smooth);
    virtual bool CreateFromFile(const char* path, const char* source, uint32_t capacity, uint32_t format_class);
    // The sheets built again for the text; the batches are made again for the sheets there are afterwards.
    virtual bool Rebuild(const char* text, uint32_t capacity);
    virtual void Clear();
    virtual void Flush();
    virtual void Render();
    // The text centred on the style's position by its longest line, its first line half a cell above it and the
    // next ones below, facing the style's way; every glyph quad is `height` high. A backspace steps a cell on.
    virtual void Draw(const char* text, const CStyle& style, float height, uint32_t color);
    // The same block with proportional pitch, its next lines above the first.
    virtual void DrawEx(const char* text, const CStyle& style, float height, uint32_t color);

    CSprite3D* batches[FONT_SHEET_MAX] = {};

private:
    bool finish_create(bool sheets_made, uint32_t capacity);
    void make_batches(uint32_t capacity);
    void draw(const char* text, const CStyle& style, float height, uint32_t color, bool proportional);
};

class CFontSprite3DMgr : public CBaseMgr {
public:
    explicit CFontSprite3DMgr(EngineDevice* device) : CBaseMgr(device) {}
    // A new text sprite with one reference, or null.
    virtual CFontSprite3D* Create(const char* text, uint32_t capacity, CFont* font, uint8_t smooth);
    virtual CFontSprite3D* CreateFromFile(const char* path, const char* source, uint32_t capacity,
                                          uint32_t format_class);
};
