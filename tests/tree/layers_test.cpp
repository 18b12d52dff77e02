// The tree's layers, checked on every source file: only platform/ includes the libraries it stands on (SDL, OpenGL,
// FreeType, iconv ...); the game's folders stand in layers, and a file includes headers of its own folder, of the
// layers below it, or of a folder beside it only where the layer's folders call each other. Among the subsystems the
// rules lie below the screens, so no circle of includes runs through both; the updater and the
// tools include the platform layer (and the tools the byte layouts they write) and nothing of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game_folder.hpp"
#include "source_tree.hpp"

namespace fs = std::filesystem;

namespace {

struct Layer {
    std::string_view name;
    std::vector<std::string_view> folders;
    bool peers; // the layer's folders call each other
};

// Lowest first.
const std::vector<Layer> kLayers = {
    {"platform", {"platform"}, false},
    {"common services", {"shell/common"}, false},
    {"devices", {"shell/sound", "shell/input", "shell/services"}, false},
    {"graphics engine", {"gfx"}, false},
    {"on graphics", {"shell/display", "shell/sysinfo", "shell/images"}, false},
    {"system dialogs", {"shell/dialogs"}, false},
    {"3D model engine", {"model3d"}, false},
    // The game's logic over the save block, which tests drive headless.
    {"rules", {"data", "battle/rules", "quest", "castle"}, true},
    // What draws and takes input.
    {"screens", {"ui", "mainscene", "battle/scene", "data/screens", "quest/screens", "castle/screens", "editor"}, true},
    {"boot, loop and scenes", {"shell/main"}, false},
};

// The calls that go up, because the lower layer's own design makes them; `from` is a folder or a layer's name.
struct CallUp {
    std::string_view from, header, why;
};
const CallUp kCallsUp[] = {
    {"gfx", "model3d/model_tables.hpp", "the device starts the model engine's tables and tells them of a lost device"},
    {"gfx", "model3d/shader.hpp", "the device tells the model engine's effects of a lost device"},
    {"gfx", "ui/toolkit/bitmap_font.hpp", "off-screen windows draw their text with the bitmap fonts"},
    {"shell/sysinfo", "data/save.hpp", "the environment report names the save files"},
    {"rules", "shell/main/scene.hpp", "a save adds the play time the scene machine counts, a load restarts it"},
    {"screens", "shell/main/scene.hpp", "screens and scripts ask the scene machine for their next state"},
    {"screens", "shell/main/ingame.hpp", "story events set the in-game controller's state"},
    {"screens", "shell/main/frame_loop.hpp", "the title and the camp menu set the quit request"},
};

// The separate programs, which include only their own folder and the platform layer.
constexpr std::string_view kPrograms[] = {"updater", "tools"};
// Game headers the tools share to write a format: every *_layout.hpp, and these header-only rules and tables.
constexpr std::string_view kSharedWithTools[] = {"data/para_check.hpp",
                                                 "data/para_build.hpp",
                                                 "ui/toolkit/font_sheets.hpp",
                                                 "ui/story/name_keys.hpp",
                                                 "ui/event/mes_file_check.hpp",
                                                 "ui/event/mes_names.hpp",
                                                 "ui/event/event_commands.hpp",
                                                 "ui/event/event_choice_table.hpp",
                                                 "battle/scene/flow/nakama_join_table.hpp"};

// Test code (tests/, bench/, fuzz/) may use anything; demo/ holds data.
constexpr std::string_view kOutsideTheCheck[] = {"tests", "bench", "fuzz", "demo"};

// The libraries the platform layer stands on. The tools are host programs that link what they need themselves.
struct Library {
    std::string_view name, prefix;
};
const Library kPlatformLibraries[] = {
    {"SDL", "SDL"},
    {"OpenGL", "epoxy/"},
    {"OpenGL", "GL/"},
    {"OpenGL", "GLES"},
    {"OpenGL", "EGL/"},
    {"OpenGL", "KHR/"},
    {"FreeType", "ft2build.h"},
    {"FreeType", "freetype"},
    {"FreeType", "FT_"},
    {"fontconfig", "fontconfig/"},
    {"iconv", "iconv.h"},
    {"Dear ImGui", "imgui"},
    {"Dear ImGui", "backends/imgui"},
    {"libpng", "png.h"},
    {"libjpeg", "jpeglib.h"},
    {"Vorbis", "vorbis/"},
    {"Ogg", "ogg/"},
    {"zlib", "zlib.h"},
};

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view top_of(std::string_view path) {
    return path.substr(0, path.find('/'));
}

// The folder of the layer table that holds a repository path, and its layer; null when none does.
const Layer* layer_of(std::string_view path, std::string_view* folder) {
    const Layer* found = nullptr;
    size_t best = 0;
    for (const Layer& l : kLayers) {
        for (std::string_view f : l.folders) {
            if (f.size() > best && path.size() > f.size() && starts_with(path, f) && path[f.size()] == '/') {
                found = &l, best = f.size();
                if (folder) *folder = f;
            }
        }
    }
    return found;
}

int level_of(const Layer* l) {
    return static_cast<int>(l - kLayers.data());
}

bool is_program(std::string_view top) {
    return std::find(std::begin(kPrograms), std::end(kPrograms), top) != std::end(kPrograms);
}

bool outside_the_check(std::string_view top) {
    return std::find(std::begin(kOutsideTheCheck), std::end(kOutsideTheCheck), top) != std::end(kOutsideTheCheck);
}

// A top folder that the rules know: a layer's, a program's, or test code's.
bool known_top(std::string_view top) {
    for (const Layer& l : kLayers)
        for (std::string_view f : l.folders)
            if (top_of(f) == top) return true;
    return is_program(top) || outside_the_check(top);
}

struct Include {
    std::string name;
    bool angled = false;
};

// The name of an #include line ("shell/main/boot.hpp", "SDL.h", or a macro such as FT_FREETYPE_H); false when the
// line is no include.
bool parse_include(const std::string& line, Include* inc) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos) return false;
    char open = line[i];
    if (open == '"' || open == '<') {
        size_t close = line.find(open == '"' ? '"' : '>', i + 1);
        if (close == std::string::npos) return false;
        inc->name = line.substr(i + 1, close - i - 1);
        inc->angled = open == '<';
    } else {
        size_t end = line.find_first_of(" \t/", i);
        inc->name = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
        inc->angled = true;
    }
    return true;
}

const Library* library_of(const Include& inc) {
    for (const Library& lib : kPlatformLibraries)
        if (starts_with(inc.name, lib.prefix)) return &lib;
    return nullptr;
}

bool may_call_up(std::string_view from_folder, const Layer& from, std::string_view header) {
    for (const CallUp& c : kCallsUp)
        if ((c.from == from_folder || c.from == from.name) && c.header == header) return true;
    return false;
}

bool shared_with_tools(std::string_view header) {
    const std::string_view layout = "_layout.hpp";
    if (header.size() > layout.size() && header.substr(header.size() - layout.size()) == layout) return true;
    return std::find(std::begin(kSharedWithTools), std::end(kSharedWithTools), header) != std::end(kSharedWithTools);
}

// Why the file (a repository path) may not include inc; empty when it may.
std::string judge(std::string_view file, const Include& inc) {
    std::string_view top = top_of(file);
    std::string_view from_folder;
    const Layer* from = layer_of(file, &from_folder);
    if (const Library* lib = library_of(inc)) {
        if (from_folder == "platform" || top == "tools") return {};
        return std::string(lib->name) + " belongs to the platform layer";
    }
    if (inc.angled || inc.name.find('/') == std::string::npos) return {}; // the system's, or beside the file
    std::string_view header = inc.name;
    std::string_view to_top = top_of(header);
    if (!known_top(to_top)) return {}; // not a repository path
    std::string_view to_folder;
    const Layer* to = layer_of(header, &to_folder);

    if (is_program(top)) {
        if (to_top == top || to_folder == "platform") return {};
        if (top == "tools" && to && shared_with_tools(header)) return {};
        return std::string(top) + " includes nothing of the game";
    }
    if (!to) return is_program(to_top) || outside_the_check(to_top) ? "outside the game" : "a folder of no layer";
    if (to_folder == from_folder) return {};
    int a = level_of(from), b = level_of(to);
    if (b < a) return {};
    if (b == a && from->peers) return {};
    if (may_call_up(from_folder, *from, header)) return {};
    return b == a ? "a folder beside it" : "a higher layer";
}

// "file: includes name (why)" for every include that breaks the layers, and "file: lies in no layer".
std::vector<std::string> layer_breaks(const fs::path& root) {
    std::vector<std::string> breaks;
    for (const std::string& file : source_files(root)) {
        std::string_view top = top_of(file);
        if (outside_the_check(top)) continue;
        if (!is_program(top) && !layer_of(file, nullptr)) {
            breaks.push_back(file + ": lies in no layer");
            continue;
        }
        std::ifstream in(root / file);
        std::string line;
        Include inc;
        while (std::getline(in, line)) {
            if (!parse_include(line, &inc)) continue;
            std::string why = judge(file, inc);
            if (!why.empty()) breaks.push_back(file + ": includes " + inc.name + " (" + why + ")");
        }
    }
    return breaks;
}

std::string lines(const std::vector<std::string>& v) {
    std::string all;
    for (const std::string& s : v) all += s + "\n";
    return all;
}

TEST(Layers, NoIncludeBreaksTheLayers) {
    std::vector<std::string> breaks = layer_breaks(source_root());
    EXPECT_TRUE(breaks.empty()) << lines(breaks);
}

TEST(Layers, TheCheckSeesEveryKindOfBreak) {
    // A tree of planted files: the good includes pass, each bad one is named, whatever the real tree holds today.
    fs::path root = make_temp_dir("layers");
    auto plant = [&](const char* file, const char* text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    plant("platform/window.cpp", "#include <SDL.h>\n#include <epoxy/gl.h>\n#include \"platform/window.hpp\"\n");
    plant("platform/fs.cpp", "#include \"shell/common/log.hpp\"\n");
    plant("shell/common/low.cpp",
          "#include \"shell/main/boot.hpp\"\n#include \"platform/fs.hpp\"\n#include <vector>\n");
    plant("shell/sound/side.cpp", "  #  include \"shell/input/key_words.hpp\"\n#include \"local.hpp\"\n");
    plant("gfx/mid.cpp", "#include \"shell/common/log.hpp\"\n#include \"shell/sound/sound.hpp\"\n"
                         "#include \"model3d/shader.hpp\"\n#include \"data/bag.hpp\"\n#include <SDL2/SDL.h>\n");
    plant("data/bag.cpp", "#include \"quest/drops.hpp\"\n#include \"shell/main/scene.hpp\"\n"
                          "#include \"shell/main/boot.hpp\"\n#include <iconv.h>\n");
    plant("quest/strip/cells.cpp", "#include \"data/bag.hpp\"\n#include FT_FREETYPE_H\n#include \"tools/arc.hpp\"\n"
                                   "#include \"ui/toolkit/yesno.hpp\"\n#include \"battle/scene/btl_effect.hpp\"\n");
    plant("quest/screens/board.cpp", "#include \"ui/toolkit/yesno.hpp\"\n#include \"quest/drops.hpp\"\n");
    plant("battle/scene/field.cpp", "#include \"battle/rules/btl_grid.hpp\"\n#include \"quest/screens/board.hpp\"\n");
    plant("shell/main/top.cpp", "#include \"gfx/game3d.hpp\"\n#include \"quest/drops.hpp\"\n#include <GL/gl.h>\n");
    plant("shell/stray.cpp", "#include \"platform/fs.hpp\"\n");
    plant("updater/copy.cpp", "#include \"platform/fs.hpp\"\n#include \"updater/copy.hpp\"\n"
                              "#include \"shell/common/log.hpp\"\n#include <imgui.h>\n");
    plant("tools/pack/main.cpp", "#include <png.h>\n#include \"shell/common/archive_layout.hpp\"\n"
                                 "#include \"data/para_check.hpp\"\n#include \"data/save.hpp\"\n#include <SDL.h>\n");
    plant("tests/shell/x_test.cpp", "#include <SDL.h>\n#include \"shell/main/boot.hpp\"\n");
    std::vector<std::string> breaks = layer_breaks(root);
    fs::remove_all(root);
    std::sort(breaks.begin(), breaks.end());
    const std::vector<std::string> expected = {
        "data/bag.cpp: includes iconv.h (iconv belongs to the platform layer)",
        "data/bag.cpp: includes shell/main/boot.hpp (a higher layer)",
        "gfx/mid.cpp: includes SDL2/SDL.h (SDL belongs to the platform layer)",
        "gfx/mid.cpp: includes data/bag.hpp (a higher layer)",
        "platform/fs.cpp: includes shell/common/log.hpp (a higher layer)",
        "quest/strip/cells.cpp: includes FT_FREETYPE_H (FreeType belongs to the platform layer)",
        "quest/strip/cells.cpp: includes battle/scene/btl_effect.hpp (a higher layer)",
        "quest/strip/cells.cpp: includes tools/arc.hpp (outside the game)",
        "quest/strip/cells.cpp: includes ui/toolkit/yesno.hpp (a higher layer)",
        "shell/common/low.cpp: includes shell/main/boot.hpp (a higher layer)",
        "shell/main/top.cpp: includes GL/gl.h (OpenGL belongs to the platform layer)",
        "shell/sound/side.cpp: includes shell/input/key_words.hpp (a folder beside it)",
        "shell/stray.cpp: lies in no layer",
        "tools/pack/main.cpp: includes data/save.hpp (tools includes nothing of the game)",
        "updater/copy.cpp: includes imgui.h (Dear ImGui belongs to the platform layer)",
        "updater/copy.cpp: includes shell/common/log.hpp (updater includes nothing of the game)",
    };
    EXPECT_EQ(breaks, expected) << lines(breaks);
}

// The platform library's usage requirements as the build states them (tests/CMakeLists.txt writes them down):
// every outside library is linked privately, and users get no include folder but the repository's own.
TEST(Layers, ThePlatformLibraryKeepsItsLibrariesPrivate) {
    const char* usage = std::getenv("QX_PLATFORM_USAGE");
    ASSERT_NE(usage, nullptr);
    std::ifstream in(usage);
    std::string links, includes;
    ASSERT_TRUE(std::getline(in, links));
    std::getline(in, includes);
    std::stringstream items(links);
    std::string item;
    while (std::getline(items, item, ';'))
        EXPECT_TRUE(item.empty() || starts_with(item, "$<LINK_ONLY:")) << item << " is linked publicly";
    EXPECT_EQ(fs::path(includes), source_root()) << "usable include folders: " << includes;
}

} // namespace
