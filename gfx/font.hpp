// Outline fonts that draw Shift-JIS text straight into the pixels of a locked texture (or of the locked back buffer
// without a target), and the font manager with its stack of fonts: drawing goes to the font on top.
// Order of use: CFont::SetTarget (optional), CFontMgr::PushFont (begins drawing), draw and measure calls (each locks
// and unlocks the target itself), CFontMgr::PopFont (ends drawing).
#pragma once
#include <cstdint>

#include "gfx/object_model.hpp"
#include "platform/font.hpp"
#include "platform/gpu/gpu_types.hpp"

class CTexture;
class CFontMgr;

// A rectangle between the drawing steps: target pixels and the locked bits, or glyph pixels and the glyph buffer.
struct GlyphRect {
    int32_t left, top, right, bottom;
    int32_t pitch; // bytes a row
    uint8_t* bits;
};

// Alpha of a grey level 0-64 of a grey glyph.
uint8_t glyph_alpha(uint32_t level);

class CFont : public CDeviceObject {
public:
    explicit CFont(CFontMgr* manager);
    ~CFont() override;

    void OnLostDevice() override {}
    void OnResetDevice() override {}

    virtual bool Create(const char* face, uint32_t size, uint8_t italic, uint8_t bold);
    // The glyph's byte count; the glyph is written into the buffer (glyph buffer size) when it fits.
    virtual uint32_t GetGlyphOutline(plat::FontDC* context, uint32_t code, plat::FontGlyphMetrics* metrics,
                                     uint8_t* buffer, bool grey);
    virtual bool Lock(void** bits, int32_t* pitch, plat::gpu::Format* format, uint32_t* width, uint32_t* height);
    virtual void Unlock();
    virtual void WriteGlyph1555(uint32_t colour, const GlyphRect* dst, const GlyphRect* src);
    virtual void WriteGlyph565(uint32_t colour, const GlyphRect* dst, const GlyphRect* src);
    virtual void WriteGlyph4444(uint32_t colour, const GlyphRect* dst, const GlyphRect* src);
    virtual void WriteGlyph8888(uint32_t colour, const GlyphRect* dst, const GlyphRect* src);
    virtual void WriteGlyphGray4444(uint32_t colour, const GlyphRect* dst, const GlyphRect* src);
    virtual void WriteGlyphGray8888(uint32_t colour, const GlyphRect* dst, const GlyphRect* src);
    virtual bool ClipRect(GlyphRect* dst, GlyphRect* src, uint32_t width, uint32_t height);
    virtual CTexture* SetTarget(CTexture* target);
    virtual void DrawChar(int32_t x, int32_t y, uint32_t colour, uint32_t code);
    virtual void DrawCharSmooth(int32_t x, int32_t y, uint32_t colour, uint32_t code);
    // Each answers the pen's final x minus x (of the last line); 0 when nothing could be drawn.
    virtual int32_t DrawText(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextSmooth(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextEx(int32_t x, int32_t y, uint32_t colour, const char* text);
    virtual int32_t DrawTextExSmooth(int32_t x, int32_t y, uint32_t colour, const char* text);
    // abcB raised to the black-box width; answers the black-box width.
    virtual int32_t GetCharWidth(uint32_t code, plat::FontAbc* abc);
    virtual void BeginDraw(uint8_t update);
    virtual void EndDraw();
    // The width of the last line; texts are measured up to their first 1,023 bytes.
    virtual int32_t GetTextWidth(const char* text);
    virtual uint32_t GetSize();

    plat::FontDC* context = nullptr;    // held between BeginDraw and EndDraw
    plat::FontFace* font = nullptr;     //
    plat::FontFace* previous = nullptr; // what the context held before
    plat::FontTextMetrics metrics{};    // read at BeginDraw
    uint32_t size = 0;                  // the cell height asked for
    CTexture* target = nullptr;         // null: the back buffer
    uint8_t* glyphBuffer = nullptr;     // size x size x 4 bytes
    uint8_t drawing = 0;
    uint8_t smooth = 0; // the target's format has grey writers
    uint8_t update = 0; // upload the target after every draw

private:
    int32_t draw_text(int32_t x, int32_t y, uint32_t colour, const char* text, bool proportional, bool grey);
    void draw_char(int32_t x, int32_t y, uint32_t colour, uint32_t code, bool grey);
    // Places the glyph now in the glyph buffer with its pen at (px, line top y) and writes it.
    void place_glyph(int32_t px, int32_t y, uint32_t colour, uint32_t bytes, const plat::FontGlyphMetrics& gm,
                     const GlyphRect& locked, plat::gpu::Format format, uint32_t width, uint32_t height, bool grey);
};

class CFontMgr : public CBaseMgr {
public:
    static constexpr int32_t kCapacity = 16;

    explicit CFontMgr(EngineDevice* device);
    ~CFontMgr() override;

    // A new font with one reference, or null.
    virtual CFont* Create(const char* face, uint32_t size, uint8_t italic, uint8_t bold);
    virtual void PushFont(CFont* font, uint8_t update);
    virtual void PopFont();
    virtual void DrawChar(int32_t x, int32_t y, uint32_t colour, uint32_t code);
    virtual void DrawCharSmooth(int32_t x, int32_t y, uint32_t colour, uint32_t code);
    // The trailing arguments are ignored: the text is drawn as it stands.
    virtual int32_t DrawText(int32_t x, int32_t y, uint32_t colour, const char* text, ...);
    virtual int32_t DrawTextSmooth(int32_t x, int32_t y, uint32_t colour, const char* text, ...);
    virtual int32_t DrawTextEx(int32_t x, int32_t y, uint32_t colour, const char* text, ...);
    virtual int32_t DrawTextExSmooth(int32_t x, int32_t y, uint32_t colour, const char* text, ...);

    int32_t capacity = kCapacity;
    int32_t top = -1;
    CFont** stack = nullptr;

private:
    CFont* top_font() const { return top >= 0 ? stack[top] : nullptr; }
};

// Formats the text printf-style (the first 1,023 bytes are kept) and draws it with the top font of the font
// manager's stack.
void DrawTextFormat(int32_t x, int32_t y, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
