// The message file of a list of scripts, in their order: the header, the line offsets, the script table, then each
// script's name and lines.
#pragma once
#include <cstdint>
#include <vector>

#include "script_source.hpp"

std::vector<uint8_t> mes_file_write(const std::vector<SourceScript>& scripts);
