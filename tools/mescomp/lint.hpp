// The check of the scripts before they are compiled: what the game would run wrongly, or not at all, is refused
// with the file and line.
#pragma once
#include <string>
#include <vector>

#include "script_source.hpp"

void lint_scripts(const std::vector<SourceScript>& scripts, std::vector<std::string>* errors);
