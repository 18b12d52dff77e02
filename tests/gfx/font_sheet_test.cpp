// Glyph-atlas font sheets: glyph slots, the build's sheet size and row layout, new sheets and the 32-sheet limit,
// record bytes, rebuilding, and the QIF file: what the test tool writes loads into what a build makes, and damaged
// files are refused with a log line.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "font_fixture.hpp"
#include "gfx/font_sheet.hpp"
#include "platform/bytes.hpp"
#include "png_file.hpp"
#include "qif_bytes.hpp"
#include "shell/common/log.hpp"

namespace {

namespace gpu = plat::gpu;

// A font sheet as the text sprites make it: device loss and reset are theirs to answer.
struct TestSheet : CBaseFontSheet {
    TestSheet() : CBaseFontSheet(nullptr) {}
    void OnLostDevice() override {}
    void OnResetDevice() override {}
};

struct Record {
    // Field order follows the record's bytes: four single bytes, then the glyph's rectangle on its
    // sheet as four 16-bit words. The defaulted comparison lets a test check a whole record in one
    // expectation.
    uint8_t sheet, a, w, c;
    uint16_t left, top, right, bottom;
    bool operator==(const Record&) const = default;
};

Record record_of(const CBaseFontSheet& s, uint32_t slot) {
    // Records are 12 bytes each and are found through the index, not by slot. The slot must have a
    // glyph: an index of 0xFFFF would read far past the records.
    const uint8_t* r = s.records + s.glyphIndex[slot] * 12;
    return {r[0], r[1], r[2], r[3], plat::rd_u16(r, 4), plat::rd_u16(r, 6), plat::rd_u16(r, 8), plat::rd_u16(r, 10)};
}

std::string log_text(const TempGameFolder& f) {
    const std::vector<unsigned char> v = f.read("engine.html");
    return std::string(v.begin(), v.end());
}

// A texture's picture as a PNG file (ARGB words to RGBA bytes).
void save_png(const TempGameFolder& folder, const std::string& name, CTexture* t) {
    const std::vector<uint32_t> px = FontFixture::words(t);
    std::vector<uint8_t> rgba;
    // The word 0xFF102030 becomes the bytes 10 20 30 FF: red, green and blue move to the front and
    // alpha goes last.
    for (uint32_t p : px) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    ASSERT_TRUE(write_png(folder.file(name), static_cast<int>(t->GetWidth()), static_cast<int>(t->GetHeight()), rgba));
}

struct FontSheetTest : FontFixture {
    void TearDown() override {
        // The sheets hold textures and perhaps a font, so they are released before the base
        // TearDown deletes the managers those came from.
        if (sheet) sheet->Release();
        if (loaded) loaded->Release();
        if (width_font) width_font->Release();
        FontFixture::TearDown();
    }
    WidthFont* make_width_font(uint32_t size) {
        width_font = new WidthFont(font_mgr);
        EXPECT_TRUE(width_font->Create(kGameFace, size, 0, 0));
        return width_font;
    }
    // Made with the fixture object, before SetUp has created any manager; GoogleTest builds a new
    // fixture for each test, so both sheets start empty.
    TestSheet* sheet = new TestSheet;
    TestSheet* loaded = new TestSheet;
    WidthFont* width_font = nullptr;
};

TEST_F(FontSheetTest, GlyphSlotsOfTheCodeRanges) {
    // The expected slots follow a fixed offset per range: 0x8140 to 0x9FFC subtract 0x8041, 0xE040
    // to 0xEEFC subtract 0xC082, and 0xEF40 and 0xFA40 to 0xFC4B subtract 0xCA23. Single bytes
    // keep their value, so 0xFF and 0x8140 share slot 255. 0xFFFF means the code has no slot.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x41, 0x41},     {0xFF, 255},      {0x8140, 255},    {0x889F, 2142},   {0x9FFC, 8123},
        {0xE040, 8126},   {0xEEFC, 11898},  {0xFA40, 12317},  {0xFC4B, 12840},  {0xEF40, 0xEF40 - 0xCA23},
        {0xA0A0, 0xFFFF}, {0xFC4F, 0xFFFF}, {0x8040, 0xFFFF}, {0xFD41, 0xFFFF}, {0x0100, 0xFFFF},
    };
    for (auto [code, slot] : cases) EXPECT_EQ(sheet->GetGlyphSlot(code), slot) << std::hex << code;
}

TEST_F(FontSheetTest, TenLettersOfASize14FontFillFourRowsOfA64Sheet) {
    WidthFont* font = make_width_font(14); // cell 16, every glyph 12 + 2 wide
    ASSERT_TRUE(sheet->Build("ABCDEFGHIJ", font, 0));
    // A 32-pixel square would hold four cells of 16, too few for ten letters; a 64-pixel square
    // holds sixteen.
    EXPECT_EQ(sheet->sheetWidth, 64u);
    EXPECT_EQ(sheet->sheetHeight, 64u);
    EXPECT_EQ(sheet->sheetCount, 1u);
    EXPECT_EQ(sheet->fontSize, 14u);
    EXPECT_EQ(sheet->GetFontSize(), 14u);
    ASSERT_EQ(sheet->glyphCount, 10u);
    for (uint16_t i = 0; i < 10; ++i) {
        // Glyphs fill rows from the left, four to a row since 4 x 14 = 56 fits in 64 and a fifth
        // does not. Glyph 9 is in column 1 of row 2: left 14, top 32, right 28, bottom 48.
        const uint16_t left = static_cast<uint16_t>(i % 4 * 14), top = static_cast<uint16_t>(i / 4 * 16);
        EXPECT_EQ(sheet->glyphIndex['A' + i], i);
        EXPECT_EQ(record_of(*sheet, 'A' + i), (Record{0, 0, 14, 0, left, top, uint16_t(left + 14), uint16_t(top + 16)}))
            << "glyph " << i;
    }
    EXPECT_EQ(sheet->glyphIndex['K'], 0xFFFF);
    // Every inked pixel of the sheet lies in a glyph's cell, white.
    const std::vector<uint32_t> px = words(sheet->sheets[0]);
    int inked = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            if (px[y * 64 + x] == 0) continue;
            ++inked;
            EXPECT_EQ(px[y * 64 + x], 0xFFFFFFFFu);
            // Turns the pixel back into a glyph number. The check of x below 56 is needed as well:
            // a pixel at x 60, y 0 gives number 4, a valid glyph, though it lies in the unused
            // right margin.
            const uint32_t i = y / 16 * 4 + x / 14;
            EXPECT_TRUE(x < 56 && i < 10) << x << "," << y;
        }
    // Keeps the loop above from passing on a blank sheet, where it would check nothing.
    EXPECT_GT(inked, 100);
    EXPECT_EQ(sheet->font, font);
}

TEST_F(FontSheetTest, RepeatedCharactersAndCodesWithoutASlotGetNoNewGlyph) {
    WidthFont* font = make_width_font(14);
    // The literal is split because a hex escape takes as many digits as follow: unsplit, the last
    // A would join \x41. The two bytes form code 0xFD41, which has no slot, so the text yields
    // just A and B.
    ASSERT_TRUE(sheet->Build("AAB\xFD\x41"
                             "A",
                             font, 0));
    EXPECT_EQ(sheet->glyphCount, 2u);
    EXPECT_EQ(sheet->glyphIndex['A'], 0);
    EXPECT_EQ(sheet->glyphIndex['B'], 1);
    EXPECT_EQ(plat::rd_u8(sheet->records + 2 * 12, 0), 255) << "unused records hold no sheet";
}

TEST_F(FontSheetTest, RowsThatRunOutGoToANewSheet) {
    WidthFont* font = make_width_font(14); // "WXYZ": a 32 x 32 sheet of two rows, each glyph 22 wide
    // 20 + 2 makes each glyph 22 wide, so a 32-pixel row takes one glyph instead of two. The sheet
    // has two rows of 16, so W and X fill sheet 0 and Y and Z go to sheet 1. The widths must be
    // set before Build asks for them.
    for (uint32_t c : {'W', 'X', 'Y', 'Z'}) font->widths[c] = {0, 20, 0};
    ASSERT_TRUE(sheet->Build("WXYZ", font, 1));
    EXPECT_EQ(sheet->sheetWidth, 32u);
    ASSERT_EQ(sheet->sheetCount, 2u);
    EXPECT_EQ(record_of(*sheet, 'W'), (Record{0, 0, 22, 0, 0, 0, 22, 16}));
    EXPECT_EQ(record_of(*sheet, 'X'), (Record{0, 0, 22, 0, 0, 16, 22, 32}));
    EXPECT_EQ(record_of(*sheet, 'Y'), (Record{1, 0, 22, 0, 0, 0, 22, 16}));
    EXPECT_EQ(record_of(*sheet, 'Z'), (Record{1, 0, 22, 0, 0, 16, 22, 32}));
    EXPECT_EQ(sheet->smooth, 1);
}

TEST_F(FontSheetTest, AGlyphThatNeverFitsStopsTheBuildAtThirtyTwoSheets) {
    WidthFont* font = make_width_font(14);
    // 100 + 2 is wider than the row of any sheet this short text gets, so a fresh sheet never
    // helps and the sheet limit has to end the build.
    font->fallback = {0, 100, 0};
    EXPECT_FALSE(sheet->Build("AB", font, 0));
    EXPECT_EQ(sheet->sheetCount, 32u);
    EXPECT_EQ(sheet->glyphCount, 0u);
    // The sheets made before the failure stay in the object until it is released or built again.
    for (CTexture* t : sheet->sheets) EXPECT_NE(t, nullptr);
    // A failed build must also leave the font out of its drawing state, or the font could not be
    // used normally afterwards.
    EXPECT_EQ(font->drawing, 0);
}

TEST_F(FontSheetTest, RecordsKeepTheLowBytesOfTheWidths) {
    WidthFont* font = make_width_font(14);
    // The bearing -1 is stored as the byte 255, so whoever uses it must read it as signed. The
    // width is 12 + 2 = 14, and the third value is kept as given.
    font->widths['A'] = {-1, 12, 3};
    ASSERT_TRUE(sheet->Build("A", font, 0));
    uint8_t a = 0, w = 0, c = 0;
    ASSERT_TRUE(sheet->GetGlyphMetrics("A", &a, &w, &c));
    EXPECT_EQ(a, 255);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(c, 3);
    // Each output pointer may be null, which makes the call a plain test for whether the character
    // has a glyph.
    EXPECT_TRUE(sheet->GetGlyphMetrics("A", nullptr, nullptr, nullptr));
    EXPECT_FALSE(sheet->GetGlyphMetrics("B", &a, &w, &c));
    EXPECT_FALSE(sheet->GetGlyphMetrics("", &a, &w, &c));
}

TEST_F(FontSheetTest, RebuildMakesTheSheetsAgainWithTheSameFont) {
    EXPECT_FALSE(sheet->Rebuild("AB")) << "no font yet";
    CFont* font = game_font();
    ASSERT_TRUE(sheet->Build("AB", font, 1));
    // Rebuild goes on using the font Build was given; an equal count afterwards shows that it
    // neither leaks a reference nor drops one.
    const int32_t held = font->refCount;
    ASSERT_TRUE(sheet->Rebuild("あC"));
    EXPECT_EQ(font->refCount, held);
    EXPECT_EQ(sheet->glyphCount, 2u);
    // The old index must be wiped: A is not in the new text, and a stale entry would point at
    // another character's record.
    EXPECT_EQ(sheet->glyphIndex['A'], 0xFFFF);
    // 0x82A0 is the Shift-JIS code of あ, slot 0x82A0 - 0x8041 = 607. It comes first in the text
    // and so gets glyph 0.
    EXPECT_EQ(sheet->glyphIndex[sheet->GetGlyphSlot(0x82A0)], 0);
    EXPECT_EQ(sheet->smooth, 1);
    font->Release();
}

// Writes the build's sheets as PNG pictures and its index and records as a QIF file, with the test tool.
void write_qif(const CBaseFontSheet& built, const TempGameFolder& folder, const char* file) {
    QifContent c;
    c.font_size = static_cast<uint8_t>(built.fontSize);
    c.sheet_width = static_cast<uint16_t>(built.sheetWidth);
    c.sheet_height = static_cast<uint16_t>(built.sheetHeight);
    for (uint32_t i = 0; i < built.sheetCount; ++i) {
        // The name is stored without its extension; the loader is given ".png" separately and the
        // picture is saved under the joined name.
        c.names.push_back("sheet" + std::to_string(i));
        save_png(folder, c.names.back() + ".png", built.sheets[i]);
    }
    // The whole index table is written, slots 0 to 12843. Code 0xFC4F, refused in the slot test,
    // would be slot 12844, the first one past it.
    c.index.assign(built.glyphIndex, built.glyphIndex + 12844);
    c.records.assign(built.records, built.records + built.glyphCount * 12);
    folder.write(file, qif_file(c));
}

TEST_F(FontSheetTest, AQifFileOfTheTestToolLoadsIntoTheRecordsABuildMakes) {
    CFont* font = game_font();
    ASSERT_TRUE(sheet->Build("QX あいう漢字\r\n", font, 1));
    // The text has eight characters counting the space, so more than eight glyphs means the line
    // break bytes take records too.
    ASSERT_GT(sheet->glyphCount, 8u);
    write_qif(*sheet, folder, "font.qif");

    ASSERT_TRUE(loaded->LoadFromFile("font.qif", ".png", 12));
    EXPECT_EQ(loaded->font, nullptr);
    EXPECT_EQ(loaded->fontSize, 20u);
    EXPECT_EQ(loaded->sheetWidth, sheet->sheetWidth);
    EXPECT_EQ(loaded->sheetHeight, sheet->sheetHeight);
    ASSERT_EQ(loaded->sheetCount, sheet->sheetCount);
    ASSERT_EQ(loaded->glyphCount, sheet->glyphCount);
    EXPECT_EQ(std::vector<uint16_t>(loaded->glyphIndex, loaded->glyphIndex + 12844),
              std::vector<uint16_t>(sheet->glyphIndex, sheet->glyphIndex + 12844));
    // Slots without a glyph are skipped, since record_of would follow 0xFFFF out of the records;
    // the index comparison above already covers them.
    for (uint32_t slot = 0; slot < 12844; ++slot)
        if (sheet->glyphIndex[slot] != 0xFFFF) {
            EXPECT_EQ(record_of(*loaded, slot), record_of(*sheet, slot)) << slot;
        }
    for (uint32_t i = 0; i < sheet->sheetCount; ++i) {
        ASSERT_NE(loaded->sheets[i], nullptr);
        EXPECT_EQ(words(loaded->sheets[i]), words(sheet->sheets[i]));
    }
    uint8_t w = 0;
    EXPECT_TRUE(loaded->GetGlyphMetrics("漢", nullptr, &w, nullptr));
    EXPECT_FALSE(loaded->LoadFromFile("missing.qif", ".png", 12));
    font->Release();
}

TEST_F(FontSheetTest, QifFilesAsTheFormatAllowsThem) {
    QifContent c;
    c.names = {"abcdefghijklmnopqrstuvwxyz012345", "b"}; // a 32-character name has no terminator
    c.index['A'] = 0;
    c.index['B'] = 1;
    // The second record has sheet byte 255, meaning no sheet. It is valid in a file, and its
    // metrics can still be read although there is nothing to draw.
    const std::vector<uint8_t> r0 = qif_record(1, 1, 12, 2, 0, 0, 12, 22), r1 = qif_record(255, 0, 0, 0, 0, 0, 0, 0);
    c.records.insert(c.records.end(), r0.begin(), r0.end());
    c.records.insert(c.records.end(), r1.begin(), r1.end());
    // The first sheet is a picture named by all 32 characters; the second is missing and stays null.
    CTexture* pic = target(64, 64, gpu::FMT_A8R8G8B8, 0xFF102030);
    save_png(folder, "abcdefghijklmnopqrstuvwxyz012345.png", pic);

    const std::vector<uint8_t> lower = qif_file(c, "qif");
    ASSERT_TRUE(loaded->LoadQif(lower.data(), static_cast<uint32_t>(lower.size()), ".png", 12));
    ASSERT_NE(loaded->sheets[0], nullptr);
    EXPECT_EQ(words(loaded->sheets[0])[0], 0xFF102030u);
    EXPECT_EQ(loaded->sheets[1], nullptr);
    EXPECT_EQ(record_of(*loaded, 'A'), (Record{1, 1, 12, 2, 0, 0, 12, 22}));
    uint8_t a = 0;
    EXPECT_TRUE(loaded->GetGlyphMetrics("B", &a, nullptr, nullptr));
    // Without a source no sheet texture is loaded.
    const std::vector<uint8_t> upper = qif_file(c);
    // Loading again into the same object replaces what it held: the picture loaded before is gone
    // and the sheet pointer is null.
    ASSERT_TRUE(loaded->LoadQif(upper.data(), static_cast<uint32_t>(upper.size()), nullptr, 12));
    EXPECT_EQ(loaded->sheets[0], nullptr);
    EXPECT_EQ(loaded->glyphCount, 2u);
}

TEST_F(FontSheetTest, DamagedQifFilesAreRefusedWithALogLine) {
    QifContent c;
    c.names = {"s0", "s1"};
    for (uint16_t i = 0; i < 3; ++i) {
        c.index['A' + i] = i;
        // Three records on sheets 0, 1 and 0. That makes 3 the first index out of range and 2 the
        // first missing sheet, the values the damage below uses.
        const std::vector<uint8_t> r = qif_record(static_cast<uint8_t>(i % 2), 0, 10, 0, 0, 0, 10, 22);
        c.records.insert(c.records.end(), r.begin(), r.end());
    }
    const std::vector<uint8_t> good = qif_file(c);
    // The head takes 12 bytes and the index 12844 x 2 = 25688, so the names start at 25700. Two
    // names of 32 bytes follow, then the records.
    const size_t names = 25700, records = names + 64;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* source = ".png";
    };
    const Case cases[] = {
        {"magic", [](std::vector<uint8_t>& f) { f[2] = 'X'; }},
        {"magic without its end", [](std::vector<uint8_t>& f) { f[3] = 'X'; }},
        {"head cut short", [](std::vector<uint8_t>& f) { f.resize(11); }},
        {"index cut short", [](std::vector<uint8_t>& f) { f.resize(12 + 100); }},
        {"no sheets", [](std::vector<uint8_t>& f) { f[5] = 0; }},
        {"33 sheets", [](std::vector<uint8_t>& f) { f[5] = 33; }},
        {"names without an end", [&](std::vector<uint8_t>& f) { f.resize(names + 40); }},
        {"more glyphs than records", [](std::vector<uint8_t>& f) { qif_put16(f, 10, 4); }},
        {"index past the records", [](std::vector<uint8_t>& f) { qif_put16(f, 12 + 2 * 'Z', 3); }},
        {"record on a missing sheet", [&](std::vector<uint8_t>& f) { f[records + 12] = 2; }},
        {"name leaves the folder", [&](std::vector<uint8_t>& f) { std::memcpy(&f[names], "..\\up", 6); }},
        {"name with a folder", [&](std::vector<uint8_t>& f) { std::memcpy(&f[names + 32], "a/b", 4); }},
    };
    LogConfigure("engine.html", "QX", false);
    LogOpen();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<uint8_t> f = good;
        // Each case damages its own copy of the good file, so a refusal comes from that one
        // change.
        k.damage(f);
        EXPECT_FALSE(loaded->LoadQif(f.data(), static_cast<uint32_t>(f.size()), k.source, 12));
        // A refused file must leave the object empty, with no records that a later lookup could
        // follow.
        EXPECT_EQ(loaded->glyphCount, 0u);
        EXPECT_EQ(loaded->records, nullptr);
    }
    EXPECT_FALSE(loaded->LoadQif(nullptr, 0, nullptr, 12));
    // Closed before log_text reads the file, so that the lines are counted after the last one is
    // written.
    LogClose();
    LogConfigure(nullptr, nullptr, false);
    const std::string log = log_text(folder);
    size_t lines = 0;
    for (size_t at = 0; (at = log.find("フォントシートのファイルが壊れています", at)) != std::string::npos; ++at)
        ++lines;
    // One line for each case, plus one for the null data just above: 12 + 1 = 13.
    EXPECT_EQ(lines, std::size(cases) + 1);
    // The undamaged file loads, and a name with a folder is only a name inside a QIM container.
    EXPECT_TRUE(loaded->LoadQif(good.data(), static_cast<uint32_t>(good.size()), nullptr, 12));
    std::vector<uint8_t> f = good;
    std::memcpy(&f[names + 32], "a/b", 4);
    // This test writes no such container, so the load also shows that sheets which cannot be found
    // do not make it fail.
    EXPECT_TRUE(loaded->LoadQif(f.data(), static_cast<uint32_t>(f.size()), "none.qim", 12));
}

} // namespace
