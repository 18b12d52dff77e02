// The map editor's file maker: documents with the tiles, floors, objects and header words their statements name,
// at the offsets of the file format; the attribute atlas; a bad statement refused with its line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_folder.hpp"
#include "host_tool.hpp"
#include "platform/bytes.hpp"

namespace fs = std::filesystem;

namespace mapsav_test {

int run(const TempGameFolder& g, const std::string& source) {
    g.write("editor.txt", source);
    fs::create_directories(g.file("out"));
    return run_built_tool("mapsav", g.file("editor.txt") + " " + g.file("out"), g.file("err.txt"));
}

TEST(Mapsav, StatementsWriteTheDocumentsAndTheAtlas) {
    TempGameFolder g;
    ASSERT_EQ(run(g, "# comment\n"
                     "map 7\n"
                     "header move 12\n"
                     "header background 2\n"
                     "tile 16 0 3 1 40 80   # one tile of layer 3\n"
                     "floor 16-17 0 2\n"
                     "object 4 24 3 5\n"
                     "zoku 1 20 0 30 20 9\n"),
              0);
    const auto doc = g.read("out/map_007.sav");
    ASSERT_EQ(doc.size(), 6421304u);
    EXPECT_EQ(plat::rd_u32(doc.data(), 0), 1u);  // set up
    EXPECT_EQ(plat::rd_u32(doc.data(), 4), 5u);  // objects 0-4 counted
    EXPECT_EQ(plat::rd_u32(doc.data(), 12), 2u); // background
    EXPECT_EQ(plat::rd_u32(doc.data(), 48), 12u);
    // Sub-cell (2, 1) of tile (16, 0), layer 3: byte 488,532; its source is the block's corner + (40, 20).
    const uint16_t piece[5] = {1, 80, 100, 20, 20};
    for (int k = 0; k < 5; k++) EXPECT_EQ(plat::rd_u16(doc.data(), 488532 + 2 * k), piece[k]) << k;
    EXPECT_EQ(doc[518399], 2);         // floor of tile (16, 0)
    EXPECT_EQ(doc[518399 + 30480], 2); // and of (17, 0)
    EXPECT_EQ(doc[518399 + 30480 * 2], 0);
    const size_t object = 4877112 + 4 * 1508;
    EXPECT_EQ(doc[object], 24);
    EXPECT_EQ(doc[object + 2], 3);
    EXPECT_EQ(doc[object + 3], 5);
    EXPECT_EQ(plat::rd_u32(doc.data(), 4877112 + 1023 * 1508 + 36), 100u); // multipliers of a new document
    const auto atlas = g.read("out/map_zoku.sav");
    ASSERT_EQ(atlas.size(), 2560000u);
    // Texture 1, blocks (1, 0) and (2, 0) of its first row.
    EXPECT_EQ(atlas[10000 + 0], 0);
    EXPECT_EQ(atlas[10000 + 1], 9);
    EXPECT_EQ(atlas[10000 + 2], 9);
    EXPECT_EQ(atlas[10000 + 3], 0);
    EXPECT_FALSE(g.exists("out/map_000.sav"));
}

TEST(Mapsav, BadStatementsAreRefusedWithTheirLine) {
    for (const char* bad :
         {"header move 1", "map 256", "map 0\nheader speed 1", "map 0\ntile 160 0 3 1 0 0", "map 0\ntile 0 10 3 1 0 0",
          "map 0\ntile 0 0 19 1 0 0", "map 0\ntile 0 0 3 0 0 0", "map 0\nfloor 0 0 4", "map 0\nobject 1024 1 0 0",
          "map 0\nobject 0 36 0 0", "zoku 1 1990 0 20 20 1", "zoku 256 0 0 20 20 1", "map 0\nfloor 3-2 0 1"}) {
        TempGameFolder g;
        EXPECT_EQ(run(g, bad), 1) << bad;
        const auto err = g.read("err.txt");
        EXPECT_NE(std::string(err.begin(), err.end()).find("editor.txt:"), std::string::npos) << bad;
    }
}

} // namespace mapsav_test
