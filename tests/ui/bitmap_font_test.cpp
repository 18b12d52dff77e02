// The bitmap fonts: glyph rectangles in the demo sheets (cell pitch, not glyph size), the character-list rules,
// sheet order, lazy maps and textures, a missing character drawing nothing and logged once, and release.
#include <gtest/gtest.h>

#include "ui/toolkit/font_text.hpp"
#include "ui_fixture.hpp"

namespace {

struct BitmapFont : UiFixture {};

struct GlyphCase {
    const char* name;
    FONT_SET** font;
    const char* text;
    int32_t u, v, w, h;
};

// The demo sheets hold their characters in code order after the dummy of cell (0, 0); the fixed first-row
// symbols come first, so "、" (the second of them) takes cell 2 and "｛" (the 48th) cell 48.
TEST_F(BitmapFont, DemoSheetsGiveTheCellAtThePitch) {
    mount_demo();
    const GlyphCase cases[] = {
        {"size 20, first row", &font_set_20, "、", 42, 0, 21, 21},
        {"size 20, second row at pitch 22", &font_set_20, "｛", 0, 22, 21, 21},
        {"size 26", &font_set_26, "、", 56, 0, 26, 26},
        {"size 26, second row at pitch 28", &font_set_26, "“", 0, 28, 26, 26},
        {"size 14, pitch 16", &font_set_14, "、", 32, 0, 14, 14},
        {"size 16", &font_set_16, "｛", 0, 21, 21, 21},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        FONT_GLYPH g{};
        g.spare[0] = 7;
        ASSERT_EQ(font_find_glyph(*c.font, &g, code_of(c.text)), 1);
        EXPECT_NE(g.tex, nullptr);
        EXPECT_EQ(g.u, c.u);
        EXPECT_EQ(g.v, c.v);
        EXPECT_EQ(g.w, c.w);
        EXPECT_EQ(g.h, c.h);
        EXPECT_EQ(g.code, code_of(c.text));
        EXPECT_EQ(g.found, 1);
        EXPECT_EQ(g.spare[0], 7);
    }
    // Kanji of the game's own texts, kana, full-width digits, the star and the icons are on the sheets too.
    for (const char* t : {"終", "ア", "あ", "０", "Ｚ", "★", "①", "⑳", "　"}) {
        FONT_GLYPH g{};
        EXPECT_EQ(font_find_glyph(font_set_20, &g, code_of(t)), 1) << t;
        EXPECT_EQ(font_find_glyph(font_set_26, &g, code_of(t)), 1) << t;
    }
}

TEST_F(BitmapFont, RegistrationKeepsLabelsOnlyAndMarksTheStart) {
    log_on();
    font_clear_all();
    font_register_all();
    ASSERT_NE(font_set_20, nullptr);
    EXPECT_EQ(font_set_20, &font_sets[0]);
    EXPECT_EQ(font_set_16, &font_sets[1]);
    EXPECT_EQ(font_set_26, &font_sets[2]);
    EXPECT_EQ(font_set_14, &font_sets[6]);
    for (int i : {3, 4, 5, 7}) EXPECT_EQ(font_sets[i].used, 0u);
    EXPECT_EQ(font_set_20->pitch_y, 22u);
    EXPECT_STREQ(font_set_20->sheets[1].image_label, "CID_FONT20W_B_DAT");
    EXPECT_STREQ(font_set_26->sheets[2].list_label, "DID_FONT26C_TXT");
    EXPECT_EQ(font_set_26->sheets[3].used, 0u);
    EXPECT_EQ(font_set_20->sheets[0].map, nullptr); // nothing read at start
    EXPECT_EQ(font_set_20->sheets[0].tex, nullptr);
    EXPECT_NE(log_text().find("MSTART 13\n"), std::string::npos);
    // A sheet added to an unused set is ignored.
    font_sheet_add(5, 0, "CID_X", "DID_X");
    EXPECT_EQ(font_sets[5].sheets[0].used, 0u);
}

// A set of two sheets over hand-written character lists.
struct ListCase {
    const char* name;
    std::string list;
    const char* text;
    int found;
    int32_t u, v; // pitch 10 x 12
    int sheet;
};

TEST_F(BitmapFont, CharacterListsAndSheetOrder) {
    mount({{"CID_S0", solid_packed(64, 64, 0xFFFFFFFF)},
           {"DID_S0", std::string("ＡＢ\rＣ\r\nＤ\nＥ") + "\x82"}, // lone LF: same row; a lead byte at the very end
           {"CID_S1", solid_packed(64, 64, 0xFFFFFFFF)},
           {"DID_S1", "ＸＡＦＦ\r\nＧＨＢ"}});
    FONT_SET* f = font_set_create(3, 10, 9, 11, 10, 12, 0, 0);
    font_sheet_add(3, 0, "CID_S0", "DID_S0");
    font_sheet_add(3, 1, "CID_S1", "DID_S1");
    const ListCase cases[] = {
        {"cell (0, 0) is never found", "", "Ｘ", 0, 0, 0, 0},
        {"cell (0, 0) falls through to the next sheet", "", "Ａ", 1, 10, 0, 1},
        {"same row", "", "Ｂ", 1, 10, 0, 0},
        {"CR starts a row", "", "Ｃ", 1, 0, 12, 0},
        {"CR LF starts one row", "", "Ｄ", 1, 0, 24, 0},
        {"a lone LF keeps the row", "", "Ｅ", 1, 10, 24, 0},
        {"a duplicate keeps its last cell", "", "Ｆ", 1, 30, 0, 1},
        {"the lower sheet wins", "", "Ｂ", 1, 10, 0, 0},
        {"found on the second sheet", "", "Ｈ", 1, 10, 12, 1},
        {"on no sheet", "", "Ｚ", 0, 0, 0, 0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        FONT_GLYPH g{};
        g.u = 99;
        EXPECT_EQ(font_find_glyph(f, &g, code_of(c.text)), c.found);
        EXPECT_EQ(g.u, c.u);
        EXPECT_EQ(g.v, c.v);
        EXPECT_EQ(g.tex, c.found ? f->sheets[c.sheet].tex : nullptr);
        if (c.found) {
            EXPECT_EQ(g.w, 9);
            EXPECT_EQ(g.h, 11);
        }
    }
    // Maps are built once; textures go and come back on the next look-up.
    uint16_t* map = f->sheets[0].map;
    font_release_textures_all();
    EXPECT_EQ(f->sheets[0].tex, nullptr);
    EXPECT_EQ(f->sheets[0].map, map);
    FONT_GLYPH g{};
    EXPECT_EQ(font_find_glyph(f, &g, code_of("Ｂ")), 1);
    EXPECT_NE(f->sheets[0].tex, nullptr);
    EXPECT_EQ(f->sheets[0].map, map);

    const int before = mem_registry_count();
    font_release_all();
    EXPECT_EQ(mem_registry_count(), before - 2);
    EXPECT_EQ(f->used, 0u);
    EXPECT_EQ(font_find_glyph(f, &g, code_of("Ｂ")), 0);
    EXPECT_EQ(font_find_glyph(nullptr, &g, code_of("Ｂ")), 0);
}

TEST_F(BitmapFont, MissingListOrPictureFindsNothing) {
    mount({{"CID_S0", solid_packed(64, 64, 0xFFFFFFFF)}, {"DID_S1", "ＸＡ"}});
    FONT_SET* f = font_set_create(4, 10, 10, 10, 10, 10, 0, 0);
    font_sheet_add(4, 0, "CID_S0", "DID_MISSING"); // a list that is not there: an empty map
    font_sheet_add(4, 1, "CID_MISSING", "DID_S1"); // a picture that is not there: nothing to draw from
    FONT_GLYPH g{};
    EXPECT_EQ(font_find_glyph(f, &g, code_of("Ａ")), 0);
    EXPECT_NE(f->sheets[0].map, nullptr);
    EXPECT_EQ(f->sheets[1].tex, nullptr);
    nd()->clear_draws();
    font_draw_text_fit(f, 0, 0, 255, 255, 255, 10, 10, 100, 100, 100, "ＡＡ");
    EXPECT_TRUE(quads().empty());
}

TEST_F(BitmapFont, AMissingCharacterDrawsNothingAndIsLoggedOnce) {
    log_on();
    mount_demo();
    nd()->clear_draws();
    // 0x81AD is no character at all, so no sheet can ever hold it.
    const std::string text = std::string("あ") + "\x81\xAD" + "い";
    font_draw_text_fit(font_set_20, 100, 50, 255, 255, 255, 20, 20, 100, 100, 1000, text.c_str());
    font_draw_text_fit(font_set_20, 100, 80, 255, 255, 255, 20, 20, 100, 100, 1000, text.c_str());
    std::vector<Quad> q = quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].x, 100);
    EXPECT_EQ(q[1].x, 140); // the missing one still took its step
    const std::string log = log_text();
    const std::string line = "font_find_glyph 81AD : no glyph\n";
    ASSERT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line), log.rfind(line));
}

} // namespace
