// The message compiler: the hand-written message file from its source, the demo's message files rebuilt byte for
// byte from theirs, and every kind of bad script refused with its file and line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_archives.hpp"
#include "game_folder.hpp"
#include "hex_fixture.hpp"
#include "platform/text.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"

namespace fs = std::filesystem;

namespace mescomp_test {

std::string mescomp() {
    const char* dir = std::getenv("QX_GAME_DIR");
    return dir ? (fs::path(dir).parent_path() / "tools" / "mescomp").string() : "mescomp";
}

int run(const TempGameFolder& g, const std::string& args) {
    const int status = std::system((mescomp() + " " + args + " 2>" + g.file("err.txt")).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool's messages, in the test's own text encoding (CP932).
std::string errors(const TempGameFolder& g) {
    const auto err = g.read("err.txt");
    return plat::utf8_to_cp932(std::string(err.begin(), err.end()));
}

// A source as its author writes it: this file's literals are CP932, the sources UTF-8.
void write_source(const TempGameFolder& g, const std::string& text) {
    fs::create_directories(g.file("src"));
    g.write("src/a.txt", plat::cp932_to_utf8(text));
}

TEST(Mescomp, TheSourceOfTheFixtureGivesItsBytes) {
    TempGameFolder g;
    write_source(g, "// two scripts\n=== OPENING\n  #TYPE_W\nこんにちは\n\n=== LEVEL_1\n#END\n");
    ASSERT_EQ(run(g, "build " + g.file("out") + " " + g.file("src")), 0) << errors(g);
    EXPECT_EQ(g.read("out"), hex_fixture("formats/mes_file.hex"));
}

using MescompDemo = DemoArchives;

TEST_F(MescompDemo, TheDemoFilesAreRebuiltByteForByte) {
    const char* source = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::vector<std::vector<uint8_t>> packed;
    for (const char* label : {"DID_MES_00_DAT", "DID_MES_01_DAT"}) {
        const uint32_t size = cls_filectrl_size(label);
        auto* bytes = static_cast<uint8_t*>(cls_filectrl_load(label));
        ASSERT_NE(bytes, nullptr) << label;
        packed.emplace_back(bytes, bytes + size);
        mem_free(bytes);
    }
    TempGameFolder g; // from here on the game folder is the temporary one
    const char* folders[2] = {"00", "01"};
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(run(g, std::string("build ") + g.file(folders[i]) + " " + source + "/demo/mes/" + folders[i]), 0)
            << errors(g);
        EXPECT_EQ(g.read(folders[i]), packed[static_cast<size_t>(i)]) << folders[i];
    }
}

// Each bad script is refused with the file and line of the fault; nothing is written.
TEST(Mescomp, BadScriptsAreRefusedWithTheirFileAndLine) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"=== TEST_52\n#NOSUCH\n", "a.txt:2: unknown command NOSUCH"},
        {"=== TEST_52\nひとつ\n#@@アイナ\nふたつ\n", "a.txt:3: the @@ section opened here is not closed"},
        {"=== TEST_52\n#VEND\n", "a.txt:2: VEND outside a VSEL section"},
        {"=== TEST_52\n#FSEL:STORY_54\n#FSEL:STORY_55\n#FEND\n", "a.txt:3: FSEL inside the FSEL section"},
        {"=== TEST_52\n#@妻以外\n", "a.txt:2: @妻以外 outside a @ section"},
        {"=== TEST_52\nレベル12です\n", "a.txt:2: ASCII digits in a text line"},
        {"=== TEST_52\n#MAP_OPEN:3\n", "a.txt:2: MAP_OPEN acts the same whatever its argument says"},
        {"=== TEST_52\n#GOLD_ADDX:100\n", "a.txt:2: GOLD_ADDX acts the same whatever its argument says"},
        {"=== TEST_52\n#BTL:1\n", "a.txt:2: BTL takes no argument"},
        {"=== TEST_52\n#SEL:はい:いいえ\n", "a.txt:2: SEL in a script that has no row of the choice table"},
        {"=== TEST_52\n#YOME_SEL\n", "a.txt:2: YOME_SEL in a script that has no row of the choice table"},
        {"=== TEST_52\n#CALL:NOPE\n", "a.txt:2: CALL names no script: NOPE"},
        {"=== NOPE\nあ\n", "a.txt:1: no message id has the name NOPE"},
        {"=== TEST_52\n", "a.txt:1: the script has no lines"},
        {"=== TEST_52\nあ\n=== TEST_52\nい\n", "a.txt:3: a second script named TEST_52"},
        {"あ\n=== TEST_52\nい\n", "a.txt:1: a line before the first script"},
        {"=== TEST_52\nｱｲｳ\n", "a.txt:2: a character the game's text cannot hold"},
        {"=== TEST_52\n#VSEL:あ:い\n#VSEL_0\n#VSEL_1\n", "a.txt:2: the VSEL section opened here is not closed"},
        {"=== TEST_52\nあ\n\n=== NAKAMA_363\n#FADEIN\nなかまが　こえを　かけてきた。\n#FADEOUT_END\n",
         "a.txt:4: the joining event NAKAMA_363 of kind 6 has no NAKAMA_ADD"},
    };
    for (const Case& c : cases) {
        TempGameFolder g;
        write_source(g, c.source);
        EXPECT_EQ(run(g, "build " + g.file("out") + " " + g.file("src")), 1) << c.source;
        EXPECT_NE(errors(g).find(g.file("src") + "/" + c.error), std::string::npos) << c.source << "\n" << errors(g);
        EXPECT_FALSE(g.exists("out")) << c.source;
    }
    // Sections that close, digits in tokens and in commands, a choice with its row and a joining that adds its
    // companion pass.
    TempGameFolder g;
    write_source(g, "=== TEST_55\nNA00「レベルＮＡ１２」WA0030SI0012[V_012]\n#WAIT:30\n#@@アイナ\nあ\n#@@以外\nい\n"
                    "#@@\n#VSEL:あ:い\n#VSEL_1\nう\n#VEND\n#SEL:はい:いいえ\n#BTL\n"
                    "=== NAKAMA_363\nけんしが　なかまに　くわわった！\n#NAKAMA_ADD:けんし\n");
    EXPECT_EQ(run(g, "build " + g.file("out") + " " + g.file("src")), 0) << errors(g);
}

} // namespace mescomp_test
