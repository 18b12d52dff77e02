// The hand-written fixture of an update list (tests/fixtures/formats/update_list.hex), read as the format says.
// No tool of ours writes update lists; the lists come with each update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_folder.hpp"
#include "hex_fixture.hpp"
#include "updater/update_list.hpp"

namespace {

TEST(UpdateListFixture, IsReadAsWritten) {
    const std::vector<uint8_t> bytes = hex_fixture("formats/update_list.hex");
    ASSERT_FALSE(bytes.empty());
    TempGameFolder g; // file sizes are measured beside the list
    UpdateList l;
    update_ini_parse(l, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(l.title, "\x83\x65\x83\x58\x83\x67");
    EXPECT_EQ(l.title_old, "Titleだよ"); // not in the list: the default
    EXPECT_EQ(l.path, "NEW/DATA");
    EXPECT_EQ(l.reg_key, "Software\\TAVOLINSOFT\\QX");
    EXPECT_EQ(l.install_lst, std::vector<std::string>{"[main]"});
    ASSERT_EQ(l.files.size(), 3u);
    EXPECT_EQ(l.files[0].name, "loose.txt");
    EXPECT_EQ(l.files[0].mask, 1u << 31); // group -1
    EXPECT_EQ(l.files[1].name, "QX_BASE.DAT");
    EXPECT_EQ(l.files[1].mask, 1u);
    EXPECT_EQ(l.files[2].name, "readme.txt");
    EXPECT_EQ(l.files[2].mask, 1u);
}

} // namespace
