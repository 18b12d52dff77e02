// A file of the game folder: the folder, a backslash and the name.
#pragma once
#include <string>
#include <string_view>

std::string game_path(std::string_view name);
