// QIF font-sheet files read from disk: the head, the glyph index, the sheet names and the records, then the glyph
// look-ups of a few characters. Sheet pictures are looked up by name (none exist here).
#include <cstdint>

#include "fuzz_folder.hpp"
#include "gfx/font_sheet.hpp"

namespace {

struct FuzzSheet : CBaseFontSheet {
    FuzzSheet() : CBaseFontSheet(nullptr) {}
    void OnLostDevice() override {}
    void OnResetDevice() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    if (size > 0x1000000) return 0;
    auto* sheet = new FuzzSheet;
    for (const char* source : {static_cast<const char*>(nullptr), ".png", "sheets.qim"}) {
        if (!sheet->LoadQif(data, static_cast<uint32_t>(size), source, 12)) continue;
        uint8_t a, w, c;
        for (const char* text : {"A", "\x82\xA0", "\xEA\xA4", "\xFC\x4B", "\x81"})
            sheet->GetGlyphMetrics(text, &a, &w, &c);
    }
    sheet->Release();
    return 0;
}
