// Test-only: tests that run the program's start-up in-process name the program file that module_path reports.
#pragma once
#include <string_view>

namespace plat {

// Empty restores the real program file.
void module_path_override(std::string_view cp932_path);

} // namespace plat
