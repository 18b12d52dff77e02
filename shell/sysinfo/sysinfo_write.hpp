// Writing the environment report's lines (shared by the parts of the report).
#pragma once
#include "platform/fs.hpp"

// The formatted text as it stands (at most 1,023 bytes).
void report_printf(plat::File* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The display modes, the usable formats and the device's capabilities from the adapter survey.
void report_device_sections(plat::File* file);
