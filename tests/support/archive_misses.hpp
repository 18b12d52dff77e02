// What a run's LOG.TXT says the archives lack: the game logs each label that a screen asked for and no archive holds
// (a picture, a sound, the portrait beside a speech balloon), once a run. The soak, the played flows and the
// headless field's turns all fail on such a line.
#pragma once
#include <set>
#include <string>

// The lines of the log file that name a missing label, in UTF-8 to be shown; none when the file is not there.
std::set<std::string> archive_misses(const std::string& log_file);
// Each line a failure of the running test, saying that the demo's archives miss what it names.
void fail_archive_misses(const std::set<std::string>& lines);
