// What the stand-ins were asked to do, in order, so that tests can check the order of a caller's steps; and the
// name of one stand-in that should fail.
#pragma once
#include <string>
#include <vector>

extern std::vector<std::string> pending_calls;
extern std::string pending_fail;

// Records the call; false when the stand-in of that name is the one asked to fail.
bool pending_record(const char* name);
