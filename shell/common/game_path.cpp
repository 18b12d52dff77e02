#include "shell/common/game_path.hpp"

char game_dir[plat::kPathLimit];
char module_dir[plat::kPathLimit];

std::string game_path(std::string_view name) {
    // Before the folder is known a name stays relative to the current folder rather than the root.
    if (game_dir[0] == 0) return std::string(name);
    std::string p(game_dir);
    p += '\\';
    p += name;
    return p;
}
