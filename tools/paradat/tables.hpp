// Master-data tables as UTF-8 text (one tab-separated file per table) and back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace paradat {

// Builds the image from the table files of a folder; false with a message (file:line: reason) on bad input.
bool build_image(const std::string& folder, std::vector<uint8_t>& image, std::string& error);
// Writes one table file per table into the folder; the image must have its tables in directory order.
bool dump_image(const std::vector<uint8_t>& image, const std::string& folder, std::string& error);
// The rules the game relies on beyond the structure: ids in range, required records and lists, nothing that
// loops. Every problem found is appended to problems.
bool validate_image(const std::vector<uint8_t>& image, std::vector<std::string>& problems);

} // namespace paradat
