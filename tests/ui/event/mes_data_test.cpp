// The message files: the hand-written fixture read line by line, the map's rules for names met twice and names
// the game does not know, reloading only on a change of set, and damaged files refused with a log line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "event_fixture.hpp"
#include "hex_fixture.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"

namespace {

struct MesData : EventFixture {
    // The bytes as the file of a slot; the answer of the bind.
    static bool bind(int32_t slot, const std::vector<uint8_t>& bytes) {
        auto* copy = static_cast<uint8_t*>(mem_alloc(static_cast<uint32_t>(bytes.size() + 1), "mes_test"));
        if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
        return mes_file_bind(slot, copy, static_cast<uint32_t>(bytes.size()),
                             slot ? "DID_MES_01_DAT" : "DID_MES_00_DAT");
    }
    static void empty_all() {
        for (int32_t s = 0; s < kMesFileSlots; s++) mes_file_free(s);
        std::memset(mes_id_map, 0, sizeof(MES_ID_ENTRY) * kMesNames);
    }
};

TEST_F(MesData, TheFixtureReadsLineByLine) {
    empty_all();
    ASSERT_TRUE(bind(0, hex_fixture("formats/mes_file.hex")));
    EXPECT_EQ(mes_id_find("OPENING"), 51);
    EXPECT_EQ(mes_line_count(51), 2);
    EXPECT_STREQ(mes_line_get(51, 0), "#TYPE_W");
    EXPECT_STREQ(mes_line(51, 1), "こんにちは");
    EXPECT_STREQ(mes_line_get(51, 2), ""); // the line count is the end, not the next script's first line
    EXPECT_STREQ(mes_line_get(51, -1), "");
    EXPECT_EQ(mes_line_count(67), 1);
    EXPECT_STREQ(mes_line_get(67, 0), "#END");
    // An id no script names reads the first script of the first file.
    EXPECT_STREQ(mes_line_get(100, 1), "こんにちは");
    EXPECT_EQ(mes_id_find(""), -1);
    EXPECT_EQ(mes_id_find("NOPE"), -1);
}

// A name met again wins over the earlier one: the second file over the first, a later script over an earlier one of
// the same file. A name the game does not know maps nothing.
TEST_F(MesData, TheLastScriptOfANameIsTheOneRead) {
    empty_all();
    ASSERT_TRUE(bind(0, mes_file_bytes({{"OPENING", {"first"}}, {"LEVEL_1", {"a"}}, {"LEVEL_1", {"b"}}})));
    ASSERT_TRUE(bind(1, mes_file_bytes({{"UNKNOWN", {"x"}}, {"OPENING", {"second"}}})));
    EXPECT_STREQ(mes_line_get(51, 0), "second");
    EXPECT_STREQ(mes_line_get(67, 0), "b");
    EXPECT_EQ(mes_id_map[51].slot, 1);
    EXPECT_EQ(mes_id_map[51].index, 1);
}

// The same set again reads nothing; another set reads both files again.
TEST_F(MesData, OnlyAnotherSetReloads) {
    const char* line = mes_line_get(51, 0);
    char* writable = const_cast<char*>(line);
    const char kept = writable[0];
    writable[0] = 'X';
    mes_data_load(0);
    EXPECT_EQ(mes_line_get(51, 0)[0], 'X');
    mes_data_load(1);
    EXPECT_EQ(mes_line_get(51, 0)[0], kept);
    EXPECT_TRUE(mes_files[0].loaded && mes_files[1].loaded);
    EXPECT_FALSE(mes_files[2].loaded || mes_files[3].loaded);
}

// Damaged files are refused whole with a log line; what they would have held reads empty.
TEST_F(MesData, DamagedFilesAreRefusedWithALogLine) {
    log_on();
    const std::vector<uint8_t> good = hex_fixture("formats/mes_file.hex");
    struct Damage {
        const char* what;
        uint32_t at; // a u32 written there, or the file cut to this size when `cut`
        uint32_t value;
        bool cut;
        const char* reason;
    };
    const Damage damages[] = {
        {"shorter than the header", 10, 0, true, "file of 10 bytes is shorter than its header"},
        {"a negative script count", 4, 0xFFFFFFFF, false, "script table of -1 entries at 28 leaves the file"},
        {"the table past the end", 12, 90, false, "script table of 2 entries at 90 leaves the file"},
        {"a negative line count", 32, 0xFFFFFFFE, false, "script 0: -2 lines from line 0 leave the file"},
        {"lines past the array", 44, 1000, false, "script 1: 1000 lines from line 2 leave the file"},
        {"a line past the end", 20, 500, false, "script 0: line 1 does not end inside the file"},
        {"a name past the end", 48, 92, false, "script 1: its name does not end inside the file"},
        {"the last text without its end", 91, 0, true, "script 1: line 0 does not end inside the file"},
    };
    for (const Damage& d : damages) {
        empty_all();
        std::vector<uint8_t> bad = good;
        if (d.cut)
            bad.resize(d.at);
        else
            plat::wr_u32(bad.data(), d.at, d.value);
        EXPECT_FALSE(bind(0, bad)) << d.what;
        EXPECT_FALSE(mes_files[0].loaded) << d.what;
        EXPECT_STREQ(mes_line_get(51, 0), "") << d.what;
        EXPECT_NE(log_text().find(std::string("mes_file_load DID_MES_00_DAT : ") + d.reason + ", refused"),
                  std::string::npos)
            << d.what;
    }
}

} // namespace
