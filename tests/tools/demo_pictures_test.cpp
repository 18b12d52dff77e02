// The demo set's pictures: every picture of the demo archives is drawn by the picture maker from a description in
// demo/pictures (which refuses words that name a label), save the font sheets and the name-entry boards, drawn from
// the game's own tables; each loads from the archives at its described size.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "demo_archives.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texfile.hpp"
#include "shell/common/memory.hpp"
#include "ui/toolkit/font_sheets.hpp"

namespace fs = std::filesystem;

namespace demo_pictures_test {

struct Size {
    int w = 0, h = 0;
};

fs::path source() {
    const char* dir = std::getenv("QX_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

// The first word of each line that is not a comment, of the files of a folder ending in .txt.
std::map<std::string, std::string> first_words(const fs::path& folder, std::map<std::string, Size>* sizes) {
    std::map<std::string, std::string> words; // label -> second word
    for (const auto& f : fs::directory_iterator(folder)) {
        if (f.path().extension() != ".txt") continue;
        std::ifstream in(f.path());
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#' || line[0] == ' ' || line[0] == '\t') continue;
            std::istringstream l(line);
            std::string first, second;
            l >> first >> second;
            if (first.rfind("CID_", 0) != 0) continue;
            words[first] = second;
            Size s;
            if (sizes && std::sscanf(second.c_str(), "%dx%d", &s.w, &s.h) == 2) (*sizes)[first] = s;
        }
    }
    return words;
}

class DemoPictures : public DemoArchives {};

TEST_F(DemoPictures, EveryPictureIsDrawnFromItsDescription) {
    ASSERT_FALSE(source().empty()) << "QX_SOURCE_DIR names the source tree (ctest sets it)";
    std::map<std::string, Size> described;
    first_words(source() / "demo" / "pictures", &described);
    const auto packed = first_words(source() / "demo" / "archives", nullptr);
    std::set<std::string> from_tables = {"CID_VB_NAMEMAKE1_20", "CID_VB_NAMEMAKE2_20"};
    for (const FONT_SHEET_ROW& row : kFontSheetRows) from_tables.insert(row.image_label);
    ASSERT_GT(described.size(), 100u);
    for (const auto& [label, kind] : packed) {
        if (from_tables.count(label)) continue;
        EXPECT_TRUE(described.count(label)) << label << " is packed but not described in demo/pictures";
    }
    for (const auto& [label, size] : described) {
        ASSERT_TRUE(packed.count(label)) << label << " is described but packed in no archive";
        TEX_DATA slot{};
        void* bytes = cls_filectrl_load(label.c_str());
        ASSERT_NE(bytes, nullptr) << label;
        uint8_t* image = texfile_tenkai(static_cast<const uint8_t*>(bytes), cls_filectrl_size(label.c_str()), &slot);
        mem_free(bytes);
        ASSERT_NE(image, nullptr) << label;
        mem_free(image);
        EXPECT_EQ(slot.packed_width, size.w) << label;
        EXPECT_EQ(slot.packed_height, size.h) << label;
    }
}

} // namespace demo_pictures_test
