// The update list's grammar on small Shift-JIS lists (this file's literals are CP932 bytes).
#include <gtest/gtest.h>

#include <string>

#include "game_folder.hpp"
#include "recorded_boxes.hpp"
#include "updater/update_list.hpp"

namespace {

UpdateList parse(const std::string& text) {
    UpdateList l;
    update_ini_parse(l, text);
    return l;
}

TEST(UpdateList, EmptyListKeepsTheDefaults) {
    UpdateList l = parse("");
    EXPECT_EQ(l.title, "Titleだよ");
    EXPECT_EQ(l.title_old, "Titleだよ");
    EXPECT_EQ(l.path, "GAME");
    EXPECT_EQ(l.reg_key, "Software\\TAVOLINSOFT\\GAME");
    EXPECT_TRUE(l.files.empty());
}

TEST(UpdateList, QuotedAndBareValuesKeysAndTheComposedKey) {
    const char* cases[] = {
        "#TITLE \"ソ表クエスト\"\n",
        "#TITLE\tソ表クエスト\n",
        "#TITLE  \"ソ表クエスト\" の後ろは捨てる\r\n",
        "#TITLE ソ表クエスト\r\n",
    };
    for (const char* c : cases) EXPECT_EQ(parse(c).title, "ソ表クエスト") << c;

    UpdateList l = parse("#PATH \"GAME/新版\"\n"
                         "#REG_S TAVOLINSOFT\n"
                         "#REG_T \"QX\"\n"
                         "#title lower case is another key\n"
                         "#TITLE_OLD 旧題\n"
                         "#REG/T ignored: the slash made it REG\\T\n");
    EXPECT_EQ(l.path, "GAME/新版"); // only keys have their slashes turned
    EXPECT_EQ(l.reg_key, "Software\\TAVOLINSOFT\\QX");
    EXPECT_EQ(l.title, "Titleだよ");
    EXPECT_EQ(l.title_old, "旧題");
}

TEST(UpdateList, SectionsGroupsAndLookups) {
    RecordedBoxes boxes;
    UpdateList l = parse("#INSTALL_LST\n"
                         "[BASE]\n"
                         "[VOICE]  \n"
                         "#INSTALL_S\n"
                         "[VOICE]\n"
                         "[NONE]\n"
                         "#FILE\n"
                         "before.dat\n"
                         "[BASE]\n"
                         "qx_base.dat \t\n"
                         "\n"
                         "data\\表.dat\n"
                         "#TITLE 題\n" // a scalar key leaves the section as it is
                         "[VOICE]\n"
                         "voice.dat\n"
                         "[]\n"
                         "none.dat\n"
                         "[BA\n" // looked up by its beginning: a name that begins so
                         "prefix.dat\n"
                         "##\n"
                         "after.dat\n"
                         "#SAVE_LST\n"
                         "QX_SYS.SAV\n");
    ASSERT_EQ(l.install_lst, (std::vector<std::string>{"[BASE]", "[VOICE]"}));
    EXPECT_EQ(l.install_s.index, (std::vector<int>{1, -1}));
    EXPECT_EQ(l.install_s.mask, (1u << 1) | (1u << 31));
    ASSERT_EQ(boxes.boxes.size(), 2u); // the unknown component
    EXPECT_EQ(boxes.boxes[0].caption, "TEST");
    EXPECT_EQ(boxes.boxes[0].text, "not list type");
    EXPECT_EQ(boxes.boxes[1].text, "[NONE]");

    struct Want {
        const char* name;
        uint32_t mask;
    } want[] = {{"before.dat", 1u << 31}, {"qx_base.dat", 1},     {"data\\表.dat", 1},
                {"voice.dat", 2},         {"none.dat", 1u << 31}, {"prefix.dat", 1}};
    ASSERT_EQ(l.files.size(), std::size(want));
    for (size_t i = 0; i < l.files.size(); i++) {
        EXPECT_EQ(l.files[i].name, want[i].name);
        EXPECT_EQ(l.files[i].mask, want[i].mask) << want[i].name;
    }
    EXPECT_EQ(l.title, "題");
    EXPECT_EQ(l.save_lst, (std::vector<std::string>{"QX_SYS.SAV"}));
}

TEST(UpdateList, LongLinesAreReadInPiecesAndValuesCutToTheirCapacity) {
    std::string title(600, 'T');
    std::string entry(511, 'x');
    UpdateList l = parse("#TITLE " + title + "\n#FILE\n" + entry + "yyy\n");
    // The title line's first 511 bytes are the key line; the rest is a line of its own (outside any section).
    EXPECT_EQ(l.title, std::string(kTitleCap - 1, 'T'));
    ASSERT_EQ(l.files.size(), 2u);
    EXPECT_TRUE(l.files[0].too_long);
    EXPECT_EQ(l.files[0].name, entry);
    EXPECT_EQ(l.files[1].name, "yyy");
    EXPECT_FALSE(l.files[1].too_long);

    // A cut never splits a double-byte character: 103 bytes of "表" pairs hold 51 of them.
    std::string kanji;
    for (int i = 0; i < 60; i++) kanji += "表";
    EXPECT_EQ(parse("#TITLE " + kanji + "\n").title.size(), 102u);
}

TEST(UpdateList, TablesAreBounded) {
    RecordedBoxes boxes;
    std::string text = "#INSTALL_LST\n";
    for (int i = 0; i < 40; i++) text += "[C" + std::to_string(i) + "]\n";
    text += "#INSTALL_B\n";
    for (int i = 0; i < 20; i++) text += "[C" + std::to_string(i) + "]\n";
    text += "#FILE\n[C20]\n";
    for (int i = 0; i < 300; i++) {
        text += "f";
        text += std::to_string(i);
        text += "\n";
    }
    UpdateList l = parse(text);
    EXPECT_EQ(l.install_lst.size(), kComponentMax);
    EXPECT_EQ(l.install_b.names.size(), kKindNameMax);
    EXPECT_EQ(l.files.size(), kFileMax);
    EXPECT_EQ(l.files_dropped, 44);
    EXPECT_EQ(l.files[0].mask, 1u << 20);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(UpdateList, DamagedBytesDoNotDerailTheParser) {
    // NUL bytes, a lone lead byte at the end of a key and of the file, an unterminated quote.
    const char raw[] = "#TITLE \"a\0b\"\n#FILE\nok.dat\0hidden\n#\x81\n#PATH \"unterminated\n\x81";
    std::string text(raw, sizeof(raw) - 1);
    UpdateList l = parse(text);
    EXPECT_EQ(l.title, "a");
    ASSERT_GE(l.files.size(), 1u);
    EXPECT_EQ(l.files[0].name, "ok.dat");
    EXPECT_EQ(l.path, "unterminated");
}

TEST(UpdateList, SizesAreMeasuredUnderThePathAndRoundedUpToEven) {
    TempGameFolder tmp;
    tmp.write("GAME/a.dat", std::string(3, 'a'));
    tmp.write("GAME/Sub/B.DAT", std::string(4, 'b'));
    tmp.write("secret.txt", std::string(9, 's'));
    UpdateList l = parse("#INSTALL_LST\n[A]\n#FILE\n[A]\na.dat\nsub\\b.dat\nmissing.dat\n..\\secret.txt\n");
    ASSERT_EQ(l.files.size(), 4u);
    EXPECT_EQ(l.files[0].size, 4u);
    EXPECT_EQ(l.files[1].size, 4u); // matched without regard to case
    EXPECT_EQ(l.files[2].size, 0u);
    EXPECT_EQ(l.files[3].size, 0u); // outside the source folder: not looked at
    EXPECT_EQ(l.group_size[0], 8u);
}

} // namespace
