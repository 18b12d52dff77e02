// Test-only: how often the menu strip has been drawn whole rather than copied from the last drawing.
#pragma once

#include <cstdint>

namespace plat {

uint32_t menu_strip_drawn_whole();

} // namespace plat
