// The key store file: the exact text it writes, and how it reads files written by hand or damaged.
#include <gtest/gtest.h>

#include "game_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/keystore.hpp"
#include "scoped_env.hpp"

namespace {

class KeyStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir("qxkeys");
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string file_text() {
        std::ifstream in(dir_ + "/qx/keystore", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write_text(const std::string& t) {
        std::filesystem::create_directories(dir_ + "/qx");
        std::ofstream(dir_ + "/qx/keystore", std::ios::binary) << t;
    }
    std::string dir_;
};

constexpr const char* kKey = "Software\\TAVOLINSOFT\\QX";

TEST_F(KeyStore, WritesOneEscapedLineAndReplacesItInPlace) {
    EXPECT_EQ(plat::keystore_path(), dir_ + "/qx/keystore");
    ASSERT_TRUE(plat::keystore_set_string(kKey, "GAMEPATH", "/home/a b/ゲーム\\x\ty"));
    // CP932 data is stored as UTF-8 ("ゲーム" in the source is CP932 here).
    EXPECT_EQ(file_text(),
              "Software\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\t/home/a b/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\\\\x\\ty\n");
    EXPECT_EQ(std::filesystem::status(dir_ + "/qx").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    plat::KeyValue v;
    ASSERT_TRUE(plat::keystore_enum_value(kKey, 0, &v));
    EXPECT_EQ(v.name, "GAMEPATH");
    EXPECT_EQ(v.type, "sz");
    EXPECT_EQ(v.data, "/home/a b/ゲーム\\x\ty");
    EXPECT_FALSE(plat::keystore_enum_value(kKey, 1, &v));

    // Other lines survive a rewrite; a later duplicate is dropped; the key and name match without case.
    write_text("# mine\nSoftware\\Other\tA\tbin\tzz\nsoftware\\tavolinsoft\\qx\tgamepath\tsz\told\n"
               "Software\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\tolder\n");
    ASSERT_TRUE(plat::keystore_set_string(kKey, "GAMEPATH", "/new"));
    EXPECT_EQ(file_text(), "# mine\nSoftware\\Other\tA\tbin\tzz\nSoftware\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\t/new\n");
    // The same value again leaves the file alone (no rewrite: the same file, not a new one renamed over it).
    auto inode = [&] {
        struct stat st {};
        stat((dir_ + "/qx/keystore").c_str(), &st);
        return st.st_ino;
    };
    auto first = inode();
    ASSERT_TRUE(plat::keystore_set_string(kKey, "GAMEPATH", "/new"));
    EXPECT_EQ(inode(), first);
    ASSERT_TRUE(plat::keystore_set_string(kKey, "GAMEPATH", "/newer"));
    EXPECT_NE(inode(), first);
}

TEST_F(KeyStore, ReadingIgnoresWhatItCannotUse) {
    std::string long_line = "Software\\TAVOLINSOFT\\QX\tLONG\tsz\t" + std::string(9000, 'x') + "\n";
    write_text("\r\n#\tcomment\tsz\tx\nSoftware\\TAVOLINSOFT\\QX\tSHORT\tsz\n" + long_line +
               "Software\\TAVOLINSOFT\\QX\tFIRST\tsz\tone\\q\r\n"
               "Software\\TAVOLINSOFT\\QX\tfirst\tsz\ttwo\n"
               "Software\\TAVOLINSOFT\\QX\tSECOND\tdw\t5\n");
    plat::KeyValue v;
    ASSERT_TRUE(plat::keystore_enum_value(kKey, 0, &v));
    EXPECT_EQ(v.name, "FIRST");
    EXPECT_EQ(v.data, "oneq"); // an unknown escape reads as the character, the CR before the LF is dropped
    ASSERT_TRUE(plat::keystore_enum_value(kKey, 1, &v));
    EXPECT_EQ(v.name, "SECOND");
    EXPECT_EQ(v.type, "dw");
    EXPECT_FALSE(plat::keystore_enum_value(kKey, 2, &v));
}

TEST_F(KeyStore, LimitsAndPlaces) {
    EXPECT_FALSE(plat::keystore_set_string(kKey, "GAMEPATH", std::string(4097, 'a')));
    EXPECT_TRUE(plat::keystore_set_string(kKey, "GAMEPATH", std::string(4096, 'a')));
    plat::KeyValue v;
    EXPECT_FALSE(plat::keystore_enum_value("Software\\Nothing", 0, &v));

    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    ScopedEnv home("HOME", dir_);
    EXPECT_EQ(plat::keystore_path(), dir_ + "/.config/qx/keystore");
}

} // namespace
