// The font manager: the factory of fonts and the stack whose top font draws; made at engine start.
#include <cstdarg>
#include <cstdio>
#include <new>

#include "gfx/engine_managers.hpp"
#include "gfx/font.hpp"
#include "shell/common/log.hpp"

CFontMgr* font_mgr = nullptr;
uint32_t font_mgr_made = 0;

// The braces zero all 16 slots; the destructor tests each slot for null, so none may start out
// undefined.
CFontMgr::CFontMgr(EngineDevice* device) : CBaseMgr(device), stack(new CFont* [kCapacity] {}) {}

CFontMgr::~CFontMgr() {
    // Walks the whole array rather than up to top. PopFont nulls the slot it leaves, so just the
    // fonts still pushed are released.
    for (int32_t i = 0; i < capacity; ++i)
        if (stack[i]) stack[i]->Release();
    delete[] stack;
    stack = nullptr;
    top = -1;
}

CFont* CFontMgr::Create(const char* face, uint32_t size, uint8_t italic, uint8_t bold) {
    auto* font = new (std::nothrow) CFont(this);
    if (!font) return nullptr;
    LogBlue("CFont::Create");
    LogPrintf(" : ");
    if (font->Create(face, size, italic, bold)) {
        LogGreen("Success!");
        LogBreak();
        return font;
    }
    LogRed("Failed!");
    LogBreak();
    // Drops the one reference the new font started with, since the caller gets null and could not
    // release it.
    font->Release();
    return nullptr;
}

void CFontMgr::PushFont(CFont* font, uint8_t update) {
    // With 16 slots the last push accepted is at top 14, which fills slot 15. A refused push
    // changes nothing, so a PopFont meant for it would end the font beneath instead.
    if (!font || top >= capacity - 1) return;
    stack[++top] = font;
    // The stack holds its own reference, so the caller may release the font while it is still
    // pushed.
    font->AddRef();
    font->BeginDraw(update);
}

void CFontMgr::PopFont() {
    if (top < 0) return;
    CFont* font = stack[top];
    // Drawing ends before the reference goes, because Release may destroy the font.
    font->EndDraw();
    font->Release();
    stack[top--] = nullptr;
}

void CFontMgr::DrawChar(int32_t x, int32_t y, uint32_t colour, uint32_t code) {
    if (CFont* f = top_font()) f->DrawChar(x, y, colour, code);
}

void CFontMgr::DrawCharSmooth(int32_t x, int32_t y, uint32_t colour, uint32_t code) {
    if (CFont* f = top_font()) f->DrawCharSmooth(x, y, colour, code);
}

int32_t CFontMgr::DrawText(int32_t x, int32_t y, uint32_t colour, const char* text, ...) {
    CFont* f = top_font();
    return f ? f->DrawText(x, y, colour, text) : 0;
}

int32_t CFontMgr::DrawTextSmooth(int32_t x, int32_t y, uint32_t colour, const char* text, ...) {
    CFont* f = top_font();
    return f ? f->DrawTextSmooth(x, y, colour, text) : 0;
}

int32_t CFontMgr::DrawTextEx(int32_t x, int32_t y, uint32_t colour, const char* text, ...) {
    CFont* f = top_font();
    return f ? f->DrawTextEx(x, y, colour, text) : 0;
}

int32_t CFontMgr::DrawTextExSmooth(int32_t x, int32_t y, uint32_t colour, const char* text, ...) {
    CFont* f = top_font();
    return f ? f->DrawTextExSmooth(x, y, colour, text) : 0;
}

void DrawTextFormat(int32_t x, int32_t y, uint32_t colour, const char* format, ...) {
    char text[1024] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    // The finished text goes in as the text argument and is not formatted again, so a percent sign
    // that came from an argument is drawn as it is.
    if (font_mgr) font_mgr->DrawText(x, y, colour, text);
}

bool CreateFontMgr() {
    font_mgr = new (std::nothrow) CFontMgr(engine_device());
    // Goes up even when the allocation failed, so it counts attempts and not managers.
    font_mgr_made++;
    return font_mgr != nullptr;
}

void DeleteFontMgr() {
    delete font_mgr;
    // DrawTextFormat tests this pointer, so text drawn after this point is dropped.
    font_mgr = nullptr;
}
