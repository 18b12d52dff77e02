// Enemies that appear by themselves.
#pragma once
#include <cstdint>

// The first population of the home strip, once per game.
void btl_spawn_initial();
