#include "archive_misses.hpp"

#include <gtest/gtest.h>

#include "platform/text.hpp"
#include "text_lines.hpp"

std::set<std::string> archive_misses(const std::string& log_file) {
    // The log and this literal are both in the game's code page.
    std::set<std::string> missing;
    for (const std::string& line : read_lines(log_file))
        if (line.find("のラベルが見つかりません") != std::string::npos) missing.insert(plat::cp932_to_utf8(line));
    return missing;
}

void fail_archive_misses(const std::set<std::string>& lines) {
    for (const std::string& line : lines) ADD_FAILURE() << "the demo's archives miss what LOG.TXT names: " << line;
}
