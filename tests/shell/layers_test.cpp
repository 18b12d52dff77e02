// The shell's folders and the graphics engine stand in layers: a file may include headers of its own folder and of
// the layers below it, never of a layer above or of another folder on its own layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game_folder.hpp"

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string_view folder;
    int level;
};

constexpr Layer kLayers[] = {
    {"shell/common", 0},                                               // services every subsystem calls
    {"shell/sound", 1},   {"shell/input", 1},   {"shell/services", 1}, // the engine's devices
    {"gfx", 2},                                                        // the graphics engine
    {"shell/display", 3}, {"shell/sysinfo", 3}, {"shell/images", 3},   // what stands on graphics
    {"shell/dialogs", 4},                                              // the system's dialogs
    {"shell/main", 5},                                                 // boot, loop, scenes
};

// The layer of a repository path ("shell/common/log.hpp"), or null for a folder outside the table.
const Layer* layer_of(std::string_view path) {
    for (const Layer& l : kLayers) {
        if (path.size() > l.folder.size() && path.substr(0, l.folder.size()) == l.folder &&
            path[l.folder.size()] == '/' && path.find('/', l.folder.size() + 1) == std::string_view::npos)
            return &l;
    }
    return nullptr;
}

// The quoted name of an #include line, or empty.
std::string included(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    size_t open = line.find('"', i + 7), close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// "file: includes header" for every include that leaves the file's folder upwards or sideways.
std::vector<std::string> layer_breaks(const fs::path& root) {
    std::vector<std::string> breaks;
    for (std::string_view top : {"shell", "gfx"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            std::string rel = fs::relative(entry.path(), root).generic_string();
            const Layer* from = layer_of(rel);
            if (!from) {
                breaks.push_back(rel + ": lies in no layer");
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::string header = included(line);
                const Layer* to = layer_of(header);
                if (!to || to == from) continue;
                if (to->level >= from->level) breaks.push_back(rel + ": includes " + header);
            }
        }
    }
    return breaks;
}

TEST(Layers, NoIncludeGoesUpOrSideways) {
    const char* src = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::vector<std::string> breaks = layer_breaks(src);
    std::string all;
    for (const std::string& b : breaks) all += b + "\n";
    EXPECT_TRUE(breaks.empty()) << all;
}

TEST(Layers, TheCheckSeesABreak) {
    // A lower folder reaching up, or a folder reaching sideways, must be reported, whatever the tree holds today.
    fs::path root = make_temp_dir("layers");
    fs::create_directories(root / "shell/common");
    fs::create_directories(root / "shell/main");
    fs::create_directories(root / "gfx");
    fs::create_directories(root / "shell/sound");
    std::ofstream(root / "shell/common/low.cpp") << "#include \"shell/main/boot.hpp\"\n#include \"platform/fs.hpp\"\n";
    std::ofstream(root / "gfx/mid.cpp") << "#include \"shell/common/log.hpp\"\n#include \"shell/sound/sound.hpp\"\n";
    std::ofstream(root / "shell/main/top.cpp") << "#include \"gfx/game3d.hpp\"\n";
    std::ofstream(root / "shell/sound/side.cpp") << "  #  include \"shell/input/key_words.hpp\"\n";
    std::vector<std::string> breaks = layer_breaks(root);
    fs::remove_all(root);
    std::sort(breaks.begin(), breaks.end());
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_EQ(breaks[0], "shell/common/low.cpp: includes shell/main/boot.hpp");
    EXPECT_EQ(breaks[1], "shell/sound/side.cpp: includes shell/input/key_words.hpp");
}

} // namespace
