// Stand-in for the capture of the shown frame until the device can read its back buffer: records the file name
// and writes no file.
#include <string>

#include "pending/call_record.hpp"
#include "shell/display_mode.hpp"

void screenshot_png(const char* file_name) {
    stand_in_calls().push_back(std::string("screenshot_png ") + (file_name ? file_name : ""));
}
