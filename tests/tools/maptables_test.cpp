// The map-table maker: statements set the cells their ranges cover at the tables' sizes; a bad statement is refused
// with its line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_folder.hpp"
#include "host_tool.hpp"
#include "platform/bytes.hpp"

namespace fs = std::filesystem;

namespace maptables_test {

// Writes the statements to maps.txt and gives the tool that file and the two output paths; the
// refusal test reads the tool's messages back from err.txt.
int run(const TempGameFolder& g, const std::string& source) {
    g.write("maps.txt", source);
    return run_built_tool("maptables", g.file("maps.txt") + " " + g.file("zoku") + " " + g.file("haiti"),
                          g.file("err.txt"));
}

TEST(Maptables, StatementsSetTheCellsOfTheirRanges) {
    TempGameFolder g;
    ASSERT_EQ(run(g, "# comment\n"
                     "attr 1 5-6 3 2   # two cells\n"
                     "\n"
                     "attr 255 15 9 3\n"
                     "code 10-11 0 1-2 716\n"),
              0);
    const auto zoku = g.read("zoku");
    const auto haiti = g.read("haiti");
    // One byte a cell gives 256 * 16 * 10 = 40960; the second table has two-byte cells, 1024 * 16
    // * 10 * 2 = 327680.
    ASSERT_EQ(zoku.size(), 40960u);
    ASSERT_EQ(haiti.size(), 327680u);
    // The last index runs fastest: cell (1, 5, 3) is byte (1 * 16 + 5) * 10 + 3 = 213.
    auto z = [&](int m, int c, int r) { return zoku[(m * 16 + c) * 10 + r]; };
    auto h = [&](int s, int c, int r) { return plat::rd_u16(haiti.data(), 2 * ((s * 16 + c) * 10 + r)); };
    EXPECT_EQ(z(1, 5, 3), 2);
    EXPECT_EQ(z(1, 6, 3), 2);
    EXPECT_EQ(z(1, 7, 3), 0);
    EXPECT_EQ(z(255, 15, 9), 3);
    for (int s : {10, 11})
        for (int r : {1, 2}) EXPECT_EQ(h(s, 0, r), 716);
    EXPECT_EQ(h(12, 0, 1), 0);
    // Two cells from the range 5-6 and one from the 255 line make three, so a stray write
    // elsewhere in this table shows up.
    int set = 0;
    for (uint8_t b : zoku) set += b != 0;
    EXPECT_EQ(set, 3);
}

TEST(Maptables, BadStatementsAreRefusedWithTheirLine) {
    // 256, 16, 10 and 1024 are each one past the last index, and 70000 does not fit in 16 bits.
    for (const char* bad : {"attr 256 0 0 1", "attr 1 16 0 1", "attr 1 0 10 1", "code 1024 0 0 1", "code 1 0 0 70000",
                            "code 1 0 0 716-717", "attr 1 3-2 0 1", "attr 1 0 0", "attr 1 0 0 1 9", "wall 1 0 0 1",
                            "attr x 0 0 1", "attr 1 0 0 1x"}) {
        TempGameFolder g;
        EXPECT_EQ(run(g, std::string("attr 1 0 0 1\n") + bad + "\n"), 1) << bad;
        const auto err = g.read("err.txt");
        EXPECT_NE(std::string(err.begin(), err.end()).find("maps.txt:2:"), std::string::npos) << bad;
    }
}

} // namespace maptables_test
